// RFC 4180 fields: where records end (also when they arrive in pieces), how a record splits,
// and that a row written again reads back to the same fields.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csv/csv.h"

namespace projkit::csv {
namespace {

// Checks the CSV reader and writer against results counted by hand. A SplitCase holds a record
// with the fields and status it should give; SplitTest splits it, writes the fields with AppendRow
// and splits that text again, so that reader and writer check each other. The RecordScanner tests
// look for the ends of records instead, feeding one scanner a text piece by piece, since its quote
// state has to carry over from one call to the next. Malformed records still yield fields, along
// with a status that tells what was wrong.
struct SplitCase {
    const char* name;
    std::string record;
    std::vector<std::string> fields;
    RecordStatus status;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, SplitsAndWritesBack) {
    const SplitCase& c = GetParam();
    std::vector<std::string_view> fields;
    std::string scratch;
    EXPECT_EQ(SplitRecord(c.record, ',', fields, scratch), c.status);
    EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.end()), c.fields);
    // Written again, the fields read back as themselves, and a valid record as it was.
    std::string written;
    // The views in fields own no text, so c.record and scratch must stay unchanged until this call
    // has read them. The second split therefore gets a scratch of its own.
    AppendRow(written, fields, ',');
    std::vector<std::string_view> again;
    std::string scratchAgain;
    // This is kOk even for the malformed rows: the writer quotes a field such as ab"c afresh, so
    // the stray quote is valid in the new record.
    EXPECT_EQ(SplitRecord(written, ',', again, scratchAgain), RecordStatus::kOk);
    EXPECT_EQ(std::vector<std::string>(again.begin(), again.end()), c.fields);
}

// NulKept passes its lengths, 5 and 3, because a literal taken as a C string would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Records, SplitTest,
    ::testing::Values(
        SplitCase{"Plain", "a,b,c", {"a", "b", "c"}, RecordStatus::kOk},
        SplitCase{"Empty", "", {""}, RecordStatus::kOk},
        SplitCase{"EmptyFields", ",,", {"", "", ""}, RecordStatus::kOk},
        SplitCase{"QuotedDelimiter", "\"a,b\",c", {"a,b", "c"}, RecordStatus::kOk},
        SplitCase{"DoubledQuotes", "\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}, RecordStatus::kOk},
        SplitCase{"LineBreaksInQuotes", "\"a\r\nb\",c", {"a\r\nb", "c"}, RecordStatus::kOk},
        SplitCase{"QuotedEmpty", "\"\",x", {"", "x"}, RecordStatus::kOk},
        SplitCase{"BlanksKept", " a , b ", {" a ", " b "}, RecordStatus::kOk},
        SplitCase{
            "NulKept", std::string("a\0b,c", 5), {std::string("a\0b", 3), "c"}, RecordStatus::kOk},
        SplitCase{"Unterminated", "a,\"bc,d", {"a", "bc,d"}, RecordStatus::kUnterminatedQuote},
        SplitCase{"QuoteInsideUnquoted", "ab\"c,d", {"ab\"c", "d"}, RecordStatus::kStrayQuote},
        SplitCase{"TextAfterClosingQuote", "\"ab\"c,d", {"abc", "d"}, RecordStatus::kStrayQuote}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

// Record ends found one piece at a time, whatever the size of the pieces.
std::vector<std::size_t> EndsInPieces(std::string_view text, std::size_t piece) {
    RecordScanner scanner(',');
    std::vector<std::size_t> ends;
    for (std::size_t at = 0; at < text.size(); at += piece) {
        const std::string_view part = text.substr(at, piece);
        std::size_t from = 0;
        for (;;) {
            const std::size_t end = scanner.FindEnd(part.substr(from));
            if (end == std::string_view::npos) {
                break;
            }
            // The end counts from the start of the unread rest, so both offsets are added: in
            // pieces of 5 the first end is at index 2 of the piece starting at 5, which gives 7.
            ends.push_back(at + from + end);
            from += end + 1;
        }
    }
    return ends;
}

TEST(RecordScanner, EndsOutsideQuotesOnlyInAnyPieces) {
    const std::string text = "a,\"x\ny\"\n\"q\"\"\n\"\"\",b\nc\"d\ne,\"\"\n";
    // The breaks at 4 and 12 are inside quotes and do not count. The quote at 20 is in the middle
    // of an unquoted field and opens nothing, so the break at 22 ends a record.
    const std::vector<std::size_t> expected = {7, 18, 22, 27};
    for (std::size_t piece = 1; piece <= text.size(); ++piece) {
        EXPECT_EQ(EndsInPieces(text, piece), expected) << "pieces of " << piece;
    }
    EXPECT_EQ(FindLastRecordEnd(text, ','), 27u);
    // The only line break here is inside the open quote, so no record is complete.
    EXPECT_EQ(FindLastRecordEnd("a,\"open\nstill", ','), std::string_view::npos);
}

TEST(RecordScanner, FirstRecordIsTheHeaderRow) {
    EXPECT_EQ(FirstRecord("\"a\nb\",c\r\n1,2\n", ','), "\"a\nb\",c");
    EXPECT_EQ(FirstRecord("lat;lon", ';'), "lat;lon");
}

TEST(RecordScanner, UnclosedQuoteIsReported) {
    RecordScanner scanner(';');
    EXPECT_EQ(scanner.FindEnd("a;\"b\nc"), std::string_view::npos);
    EXPECT_TRUE(scanner.inQuotes());
}

TEST(Quoting, OnlyWhereNeeded) {
    EXPECT_FALSE(NeedsQuotes("a b", ','));
    EXPECT_TRUE(NeedsQuotes("a,b", ','));
    EXPECT_FALSE(NeedsQuotes("a,b", ';'));
    EXPECT_TRUE(NeedsQuotes("a\"b", ';'));
    EXPECT_TRUE(NeedsQuotes("a\rb", ';'));
    std::string out;
    AppendRow(out, {""}, ',');
    EXPECT_EQ(out, "\"\"");  // a row of one empty field is not a blank line
}

}  // namespace
}  // namespace projkit::csv

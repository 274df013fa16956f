// RFC 4180 fields: finding where a record ends in a stream of bytes, splitting a record into
// its fields, and writing a field back, quoted only where it needs it.
//
// A record ends at a '\n' outside quotes; a '\r' right before it belongs to the line end (CRLF
// or LF files read alike). A quoted field ("...") may hold the delimiter, line breaks and
// doubled quotes (""). Reading is lenient where a spreadsheet is: a quote inside an unquoted
// field, text after a closing quote and a quote left open at the end of the record are read as
// they stand, and the record is reported as malformed so that a caller can say so. Nothing here
// allocates per record beyond the room the caller's vectors already have. No Qt.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace projkit::csv {

// The UTF-8 byte-order mark some spreadsheets put at the start of a file.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Scans for record ends across pieces of input: the quote state is carried from one call to
// the next, so a record may arrive in any number of pieces. A quote opens a quoted field only at
// the start of a field, as SplitRecord reads it; elsewhere it is a character of the field.
class RecordScanner {
  public:
    explicit RecordScanner(char delimiter = ',') : delimiter_(delimiter) {}
    // The index in text of the first '\n' that ends a record (outside quotes), or npos. The
    // characters before it are taken as scanned; call again with the text after it.
    std::size_t FindEnd(std::string_view text);
    // The index of the last record end in text, or npos; all of text is taken as scanned.
    std::size_t FindLastEnd(std::string_view text);
    // Whether the scan stands inside a quoted field (at the end of the input: the quote was
    // never closed).
    bool inQuotes() const { return state_ == State::kQuoted; }
    void Reset() { state_ = State::kFieldStart; }

  private:
    enum class State { kFieldStart, kUnquoted, kQuoted, kQuoteInQuoted };
    char delimiter_;
    State state_ = State::kFieldStart;
};

// The index of the last '\n' that ends a record in text, which must start at a record's start,
// or npos when no record ends in it.
std::size_t FindLastRecordEnd(std::string_view text, char delimiter);

// The first record of text without its line end (all of text when no record end is in it):
// the header row a dialog hands to batch::AnalyseHeader after reading the start of a file.
std::string_view FirstRecord(std::string_view text, char delimiter);

enum class RecordStatus {
    kOk,
    kUnterminatedQuote,  // a quoted field runs to the end of the record
    kStrayQuote,         // a quote inside an unquoted field, or text after a closing quote
};

// The reason a malformed record is refused, for an error column.
const char* RecordStatusText(RecordStatus status);

// Splits one record (without its line end) at the delimiter into fields. Unquoted fields are
// views into record; quoted ones, their doubled quotes made single, are views into scratch,
// which is cleared and sized here and must outlive the fields. An empty record is one empty
// field.
RecordStatus SplitRecord(std::string_view record, char delimiter,
                         std::vector<std::string_view>& fields, std::string& scratch);

// Reads the record at the start of text, which may run on beyond it: its fields, as SplitRecord
// gives them for the record's bytes, and in end the index of the '\n' that ends it, or npos
// when text ends first (at the end of the input: the last record, without its line end). A
// '\r' right before the '\n', or last in text, is no part of the record. Scanning and splitting
// in one pass, for the batch run.
RecordStatus ParseRecord(std::string_view text, char delimiter,
                         std::vector<std::string_view>& fields, std::string& scratch,
                         std::size_t& end);

// Whether a field must be quoted to read back as itself: it holds the delimiter, a quote, a
// '\r' or a '\n'.
bool NeedsQuotes(std::string_view field, char delimiter);

// Hands the field to append (a callable taking std::string_view) in pieces, quoted (with its
// quotes doubled) only where NeedsQuotes says so: the one quoting of every writer of CSV fields,
// whatever it writes into.
template <class Append>
void WriteField(std::string_view field, char delimiter, Append&& append) {
    if (!NeedsQuotes(field, delimiter)) {
        append(field);
        return;
    }
    constexpr std::string_view kQuote = "\"";
    append(kQuote);
    std::size_t start = 0;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '"') {
            append(field.substr(start, i + 1 - start));  // up to the quote, and the quote again
            start = i;
        }
    }
    append(field.substr(start));
    append(kQuote);
}

// Appends the field to out, quoted (with its quotes doubled) only where NeedsQuotes says so.
void AppendField(std::string& out, std::string_view field, char delimiter);

// Writes a row of fields separated by the delimiter, without a line end. A row of one empty
// field is written as "" (an empty line would read back as a blank line, not as a row).
void AppendRow(std::string& out, const std::vector<std::string_view>& fields, char delimiter);

}  // namespace projkit::csv

// The line reader on a tiny buffer, so that every boundary case of a real 1 MiB buffer (a line
// cut by a read, a "\r\n" split across two reads, a line longer than the buffer) shows up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cli/line_io.h"

namespace projkit::cli {
namespace {

// What a reader makes of input: each line, long lines marked with '~' and given whole.
std::vector<std::string> ReadAll(const std::string& input, std::size_t bufferSize) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    EXPECT_EQ(write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    close(fds[1]);
    LineReader reader(fds[0], bufferSize);
    std::vector<std::string> lines;
    for (;;) {
        const LineReader::Status status = reader.Next();
        if (status == LineReader::Status::kLine) {
            lines.emplace_back(reader.text());
        } else if (status == LineReader::Status::kLongLine) {
            std::string line(1, '~');
            line += reader.text();
            EXPECT_TRUE(reader.DrainLongLine([&](std::string_view piece) { line += piece; }));
            lines.push_back(line);
        } else {
            EXPECT_EQ(status, LineReader::Status::kEnd);
            break;
        }
    }
    close(fds[0]);
    return lines;
}

struct ReaderCase {
    const char* name;
    std::string input;
    std::vector<std::string> lines;
};

void PrintTo(const ReaderCase& c, std::ostream* os) {
    *os << c.name;
}

class LineReaderTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(LineReaderTest, SplitsLines) {
    EXPECT_EQ(ReadAll(GetParam().input, 8), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    SmallBuffer, LineReaderTest,
    ::testing::Values(
        ReaderCase{"ShortLines", "a\nbb\n\nccc\n", {"a", "bb", "", "ccc"}},
        ReaderCase{"CrLfEnds", "a\r\nbb\r\n\r\n", {"a", "bb", ""}},
        ReaderCase{"NoFinalNewline", "a\nbcd", {"a", "bcd"}},
        ReaderCase{"NoFinalNewlineAfterCr", "a\nbcd\r", {"a", "bcd"}},
        ReaderCase{"CrInsideLineKept", "a\rb\n", {"a\rb"}},
        ReaderCase{"LineFillingBufferExactly", "1234567\nab\n", {"1234567", "ab"}},
        ReaderCase{"LongLine", "0123456789abcdef\nxy\n", {"~0123456789abcdef", "xy"}},
        // The "\r" of the line end is the last character the buffer holds.
        ReaderCase{"LongLineCrAtBufferEnd", "0123456\r\nxy\n", {"~0123456", "xy"}},
        ReaderCase{"LongLineCrAtPieceEnd", "0123456789abcde\r\nxy\n", {"~0123456789abcde", "xy"}},
        ReaderCase{"LongLineCrInsideKept", "0123456\rx\nxy\n", {"~0123456\rx", "xy"}},
        ReaderCase{"LongLastLineWithoutNewline", "0123456789abcdef", {"~0123456789abcdef"}},
        // A '\r' ending the input is no part of the last line, long or not: it was once kept on
        // a long one only.
        ReaderCase{
            "LongLastLineWithoutNewlineAfterCr", "0123456789abcdef\r", {"~0123456789abcdef"}},
        ReaderCase{"LongLastLineOfBufferSizeAfterCr", "0123456\r", {"~0123456"}},
        ReaderCase{"Empty", "", {}}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

TEST(OutputBufferTest, TextLargerThanBufferWrittenWhole) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    {
        OutputBuffer out(fds[1], 4);
        out.Append("ab");
        out.Append("cdefghij");
        out.Append('k');
        out.Flush();
        EXPECT_FALSE(out.failed());
    }
    close(fds[1]);
    char text[32] = {};
    EXPECT_EQ(read(fds[0], text, sizeof text), 11);
    EXPECT_STREQ(text, "abcdefghijk");
    close(fds[0]);
}

TEST(OutputBufferTest, FailedWriteIsReported) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[1]);
    OutputBuffer out(fds[0], 4);  // the read end cannot be written
    out.Append("abcdef");
    out.Flush();
    EXPECT_TRUE(out.failed());
    close(fds[0]);
}

}  // namespace
}  // namespace projkit::cli

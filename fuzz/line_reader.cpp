// projkit-cli's conversion of lines (the batch run), on any input handed over in pieces.
//
// The input's first three bytes choose the set-up: the run's buffer size (2 to 257), the size
// of the pieces the input arrives in (1 to 256, each read seeing at most one piece; an odd size
// converts on two threads, in chunks of that size), and the tool's options (bits 0-1: forward,
// inverse, --find-zone, or forward on the sphere; bit 2: -d; bit 3: -z 18S; bits 4-7: no -p, or
// -p 0 to 13, or -p 17). The rest is the input. Lines end at '\n' or at the end of the input, a
// '\r' just before either end is not part of the line, and a line is long exactly when its
// characters before the '\n' (a '\r' among them) fill the buffer; an input of old Mac line ends
// (no '\n' and a lone '\r' in its first buffer-full) has its '\r's read as '\n's, and UTF-16
// or UTF-32 input is a usage error with nothing written.
//
// Properties:
// - the conversion writes exactly one output line for each input line; a blank or comment line
//   comes out unchanged, a long one as the tool promises (a comment whole, blanks as an empty
//   line, anything else as an error; a long line is a comment when its first buffer-full shows
//   the '#', so blanks filling the buffer before a '#' make an error line), every other line as
//   an ERROR line of printable characters
//   or as a result of the shape the options give; the exit status is 1 exactly when an ERROR
//   line was written;
// - reading a whole field as a number, the quick way and the scan agree on every line.
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "batch/convert_stream.h"
#include "batch/encoding.h"
#include "batch/header.h"
#include "batch/number_text.h"
#include "fuzz/fuzz_check.h"
#include "text/number_scan.h"

namespace {

using namespace projkit;
using namespace projkit::batch;
using projkit::fuzz::IsBlankLine;
using projkit::fuzz::IsCommentLine;
using projkit::fuzz::IsPrintable;
using projkit::fuzz::OutputLines;
using projkit::fuzz::Show;

struct Line {
    std::string text;
    bool longLine = false;
    bool operator==(const Line&) const = default;
};

std::vector<Line> ReferenceLines(std::string_view input, std::size_t bufferSize) {
    std::vector<Line> lines;
    while (!input.empty()) {
        const std::size_t newline = input.find('\n');
        std::string_view raw = input.substr(0, newline);
        input.remove_prefix(newline == std::string_view::npos ? input.size() : newline + 1);
        const bool longLine = raw.size() >= bufferSize;
        if (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
        }
        lines.push_back({std::string(raw), longLine});
    }
    return lines;
}

std::size_t CountFields(std::string_view text) {
    std::size_t count = 0;
    bool inField = false;
    for (const char c : text) {
        if (c == ' ') {
            inField = false;
        } else if (!inField) {
            inField = true;
            ++count;
        }
    }
    return count;
}

Options OptionsFrom(std::uint8_t bits) {
    Options options;
    // The window's engine's converter; the exact one has a target of its own (exact_lines).
    options.exact = false;
    switch (bits & 3) {
        case 0:
            options.direction = Direction::kForward;
            break;
        case 1:
            options.direction = Direction::kInverse;
            break;
        case 2:
            options.direction = Direction::kFindZone;
            break;
        case 3:
            options.direction = Direction::kForward;
            options.spheroid = 0;  // the sphere, whose easting can be infinite
            break;
    }
    SetWindowAngles(options, (bits & 4) != 0 && options.direction != Direction::kFindZone);
    if ((bits & 8) != 0 && options.direction != Direction::kFindZone) {
        options.zone = "18S";
    }
    const int precision = bits >> 4;
    options.precision = precision == 0 ? -1 : precision == 15 ? kMaxPrecision : precision - 1;
    return options;
}

// Fields of a result line: the zone first when each point finds its own, then two numbers; the
// zone alone for --find-zone.
std::size_t ResultFields(const Options& options) {
    if (options.direction == Direction::kFindZone) {
        return 1;
    }
    return options.direction == Direction::kForward && options.zone.empty() ? 3 : 2;
}

std::string RunConverter(std::string_view input, std::size_t bufferSize, std::size_t chunk,
                         const Options& options, int& status) {
    StringSource source(input, chunk);
    StringSink sink;
    Options threaded = options;
    threaded.jobs = chunk % 2 == 1 ? 2 : 1;
    status = ConvertStream(threaded, source, sink, {}, Limits{bufferSize, chunk}).exitStatus;
    return sink.text;
}

void CheckConversion(const std::vector<Line>& lines, std::string_view input, std::size_t bufferSize,
                     std::size_t chunk, const Options& options) {
    int status = -1;
    const std::string output = RunConverter(input, bufferSize, chunk, options, status);
    const std::vector<std::string_view> outLines = OutputLines(output, lines.size(), input);
    bool anyError = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& in = lines[i];
        const std::string_view out = outLines[i];
        const std::string where =
            "line " + std::to_string(i + 1) + " " + Show(in.text) + " gave " + Show(out);
        const bool error = out.starts_with("ERROR: ");
        anyError = anyError || error;
        // A long line is taken for a comment by what the buffer shows of it.
        const std::string_view shown = std::string_view(in.text).substr(0, bufferSize);
        if (IsCommentLine(in.longLine ? shown : in.text)) {
            FUZZ_CHECK(out == in.text, "comment not copied: " + where);
        } else if (IsBlankLine(in.text)) {
            FUZZ_CHECK(out == (in.longLine ? "" : in.text), "blank line not kept: " + where);
        } else if (in.longLine) {
            FUZZ_CHECK(out.starts_with("ERROR: line longer than"), "long line taken: " + where);
        } else if (error) {
            FUZZ_CHECK(IsPrintable(out) && out.ends_with('"'), "unprintable error: " + where);
        } else {
            FUZZ_CHECK(IsPrintable(out) && CountFields(out) == ResultFields(options) &&
                           out.find("  ") == std::string_view::npos && !out.starts_with(' ') &&
                           !out.ends_with(' '),
                       "result of the wrong shape: " + where);
        }
    }
    FUZZ_CHECK(status == (anyError ? 1 : 0),
               "exit status " + std::to_string(status) + " for " + Show(input));
}

template <typename T>
auto Bits(T value) {
    return std::bit_cast<std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>(value);
}

// The quick whole-field reading against the scan it stands for.
void CheckWholeNumber(std::string_view text) {
    float quickFloat = -7.0f;
    float scanFloat = -7.0f;
    const bool wholeFloat = !text.empty() && ScanFloat(text, scanFloat) == text.size();
    FUZZ_CHECK(ReadWholeFloat(text, quickFloat) == wholeFloat &&
                   (!wholeFloat || Bits(quickFloat) == Bits(scanFloat)),
               "ReadWholeFloat differs from ScanFloat on " + Show(text));
    double quickDouble = -7.0;
    double scanDouble = -7.0;
    const bool wholeDouble = !text.empty() && ScanDouble(text, scanDouble) == text.size();
    FUZZ_CHECK(ReadWholeDouble(text, quickDouble) == wholeDouble &&
                   (!wholeDouble || Bits(quickDouble) == Bits(scanDouble)),
               "ReadWholeDouble differs from ScanDouble on " + Show(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t bufferSize = 64;
    std::size_t chunk = 7;
    std::uint8_t optionBits = 0;
    if (size >= 3) {
        bufferSize = std::size_t{data[0]} + 2;
        chunk = std::size_t{data[1]} + 1;
        optionBits = data[2];
        data += 3;
        size -= 3;
    }
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const Options options = OptionsFrom(optionBits);
    // The run tells the encoding from its first buffer-full, at most 4 bytes.
    if (!ForeignEncoding(input.substr(0, bufferSize)).empty()) {
        // UTF-16 and UTF-32 are refused before anything is written.
        int status = -1;
        const std::string output = RunConverter(input, bufferSize, chunk, options, status);
        FUZZ_CHECK(status == kExitUsage && output.empty(),
                   "UTF-16 or UTF-32 input not refused: " + Show(input));
        return 0;
    }
    const std::vector<Line> expected =
        ReferenceLines(projkit::fuzz::AsRunReadsLineEnds(input, bufferSize), bufferSize);
    for (const Line& line : expected) {
        CheckWholeNumber(line.text);
    }
    CheckConversion(expected, input, bufferSize, chunk, options);
    return 0;
}

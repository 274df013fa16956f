// What the fuzz targets share. FUZZ_CHECK is what a target does when a property does not hold:
// it says which, on which text, and aborts, so that libFuzzer keeps the input as a crash. Unlike
// assert, it stays in every build. Beside it, the targets' models of C white space and of
// projkit-cli's lines, and the reading back of the tool's output.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace projkit::fuzz {

// The C library's white space (isspace in the C locale), which the models of the targets
// follow, and its decimal digits.
constexpr bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A line of nothing but white space, and a comment line (its first other character is '#'), as
// projkit-cli copies them through.
// The input as the batch run reads its line ends (batch/run.h): when the first
// min(buffer, 64 KiB) bytes (all of it, when shorter) hold no '\n' and a '\r' followed by another
// of those bytes, every '\r' is a '\n' (old Mac line ends).
inline std::string AsRunReadsLineEnds(std::string_view input, std::size_t buffer) {
    std::size_t look = buffer < 2 ? 2 : buffer;
    look = look < (std::size_t{64} << 10) ? look : (std::size_t{64} << 10);
    look = look < input.size() ? look : input.size();
    bool loneReturn = false;
    for (std::size_t i = 0; i < look; ++i) {
        if (input[i] == '\n') {
            return std::string(input);
        }
        loneReturn = loneReturn || (input[i] == '\r' && i + 1 < look);
    }
    std::string text(input);
    if (loneReturn) {
        for (char& c : text) {
            c = c == '\r' ? '\n' : c;
        }
    }
    return text;
}

inline bool IsBlankLine(std::string_view line) {
    for (const char c : line) {
        if (!IsCSpace(c)) {
            return false;
        }
    }
    return true;
}

inline bool IsCommentLine(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\n\v\f\r");
    return first != std::string_view::npos && line[first] == '#';
}

// No control characters: what an error line may hold.
inline bool IsPrintable(std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            return false;
        }
    }
    return true;
}

// The text as one printable line: control bytes and bytes from 0x7f up as \xNN.
inline std::string Show(std::string_view text) {
    std::string shown = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f || c == '"' || c == '\\') {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", u);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown + "\"";
}

[[noreturn]] inline void Fail(const char* file, int line, const char* condition,
                              const std::string& detail) {
    std::fprintf(stderr, "%s:%d: property failed: %s\n  %s\n", file, line, condition,
                 detail.c_str());
    std::abort();
}

}  // namespace projkit::fuzz

// Checks a property; `detail` (a std::string) is built only when it fails.
#define FUZZ_CHECK(condition, detail)                                        \
    do {                                                                     \
        if (!(condition)) {                                                  \
            ::projkit::fuzz::Fail(__FILE__, __LINE__, #condition, (detail)); \
        }                                                                    \
    } while (false)

namespace projkit::fuzz {

// The lines of projkit-cli's output, each of which must end with a line end, checked to be one
// for each of inputLines input lines.
inline std::vector<std::string_view> OutputLines(std::string_view output, std::size_t inputLines,
                                                 std::string_view input) {
    std::vector<std::string_view> lines;
    while (!output.empty()) {
        const std::size_t newline = output.find('\n');
        FUZZ_CHECK(newline != std::string_view::npos,
                   "output does not end with a line end: " + Show(input));
        lines.push_back(output.substr(0, newline));
        output.remove_prefix(newline + 1);
    }
    FUZZ_CHECK(lines.size() == inputLines, std::to_string(lines.size()) + " output lines for " +
                                               std::to_string(inputLines) +
                                               " input lines: " + Show(input));
    return lines;
}

}  // namespace projkit::fuzz

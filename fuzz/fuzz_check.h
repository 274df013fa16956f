// What a fuzz target does when a property does not hold: it says which, on which text, and
// aborts, so that libFuzzer keeps the input as a crash. Unlike assert, it stays in every build.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace projkit::fuzz {

// The C library's white space (isspace in the C locale), which the models of the targets
// follow, and its decimal digits.
constexpr bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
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

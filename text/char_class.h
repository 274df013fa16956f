// The character classes every reader of outside text uses: the fields of the window, the
// settings file, the angle texts, projkit-cli's lines and CSV rows. ASCII only and independent
// of the process's locale, so that a German or Turkish locale reads the same texts.
#pragma once

#include <cstddef>
#include <string_view>

namespace projkit {

// The blanks that separate the fields of a line: space and tab.
constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// White space as the C locale's isspace knows it: blanks, line breaks, vertical tab, form feed.
constexpr bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool IsUpperLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

constexpr bool IsLowerLetter(char c) {
    return c >= 'a' && c <= 'z';
}

constexpr char ToLowerAscii(char c) {
    return IsUpperLetter(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char ToUpperAscii(char c) {
    return IsLowerLetter(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether two texts are the same but for the case of their ASCII letters ("WGS 84", "wgs 84").
constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// The text without the blanks (spaces and tabs) at either end.
constexpr std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A byte that would break a one-line message or a terminal: C0 controls and DEL.
constexpr bool IsControl(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
}

}  // namespace projkit

#include "text/float_chars.h"

#ifdef PROJKIT_NO_FLOAT_CHARCONV
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "text/char_class.h"
#endif

namespace projkit {

#ifndef PROJKIT_NO_FLOAT_CHARCONV

char* WriteFloating(char* first, char* last, double value, std::chars_format format,
                    int precision) {
    return std::to_chars(first, last, value, format, precision).ptr;
}

std::from_chars_result ReadFloating(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}

std::from_chars_result ReadFloating(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}

#else

namespace {

// The end of the longest decimal number at first: '-', digits with an optional '.', an optional
// exponent; first itself when there is none. Whether a digit other than 0 comes before the
// exponent goes to nonZero.
const char* NumberEnd(const char* first, const char* last, bool& nonZero) {
    const char* p = first;
    if (p != last && *p == '-') {
        ++p;
    }
    bool digits = false;
    nonZero = false;
    for (; p != last && IsDigit(*p); ++p) {
        digits = true;
        nonZero = nonZero || *p != '0';
    }
    if (p != last && *p == '.') {
        ++p;
        for (; p != last && IsDigit(*p); ++p) {
            digits = true;
            nonZero = nonZero || *p != '0';
        }
    }
    if (!digits) {
        return first;
    }
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) {
            ++q;
        }
        if (q != last && IsDigit(*q)) {
            while (q != last && IsDigit(*q)) {
                ++q;
            }
            p = q;
        }
    }
    return p;
}

// As std::from_chars: the longest decimal number at first, correctly rounded. Unlike it, "inf"
// and "nan" are no number here; the callers refuse them all the same.
template <typename T>
std::from_chars_result Read(const char* first, const char* last, T& value,
                            T (*convert)(const char*, char**)) {
    bool nonZero = false;
    const char* end = NumberEnd(first, last, nonZero);
    if (end == first) {
        return {first, std::errc::invalid_argument};
    }
    // strto* needs a terminated text; the number is short except in made-up input.
    const std::string text(first, end);
    const T result = convert(text.c_str(), nullptr);
    if (std::isinf(result) || (result == 0 && nonZero)) {
        return {end, std::errc::result_out_of_range};
    }
    value = result;
    return {end, std::errc()};
}

}  // namespace

char* WriteFloating(char* first, char* last, double value, std::chars_format format,
                    int precision) {
    const char* pattern = format == std::chars_format::fixed ? "%.*f" : "%.*g";
    const int length =
        std::snprintf(first, static_cast<std::size_t>(last - first), pattern, precision, value);
    if (length < 0 || length >= last - first) {
        return first;  // no room: the caller's buffer is sized so that this never happens
    }
    return first + length;
}

std::from_chars_result ReadFloating(const char* first, const char* last, float& value) {
    return Read<float>(first, last, value,
                       [](const char* text, char** end) { return std::strtof(text, end); });
}

std::from_chars_result ReadFloating(const char* first, const char* last, double& value) {
    return Read<double>(first, last, value,
                        [](const char* text, char** end) { return std::strtod(text, end); });
}

#endif

}  // namespace projkit

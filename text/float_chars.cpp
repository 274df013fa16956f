#include "text/float_chars.h"

#ifdef PROJKIT_NO_FLOAT_CHARCONV
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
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

bool HasNonZeroDigit(const char* first, const char* last) {
    for (const char* p = first; p != last && *p != 'e' && *p != 'E'; ++p) {
        if (*p >= '1' && *p <= '9') {
            return true;
        }
    }
    return false;
}

template <typename T>
std::from_chars_result Read(const char* first, const char* last, T& value,
                            T (*convert)(const char*, char**)) {
    // strto* needs a terminated text; the number is short except in made-up input.
    const std::string text(first, last);
    char* end = nullptr;
    const T result = convert(text.c_str(), &end);
    const char* ptr = first + (end - text.c_str());
    if (end == text.c_str()) {
        return {first, std::errc::invalid_argument};
    }
    if (std::isinf(result) || (result == 0 && HasNonZeroDigit(first, ptr))) {
        return {ptr, std::errc::result_out_of_range};
    }
    value = result;
    return {ptr, std::errc()};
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

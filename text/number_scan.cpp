#include "text/number_scan.h"

#include <fast_float/fast_float.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include "text/char_class.h"
#include "text/float_chars.h"

namespace projkit {

namespace {

// Whether a digit other than 0 comes before the exponent of the number in [first, last).
bool HasNonZeroDigit(const char* first, const char* last) {
    for (const char* p = first; p != last && *p != 'e' && *p != 'E'; ++p) {
        if (*p >= '1' && *p <= '9') {
            return true;
        }
    }
    return false;
}

template <typename T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
    T result{};
    const fast_float::from_chars_result read = fast_float::from_chars(first, last, result);
    if (read.ec != std::errc()) {
        return {read.ptr, read.ec};
    }
    // fast_float gives infinity or zero where the value is out of range; std::from_chars says
    // so and leaves value alone. A written "inf" or a zero of zeros is no such case. (A text
    // was read, so there is a character after any '-'.)
    const char* const start = first + (*first == '-' ? 1 : 0);
    const bool decimal = IsDigit(*start) || *start == '.';
    if (decimal && (std::isinf(result) || (result == 0 && HasNonZeroDigit(first, read.ptr)))) {
        return {read.ptr, std::errc::result_out_of_range};
    }
    value = result;
    return {read.ptr, std::errc()};
}

// The extent of a decimal number at the start of text, after white space.
struct NumberExtent {
    std::size_t begin = 0;  // first character of the number (its sign, if any)
    std::size_t end = 0;    // one past the number; begin == end when there is none
    bool negative = false;
    // Decimal exponent of the leading significant digit, for telling overflow from underflow
    // when the value falls outside the target type's range.
    std::int64_t leadExponent = 0;
    bool allZero = true;
};

// A written exponent is counted up to this and no further. It must exceed any count of digits a
// text can hold, so that the digits and the exponent together still say which way a value out of
// range went ("0.<a million zeros>1e1000400" is far above the range, not below it), and stay far
// from the 64-bit limit (a long has 32 bits in the WebAssembly build).
constexpr std::int64_t kExponentCap = 100'000'000'000'000'000;

NumberExtent FindNumber(std::string_view text) {
    NumberExtent n;
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) {
        ++i;
    }
    n.begin = i;
    n.end = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        n.negative = text[i] == '-';
        ++i;
    }
    std::size_t digits = 0;
    std::int64_t intDigits = 0;        // significant digits before the point
    std::int64_t leadingFraction = 0;  // zeros after the point before the first significant digit
    while (i < text.size() && IsDigit(text[i])) {
        if (text[i] != '0' || !n.allZero) {
            n.allZero = false;
            ++intDigits;
        }
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            if (text[i] != '0') {
                n.allZero = false;
            } else if (n.allZero) {
                ++leadingFraction;
            }
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return n;  // no number: end stays at begin
    }
    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            expNegative = text[j] == '-';
            ++j;
        }
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) {
                if (exponent < kExponentCap) {
                    exponent = exponent * 10 + (text[j] - '0');
                }
                ++j;
            }
            exponent = expNegative ? -exponent : exponent;
            i = j;
        }
        // "1e" or "1e+" without digits: the number ends before the 'e'.
    }
    n.end = i;
    n.leadExponent = (intDigits > 0 ? intDigits - 1 : -leadingFraction - 1) + exponent;
    return n;
}

template <typename T>
std::size_t Scan(std::string_view text, T& value) {
    const NumberExtent n = FindNumber(text);
    if (n.end == n.begin) {
        return 0;
    }
    // from_chars takes no '+' of its own.
    std::size_t first = n.begin;
    if (text[first] == '+') {
        ++first;
    }
    T result{};
    const auto [ptr, ec] = ReadFloating(text.data() + first, text.data() + n.end, result);
    if (ec == std::errc::result_out_of_range) {
        // Beyond the type's range: overflow gives infinity, underflow zero, each signed.
        const T magnitude = n.leadExponent > 0 ? std::numeric_limits<T>::infinity() : T(0);
        result = n.negative ? -magnitude : magnitude;
    } else if (ec != std::errc() || ptr != text.data() + n.end) {
        return 0;  // cannot happen for the extent found above; be safe all the same
    }
    value = result;
    return n.end;
}

}  // namespace

std::from_chars_result ReadFloating(const char* first, const char* last, float& value) {
    return Read(first, last, value);
}

std::from_chars_result ReadFloating(const char* first, const char* last, double& value) {
    return Read(first, last, value);
}

std::size_t ScanFloat(std::string_view text, float& value) {
    return Scan(text, value);
}

std::size_t ScanDouble(std::string_view text, double& value) {
    return Scan(text, value);
}

}  // namespace projkit

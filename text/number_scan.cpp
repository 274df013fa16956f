#include "text/number_scan.h"

#include "text/float_chars.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include "text/char_class.h"

namespace projkit {

namespace {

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

std::size_t ScanFloat(std::string_view text, float& value) {
    return Scan(text, value);
}

std::size_t ScanDouble(std::string_view text, double& value) {
    return Scan(text, value);
}

}  // namespace projkit

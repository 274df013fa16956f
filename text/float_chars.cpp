#include "text/float_chars.h"

#ifdef PROJKIT_NO_FLOAT_CHARCONV
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
// Powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The usual short number ("34.123456", "585360.4") without strtod, whose C library works in a
// software long double here and is slow: at most 15 significant digits make an integer that a
// double holds exactly, and with a power of ten up to 10^22, also exact, one multiplication or
// division rounds the exact value once, correctly. Returns false to leave the number to strtod.
bool QuickDouble(const char* first, const char* end, double& value) {
    const char* p = first;
    const bool negative = *p == '-';
    if (negative) {
        ++p;
    }
    std::uint64_t digits = 0;
    int significant = 0;
    int exponent10 = 0;
    bool point = false;
    for (; p != end && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            point = true;
            continue;
        }
        if (digits == 0 && *p == '0') {
            if (point) {
                --exponent10;
            }
            continue;
        }
        if (++significant > 15) {
            return false;
        }
        digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
        if (point) {
            --exponent10;
        }
    }
    if (p != end) {
        int written = 0;
        bool negativeExponent = false;
        ++p;
        if (*p == '+' || *p == '-') {
            negativeExponent = *p == '-';
            ++p;
        }
        for (; p != end; ++p) {
            if (written > 1000) {
                return false;
            }
            written = written * 10 + (*p - '0');
        }
        exponent10 += negativeExponent ? -written : written;
    }
    if (exponent10 < -22 || exponent10 > 22) {
        return digits == 0 ? (value = negative ? -0.0 : 0.0, true) : false;
    }
    double result = static_cast<double>(digits);
    result = exponent10 < 0 ? result / kExactPowersOfTen[-exponent10]
                            : result * kExactPowersOfTen[exponent10];
    value = negative ? -result : result;
    return true;
}

// The same for single precision: the double above, rounded to float, is the correctly rounded
// float unless it lies exactly halfway between two floats (then the double's own rounding may
// have made the tie); only then is the number left to strtof.
bool QuickFloat(const char* first, const char* end, float& value) {
    double wide = 0.0;
    if (!QuickDouble(first, end, wide)) {
        return false;
    }
    if (wide != 0.0 && (std::fabs(wide) < 1.2e-38 || std::fabs(wide) > 3.4e38)) {
        return false;  // near or beyond the float range: strtof says
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, &wide, sizeof bits);
    // A float has 24 significant bits, a double 53: a halfway point has the 25th bit set and
    // the 28 below it clear.
    if ((bits & ((std::uint64_t{1} << 29) - 1)) == (std::uint64_t{1} << 28)) {
        return false;
    }
    value = static_cast<float>(wide);
    return true;
}

bool Quick(const char* first, const char* end, double& value) {
    return QuickDouble(first, end, value);
}

bool Quick(const char* first, const char* end, float& value) {
    return QuickFloat(first, end, value);
}

template <typename T>
std::from_chars_result Read(const char* first, const char* last, T& value,
                            T (*convert)(const char*, char**)) {
    bool nonZero = false;
    const char* end = NumberEnd(first, last, nonZero);
    if (end == first) {
        return {first, std::errc::invalid_argument};
    }
    if (Quick(first, end, value)) {
        return {end, std::errc()};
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

namespace {

char* Printf(char* first, char* last, double value, std::chars_format format, int precision) {
    const char* pattern = format == std::chars_format::fixed ? "%.*f" : "%.*g";
    // snprintf ends its text with a NUL, which the range need not have room for: the text is
    // made in a buffer of its own and copied, so that a text that just fits is written whole.
    char text[512];
    const int length = std::snprintf(text, sizeof text, pattern, precision, value);
    if (length < 0 || length >= static_cast<int>(sizeof text) || length > last - first) {
        return last;  // as std::to_chars: no room, and the end of the range comes back
    }
    std::memcpy(first, text, static_cast<std::size_t>(length));
    return first + length;
}

__extension__ typedef unsigned __int128 Uint128;

// Most decimals the exact integer arithmetic below takes: 10^21 times a 53-bit significand
// still fits 128 bits.
constexpr int kQuickDecimalsMax = 21;

struct PowersOfTen {
    Uint128 value[kQuickDecimalsMax + 1];
    constexpr PowersOfTen() : value() {
        value[0] = 1;
        for (int i = 1; i <= kQuickDecimalsMax; ++i) {
            value[i] = value[i - 1] * 10;
        }
    }
};
constexpr PowersOfTen kPowersOfTen;

Uint128 PowerOfTen(int n) {
    return kPowersOfTen.value[n];
}

// |value| * 10^decimals rounded to an integer, half to even, exactly as printf rounds; false
// when the value is too large, too small or not a normal number for 128 bits.
bool ScaledUnits(double value, int decimals, Uint128& units) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const int shift = 1075 - biased;  // value = significand * 2^-shift
    if (biased == 0 || biased == 0x7ff || shift <= 0 || shift > 120 || decimals < 0 ||
        decimals > kQuickDecimalsMax) {
        return false;
    }
    const std::uint64_t significand =
        (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    Uint128 scaled = static_cast<Uint128>(significand) * PowerOfTen(decimals);
    const Uint128 rest = scaled & ((Uint128{1} << shift) - 1);
    const Uint128 half = Uint128{1} << (shift - 1);
    scaled >>= shift;
    if (rest > half || (rest == half && (scaled & 1) != 0)) {
        ++scaled;
    }
    units = scaled;
    return true;
}

// Writes units as a number with `decimals` digits after the point; with `trim`, the trailing
// zeros of the fraction and a point without digits are left out, as "%g" leaves them out.
char* WriteUnits(char* p, bool negative, Uint128 units, int decimals, bool trim) {
    // Digits from the right; the 128-bit value is cut into 18-digit pieces first, so that the
    // digits come from 64-bit divisions.
    constexpr std::uint64_t kPiece = 1'000'000'000'000'000'000;
    std::uint64_t pieces[3] = {};
    int pieceCount = 0;
    do {
        pieces[pieceCount++] = static_cast<std::uint64_t>(units % kPiece);
        units /= kPiece;
    } while (units != 0 && pieceCount < 3);
    char digits[64];
    int count = 0;
    for (int i = 0; i < pieceCount; ++i) {
        std::uint64_t piece = pieces[i];
        const bool lastPiece = i == pieceCount - 1;
        for (int k = 0; k < 18 && (!lastPiece || piece != 0); ++k) {
            digits[count++] = static_cast<char>('0' + piece % 10);
            piece /= 10;
        }
    }
    while (count <= decimals) {
        digits[count++] = '0';
    }
    int lowest = 0;  // first digit written, from the right
    if (trim) {
        while (lowest < decimals && digits[lowest] == '0') {
            ++lowest;
        }
    }
    if (negative) {
        *p++ = '-';
    }
    for (int i = count - 1; i >= decimals; --i) {
        *p++ = digits[i];
    }
    if (lowest < decimals) {
        *p++ = '.';
        for (int i = decimals - 1; i >= lowest; --i) {
            *p++ = digits[i];
        }
    }
    return p;
}

// Copies [text, end) to p when it fits before last.
bool Place(char*& p, char* last, const char* text, const char* end) {
    if (end - text > last - p) {
        return false;
    }
    std::memcpy(p, text, static_cast<std::size_t>(end - text));
    p += end - text;
    return true;
}

// "%.*f" of the usual values without printf, whose C library works in a software long double
// here and is slow. False leaves the value to printf.
bool QuickFixed(char*& p, char* last, double value, int decimals) {
    Uint128 units = 0;
    if (!ScaledUnits(value, decimals, units)) {
        return false;
    }
    char text[64];
    return Place(p, last, text, WriteUnits(text, std::signbit(value), units, decimals, false));
}

// "%.*g" the same way, for values written in fixed notation (1e-4 <= |value| < 10^precision).
bool QuickGeneral(char*& p, char* last, double value, int precision) {
    if (precision == 0) {
        precision = 1;
    }
    const double magnitude = std::fabs(value);
    if (precision > 17 || !(magnitude >= 1e-4) || !(magnitude < 1e17)) {
        return false;
    }
    // The decimal exponent of the value rounded to `precision` digits: estimated, then set right
    // by the count of digits the rounding gives.
    int binary = 0;
    std::frexp(magnitude, &binary);  // magnitude < 2^binary
    int exponent = static_cast<int>(std::floor((binary - 1) * 0.30102999566398120));
    const Uint128 low = PowerOfTen(precision - 1);
    const Uint128 high = PowerOfTen(precision);
    Uint128 units = 0;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int decimals = precision - 1 - exponent;
        if (decimals < 0 || !ScaledUnits(value, decimals, units)) {
            return false;
        }
        if (units < low) {
            --exponent;
        } else if (units >= high) {
            ++exponent;
        } else {
            if (exponent < -4 || exponent >= precision) {
                return false;  // the exponent form: printf
            }
            char text[64];
            return Place(p, last, text,
                         WriteUnits(text, std::signbit(value), units, decimals, true));
        }
    }
    return false;
}

}  // namespace

char* WriteFloating(char* first, char* last, double value, std::chars_format format,
                    int precision) {
    char* p = first;
    if (format == std::chars_format::fixed ? QuickFixed(p, last, value, precision)
                                           : QuickGeneral(p, last, value, precision)) {
        return p;
    }
    return Printf(first, last, value, format, precision);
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

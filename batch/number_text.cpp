#include "batch/number_text.h"
#include "batch/scaled_units.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "text/float_chars.h"
#include "text/number_scan.h"
#include "text/text_range.h"

namespace projkit::batch {

namespace {

// Powers of ten up to 10^8, where a single-precision value times the power is still exact in
// double precision (24 bits of the value and at most 19 of the power's odd factor 5^n).
constexpr int kFastDecimalsMax = 8;
// (and to 10^9, exact too, for WriteGeneral's count of digits before the point).
constexpr double kPowersOfTen[10] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
// WriteGeneral's whole-number path writes at most 9 decimals (10^9 < 2^32, as the rounding
// asks) and at most 17 digits.
constexpr int kGeneralDecimalsMax = 9;
constexpr int kGeneralDigitsMax = 17;
struct IntPowersOfTen {
    std::uint64_t value[kGeneralDigitsMax + 1];
    constexpr IntPowersOfTen() : value() {
        std::uint64_t power = 1;
        for (std::uint64_t& p : value) {
            p = power;
            power *= 10;
        }
    }
    constexpr std::uint64_t operator[](int n) const { return value[n]; }
};
constexpr IntPowersOfTen kIntPowersOfTen;

// "00" to "99": the digits are written two at a time.
struct DigitPairs {
    char text[200];
    constexpr DigitPairs() : text() {
        for (int i = 0; i < 100; ++i) {
            text[2 * i] = static_cast<char>('0' + i / 10);
            text[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
    }
};
constexpr DigitPairs kDigitPairs;

// Writes value's last `count` digits (leading zeros included) ending at end; returns their start.
char* PutDigitsBefore(char* end, std::uint64_t value, int count) {
    for (; count >= 2; count -= 2) {
        end -= 2;
        std::memcpy(end, kDigitPairs.text + 2 * (value % 100), 2);
        value /= 100;
    }
    if (count > 0) {
        *--end = static_cast<char>('0' + value % 10);
    }
    return end;
}

// Writes a count of units of 10^-decimals as "<whole>.<decimals digits>", made from the right
// in a buffer of its own and then copied, as much as fits.
char* WriteUnits(char* p, char* last, bool negative, std::uint64_t units, int decimals) {
    char text[32];  // a sign, 20 digits, the point
    char* const end = text + sizeof text;
    char* q = end;
    const std::uint64_t scale = kIntPowersOfTen[decimals];
    std::uint64_t whole = units / scale;
    if (decimals > 0) {
        q = PutDigitsBefore(q, units % scale, decimals);
        *--q = '.';
    }
    do {
        if (whole >= 10) {
            q -= 2;
            std::memcpy(q, kDigitPairs.text + 2 * (whole % 100), 2);
            whole /= 100;
        } else {
            *--q = static_cast<char>('0' + whole);
            whole = 0;
        }
    } while (whole != 0);
    if (negative) {
        *--q = '-';  // printf keeps the sign of a negative value rounding to zero
    }
    return PutText(p, last, std::string_view(q, static_cast<std::size_t>(end - q)));
}

}  // namespace

char* WriteFixed(char* first, char* last, float value, int decimals) {
    if (decimals < 0 || decimals > kFastDecimalsMax || !(std::fabs(value) < 1e9f)) {
        return WriteFloating(first, last, static_cast<double>(value), std::chars_format::fixed,
                             decimals);
    }
    // value * 10^decimals is exact, so rounding it to an integer (to nearest, ties to even)
    // rounds the exact decimal value as printf does.
    const double scaled = std::nearbyint(static_cast<double>(value) * kPowersOfTen[decimals]);
    return WriteUnits(first, last, std::signbit(value),
                      static_cast<std::uint64_t>(std::fabs(scaled)), decimals);
}

char* WriteFixed(char* first, char* last, double value, int decimals) {
    // The exact value is mantissa * 2^exponent; times 10^decimals it is an integer of at most
    // 80 bits shifted right, so the rounding below sees every bit of it.
    std::uint64_t bits = 0;  // std::bit_cast is not in the WebAssembly build's C++ library
    std::memcpy(&bits, &value, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const int exponent = biased - 1075;
    if (decimals < 0 || decimals > kFastDecimalsMax || biased == 0x7ff || biased == 0 ||
        !(std::fabs(value) < 1e10) || exponent < -100) {
        // Zero, subnormal, tiny, huge or not finite: rare in a batch, and to_chars is exact.
        return WriteFloating(first, last, value, std::chars_format::fixed, decimals);
    }
    const std::uint64_t mantissa =
        (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    // value < 1e10 < 2^52 makes the exponent negative: the scaled value is shifted right.
    const std::uint64_t units = RoundedScaledUnits(mantissa, kIntPowersOfTen[decimals], -exponent);
    return WriteUnits(first, last, std::signbit(value), units, decimals);
}

char* WriteGeneral(char* first, char* last, double value, int digits) {
    const double magnitude = std::fabs(value);
    if (digits >= 1 && digits <= kGeneralDigitsMax && magnitude >= 1.0 && magnitude < 1e10) {
        // Digits before the point, counted exactly: the powers of ten are exact doubles.
        int whole = 1;
        while (whole < 10 && magnitude >= kPowersOfTen[whole]) {
            ++whole;
        }
        int decimals = digits - whole;
        if (decimals >= 0 && decimals <= kGeneralDecimalsMax) {
            std::uint64_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            // Below 2^52 the exponent is negative: the scaled value is shifted right.
            const int exponent = static_cast<int>((bits >> 52) & 0x7ff) - 1075;
            const std::uint64_t mantissa =
                (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
            std::uint64_t units =
                RoundedScaledUnits(mantissa, kIntPowersOfTen[decimals], -exponent);
            if (units == kIntPowersOfTen[digits]) {
                // Rounded up to one digit more before the point (999999.99... to 1000000):
                // printf writes that with one decimal fewer, or with an exponent when there
                // is none to spare.
                if (decimals == 0) {
                    return WriteFloating(first, last, value, std::chars_format::general, digits);
                }
                units /= 10;
                --decimals;
            }
            // %g drops the fraction's trailing zeros, and the point with the last of them.
            while (decimals > 0 && units % 10 == 0) {
                units /= 10;
                --decimals;
            }
            return WriteUnits(first, last, std::signbit(value), units, decimals);
        }
    }
    return WriteFloating(first, last, value, std::chars_format::general, digits);
}

}  // namespace projkit::batch

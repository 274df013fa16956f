#include "batch/number_text.h"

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
constexpr double kPowersOfTen[kFastDecimalsMax + 1] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
constexpr std::uint64_t kIntPowersOfTen[kFastDecimalsMax + 1] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// Writes a count of units of 10^-decimals as "<whole>.<decimals digits>".
char* WriteUnits(char* p, char* last, bool negative, std::uint64_t units, int decimals) {
    if (negative) {
        p = PutChar(p, last, '-');  // printf keeps the sign of a negative value rounding to zero
    }
    const std::uint64_t scale = kIntPowersOfTen[decimals];
    p = PutChars(p, last, units / scale);
    if (decimals > 0) {
        p = PutChar(p, last, '.');
        char digits[kFastDecimalsMax];
        units %= scale;
        for (int i = decimals - 1; i >= 0; --i) {
            digits[i] = static_cast<char>('0' + units % 10);
            units /= 10;
        }
        p = PutText(p, last, std::string_view(digits, static_cast<std::size_t>(decimals)));
    }
    return p;
}

__extension__ typedef unsigned __int128 Uint128;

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
    Uint128 units = static_cast<Uint128>(mantissa) * kIntPowersOfTen[decimals];
    if (exponent >= 0) {
        units <<= exponent;
    } else {
        const int shift = -exponent;
        const Uint128 rest = units & ((Uint128{1} << shift) - 1);
        const Uint128 half = Uint128{1} << (shift - 1);
        units >>= shift;
        if (rest > half || (rest == half && (units & 1) != 0)) {
            ++units;  // to nearest, ties to even, as printf rounds
        }
    }
    return WriteUnits(first, last, std::signbit(value), static_cast<std::uint64_t>(units),
                      decimals);
}

}  // namespace projkit::batch

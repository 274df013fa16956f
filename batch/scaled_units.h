// The rounding step of fixed notation: an exact binary value times a power of ten, rounded to a
// whole count of units as printf rounds (to nearest, ties to even).
#pragma once

#include <cstdint>

namespace projkit::batch {

// round(mantissa * scale / 2^shift) for mantissa < 2^53, scale < 2^32 and shift >= 1, where the
// result fits in 64 bits. Only 64-bit arithmetic: the product is kept as high * 2^32 + low.
// WebAssembly has no 128-bit multiply and calls a library function for one.
inline std::uint64_t RoundedScaledUnits64(std::uint64_t mantissa, std::uint64_t scale, int shift) {
    constexpr std::uint64_t kLow32 = 0xffffffffu;
    const std::uint64_t lowProduct = (mantissa & kLow32) * scale;
    const std::uint64_t high = (mantissa >> 32) * scale + (lowProduct >> 32);  // < 2^54
    const std::uint64_t low = lowProduct & kLow32;
    std::uint64_t units = 0;
    bool above = false;  // the bits shifted out are more than half a unit
    bool tie = false;    // exactly half a unit
    if (shift <= 32) {
        const std::uint64_t rest = low & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        units = (high << (32 - shift)) | (low >> shift);
        above = rest > half;
        tie = rest == half;
    } else if (shift - 32 < 64) {
        const int highShift = shift - 32;
        const std::uint64_t restHigh = high & ((std::uint64_t{1} << highShift) - 1);
        const std::uint64_t halfHigh = std::uint64_t{1} << (highShift - 1);
        units = high >> highShift;
        above = restHigh > halfHigh || (restHigh == halfHigh && low != 0);
        tie = restHigh == halfHigh && low == 0;
    }
    // else the product (below 2^86) is less than half a unit (2^(shift-1) >= 2^95): zero.
    if (above || (tie && (units & 1) != 0)) {
        ++units;
    }
    return units;
}

#if defined(__SIZEOF_INT128__)
// The same with the compiler's 128-bit integers: one multiply where the processor has it.
inline std::uint64_t RoundedScaledUnits128(std::uint64_t mantissa, std::uint64_t scale, int shift) {
    __extension__ typedef unsigned __int128 Uint128;
    Uint128 units = static_cast<Uint128>(mantissa) * scale;
    const Uint128 rest = units & ((Uint128{1} << shift) - 1);
    const Uint128 half = Uint128{1} << (shift - 1);
    units >>= shift;
    if (rest > half || (rest == half && (units & 1) != 0)) {
        ++units;
    }
    return static_cast<std::uint64_t>(units);
}
#endif

inline std::uint64_t RoundedScaledUnits(std::uint64_t mantissa, std::uint64_t scale, int shift) {
#if defined(__SIZEOF_INT128__) && !defined(__wasm__)
    return RoundedScaledUnits128(mantissa, scale, shift);
#else
    return RoundedScaledUnits64(mantissa, scale, shift);
#endif
}

}  // namespace projkit::batch

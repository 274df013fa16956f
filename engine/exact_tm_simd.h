// The exact transverse Mercator's batch paths on vector units (engine/exact_tm_avx2.cpp, built
// where SLEEF, Debian's vectorised libm, is found: PROJKIT_SLEEF). Internal to the engine.
//
// They run the one-point calls' steps four points at a time, with SLEEF's transcendental
// functions (within 1 ulp) in place of the C library's and a few shortcuts of their own (see
// exact_tm_avx2.cpp), so a result may differ from the one-point call's in its last bits. Points off
// the ordinary ranges (a pole, the far side, a longitude a turn away, anything not finite) are left
// to the one-point path: their outputs are not written and redo[i] is set.
#pragma once

#include <cstddef>

namespace projkit::detail {

// The per-ellipsoid values the batch paths read.
struct ExactTmSeries {
    double a1k0;          // metres per radian of the rectifying sphere, scaled
    double e2;            // e^2
    double e2m;           // 1 - e^2
    double e2mInverse;    // 1 / (1 - e^2)
    double k0b1;          // the central scale times the rectifying radius over a (1 + n)
    double alp[7];        // the forward series, alp[1..6]
    double bet[7];        // the inverse series negated, bet[1..6]
    double sigmaCoef[8];  // e^(2j) / (2j - 1), j = 1..8
    double latStart[4];   // phi - chi = sum latStart[j] sin(2 j chi), j = 1..3, to n^3
};

// Whether this processor runs the AVX2 path (AVX2 and FMA, which SLEEF's AVX2 functions use).
bool HaveAvx2() noexcept;

// Points a step of the batch paths takes.
inline constexpr int kVectorLanes = 4;

// n a multiple of kVectorLanes. Writes x, y (or lat, lon), gamma and k where both are given (both
// null otherwise), and redo[0..n).
void ForwardAvx2(const ExactTmSeries& series, double lon0, std::size_t n, const double* lat,
                 const double* lon, double* x, double* y, double* gamma, double* k,
                 unsigned char* redo) noexcept;
void InverseAvx2(const ExactTmSeries& series, double lon0, std::size_t n, const double* x,
                 const double* y, double* lat, double* lon, double* gamma, double* k,
                 unsigned char* redo) noexcept;

}  // namespace projkit::detail

// The exact transverse Mercator four points at a time on AVX2, with SLEEF's vector functions.
// This file alone is compiled for AVX2 and runs only where HaveAvx2() says so; it defines nothing
// but the functions of exact_tm_simd.h and what its anonymous namespace holds, so that no code
// built for AVX2 can stand in for another file's.
//
// The steps are the one-point call's (engine/exact_tm.cpp), on the points of the ordinary ranges;
// see there for why each is as it is. Two things differ, for speed, without leaving the one-point
// call's accuracy: a vector division costs as much as a square root, so the short series multiply
// by their constants' reciprocals (their terms lie far below the last place of what they
// correct), and the inverse reaches the latitude from a start close enough that one Newton step
// ends below the last place.
#include <immintrin.h>
#include <sleef.h>

#include <cstdint>
#include <type_traits>

#include "engine/exact_tm_simd.h"

namespace projkit::detail {

namespace {

using V = double __attribute__((vector_size(32)));
using M = std::int64_t __attribute__((vector_size(32)));  // lane masks: all ones or zero

constexpr double kPi = 3.141592653589793;
constexpr double kDegree = kPi / 180.0;
constexpr double kSmallTurn = 0.01;

V Splat(double v) {
    return V{v, v, v, v};
}
V Load(const double* p) {
    return _mm256_loadu_pd(p);
}
V Sqrt(V v) {
    return _mm256_sqrt_pd(v);
}
// 1 with the sign bit of v (-1 for -0, as signbit has it).
V SignOf(V v) {
    return (V)(((M)v & (M)Splat(-0.0)) | (M)Splat(1.0));
}
V Select(M mask, V a, V b) {
    return mask ? a : b;
}
// Stores the lanes of an ordinary mask and flags the others for the one-point path.
void Store(double* p, M ordinary, V v) {
    _mm256_maskstore_pd(p, (__m256i)ordinary, v);
}
void Flag(unsigned char* redo, M ordinary) {
    for (int lane = 0; lane < 4; ++lane) {
        redo[lane] = ordinary[lane] == 0;
    }
}

V Sigma(const ExactTmSeries& s, V sinPhi) {
    const V s2 = sinPhi * sinPhi;
    V p = Splat(s.sigmaCoef[7]);
    for (int j = 6; j >= 0; --j) {
        p = p * s2 + Splat(s.sigmaCoef[j]);
    }
    const V u = sinPhi * p;
    const V u2 = u * u;
    return u + u * u2 * (1.0 / 6.0) * (1.0 + u2 * (1.0 / 20.0) * (1.0 + u2 * (1.0 / 42.0)));
}

// sqrt(1 + sig^2) - 1 by its series in sig^2 (below 1e-4 for e^2 <= 0.01, so the next term is
// below 1e-17 of the first).
V SecantLessOne(V sig) {
    const V q = sig * sig;
    return q * 0.5 * (1.0 - q * 0.25 * (1.0 - q * 0.5 * (1.0 - q * 0.625)));
}

V Abs(V v) {
    return (V)((M)v & ~(M)Splat(-0.0));
}

// b_1 of the Clenshaw sum of a series at zeta, given cos 2 zeta and sinh/cosh parts.
void Clenshaw(const double* coef, V c0, V ch0, V s0, V sh0, V& br0, V& bi0) {
    const V ar = 2.0 * c0 * ch0;
    const V ai = -2.0 * s0 * sh0;
    br0 = Splat(0.0);
    bi0 = Splat(0.0);
    V br1 = Splat(0.0), bi1 = Splat(0.0);
    for (int j = 6; j >= 1; --j) {
        const V br = ar * br0 - ai * bi0 - br1 + Splat(coef[j]);
        const V bi = ai * br0 + ar * bi0 - bi1;
        br1 = br0;
        bi1 = bi0;
        br0 = br;
        bi0 = bi;
    }
}

// A series' sum at zeta = xi + i eta, given cos 2 zeta (c0 ch0 - i s0 sh0): its real and
// imaginary parts, b_1 sin 2 zeta.
void SeriesAt(const double* coef, V c0, V ch0, V s0, V sh0, V& re, V& im) {
    V br, bi;
    Clenshaw(coef, c0, ch0, s0, sh0, br, bi);
    const V sr = s0 * ch0;
    const V si = c0 * sh0;
    re = br * sr - bi * si;
    im = br * si + bi * sr;
}

// The series' derivative 1 + sum 2 j c_j cos(2 j zeta) (dr, di), as the one-point path sums it.
void Derivative(const double* coef, V c0, V ch0, V s0, V sh0, V& dr, V& di) {
    const V ar = 2.0 * c0 * ch0;
    const V ai = -2.0 * s0 * sh0;
    V dr0 = Splat(0.0), di0 = Splat(0.0), dr1 = Splat(0.0), di1 = Splat(0.0);
    for (int j = 6; j >= 1; --j) {
        const V r = ar * dr0 - ai * di0 - dr1 + Splat(2.0 * j * coef[j]);
        const V i = ai * dr0 + ar * di0 - di1;
        dr1 = dr0;
        di1 = di0;
        dr0 = r;
        di0 = i;
    }
    const V hr = ar / 2.0;
    const V hi = ai / 2.0;
    dr = 1.0 + (dr0 * hr - di0 * hi) - dr1;
    di = (dr0 * hi + di0 * hr) - di1;
}

// atan2 in degrees (-180..180], the smaller over the larger, as the one-point path.
V Atan2DegreesSigned(V y, V x) {
    const V ay = Abs(y);
    const V ax = Abs(x);
    const M big = ay > ax;
    V a = Sleef_atan2d4_u10avx2(Select(big, ax, ay), Select(big, ay, ax)) / kDegree;
    a = Select(big, 90.0 - a, a);
    a = Select(x >= 0.0, a, 180.0 - a);
    return (V)(((M)a & ~(M)Splat(-0.0)) | ((M)y & (M)Splat(-0.0)));
}

template <bool kScale>
void Forward(const ExactTmSeries& s, double lon0, std::size_t n, const double* latIn,
             const double* lonIn, double* x, double* y, double* gamma, double* k,
             unsigned char* redo) {
    for (std::size_t i = 0; i < n; i += kVectorLanes) {
        V lat = Load(latIn + i);
        V lon = Load(lonIn + i) - lon0;
        // Ordinary: latitude short of the poles, within a quarter turn of the meridian (no
        // far side, no turn to take off), all finite (NaN fails every comparison).
        const V absLat = Abs(lat);
        const V absLon = Abs(lon);
        const M ordinary = (absLat < Splat(89.0)) & (absLon <= Splat(90.0));
        Flag(redo + i, ordinary);
        if (!(ordinary[0] | ordinary[1] | ordinary[2] | ordinary[3])) {
            continue;
        }
        const V latSign = SignOf(lat);
        const V lonSign = SignOf(lon);
        lat = absLat;
        lon = absLon;
        // Sines and cosines of degrees reduced to within 45 of an axis.
        const M latBig = lat > 45.0;
        const Sleef___m256d_2 latSc =
            Sleef_sincosd4_u10avx2(Select(latBig, 90.0 - lat, lat) * kDegree);
        const V sphi = Select(latBig, latSc.y, latSc.x);
        const V cphi = Select(latBig, latSc.x, latSc.y);
        const M lonBig = lon > 45.0;
        const Sleef___m256d_2 lonSc =
            Sleef_sincosd4_u10avx2(Select(lonBig, 90.0 - lon, lon) * kDegree);
        const V slam = Select(lonBig, lonSc.y, lonSc.x);
        const V clam = Select(lonBig, lonSc.x, lonSc.y);

        const V tau = sphi / cphi;
        const V tau1 = Sqrt(1.0 + tau * tau);
        const V sig = Sigma(s, sphi);
        const V h = SecantLessOne(sig);
        const V taup = tau + (h * tau - sig * tau1);
        const V r2 = taup * taup + clam * clam;
        const V xip = Sleef_atan2d4_u10avx2(taup, clam);
        const V shp = slam / Sqrt(r2);
        const V chp = Sqrt(1.0 + shp * shp);
        const V etap = Sleef_log1pd4_u10avx2(shp + shp * shp / (1.0 + chp));
        const V c0 = (clam * clam - taup * taup) / r2;
        const V s0 = 2.0 * taup * clam / r2;
        const V ch0 = 1.0 + 2.0 * shp * shp;
        const V sh0 = 2.0 * shp * chp;
        V dxi, deta;
        SeriesAt(s.alp, c0, ch0, s0, sh0, dxi, deta);
        const V xi = xip + dxi;
        const V eta = etap + deta;
        Store(y + i, ordinary, s.a1k0 * xi * latSign);
        Store(x + i, ordinary, s.a1k0 * eta * lonSign);
        if constexpr (kScale) {
            const V gr = clam * Sqrt(1.0 + taup * taup);
            const V gi = slam * taup;
            const V kSphere2 = (s.e2m + s.e2 * cphi * cphi) * (1.0 + tau * tau) / r2;
            V dr, di;
            Derivative(s.alp, c0, ch0, s0, sh0, dr, di);
            const V g = Atan2DegreesSigned(gi * dr - gr * di, gr * dr + gi * di);
            Store(gamma + i, ordinary, g * latSign * lonSign);
            Store(k + i, ordinary, s.k0b1 * Sqrt(kSphere2 * (dr * dr + di * di)));
        }
    }
}

// sin and cos of a + d from sin a and cos a, for |d| < kSmallTurn: the Taylor series of sin d and
// cos d - 1 to d^7.
void Turn(V s, V c, V d, V& sOut, V& cOut) {
    const V d2 = d * d;
    const V sinD =
        d * (1.0 - d2 * (1.0 / 6.0) * (1.0 - d2 * (1.0 / 20.0) * (1.0 - d2 * (1.0 / 42.0))));
    const V cosDm1 =
        d2 * -0.5 *
        (1.0 - d2 * (1.0 / 12.0) * (1.0 - d2 * (1.0 / 30.0) * (1.0 - d2 * (1.0 / 56.0))));
    sOut = s + (s * cosDm1 + c * sinD);
    cOut = c + (c * cosDm1 - s * sinD);
}

// sinh and cosh of a + d from sinh a and cosh a, for |d| < kSmallTurn.
void TurnHyperbolic(V sh, V ch, V d, V& shOut, V& chOut) {
    const V d2 = d * d;
    const V sinhD =
        d * (1.0 + d2 * (1.0 / 6.0) * (1.0 + d2 * (1.0 / 20.0) * (1.0 + d2 * (1.0 / 42.0))));
    const V coshDm1 =
        d2 * 0.5 *
        (1.0 + d2 * (1.0 / 12.0) * (1.0 + d2 * (1.0 / 30.0) * (1.0 + d2 * (1.0 / 56.0))));
    shOut = sh + (sh * coshDm1 + ch * sinhD);
    chOut = ch + (ch * coshDm1 + sh * sinhD);
}

// tau from tau' (at most 70). The start: the conformal latitude chi = atan tau' moved by the
// first three terms of the series of phi - chi in sin(2 j chi), whose remainder is below 6e-11
// radians for e^2 <= 0.01; from there one Newton step leaves an error of the order of the
// start's squared, far below the last place.
V TauFromTaup(const ExactTmSeries& s, V taup) {
    const V q = 1.0 / (1.0 + taup * taup);  // cos^2 chi
    const V sin2 = 2.0 * taup * q;
    const V cos2 = 2.0 * q - 1.0;
    const V b2 = 2.0 * cos2 * s.latStart[3] + s.latStart[2];
    const V b1 = 2.0 * cos2 * b2 - s.latStart[3] + s.latStart[1];
    const V delta = b1 * sin2;
    const V t = delta * (1.0 + delta * delta * (1.0 / 3.0));  // tan delta
    V tau = (taup + t) / (1.0 - taup * t);
    // The Newton step. Its slope, (1 - e^2) sqrt(1 + tau'^2) sqrt(1 + tau^2) / (1 + (1 - e^2)
    // tau^2), need only be good to a few digits, so it takes the wanted tau' and the start's tau.
    const V secant = Sqrt(1.0 + tau * tau);
    const V cosPhi = 1.0 / secant;
    const V sig = Sigma(s, tau * cosPhi);
    const V taupa = tau + (SecantLessOne(sig) * tau - sig * secant);
    tau += (taup - taupa) * (1.0 + s.e2m * tau * tau) * (cosPhi * Sqrt(q) * s.e2mInverse);
    return tau;
}

// atan(y / x) in degrees for y, x >= 0, the smaller over the larger so that angles near 90 keep
// their last bits; one division and atan in place of atan2.
V AtanDegrees(V y, V x) {
    const M big = y > x;
    const V a = Sleef_atand4_u10avx2(Select(big, x, y) / Select(big, y, x)) * (1.0 / kDegree);
    return Select(big, 90.0 - a, a);
}

template <bool kScale>
void Inverse(const ExactTmSeries& s, double lon0, std::size_t n, const double* xIn,
             const double* yIn, double* latOut, double* lonOut, double* gamma, double* k,
             unsigned char* redo) {
    for (std::size_t i = 0; i < n; i += kVectorLanes) {
        V xi = Load(yIn + i) / s.a1k0;
        V eta = Load(xIn + i) / s.a1k0;
        const V xiSign = SignOf(xi);
        const V etaSign = SignOf(eta);
        xi = Abs(xi);
        eta = Abs(eta);
        // Ordinary: short of the pole's neighbourhood and of the far side, within about 6000 km
        // of the meridian, finite.
        M ordinary = (xi < 1.5) & (eta < 1.0);
        if (!(ordinary[0] | ordinary[1] | ordinary[2] | ordinary[3])) {
            Flag(redo + i, ordinary);
            continue;
        }
        const Sleef___m256d_2 sc = Sleef_sincosd4_u10avx2(xi);
        const V sxi = sc.x;
        const V cxi = sc.y;
        const V em = Sleef_expm1d4_u10avx2(eta);
        const V expInverse = 1.0 / (em + 1.0);  // e^-eta
        const V sheta = em * (em + 2.0) * expInverse * 0.5;
        const V cheta = sheta + expInverse;
        const V c0 = (cxi - sxi) * (cxi + sxi);
        const V s0 = 2.0 * sxi * cxi;
        const V ch0 = 1.0 + 2.0 * sheta * sheta;
        const V sh0 = 2.0 * sheta * cheta;
        V dxi, deta;  // the conformal sphere's xi' + i eta' less zeta
        SeriesAt(s.bet, c0, ch0, s0, sh0, dxi, deta);
        ordinary &= (Abs(dxi) < kSmallTurn) & (Abs(deta) < kSmallTurn);
        V sxip, cxip, shetap, chetap;
        Turn(sxi, cxi, dxi, sxip, cxip);
        TurnHyperbolic(sheta, cheta, deta, shetap, chetap);
        const V c = Select(cxip > 0.0, cxip, Splat(0.0));
        ordinary &= c > 0.0;
        const V r2 = shetap * shetap + c * c;
        V lon = AtanDegrees(shetap, c);
        const V taup = sxip / Sqrt(r2);
        ordinary &= taup <= 70.0;
        const V tau = TauFromTaup(s, taup);
        const V lat = AtanDegrees(tau, Splat(1.0)) * xiSign;
        // lon0 is within -180..180 here; a sum beyond is left to the one-point path.
        lon = lon * etaSign + lon0;
        ordinary &= Abs(lon) <= 180.0;
        Flag(redo + i, ordinary);
        Store(latOut + i, ordinary, lat);
        Store(lonOut + i, ordinary, lon);
        if constexpr (kScale) {
            V dr, di;
            Derivative(s.bet, c0, ch0, s0, sh0, dr, di);
            const V tr = c * chetap;
            const V ti = sxip * shetap;
            const V g = Atan2DegreesSigned(dr * ti + di * tr, dr * tr - di * ti);
            Store(gamma + i, ordinary, g * xiSign * etaSign);
            Store(k + i, ordinary,
                  s.k0b1 * Sqrt(r2 * (1.0 + s.e2m * tau * tau) / (dr * dr + di * di)));
        }
    }
}

// Runs body with std::true_type where convergence and scale are wanted, std::false_type if not.
template <class Body>
void WithScaleOrNot(const double* gamma, Body body) {
    if (gamma != nullptr) {
        body(std::true_type{});
    } else {
        body(std::false_type{});
    }
}

}  // namespace

bool HaveAvx2() noexcept {
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

void ForwardAvx2(const ExactTmSeries& s, double lon0, std::size_t n, const double* lat,
                 const double* lon, double* x, double* y, double* gamma, double* k,
                 unsigned char* redo) noexcept {
    WithScaleOrNot(gamma, [&](auto scale) {
        Forward<decltype(scale)::value>(s, lon0, n, lat, lon, x, y, gamma, k, redo);
    });
}

void InverseAvx2(const ExactTmSeries& s, double lon0, std::size_t n, const double* x,
                 const double* y, double* lat, double* lon, double* gamma, double* k,
                 unsigned char* redo) noexcept {
    WithScaleOrNot(gamma, [&](auto scale) {
        Inverse<decltype(scale)::value>(s, lon0, n, x, y, lat, lon, gamma, k, redo);
    });
}

}  // namespace projkit::detail

// The exact transverse Mercator four points at a time on AVX2, with SLEEF's vector functions.
// This file alone is compiled for AVX2 and runs only where HaveAvx2() says so; it defines nothing
// but the functions of exact_tm_simd.h and what its anonymous namespace holds, so that no code
// built for AVX2 can stand in for another file's.
//
// Every step is the one-point call's (engine/exact_tm.cpp) in the same order, on the points of
// the ordinary ranges; see there for why each is as it is.
#include <immintrin.h>
#include <sleef.h>

#include <cstdint>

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
    return u + u * u2 / 6.0 * (1.0 + u2 / 20.0 * (1.0 + u2 / 42.0));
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
    const V ay = (V)((M)y & ~(M)Splat(-0.0));
    const V ax = (V)((M)x & ~(M)Splat(-0.0));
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
        V absLat = (V)((M)lat & ~(M)Splat(-0.0));
        V absLon = (V)((M)lon & ~(M)Splat(-0.0));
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
        const V h = sig * sig / (1.0 + Sqrt(1.0 + sig * sig));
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
        V br, bi;
        Clenshaw(s.alp, c0, ch0, s0, sh0, br, bi);
        const V sr = s0 * ch0;
        const V si = c0 * sh0;
        const V xi = xip + (br * sr - bi * si);
        const V eta = etap + (br * si + bi * sr);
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

}  // namespace

bool HaveAvx2() noexcept {
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

void ForwardAvx2(const ExactTmSeries& s, double lon0, std::size_t n, const double* lat,
                 const double* lon, double* x, double* y, double* gamma, double* k,
                 unsigned char* redo) noexcept {
    if (gamma != nullptr) {
        Forward<true>(s, lon0, n, lat, lon, x, y, gamma, k, redo);
    } else {
        Forward<false>(s, lon0, n, lat, lon, x, y, gamma, k, redo);
    }
}

namespace {

template <bool kScale>
void Inverse(const ExactTmSeries& s, double lon0, std::size_t n, const double* xIn,
             const double* yIn, double* latOut, double* lonOut, double* gamma, double* k,
             unsigned char* redo) {
    for (std::size_t i = 0; i < n; i += kVectorLanes) {
        V xi = Load(yIn + i) / s.a1k0;
        V eta = Load(xIn + i) / s.a1k0;
        const V xiSign = SignOf(xi);
        const V etaSign = SignOf(eta);
        xi = (V)((M)xi & ~(M)Splat(-0.0));
        eta = (V)((M)eta & ~(M)Splat(-0.0));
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
        const V sheta = em * (em + 2.0) / (2.0 * (em + 1.0));
        const V cheta = sheta + 1.0 / (em + 1.0);
        const V c0 = (cxi - sxi) * (cxi + sxi);
        const V s0 = 2.0 * sxi * cxi;
        const V ch0 = 1.0 + 2.0 * sheta * sheta;
        const V sh0 = 2.0 * sheta * cheta;
        V br, bi;
        Clenshaw(s.bet, c0, ch0, s0, sh0, br, bi);
        const V sr = s0 * ch0;
        const V si = c0 * sh0;
        const V xip = xi + (br * sr - bi * si);
        const V etap = eta + (br * si + bi * sr);
        const V dxi = xip - xi;
        const V deta = etap - eta;
        ordinary &= ((V)((M)dxi & ~(M)Splat(-0.0)) < kSmallTurn) &
                    ((V)((M)deta & ~(M)Splat(-0.0)) < kSmallTurn);
        // The turn by the correction, as the Taylor series of the one-point path.
        V sxip, cxip, shetap, chetap;
        {
            const V d2 = dxi * dxi;
            const V sinD = dxi * (1.0 - d2 / 6.0 * (1.0 - d2 / 20.0 * (1.0 - d2 / 42.0)));
            const V cosDm1 = -d2 / 2.0 * (1.0 - d2 / 12.0 * (1.0 - d2 / 30.0 * (1.0 - d2 / 56.0)));
            sxip = sxi + (sxi * cosDm1 + cxi * sinD);
            cxip = cxi + (cxi * cosDm1 - sxi * sinD);
        }
        {
            const V d2 = deta * deta;
            const V sinhD = deta * (1.0 + d2 / 6.0 * (1.0 + d2 / 20.0 * (1.0 + d2 / 42.0)));
            const V coshDm1 = d2 / 2.0 * (1.0 + d2 / 12.0 * (1.0 + d2 / 30.0 * (1.0 + d2 / 56.0)));
            shetap = sheta + (sheta * coshDm1 + cheta * sinhD);
            chetap = cheta + (cheta * coshDm1 + sheta * sinhD);
        }
        const V c = Select(cxip > 0.0, cxip, Splat(0.0));
        ordinary &= c > 0.0;
        const V r2 = shetap * shetap + c * c;
        // The longitude: atan2 of the smaller over the larger.
        const M lonBig = shetap > c;
        const V lonAngle =
            Sleef_atan2d4_u10avx2(Select(lonBig, c, shetap), Select(lonBig, shetap, c)) / kDegree;
        V lon = Select(lonBig, 90.0 - lonAngle, lonAngle);
        // The latitude from tau' by two Newton steps from tau' / (1 - e^2).
        const V taup = sxip / Sqrt(r2);
        ordinary &= taup <= 70.0;
        V tau = taup / s.e2m;
        for (int step = 0; step < 2; ++step) {
            const V secant = Sqrt(1.0 + tau * tau);
            const V sig = Sigma(s, tau / secant);
            const V h = sig * sig / (1.0 + Sqrt(1.0 + sig * sig));
            const V taupa = tau + (h * tau - sig * secant);
            tau += (taup - taupa) * (1.0 + s.e2m * tau * tau) /
                   (s.e2m * secant * Sqrt(1.0 + taupa * taupa));
        }
        const M latBig = tau > 1.0;
        const V latAngle = Sleef_atand4_u10avx2(Select(latBig, 1.0 / tau, tau)) / kDegree;
        const V lat = Select(latBig, 90.0 - latAngle, latAngle) * xiSign;
        // lon0 is within -180..180 here; a sum beyond is left to the one-point path.
        lon = lon * etaSign + lon0;
        ordinary &= (V)((M)lon & ~(M)Splat(-0.0)) <= 180.0;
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

}  // namespace

void InverseAvx2(const ExactTmSeries& s, double lon0, std::size_t n, const double* x,
                 const double* y, double* lat, double* lon, double* gamma, double* k,
                 unsigned char* redo) noexcept {
    if (gamma != nullptr) {
        Inverse<true>(s, lon0, n, x, y, lat, lon, gamma, k, redo);
    } else {
        Inverse<false>(s, lon0, n, x, y, lat, lon, gamma, k, redo);
    }
}

}  // namespace projkit::detail

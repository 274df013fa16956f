#include "engine/exact_tm.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <type_traits>

#ifdef PROJKIT_HAVE_SLEEF
#include <algorithm>

#include "engine/exact_tm_simd.h"
#endif

namespace projkit {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Krüger's alpha (forward) and beta (inverse) coefficients as polynomials in n: for each order j
// the coefficients of n^(6-j) .. n^0 of alpha_j / n^j, highest first, then their common
// denominator. Integers, so that every build evaluates them to the same bits.
constexpr double kAlphaCoef[] = {
    31564,     -66675,    34440,   47250,    -100800, 75600,   151200,  // alpha_1
    -1983433,  863232,    748608,  -1161216, 524160,  1935360,          // alpha_2
    670412,    406647,    -533952, 184464,   725760,                    // alpha_3
    6601661,   -7732800,  2230245, 7257600,                             // alpha_4
    -13675556, 3438171,   7983360,                                      // alpha_5
    212378941, 319334400,                                               // alpha_6
};
constexpr double kBetaCoef[] = {
    384796,   -382725,   -6720,    932400,  -1612800, 1209600, 2419200,  // beta_1
    -1118711, 1695744,   -1174656, 258048,  80640,    3870720,           // beta_2
    22276,    -16929,    -15984,   12852,   362880,                      // beta_3
    -830251,  -158400,   197865,   7257600,                              // beta_4
    -435388,  453717,    15966720,                                       // beta_5
    20648693, 638668800,                                                 // beta_6
};

// Up to this |e^2| the power series of sinh(e atanh(e sin phi)) in e^2 converges to the last bit
// within kSigmaTerms terms (the 9th term is below 1e-17 of the first; every spheroid of the list
// has e^2 < 0.0069); beyond it the library functions take over.
constexpr double kSeriesSigmaMaxE2 = 0.01;

// Below this size of the series' correction to the conformal angles (radians) the inverse turns
// the sine and cosine it already has by the correction's Taylor series, in place of new library
// calls; within the UTM ranges the correction stays under 0.004.
constexpr double kSmallTurn = 0.01;

// Sum of coefficients[0..m] as a polynomial in x, highest power first.
double Polynomial(int m, const double* coefficients, double x) {
    double y = coefficients[0];
    for (int i = 1; i <= m; ++i) {
        y = y * x + coefficients[i];
    }
    return y;
}

// e atanh(e x), continued for a prolate ellipsoid (e^2 < 0, es < 0) by -|e| atan(|e| x).
double EAtanhE(double x, double es) {
    return es > 0 ? es * std::atanh(es * x) : -es * std::atan(es * x);
}

// sinh(e atanh(e s)) by the library's functions, for the flattest ellipsoids.
[[gnu::noinline]] double SigmaByFunctions(double s, double es) {
    return std::sinh(EAtanhE(s, es));
}

// An angle in degrees (0..180) as its sine and cosine, reduced to within 45 degrees of an axis
// first so that 90 gives a cosine of exactly 0 and every angle the sines of its nearest axis.
void SinCosDegrees(double degrees, double& s, double& c) {
    if (degrees <= 45.0) {
        const double r = degrees * kDegree;
        s = std::sin(r);
        c = std::cos(r);
    } else if (degrees <= 135.0) {
        const double r = (90.0 - degrees) * kDegree;  // exact: degrees within a factor 2 of 90
        s = std::cos(r);
        c = std::sin(r);
    } else {
        const double r = (180.0 - degrees) * kDegree;
        s = std::sin(r);
        c = -std::cos(r);
    }
}

// atan2(y, x) in degrees for y, x >= 0, with the smaller over the larger so that angles near 90
// keep their last bits.
double Atan2Degrees(double y, double x) {
    if (y > x) {
        return 90.0 - std::atan2(x, y) / kDegree;
    }
    return std::atan2(y, x) / kDegree;
}

// Any atan2 in degrees (-180..180].
double Atan2DegreesSigned(double y, double x) {
    const double ay = std::fabs(y);
    double angle = x >= 0 ? Atan2Degrees(ay, x) : 180.0 - Atan2Degrees(ay, -x);
    return std::copysign(angle, y) + 0.0;
}

// Degrees into -180..180 (180 keeps its sign).
double NormalizeDegrees(double degrees) {
    if (std::fabs(degrees) <= 180.0) {
        return degrees;
    }
    const double y = std::remainder(degrees, 360.0);
    return std::fabs(y) == 180.0 ? std::copysign(180.0, degrees) : y;
}

// lon - lon0 into -180..180.
double LongitudeDifference(double lon0, double lon) {
    const double d = lon - lon0;
    if (std::fabs(d) <= 180.0) {
        return d;
    }
    return NormalizeDegrees(std::remainder(lon, 360.0) - std::remainder(lon0, 360.0));
}

// sin and cos of a + d from sin a and cos a, for a small d: the Taylor series of sin d and
// cos d - 1 to d^7, exact to the last bit for |d| < kSmallTurn.
void Turn(double s, double c, double d, double& sOut, double& cOut) {
    const double d2 = d * d;
    const double sinD = d * (1.0 - d2 / 6.0 * (1.0 - d2 / 20.0 * (1.0 - d2 / 42.0)));
    const double cosDm1 = -d2 / 2.0 * (1.0 - d2 / 12.0 * (1.0 - d2 / 30.0 * (1.0 - d2 / 56.0)));
    sOut = s + (s * cosDm1 + c * sinD);
    cOut = c + (c * cosDm1 - s * sinD);
}

// sinh and cosh of a + d from sinh a and cosh a, for a small d.
void TurnHyperbolic(double sh, double ch, double d, double& shOut, double& chOut) {
    const double d2 = d * d;
    const double sinhD = d * (1.0 + d2 / 6.0 * (1.0 + d2 / 20.0 * (1.0 + d2 / 42.0)));
    const double coshDm1 = d2 / 2.0 * (1.0 + d2 / 12.0 * (1.0 + d2 / 30.0 * (1.0 + d2 / 56.0)));
    shOut = sh + (sh * coshDm1 + ch * sinhD);
    chOut = ch + (ch * coshDm1 + sh * sinhD);
}

// The complex Clenshaw sums of a Krüger series over zeta = xi + i eta, given cos 2 zeta
// (c0 ch0 - i s0 sh0): b_1 of sum c_j sin(2 j zeta) = b_1 sin 2 zeta (br, bi), and the series'
// derivative 1 + sum 2 j c_j cos(2 j zeta) (dr, di).
struct Sums {
    double br, bi, dr, di;
};

template <bool kDerivative>
Sums Clenshaw(const double* coef, double c0, double ch0, double s0, double sh0) {
    const double ar = 2.0 * c0 * ch0;  // 2 cos 2 zeta
    const double ai = -2.0 * s0 * sh0;
    double br0 = 0.0, bi0 = 0.0, br1 = 0.0, bi1 = 0.0;  // the sum's b_(j+1), b_(j+2)
    double dr0 = 0.0, di0 = 0.0, dr1 = 0.0, di1 = 0.0;  // the derivative's
    for (int j = ExactTransverseMercator::kOrder; j >= 1; --j) {
        const double br = ar * br0 - ai * bi0 - br1 + coef[j];
        const double bi = ai * br0 + ar * bi0 - bi1;
        br1 = br0;
        bi1 = bi0;
        br0 = br;
        bi0 = bi;
        if constexpr (kDerivative) {
            const double dr = ar * dr0 - ai * di0 - dr1 + 2.0 * j * coef[j];
            const double di = ai * dr0 + ar * di0 - di1;
            dr1 = dr0;
            di1 = di0;
            dr0 = dr;
            di0 = di;
        }
    }
    if constexpr (!kDerivative) {
        return Sums{br0, bi0, 1.0, 0.0};
    }
    // The derivative: 1 + d_1 cos 2 zeta - d_2.
    const double hr = ar / 2.0;
    const double hi = ai / 2.0;
    return Sums{br0, bi0, 1.0 + (dr0 * hr - di0 * hi) - dr1, (dr0 * hi + di0 * hr) - di1};
}

// zeta + the series b_1 sin 2 zeta, sin 2 zeta being s0 ch0 + i c0 sh0.
void AddSeries(const Sums& sums, double xi, double eta, double c0, double ch0, double s0,
               double sh0, double& xiOut, double& etaOut) {
    const double sr = s0 * ch0;
    const double si = c0 * sh0;
    xiOut = xi + (sums.br * sr - sums.bi * si);
    etaOut = eta + (sums.br * si + sums.bi * sr);
}

}  // namespace

double LongitudeOffsetDegrees(double lon0, double lon) noexcept {
    return LongitudeDifference(lon0, lon);
}

ExactTransverseMercator::ExactTransverseMercator(double semiMajorMetres, double flattening,
                                                 double scale)
    : a_(semiMajorMetres), f_(flattening), k0_(scale) {
    if (!(std::isfinite(a_) && a_ > 0.0)) {
        throw std::invalid_argument("the semi-major axis must be positive and finite");
    }
    if (!(std::isfinite(f_) && f_ < 1.0)) {
        throw std::invalid_argument("the flattening must be finite and below 1");
    }
    if (!(std::isfinite(k0_) && k0_ > 0.0)) {
        throw std::invalid_argument("the central scale factor must be positive and finite");
    }
    e2_ = f_ * (2.0 - f_);
    es_ = (f_ < 0.0 ? -1.0 : 1.0) * std::sqrt(std::fabs(e2_));
    e2m_ = 1.0 - e2_;
    poleScale_ = std::sqrt(e2m_) * std::exp(EAtanhE(1.0, es_));
    const double n = f_ / (2.0 - f_);
    const double n2 = n * n;
    // The rectifying radius over a (1 + n): 1 + n^2/4 + n^4/64 + n^6/256.
    b1_ = (n2 * (n2 * (n2 + 4.0) + 64.0) + 256.0) / (256.0 * (1.0 + n));
    a1k0_ = b1_ * a_ * k0_;
    alp_[0] = bet_[0] = 0.0;
    double power = 1.0;
    int at = 0;
    for (int j = 1; j <= kOrder; ++j) {
        const int m = kOrder - j;
        power *= n;
        alp_[j] = power * Polynomial(m, kAlphaCoef + at, n) / kAlphaCoef[at + m + 1];
        bet_[j] = -(power * Polynomial(m, kBetaCoef + at, n) / kBetaCoef[at + m + 1]);
        at += m + 2;
    }
    seriesSigma_ = std::fabs(e2_) <= kSeriesSigmaMaxE2;
    double e2j = 1.0;
    for (int j = 1; j <= kSigmaTerms; ++j) {
        e2j *= e2_;
        sigmaCoef_[j - 1] = e2j / (2 * j - 1);
    }
}

// sinh(e atanh(e sin phi)): the gap between the latitude's and the conformal latitude's tangents.
inline double ExactTransverseMercator::Sigma(double sinPhi) const noexcept {
    if (!seriesSigma_) [[unlikely]] {
        return SigmaByFunctions(sinPhi, es_);
    }
    // e atanh(e s) = s sum e^(2j) s^(2j-2) / (2j - 1), then sinh by its series: |u| < 0.011, so
    // u^9 / 9! is below the last bit.
    const double s2 = sinPhi * sinPhi;
    double p = sigmaCoef_[kSigmaTerms - 1];
    for (int j = kSigmaTerms - 2; j >= 0; --j) {
        p = p * s2 + sigmaCoef_[j];
    }
    const double u = sinPhi * p;
    const double u2 = u * u;
    return u + u * u2 / 6.0 * (1.0 + u2 / 20.0 * (1.0 + u2 / 42.0));
}

// tau from tau' by Newton's method. From tau' / (1 - e^2) the error is O(e^4); two steps bring
// it below the last bit for the spheroids' e^2 < 0.01, so that many is fixed. Larger e^2 starts
// further away and takes up to five.
double ExactTransverseMercator::TauFromTaup(double taup) const noexcept {
    // Beyond tau' 70 the start is the asymptote tau = tau' exp(e atanh e).
    double tau = std::fabs(taup) > 70.0 ? taup * std::exp(EAtanhE(1.0, es_)) : taup / e2m_;
    constexpr double kTauMax = 2.0 / 1.4901161193847656e-08;  // 2 / sqrt(epsilon)
    if (!(std::fabs(tau) < kTauMax)) {
        return tau;  // tau' and tau agree to the last bit out here (and NaN stays NaN)
    }
    const int steps = seriesSigma_ ? 2 : 5;
    for (int i = 0; i < steps; ++i) {
        const double secant = std::sqrt(1.0 + tau * tau);
        const double sig = Sigma(tau / secant);
        const double h = sig * sig / (1.0 + std::sqrt(1.0 + sig * sig));
        const double taupa = tau + (h * tau - sig * secant);
        tau += (taup - taupa) * (1.0 + e2m_ * tau * tau) /
               (e2m_ * secant * std::sqrt(1.0 + taupa * taupa));
    }
    return tau;
}

template <bool kScale>
void ExactTransverseMercator::ForwardPoint(double lon0, double lat, double lon, double& x,
                                           double& y, double& gamma, double& k) const noexcept {
    if (!(std::fabs(lat) <= 90.0)) {
        x = y = gamma = k = kNaN;
        return;
    }
    double latSign = std::signbit(lat) ? -1.0 : 1.0;
    lon = LongitudeDifference(lon0, lon);
    const double lonSign = std::signbit(lon) ? -1.0 : 1.0;
    lon *= lonSign;
    lat *= latSign;
    const bool backside = lon > 90.0;
    if (backside) {
        if (lat == 0.0) {
            latSign = -1.0;
        }
        lon = 180.0 - lon;
    }
    double sphi = 0.0, cphi = 0.0, slam = 0.0, clam = 0.0;
    SinCosDegrees(lat, sphi, cphi);
    SinCosDegrees(lon, slam, clam);
    // The conformal sphere: xi' + i eta' and, as complex numbers, the direction of its
    // convergence (gr + i gi) and the square of its scale.
    double xip = 0.0, etap = 0.0, c0 = 0.0, s0 = 0.0, ch0 = 0.0, sh0 = 0.0;
    double gr = 0.0, gi = 0.0, kSphere2 = 0.0;
    if (cphi != 0.0) {
        const double tau = sphi / cphi;
        const double tau1 = std::sqrt(1.0 + tau * tau);
        const double sig = Sigma(sphi);
        // sqrt(1 + sig^2) tau - sig tau1 as tau and a small correction, so that tau enters
        // unrounded.
        const double h = sig * sig / (1.0 + std::sqrt(1.0 + sig * sig));
        const double taup = tau + (h * tau - sig * tau1);
        const double r2 = taup * taup + clam * clam;
        xip = std::atan2(taup, clam);
        // sinh eta' = slam / r; eta' = asinh of it, by log1p for the last bits near the
        // meridian.
        const double shp = slam / std::sqrt(r2);
        const double chp = std::sqrt(1.0 + shp * shp);
        etap = std::log1p(shp + shp * shp / (1.0 + chp));
        c0 = (clam * clam - taup * taup) / r2;  // cos 2 xi'
        s0 = 2.0 * taup * clam / r2;            // sin 2 xi'
        ch0 = 1.0 + 2.0 * shp * shp;            // cosh 2 eta'
        sh0 = 2.0 * shp * chp;                  // sinh 2 eta'
        if constexpr (kScale) {
            gr = clam * std::sqrt(1.0 + taup * taup);
            gi = slam * taup;
            kSphere2 = (e2m_ + e2_ * cphi * cphi) * (1.0 + tau * tau) / r2;
        }
    } else {
        // The pole: the whole meridian maps to the point x = 0, y = the quarter meridian.
        xip = kPi / 2.0;
        etap = 0.0;
        c0 = -1.0;
        s0 = 0.0;
        ch0 = 1.0;
        sh0 = 0.0;
        gr = clam;
        gi = slam;
        kSphere2 = poleScale_ * poleScale_;
    }
    const Sums sums = Clenshaw<kScale>(alp_, c0, ch0, s0, sh0);
    double xi = 0.0;
    double eta = 0.0;
    AddSeries(sums, xip, etap, c0, ch0, s0, sh0, xi, eta);
    if (backside) {
        xi = kPi - xi;
    }
    y = a1k0_ * xi * latSign;
    x = a1k0_ * eta * lonSign;
    if constexpr (kScale) {
        // The convergence: the conformal sphere's less the series' turn, as one angle.
        double g = Atan2DegreesSigned(gi * sums.dr - gr * sums.di, gr * sums.dr + gi * sums.di);
        if (backside) {
            g = 180.0 - g;
        }
        gamma = NormalizeDegrees(g * latSign * lonSign);
        k = k0_ * b1_ * std::sqrt(kSphere2 * (sums.dr * sums.dr + sums.di * sums.di));
    }
}

void ExactTransverseMercator::Forward(double lon0, double lat, double lon, double& x, double& y,
                                      double& gamma, double& k) const noexcept {
    ForwardPoint<true>(lon0, lat, lon, x, y, gamma, k);
}

void ExactTransverseMercator::Forward(double lon0, double lat, double lon, double& x,
                                      double& y) const noexcept {
    double unused = 0.0;
    ForwardPoint<false>(lon0, lat, lon, x, y, unused, unused);
}

template <bool kScale>
void ExactTransverseMercator::InversePoint(double lon0, double x, double y, double& lat,
                                           double& lon, double& gamma, double& k) const noexcept {
    double xi = y / a1k0_;
    double eta = x / a1k0_;
    const double xiSign = std::signbit(xi) ? -1.0 : 1.0;
    const double etaSign = std::signbit(eta) ? -1.0 : 1.0;
    xi *= xiSign;
    eta *= etaSign;
    const bool backside = xi > kPi / 2.0;
    if (backside) {
        xi = kPi - xi;
    }
    const double sxi = std::sin(xi);
    const double cxi = std::cos(xi);
    const double em = std::expm1(eta);  // e^eta - 1, for sinh and cosh without cancellation
    const double sheta = em * (em + 2.0) / (2.0 * (em + 1.0));
    const double cheta = sheta + 1.0 / (em + 1.0);
    const double c0 = (cxi - sxi) * (cxi + sxi);
    const double s0 = 2.0 * sxi * cxi;
    const double ch0 = 1.0 + 2.0 * sheta * sheta;
    const double sh0 = 2.0 * sheta * cheta;
    const Sums sums = Clenshaw<kScale>(bet_, c0, ch0, s0, sh0);
    // The conformal sphere's xi' + i eta' = zeta - the beta series.
    double xip = 0.0;
    double etap = 0.0;
    AddSeries(sums, xi, eta, c0, ch0, s0, sh0, xip, etap);
    const double dxi = xip - xi;
    const double deta = etap - eta;
    double sxip = 0.0, cxip = 0.0, shetap = 0.0, chetap = 0.0;
    if (std::fabs(dxi) < kSmallTurn && std::fabs(deta) < kSmallTurn) {
        Turn(sxi, cxi, dxi, sxip, cxip);
        TurnHyperbolic(sheta, cheta, deta, shetap, chetap);
    } else {
        sxip = std::sin(xip);
        cxip = std::cos(xip);
        shetap = std::sinh(etap);
        chetap = std::cosh(etap);
    }
    // The series' turn and scale.
    const double dr = sums.dr;
    const double di = sums.di;
    const double c = cxip > 0.0 ? cxip : 0.0;
    const double r2 = shetap * shetap + c * c;
    double g = 0.0;
    if (r2 != 0.0) {
        lon = Atan2Degrees(shetap, c);
        const double tau = TauFromTaup(sxip / std::sqrt(r2));
        // atan, the cheaper call, of the smaller of tau and 1 / tau.
        lat = tau > 1.0 ? 90.0 - std::atan(1.0 / tau) / kDegree : std::atan(tau) / kDegree;
        if constexpr (kScale) {
            // The conformal sphere's convergence, atan2(sin xi' tanh eta', cos xi'), with the
            // series'.
            const double tr = c * chetap;
            const double ti = sxip * shetap;
            g = Atan2DegreesSigned(dr * ti + di * tr, dr * tr - di * ti);
            k = k0_ * b1_ * std::sqrt(r2 * (1.0 + e2m_ * tau * tau) / (dr * dr + di * di));
        }
    } else {
        lat = 90.0;
        lon = 0.0;
        if constexpr (kScale) {
            g = Atan2DegreesSigned(di, dr);
            k = k0_ * b1_ * poleScale_ / std::sqrt(dr * dr + di * di);
        }
    }
    lat *= xiSign;
    if (backside) {
        lon = 180.0 - lon;
        g = 180.0 - g;
    }
    lon = NormalizeDegrees(lon * etaSign + NormalizeDegrees(lon0));
    if constexpr (kScale) {
        gamma = NormalizeDegrees(g * xiSign * etaSign);
    }
}

void ExactTransverseMercator::Inverse(double lon0, double x, double y, double& lat, double& lon,
                                      double& gamma, double& k) const noexcept {
    InversePoint<true>(lon0, x, y, lat, lon, gamma, k);
}

void ExactTransverseMercator::Inverse(double lon0, double x, double y, double& lat,
                                      double& lon) const noexcept {
    double unused = 0.0;
    InversePoint<false>(lon0, x, y, lat, lon, unused, unused);
}

#ifdef PROJKIT_HAVE_SLEEF
namespace {

// The batch forms' run on vector units, the same both ways: kernel(m, in0, in1, out0, out1,
// gamma, k, redo) takes m points, a multiple of the lanes, and flags in redo the ones it leaves
// to one(i), the one-point path. The last one to three points run as a full step with the last
// one repeated, so that a point's result does not depend on where in an array it stands. gamma
// and k may be null apart; both null leave them out.
template <class Kernel, class One>
void RunOnVectorUnits(std::size_t n, const double* in0, const double* in1, double* out0,
                      double* out1, double* gamma, double* k, const Kernel& kernel,
                      const One& one) {
    constexpr std::size_t kLanes = detail::kVectorLanes;
    constexpr std::size_t kBlock = 256;  // points a kernel call takes at most
    const bool scale = gamma != nullptr || k != nullptr;
    unsigned char redo[kBlock];
    double gammaSpare[kBlock];
    double kSpare[kBlock];
    std::size_t i = 0;
    for (; i + kLanes <= n; i += kBlock) {
        const std::size_t m = std::min(kBlock, (n - i) / kLanes * kLanes);
        double* g = !scale ? nullptr : gamma != nullptr ? gamma + i : gammaSpare;
        double* kk = !scale ? nullptr : k != nullptr ? k + i : kSpare;
        kernel(m, in0 + i, in1 + i, out0 + i, out1 + i, g, kk, redo);
        for (std::size_t j = 0; j < m; ++j) {
            if (redo[j] != 0) {
                one(i + j);
            }
        }
        if (m < kBlock) {
            i += m;
            break;
        }
    }
    if (i == n) {
        return;
    }
    const std::size_t m = n - i;
    double in[2][kLanes];
    double out[4][kLanes];
    for (std::size_t j = 0; j < kLanes; ++j) {
        in[0][j] = in0[i + std::min(j, m - 1)];
        in[1][j] = in1[i + std::min(j, m - 1)];
    }
    kernel(kLanes, in[0], in[1], out[0], out[1], scale ? out[2] : nullptr, scale ? out[3] : nullptr,
           redo);
    for (std::size_t j = 0; j < m; ++j) {
        if (redo[j] != 0) {
            one(i + j);
            continue;
        }
        out0[i + j] = out[0][j];
        out1[i + j] = out[1][j];
        if (gamma != nullptr) {
            gamma[i + j] = out[2][j];
        }
        if (k != nullptr) {
            k[i + j] = out[3][j];
        }
    }
}

}  // namespace

detail::ExactTmSeries ExactTransverseMercator::VectorSeries() const noexcept {
    detail::ExactTmSeries series{};
    series.a1k0 = a1k0_;
    series.e2 = e2_;
    series.e2m = e2m_;
    series.e2mInverse = 1.0 / e2m_;
    series.k0b1 = k0_ * b1_;
    for (int j = 0; j <= kOrder; ++j) {
        series.alp[j] = alp_[j];
        series.bet[j] = bet_[j];
    }
    for (int j = 0; j < kSigmaTerms; ++j) {
        series.sigmaCoef[j] = sigmaCoef_[j];
    }
    // The geodetic latitude from the conformal one, phi = chi + sum d_j sin(2 j chi), the terms
    // to n^3: the start of the inverse's Newton step.
    const double n = f_ / (2.0 - f_);
    series.latStart[0] = 0.0;
    series.latStart[1] = n * (2.0 - n * (2.0 / 3.0 + 2.0 * n));
    series.latStart[2] = n * n * (7.0 / 3.0 - n * (8.0 / 5.0));
    series.latStart[3] = n * n * n * (56.0 / 15.0);
    return series;
}
#endif

namespace {

// Point i of arrays alone by point(scale, gamma, k): the one-point form with or without gamma and
// k, which are stored where wanted.
template <class Point>
void OneOfBatch(std::size_t i, double* gamma, double* k, const Point& point) {
    double g = 0.0;
    double kk = 0.0;
    if (gamma == nullptr && k == nullptr) {
        point(std::false_type{}, g, kk);
        return;
    }
    point(std::true_type{}, g, kk);
    if (gamma != nullptr) {
        gamma[i] = g;
    }
    if (k != nullptr) {
        k[i] = kk;
    }
}

}  // namespace

// Both directions' arrays: in0, in1 (latitudes and longitudes, or x and y) to out0, out1.
template <bool kInverse>
void ExactTransverseMercator::Batch(double lon0, std::size_t n, const double* in0,
                                    const double* in1, double* out0, double* out1, double* gamma,
                                    double* k) const noexcept {
    const auto one = [&](std::size_t i) {
        OneOfBatch(i, gamma, k, [&](auto scale, double& g, double& kk) {
            constexpr bool kScale = decltype(scale)::value;
            if constexpr (kInverse) {
                InversePoint<kScale>(lon0, in0[i], in1[i], out0[i], out1[i], g, kk);
            } else {
                ForwardPoint<kScale>(lon0, in0[i], in1[i], out0[i], out1[i], g, kk);
            }
        });
    };
    std::size_t i = 0;
#ifdef PROJKIT_HAVE_SLEEF
    if (seriesSigma_ && detail::HaveAvx2()) {
        const detail::ExactTmSeries series = VectorSeries();
        // The inverse kernel adds the meridian to longitudes within -180..180.
        const double meridian = kInverse ? NormalizeDegrees(lon0) : lon0;
        const auto kernel = kInverse ? detail::InverseAvx2 : detail::ForwardAvx2;
        RunOnVectorUnits(
            n, in0, in1, out0, out1, gamma, k,
            [&](std::size_t m, const double* a, const double* b, double* c, double* d, double* g,
                double* kk,
                unsigned char* redo) { kernel(series, meridian, m, a, b, c, d, g, kk, redo); },
            one);
        i = n;
    }
#endif
    for (; i < n; ++i) {
        one(i);
    }
}

void ExactTransverseMercator::ForwardBatch(double lon0, std::size_t n, const double* lat,
                                           const double* lon, double* x, double* y, double* gamma,
                                           double* k) const noexcept {
    Batch<false>(lon0, n, lat, lon, x, y, gamma, k);
}

void ExactTransverseMercator::InverseBatch(double lon0, std::size_t n, const double* x,
                                           const double* y, double* lat, double* lon, double* gamma,
                                           double* k) const noexcept {
    Batch<true>(lon0, n, x, y, lat, lon, gamma, k);
}

}  // namespace projkit

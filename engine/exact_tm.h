// The exact engine's transverse Mercator: latitude and longitude to grid and back on one
// ellipsoid (or sphere), with the meridian convergence and the point scale.
//
// Method: Krüger's series to sixth order in the third flattening n = f / (2 - f) (Karney 2011,
// "Transverse Mercator with an accuracy of a few nanometers"). The forward direction maps the
// latitude to the conformal latitude (tau' from tau), projects the conformal sphere and adds the
// alpha series; the inverse subtracts the beta series and returns from the conformal latitude by
// Newton's method (two steps one point a call, one from a closer start in the batch forms). Both
// sums run by complex Clenshaw summation, which gives the series' derivative, and so the
// convergence and scale, from the same pass. Double precision throughout; true pi.
//
// Accuracy: the series' truncation is below 5 nm within 35 degrees of the central meridian
// (about 3900 km); on the UTM ranges (eastings 0..1000 km, latitudes -80..84) the results lie
// within 7.5 nm of the exact mapping (elliptic functions) as doubles hold it, which is how far
// any double evaluation of this series lies, and within 1 nm plus two last places of the
// values (x, y; the angles in radians on the way, 1.4 nm) of another careful evaluation of it
// (tests/engine). Further out the truncation grows; beyond 90 degrees from the central meridian
// the far side is mapped by reflection and is not accurate.
//
// Domain: latitude -90..90 (degrees, north positive), longitude any turn (degrees, east positive;
// the difference from the central meridian is taken modulo 360), grid values any finite metres.
// A latitude outside -90..90 or a NaN gives NaN results; no call throws, allocates or keeps
// state, so one object serves any number of threads.
//
// Grid values exclude any false easting or northing: x is east of the central meridian, y north
// of the equator, both in metres and scaled by the central scale factor.
#pragma once

#include <cstddef>

namespace projkit {

namespace detail {
struct ExactTmSeries;
}

class ExactTransverseMercator {
  public:
    static constexpr int kOrder = 6;  // of the series in n

    // semiMajorMetres: a > 0. flattening: f < 1 (0 for a sphere, negative for a prolate
    // ellipsoid). scale: the central scale factor k0 > 0 (0.9996 for UTM). Throws
    // std::invalid_argument outside these.
    ExactTransverseMercator(double semiMajorMetres, double flattening, double scale);

    // Latitude and longitude (degrees) to x, y (metres), the convergence gamma (degrees, the
    // bearing of grid north clockwise from true north) and the point scale k, about the central
    // meridian lon0 (degrees).
    void Forward(double lon0, double lat, double lon, double& x, double& y, double& gamma,
                 double& k) const noexcept;
    void Forward(double lon0, double lat, double lon, double& x, double& y) const noexcept;

    // x, y (metres) to latitude (-90..90) and longitude (-180..180, degrees), gamma and k.
    void Inverse(double lon0, double x, double y, double& lat, double& lon, double& gamma,
                 double& k) const noexcept;
    void Inverse(double lon0, double x, double y, double& lat, double& lon) const noexcept;

    // The same over n points of arrays; gamma and k may be null when they are not wanted.
    // Outputs may not overlap inputs other than element for element (x may be lat, y may be
    // lon). Where the build has SLEEF (PROJKIT_SLEEF) and the processor AVX2, points run four at
    // a time on SLEEF's functions, which round within 1 ulp where the C library's round within
    // about half, and the inverse reaches the latitude by a way of its own (exact_tm_avx2.cpp):
    // about 5% of the grid values and 40% of the latitudes then differ from the one-point calls'
    // in their last places (within 1 nm and three last places; from GeographicLib's series by at
    // most 2.8 nm forward and 3.2 nm inverse on the UTM ranges, as the one-point calls by 1.9
    // and 3.2 nm).
    // Points off the ordinary ranges (poles, the far side, longitudes a turn away, anything not
    // finite) always take the one-point path. Asking for gamma and k changes no other output.
    void ForwardBatch(double lon0, std::size_t n, const double* lat, const double* lon, double* x,
                      double* y, double* gamma = nullptr, double* k = nullptr) const noexcept;
    void InverseBatch(double lon0, std::size_t n, const double* x, const double* y, double* lat,
                      double* lon, double* gamma = nullptr, double* k = nullptr) const noexcept;

    double SemiMajorMetres() const noexcept { return a_; }
    double Flattening() const noexcept { return f_; }
    double CentralScale() const noexcept { return k0_; }

  private:
    // kScale: whether gamma and k are wanted (else they are left as they are).
    template <bool kScale>
    void ForwardPoint(double lon0, double lat, double lon, double& x, double& y, double& gamma,
                      double& k) const noexcept;
    template <bool kScale>
    void InversePoint(double lon0, double x, double y, double& lat, double& lon, double& gamma,
                      double& k) const noexcept;
    template <bool kInverse>
    void Batch(double lon0, std::size_t n, const double* in0, const double* in1, double* out0,
               double* out1, double* gamma, double* k) const noexcept;
    double Sigma(double sinPhi) const noexcept;
    detail::ExactTmSeries VectorSeries() const noexcept;  // for the batch paths on vector units
    double TauFromTaup(double taup) const noexcept;

    double a_;
    double f_;
    double k0_;
    double e2_;         // e^2 = f (2 - f), negative for a prolate ellipsoid
    double es_;         // e with the sign of f
    double e2m_;        // 1 - e^2
    double poleScale_;  // the conformal sphere's scale at the pole, sqrt(1 - e^2) exp(e atanh e)
    double b1_;         // the rectifying radius over a (1 + n)
    double a1k0_;       // a b1 k0: metres per radian of the rectifying sphere, scaled
    bool seriesSigma_;  // e^2 small enough for the power series of sinh(e atanh(e sin phi))
    static constexpr int kSigmaTerms = 8;
    double sigmaCoef_[kSigmaTerms];  // e^(2j) / (2j - 1), j = 1..kSigmaTerms
    double alp_[kOrder + 1];         // the forward series' coefficients, alp_[1..6]
    double bet_[kOrder + 1];         // the inverse series' coefficients negated, bet_[1..6]
};

// lon - lon0 (degrees) in -180..180, as the projection takes it: the longitude's offset from a
// central meridian.
double LongitudeOffsetDegrees(double lon0, double lon) noexcept;

}  // namespace projkit

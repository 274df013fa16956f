// The exact engine's transverse Mercator against GeographicLib: its TransverseMercator (the same
// series, evaluated in another way) within 1 nm, and its TransverseMercatorExact (elliptic
// functions, no series) within 5 nm, forward and inverse, with convergence and scale.
//
// Both sides round: a double holds a northing near 9000 km no closer than 1.9 nm, and both
// directions pass through angles in radians up to pi/2, whose last place is 1.4 nm on the
// ground. So every comparison allows a few such last places besides the distance: 2 against the
// same series, 3 against the exact mapping (whose own evaluation rounds as much; GeographicLib's
// series is as far from it as ours).
#include <gtest/gtest.h>
#include <GeographicLib/TransverseMercator.hpp>
#include <GeographicLib/TransverseMercatorExact.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/exact_tm.h"

namespace {

using projkit::ExactTransverseMercator;

constexpr double kUtmScale = 0.9996;
constexpr double kDegree = std::numbers::pi / 180.0;

struct Spheroid {
    const char* name;
    double a;
    double f;
};

constexpr Spheroid kWgs84{"WGS 84", 6378137.0, 1.0 / 298.257223563};
// The spheroids with the largest and the smallest flattening of the list, and its sphere.
constexpr Spheroid kClarke1880{"Clarke 1880", 6378249.145, 1.0 / 293.465};
constexpr Spheroid kAiry{"Airy 1830", 6377563.396, 1.0 / 299.3249646};
constexpr Spheroid kSphere{"sphere", 6367444.5, 0.0};
constexpr Spheroid kSpheroids[] = {kWgs84, kClarke1880, kAiry, kSphere};

double Ulp(double v) {
    const double a = std::fabs(v);
    return std::nextafter(a, std::numeric_limits<double>::infinity()) - a;
}

struct Grid {
    double x, y, gamma, k;
};
struct Geographic {
    double lat, lon, gamma, k;
};

// Metres on the ground per degree of latitude and of longitude at a latitude (a sphere of radius
// a is close enough for a tolerance).
double MetresPerDegree(const Spheroid& s) {
    return s.a * kDegree;
}

// The largest excess over a tolerance seen in one kind of comparison, and where.
struct Worst {
    const char* what = "";
    double excess = -std::numeric_limits<double>::infinity();
    double difference = 0.0;  // in the unit of the value
    std::string where;

    double grain = 0.0;  // the least last place counted, in the value's unit

    template <class Where>
    void Note(double ours, double reference, double tolerance, double ulps, double unit,
              const Where& at) {
        const double difference = std::fabs(ours - reference);
        double e = (difference - ulps * std::max(Ulp(reference), grain)) * unit - tolerance;
        if (std::isnan(ours) != std::isnan(reference)) {
            e = std::numeric_limits<double>::infinity();
        }
        if (e > excess) {
            excess = e;
            this->difference = difference;
            where = at();
        }
    }
    void Expect() const {
        EXPECT_LE(excess, 0.0) << what << " differs by " << difference << " at " << where;
        std::printf("  %-18s largest difference %.3g\n", what, difference);
    }
};

// Grid and ground distances in metres; convergence and scale by the distances they make over a
// kilometre (1 nm over 1 km is 1e-12 radians, and a scale 1e-12 away).
struct Comparison {
    double ulps;  // allowed units in the last place
    Worst x = Named("x (m)"), y = Named("y (m)"), lat = Named("latitude (deg)"),
          lon = Named("longitude (deg)"), gamma = Named("convergence (deg)"), k = Named("scale");

    static Worst Named(const char* what) {
        Worst w;
        w.what = what;
        // Latitudes and longitudes are reached through angles in radians up to pi/2, whose last
        // place is 1.4 nm on the ground: a grain no evaluation goes below.
        if (what[0] == 'l') {
            w.grain = Ulp(std::numbers::pi / 2.0) / kDegree;
        }
        return w;
    }

    template <class Where>
    void Forward(const Grid& ours, const Grid& reference, double metres, const Where& at) {
        x.Note(ours.x, reference.x, metres, ulps, 1.0, at);
        y.Note(ours.y, reference.y, metres, ulps, 1.0, at);
        gamma.Note(ours.gamma, reference.gamma, metres, ulps, 1000.0 * kDegree, at);
        k.Note(ours.k, reference.k, metres, ulps, 1000.0, at);
    }
    template <class Where>
    void Inverse(const Geographic& ours, const Geographic& reference, double metres,
                 const Spheroid& s, const Where& at) {
        const double perDegree = MetresPerDegree(s);
        lat.Note(ours.lat, reference.lat, metres, ulps, perDegree, at);
        if (std::fabs(reference.lat) < 90.0) {
            lon.Note(ours.lon, reference.lon, metres, ulps,
                     perDegree * std::cos(reference.lat * kDegree), at);
        }
        gamma.Note(ours.gamma, reference.gamma, metres, ulps, 1000.0 * kDegree, at);
        k.Note(ours.k, reference.k, metres, ulps, 1000.0, at);
    }
    void Expect() const {
        for (const Worst* w : {&x, &y, &lat, &lon, &gamma, &k}) {
            w->Expect();
        }
    }
};

Grid OursForward(const ExactTransverseMercator& tm, double lon0, double lat, double lon) {
    Grid g{};
    tm.Forward(lon0, lat, lon, g.x, g.y, g.gamma, g.k);
    return g;
}
template <class Reference>
Grid TheirForward(const Reference& tm, double lon0, double lat, double lon) {
    Grid g{};
    tm.Forward(lon0, lat, lon, g.x, g.y, g.gamma, g.k);
    return g;
}
Geographic OursInverse(const ExactTransverseMercator& tm, double lon0, double x, double y) {
    Geographic p{};
    tm.Inverse(lon0, x, y, p.lat, p.lon, p.gamma, p.k);
    return p;
}
template <class Reference>
Geographic TheirInverse(const Reference& tm, double lon0, double x, double y) {
    Geographic p{};
    tm.Reverse(lon0, x, y, p.lat, p.lon, p.gamma, p.k);
    return p;
}

std::string Describe(const char* what, const Spheroid& s, double lon0, double u, double v) {
    char text[160];
    std::snprintf(text, sizeof text, "%s on %s about %.17g at (%.17g, %.17g)", what, s.name, lon0,
                  u, v);
    return text;
}

// Points where a transverse Mercator goes wrong first.
struct HardPoint {
    const char* why;
    double lon0;
    double lat;
    double lon;
};

constexpr HardPoint kHardPoints[] = {
    {"on the equator and the central meridian", -75.0, 0.0, -75.0},
    {"on the equator, the zone's east end", -75.0, 0.0, -72.0},
    {"on the equator, 35 degrees west", -75.0, 0.0, -110.0},
    {"the southern end of the UTM range", 3.0, -80.0, 5.5},
    {"the northern end of the UTM range", 3.0, 84.0, 0.0},
    {"far north, 35 degrees east", 3.0, 84.0, 38.0},
    {"35 degrees from the meridian at mid latitude", 177.0, 45.0, -148.0},
    {"the zone's west end, southern hemisphere", 177.0, -33.5, 174.0},
    {"the zone's east end across the antimeridian", 177.0, 12.25, -180.0},
    {"negative zero latitude and longitude", 0.0 * -1.0, -0.0, -0.0},
    {"the pole", -75.0, 90.0, -40.0},
    {"the south pole", -75.0, -90.0, 10.0},
    {"a longitude a turn away", -75.0, 40.0, 287.0},
    {"a quarter turn from the meridian", 9.0, 30.0, 99.0},
    {"the far side of the earth", 9.0, 30.0, 150.0},
    {"the far side on the equator", 9.0, 0.0, -160.0},
};

TEST(ExactTransverseMercator, HardPointsAgreeWithTheSameSeriesElsewhere) {
    for (const Spheroid& s : kSpheroids) {
        const ExactTransverseMercator ours(s.a, s.f, kUtmScale);
        const GeographicLib::TransverseMercator theirs(s.a, s.f, kUtmScale);
        Comparison c{2.0};
        for (const HardPoint& p : kHardPoints) {
            const auto at = [&] { return Describe(p.why, s, p.lon0, p.lat, p.lon); };
            const Grid grid = OursForward(ours, p.lon0, p.lat, p.lon);
            const Grid expected = TheirForward(theirs, p.lon0, p.lat, p.lon);
            c.Forward(grid, expected, 1e-9, at);
            // And back from the grid values the reference gave.
            c.Inverse(OursInverse(ours, p.lon0, expected.x, expected.y),
                      TheirInverse(theirs, p.lon0, expected.x, expected.y), 1e-9, s, at);
        }
        c.Expect();
    }
}

TEST(ExactTransverseMercator, HardPointsWithinFiveNanometresOfTheExactMapping) {
    // The exact mapping has no sphere, and needs the near side.
    for (const Spheroid& s : {kWgs84, kClarke1880, kAiry}) {
        const ExactTransverseMercator ours(s.a, s.f, kUtmScale);
        const GeographicLib::TransverseMercatorExact exact(s.a, s.f, kUtmScale);
        Comparison c{3.0};
        for (const HardPoint& p : kHardPoints) {
            double dlon = std::remainder(p.lon - p.lon0, 360.0);
            if (std::fabs(dlon) > 35.0) {
                continue;
            }
            const auto at = [&] { return Describe(p.why, s, p.lon0, p.lat, p.lon); };
            const Grid expected = TheirForward(exact, p.lon0, p.lat, p.lon);
            c.Forward(OursForward(ours, p.lon0, p.lat, p.lon), expected, 5e-9, at);
            c.Inverse(OursInverse(ours, p.lon0, expected.x, expected.y),
                      TheirInverse(exact, p.lon0, expected.x, expected.y), 5e-9, s, at);
        }
        c.Expect();
    }
}

// Seeded random points over the UTM ranges: latitudes -80..84 at up to 500 km (and at most 35
// degrees) from the central meridian forward, and eastings 0..1000 km inverse.
struct Sweep {
    std::vector<double> lat, lon, x, y;
};

Sweep MakeSweep(const Spheroid& s, double lon0, std::size_t n, unsigned seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> latitude(-80.0, 84.0);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_real_distribution<double> easting(-500000.0, 500000.0);
    std::uniform_real_distribution<double> northing(-8881586.0, 9329005.0);  // -80 .. 84 degrees
    Sweep sweep;
    for (std::size_t i = 0; i < n; ++i) {
        const double lat = latitude(random);
        // 500 km of longitude at this latitude, roughly, within 35 degrees.
        const double reach =
            std::min(35.0, 500000.0 / (MetresPerDegree(s) * std::cos(lat * kDegree)));
        sweep.lat.push_back(lat);
        sweep.lon.push_back(lon0 + reach * unit(random));
        sweep.x.push_back(easting(random));
        sweep.y.push_back(northing(random));
    }
    return sweep;
}

TEST(ExactTransverseMercator, RandomSweepAgreesWithTheSameSeriesElsewhere) {
    for (const Spheroid& s : kSpheroids) {
        const ExactTransverseMercator ours(s.a, s.f, kUtmScale);
        const GeographicLib::TransverseMercator theirs(s.a, s.f, kUtmScale);
        const double lon0 = -75.0;
        const Sweep sweep = MakeSweep(s, lon0, 250000, 20261218);
        const std::size_t n = sweep.lat.size();
        // The batch forms too, which may run on vector units with SLEEF's functions: those are
        // within 1 ulp where the C library's are within about half, so one more last place.
        std::vector<double> x(n), y(n), lat(n), lon(n);
        ours.ForwardBatch(lon0, n, sweep.lat.data(), sweep.lon.data(), x.data(), y.data());
        ours.InverseBatch(lon0, n, sweep.x.data(), sweep.y.data(), lat.data(), lon.data());
        std::vector<double> spare(n), gamma(n), k(n), inverseGamma(n), inverseK(n);
        ours.ForwardBatch(lon0, n, sweep.lat.data(), sweep.lon.data(), spare.data(), spare.data(),
                          gamma.data(), k.data());
        ours.InverseBatch(lon0, n, sweep.x.data(), sweep.y.data(), spare.data(), spare.data(),
                          inverseGamma.data(), inverseK.data());
        Comparison c{2.0};
        Comparison batch{2.0};
        for (std::size_t i = 0; i < n; ++i) {
            const auto forwardAt = [&] {
                return Describe("forward", s, lon0, sweep.lat[i], sweep.lon[i]);
            };
            const auto inverseAt = [&] {
                return Describe("inverse", s, lon0, sweep.x[i], sweep.y[i]);
            };
            const Grid expected = TheirForward(theirs, lon0, sweep.lat[i], sweep.lon[i]);
            const Geographic expectedPoint = TheirInverse(theirs, lon0, sweep.x[i], sweep.y[i]);
            c.Forward(OursForward(ours, lon0, sweep.lat[i], sweep.lon[i]), expected, 1e-9,
                      forwardAt);
            c.Inverse(OursInverse(ours, lon0, sweep.x[i], sweep.y[i]), expectedPoint, 1e-9, s,
                      inverseAt);
            batch.x.Note(x[i], expected.x, 1e-9, 3.0, 1.0, forwardAt);
            batch.y.Note(y[i], expected.y, 1e-9, 3.0, 1.0, forwardAt);
            batch.lat.Note(lat[i], expectedPoint.lat, 1e-9, 3.0, MetresPerDegree(s), inverseAt);
            batch.gamma.Note(gamma[i], expected.gamma, 1e-9, 3.0, 1000.0 * kDegree, forwardAt);
            batch.k.Note(k[i], expected.k, 1e-9, 3.0, 1000.0, forwardAt);
            batch.gamma.Note(inverseGamma[i], expectedPoint.gamma, 1e-9, 3.0, 1000.0 * kDegree,
                             inverseAt);
            batch.k.Note(inverseK[i], expectedPoint.k, 1e-9, 3.0, 1000.0, inverseAt);
            batch.lon.Note(lon[i], expectedPoint.lon, 1e-9, 3.0,
                           MetresPerDegree(s) * std::cos(expectedPoint.lat * kDegree), inverseAt);
        }
        c.Expect();
        batch.Expect();
    }
}

// The batch inverse reaches the latitude by one Newton step from a start whose error depends on
// the conformal latitude alone: every kilometre of northing over -80..84 degrees, across the
// whole width of eastings, on the spheroids of the largest and smallest flattening and the sphere.
TEST(ExactTransverseMercator, BatchInverseDenseSweepAgreesWithTheSameSeriesElsewhere) {
    for (const Spheroid& s : kSpheroids) {
        const ExactTransverseMercator ours(s.a, s.f, kUtmScale);
        const GeographicLib::TransverseMercator theirs(s.a, s.f, kUtmScale);
        const double lon0 = 9.0;
        std::vector<double> x, y;
        for (double northing = -8882000.0; northing <= 9330000.0; northing += 1000.0) {
            for (double easting = -500000.0; easting <= 500000.0; easting += 125000.0) {
                x.push_back(easting);
                y.push_back(northing);
            }
        }
        const std::size_t n = x.size();
        std::vector<double> lat(n), lon(n), gamma(n), k(n);
        ours.InverseBatch(lon0, n, x.data(), y.data(), lat.data(), lon.data(), gamma.data(),
                          k.data());
        Comparison c{3.0};
        for (std::size_t i = 0; i < n; ++i) {
            c.Inverse(Geographic{lat[i], lon[i], gamma[i], k[i]},
                      TheirInverse(theirs, lon0, x[i], y[i]), 1e-9, s,
                      [&] { return Describe("batch inverse", s, lon0, x[i], y[i]); });
        }
        c.Expect();
    }
}

TEST(ExactTransverseMercator, RandomSweepWithinFiveNanometresOfTheExactMapping) {
    for (const Spheroid& s : {kWgs84, kClarke1880}) {
        const ExactTransverseMercator ours(s.a, s.f, kUtmScale);
        const GeographicLib::TransverseMercatorExact exact(s.a, s.f, kUtmScale);
        const double lon0 = 33.0;
        const Sweep sweep = MakeSweep(s, lon0, 50000, 84);
        Comparison c{3.0};
        for (std::size_t i = 0; i < sweep.lat.size(); ++i) {
            c.Forward(OursForward(ours, lon0, sweep.lat[i], sweep.lon[i]),
                      TheirForward(exact, lon0, sweep.lat[i], sweep.lon[i]), 5e-9,
                      [&] { return Describe("forward", s, lon0, sweep.lat[i], sweep.lon[i]); });
            c.Inverse(OursInverse(ours, lon0, sweep.x[i], sweep.y[i]),
                      TheirInverse(exact, lon0, sweep.x[i], sweep.y[i]), 5e-9, s,
                      [&] { return Describe("inverse", s, lon0, sweep.x[i], sweep.y[i]); });
        }
        c.Expect();
    }
}

TEST(ExactTransverseMercator, RoundTripReturnsThePointToANanodegree) {
    for (const Spheroid& s : kSpheroids) {
        const ExactTransverseMercator tm(s.a, s.f, kUtmScale);
        const double lon0 = 123.0;
        const Sweep sweep = MakeSweep(s, lon0, 100000, 7);
        double worst = 0.0;
        std::string where;
        for (std::size_t i = 0; i < sweep.lat.size(); ++i) {
            double x = 0.0, y = 0.0, lat = 0.0, lon = 0.0;
            tm.Forward(lon0, sweep.lat[i], sweep.lon[i], x, y);
            tm.Inverse(lon0, x, y, lat, lon);
            const double error = std::max(std::fabs(lat - sweep.lat[i]),
                                          std::fabs(std::remainder(lon - sweep.lon[i], 360.0)));
            if (error > worst) {
                worst = error;
                where = Describe("round trip", s, lon0, sweep.lat[i], sweep.lon[i]);
            }
        }
        EXPECT_LE(worst, 1e-9) << where;
    }
}

// The batch forms may run on vector units (AVX2 with SLEEF), whose functions round otherwise
// than the C library's: there the values may differ in their last places (the rate is printed),
// and the points off the ordinary ranges (NaN, a pole, the far side, a turn away) take the
// one-point path and its bits. Asking for convergence and scale changes no grid value.
TEST(ExactTransverseMercator, BatchAgreesWithTheOnePointCalls) {
    const ExactTransverseMercator tm(kWgs84.a, kWgs84.f, kUtmScale);
    const double lon0 = -3.0;
    Sweep sweep = MakeSweep(kWgs84, lon0, 40099, 11);  // not a multiple of any vector width
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Odd {
        const char* why;
        double lat, lon, x, y;
    };
    const Odd odd[] = {
        {"NaN", nan, nan, nan, nan},
        {"the pole", 90.0, 10.0, 0.0, 9997964.943},
        {"the far side", 30.0, 170.0, -1.0, 19000000.0},
        {"a longitude a turn away", 40.0, 357.5, 7000000.0, 1000.0},
        {"infinite", std::numeric_limits<double>::infinity(), 1.0, INFINITY, 1.0},
        {"negative zeros", -0.0, -3.0, -0.0, -0.0},
    };
    for (std::size_t i = 0; i < std::size(odd); ++i) {
        const std::size_t at = 5 + 7 * i;  // in various lanes
        sweep.lat[at] = odd[i].lat;
        sweep.lon[at] = odd[i].lon;
        sweep.x[at] = odd[i].x;
        sweep.y[at] = odd[i].y;
    }
    const std::size_t n = sweep.lat.size();
    std::vector<double> x(n), y(n), gamma(n), k(n), lat(n), lon(n), ig(n), ik(n);
    tm.ForwardBatch(lon0, n, sweep.lat.data(), sweep.lon.data(), x.data(), y.data(), gamma.data(),
                    k.data());
    tm.InverseBatch(lon0, n, sweep.x.data(), sweep.y.data(), lat.data(), lon.data(), ig.data(),
                    ik.data());
    std::vector<double> bareX(n), bareY(n), bareLat(n), bareLon(n);
    tm.ForwardBatch(lon0, n, sweep.lat.data(), sweep.lon.data(), bareX.data(), bareY.data());
    tm.InverseBatch(lon0, n, sweep.x.data(), sweep.y.data(), bareLat.data(), bareLon.data());
    auto same = [](double a, double b) {
        return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
    };
    // Within 1 nm and three last places of the one-point call's value (of an angle in radians for
    // latitudes and longitudes, as the comparisons above).
    auto close = [&same](double a, double b, double nanometre, double grain) {
        return same(a, b) || std::fabs(a - b) <= nanometre + 3.0 * std::max(Ulp(b), grain);
    };
    const double angleGrain = Ulp(std::numbers::pi / 2.0) / kDegree;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Grid g = OursForward(tm, lon0, sweep.lat[i], sweep.lon[i]);
        const Geographic p = OursInverse(tm, lon0, sweep.x[i], sweep.y[i]);
        // With convergence and scale: the same grid and point as without, and convergence and
        // scale within 1 nm over a kilometre (1e-12) and three last places.
        ASSERT_TRUE(same(x[i], bareX[i]) && same(y[i], bareY[i]) &&
                    close(gamma[i], g.gamma, 1e-12 / kDegree, 0.0) && close(k[i], g.k, 1e-12, 0.0))
            << "forward point " << i << ": " << gamma[i] - g.gamma << ", " << k[i] - g.k;
        ASSERT_TRUE(same(lat[i], bareLat[i]) && same(lon[i], bareLon[i]) &&
                    close(ig[i], p.gamma, 1e-12 / kDegree, 0.0) && close(ik[i], p.k, 1e-12, 0.0))
            << "inverse point " << i << ": " << ig[i] - p.gamma << ", " << ik[i] - p.k;
        ASSERT_TRUE(close(bareX[i], g.x, 1e-9, 0.0) && close(bareY[i], g.y, 1e-9, 0.0))
            << "forward point " << i << ": " << bareX[i] - g.x << ", " << bareY[i] - g.y;
        ASSERT_TRUE(close(bareLat[i], p.lat, 1e-9 / MetresPerDegree(kWgs84), angleGrain) &&
                    close(bareLon[i], p.lon, 0.0, angleGrain))
            << "inverse point " << i << ": " << bareLat[i] - p.lat << ", " << bareLon[i] - p.lon;
        differing += !same(bareX[i], g.x) + !same(bareY[i], g.y) + !same(bareLat[i], p.lat) +
                     !same(bareLon[i], p.lon);
    }
    for (std::size_t i = 0; i < std::size(odd); ++i) {
        const std::size_t at = 5 + 7 * i;
        const Grid g = OursForward(tm, lon0, sweep.lat[at], sweep.lon[at]);
        const Geographic p = OursInverse(tm, lon0, sweep.x[at], sweep.y[at]);
        EXPECT_TRUE(same(bareX[at], g.x) && same(bareY[at], g.y) && same(bareLat[at], p.lat) &&
                    same(bareLon[at], p.lon) && same(gamma[at], g.gamma) && same(k[at], g.k) &&
                    same(ig[at], p.gamma) && same(ik[at], p.k))
            << odd[i].why;
    }
    std::printf(
        "  batch values differing from the one-point calls' in their last places: "
        "%.3g%%\n",
        100.0 * static_cast<double>(differing) / (4.0 * static_cast<double>(n)));
}

TEST(ExactTransverseMercator, LatitudeOutsideItsRangeOrNaNGivesNaN) {
    const ExactTransverseMercator tm(kWgs84.a, kWgs84.f, kUtmScale);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* why;
        double lat, lon;
    };
    for (const Case& c :
         {Case{"beyond the north pole", 90.5, 0.0}, Case{"beyond the south pole", -91.0, 0.0},
          Case{"NaN latitude", nan, 0.0}, Case{"NaN longitude", 10.0, nan}}) {
        const Grid g = OursForward(tm, 0.0, c.lat, c.lon);
        EXPECT_TRUE(std::isnan(g.x) && std::isnan(g.y) && std::isnan(g.gamma) && std::isnan(g.k))
            << c.why;
    }
    const Geographic p = OursInverse(tm, 0.0, nan, 1000.0);
    EXPECT_TRUE(std::isnan(p.lat) && std::isnan(p.lon)) << "NaN easting";
}

TEST(ExactTransverseMercator, RefusesAnEllipsoidThatIsNone) {
    struct Case {
        const char* why;
        double a, f, k0;
    };
    for (const Case& c :
         {Case{"no axis", 0.0, 0.0, 1.0}, Case{"negative axis", -1.0, 0.0, 1.0},
          Case{"flattening 1", 1.0, 1.0, 1.0}, Case{"NaN flattening", 1.0, NAN, 1.0},
          Case{"no scale", 1.0, 0.0, 0.0}, Case{"infinite axis", INFINITY, 0, 1}}) {
        EXPECT_THROW(ExactTransverseMercator(c.a, c.f, c.k0), std::invalid_argument) << c.why;
    }
}

}  // namespace

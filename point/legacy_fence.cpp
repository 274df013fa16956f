#include "point/legacy_fence.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "engine/exact_tm.h"

namespace projkit::point {

namespace {

constexpr double kUtmScale = 0.9996;
// SetupProjection's kind that sets the spheroid constants alone (no zone).
constexpr ProjectionKind kTransverseMercatorKind = 1;
constexpr double kFalseEasting = 500000.0;
constexpr double kSouthernFalseNorthing = 10000000.0;
// True pi: the distances are the exact side's, not the legacy engine's 3.14159265.
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// The exact projection of one list index, and what the distance on its spheroid needs.
struct Exact {
    ExactTransverseMercator projection;
    double semiMajor;  // metres
    double eccSquared;
};

// Indexes 1..6 are their own spheroids; every other index runs on the sphere of index 0.
int ConstantsIndex(SpheroidIndex spheroid) {
    return spheroid >= 1 && spheroid <= 6 ? spheroid : 0;
}

// On the legacy engine's own axis and eccentricity, so that what is measured is its series (and
// its pi), not the rounding of its constants: those are the spheroid list's, and the window's
// numbers on Airy 1830 and Clarke 1880 depend on them (docs/legacy-engine.md).
Exact MakeExact(int index) {
    ProjectionParams constants{};
    SetupProjection(constants, static_cast<SpheroidIndex>(index), kTransverseMercatorKind);
    const double e2 = constants.eccSquared;
    const double f = 1.0 - std::sqrt(1.0 - e2);
    return Exact{ExactTransverseMercator(constants.semiMajor, f, kUtmScale), constants.semiMajor,
                 e2};
}

template <std::size_t... Index>
std::array<Exact, sizeof...(Index)> MakeTable(std::index_sequence<Index...>) {
    return {MakeExact(static_cast<int>(Index))...};
}

// Set up once, on first use, and only read after that (threads share it).
const Exact& ExactOf(SpheroidIndex spheroid) {
    static const std::array<Exact, kSpheroidCount> table =
        MakeTable(std::make_index_sequence<kSpheroidCount>());
    return table[static_cast<std::size_t>(ConstantsIndex(spheroid))];
}

}  // namespace

double LegacyGridDistance(SpheroidIndex spheroid, const Zone& zone, float latitude, float longitude,
                          double easting, double northing) noexcept {
    const Exact& exact = ExactOf(spheroid);
    double x = 0.0;
    double y = 0.0;
    exact.projection.Forward(zone.CentralMeridianDegrees(), latitude, longitude, x, y);
    const double falseNorthing = zone.southern() ? kSouthernFalseNorthing : 0.0;
    return std::hypot(easting - (x + kFalseEasting), northing - (y + falseNorthing));
}

double LegacyLatLongDistance(SpheroidIndex spheroid, const Zone& zone, double easting,
                             double northing, double latitude, double longitude) noexcept {
    const Exact& exact = ExactOf(spheroid);
    const double falseNorthing = zone.southern() ? kSouthernFalseNorthing : 0.0;
    double exactLatitude = 0.0;
    double exactLongitude = 0.0;
    exact.projection.Inverse(zone.CentralMeridianDegrees(), easting - kFalseEasting,
                             northing - falseNorthing, exactLatitude, exactLongitude);
    // On the ground, with the radii of curvature halfway between the two latitudes: within a
    // millimetre of the geodesic at a few metres apart, and far above the limit where it is not.
    const double middle = 0.5 * (latitude + exactLatitude) * kRadiansPerDegree;
    const double sine = std::sin(middle);
    const double w = std::sqrt(1.0 - exact.eccSquared * sine * sine);
    const double meridian = exact.semiMajor * (1.0 - exact.eccSquared) / (w * w * w);
    const double parallel = exact.semiMajor / w * std::cos(middle);
    const double north = (latitude - exactLatitude) * kRadiansPerDegree * meridian;
    // The legacy longitude may be a turn or more away: the same meridian is the same place.
    const double east =
        std::remainder(longitude - exactLongitude, 360.0) * kRadiansPerDegree * parallel;
    return std::hypot(north, east);
}

}  // namespace projkit::point

// Where the legacy engine's series is more than 1 m wrong: its result against the exact
// transverse Mercator (engine/exact_tm.h) on the engine's own axis and eccentricity, for the
// same single-precision angles or the same grid values. ToGrid and ToLatLong
// (point/default_engine.h) refuse beyond kLegacyFenceMetres, after every other rule; near the
// central meridian, where a sweep finds the series well within it, they do not ask.
//
// What is compared is the series and its constants, not the engine's ways of writing a point:
//   - the band letter gives the hemisphere (false northing 10000000 m below 'N') of both; the
//     point's latitude is on the band's side, the rules before see to that;
//   - index 7 (and -1, 8, ...), which runs the ellipsoid series with e = 0, and the sphere (index
//     0) are measured against the exact projection of the same sphere, radius 6367444.5 m;
//   - the inverse's longitude, which the engine does not bring into -180..180, is compared a
//     whole number of turns away, and before its rounding to single precision (that rounding,
//     at most half a unit in the last place of a float, is how the engine writes a point);
//   - the sphere's one-argument arctangent puts a point more than 90 degrees from the central
//     meridian, or past the pole, on the wrong side: that is a wrong point and is refused.
// The engine's pi (3.14159265) is part of its numbers and counts. Its spheroid constants are the
// list's own (Airy 1830 and Clarke 1880 rounded far from their definitions, 50 m and 3.4 m on the
// central meridian): the window's numbers on those spheroids rest on them, so they are the
// reference, not a fault of the series.
#pragma once

#include <cmath>

#include "engine/projection.h"
#include "point/zone.h"

namespace projkit::point {

// The most a legacy result may lie from the exact one, in metres on the ground.
inline constexpr double kLegacyFenceMetres = 1.0;

// Where the series holds the exact projection is not asked, on every spheroid:
//   - forward within kLegacyNearDegrees of the central meridian, at any latitude;
//   - inverse within kLegacyLowNorthingMetres of the equator (about 54 degrees at the meridian),
//     anywhere in the zone's eastings, or within kLegacyNearMetres of the meridian up to
//     kLegacyNearNorthingMetres from the equator (about 81 degrees; nearer the poles the inverse
//     passes 1 m within 100 km).
// The sweep of bench/legacy_boundary.cpp finds at most 0.20 m forward and 0.26 m inverse there
// (docs/legacy-engine.md); tests/core/point_test.cpp keeps each within half the limit.
inline constexpr double kLegacyNearDegrees = 3.0;
inline constexpr double kLegacyLowNorthingMetres = 6000000.0;
inline constexpr double kLegacyNearMetres = 100000.0;
inline constexpr double kLegacyNearNorthingMetres = 9000000.0;

inline bool LegacyForwardNear(const Zone& zone, float longitude) noexcept {
    return std::fabs(static_cast<double>(longitude) - zone.CentralMeridianDegrees()) <=
           kLegacyNearDegrees;
}

// The grid values with the false easting and northing included, within the zone's eastings (the
// rules before see to that).
inline bool LegacyInverseNear(const Zone& zone, double easting, double northing) noexcept {
    constexpr double kFalseEasting = 500000.0;
    constexpr double kSouthernFalseNorthing = 10000000.0;
    const double fromEquator =
        std::fabs(zone.southern() ? northing - kSouthernFalseNorthing : northing);
    return fromEquator <= kLegacyLowNorthingMetres ||
           (std::fabs(easting - kFalseEasting) <= kLegacyNearMetres &&
            fromEquator <= kLegacyNearNorthingMetres);
}

// Forward: the distance in metres between the legacy grid point (easting, northing) of the
// single-precision latitude and longitude (degrees) and the exact projection's grid point of the
// same angles, in `zone` (its central meridian and its band's hemisphere) on the spheroid of list
// index `spheroid`. NaN where the exact projection has no finite result.
double LegacyGridDistance(SpheroidIndex spheroid, const Zone& zone, float latitude, float longitude,
                          double easting, double northing) noexcept;

// Inverse: the distance in metres on the spheroid between the legacy result (latitude and
// longitude in degrees, before their rounding to single precision) for the grid values (easting,
// northing in metres, false values included) and the exact projection's result for the same
// grid values. NaN where either is not finite.
double LegacyLatLongDistance(SpheroidIndex spheroid, const Zone& zone, double easting,
                             double northing, double latitude, double longitude) noexcept;

}  // namespace projkit::point

// The rules of a point, one place for every front end and both engines: which latitudes,
// longitudes and grid values are taken, in which zone, and how an angle text reads.
//
// Ranges (every interval closed):
//   latitude -90..90 and longitude -180..180; where the point's own zone is found, latitude
//   -80..84 (the zone finder's bands);
//   a latitude below 0 is refused in a northern band (N..X) and one above 0 in a southern band
//   (C..M): the series takes the hemisphere from the band and would mirror such a point;
//   UTM X 0..1000000 m, UTM Y -9100000..9600000 m in a northern band and 900000..19600000 m in a
//   southern one (the coordinates a UTM zone holds), before an inverse conversion and after a
//   forward one;
//   an inverse conversion in band S whose point lies outside 24..48 degrees north (band S and
//   one band either side) is refused: "S" is what people write for "south", and such a point is
//   almost always a southern one read in the north.
#pragma once

#include <cmath>
#include <string_view>

#include "engine/zone_finder.h"

#include "point/refusal.h"
#include "point/zone.h"

namespace projkit::point {

inline constexpr double kLowestEasting = 0.0;
inline constexpr double kHighestEasting = 1000000.0;

struct NorthingRange {
    double lowest;  // metres, whole
    double highest;
};
// -9100000..9600000 in a northern band, 900000..19600000 in a southern one.
inline NorthingRange NorthingsOf(const Zone& zone) noexcept;

// Latitude -90..90 and longitude -180..180 (NaN is outside).
inline Refusal CheckLatLong(double latitude, double longitude) noexcept;
// Where the point's own zone is found: latitude -80..84 and longitude -180..180.
inline Refusal CheckOwnZoneLatLong(double latitude, double longitude) noexcept;
// A point to convert in a given zone: its ranges, then its hemisphere against the band.
inline Outcome CheckForwardPoint(double latitude, double longitude, const Zone& zone) noexcept;
// The grid values of a forward conversion: finite, and within the zone's eastings and northings.
inline Outcome CheckForwardGrid(double easting, double northing, const Zone& zone) noexcept;
// Grid values that are numbers and finite (NaN is a missing value, infinity too large).
inline Refusal CheckGridNumbers(double easting, double northing) noexcept;
// Grid values to convert back in a zone: finite, and within its eastings and northings.
inline Outcome CheckInverseGrid(double easting, double northing, const Zone& zone) noexcept;

// The point of an inverse conversion: finite, and in band S near band S. southernLatitude(zone)
// converts the same grid values in the given southern zone (the zone's number, band M) and
// gives the latitude, which names the band to suggest.
template <class SouthernLatitude>
Outcome CheckInversePoint(double latitude, double longitude, const Zone& zone,
                          SouthernLatitude&& southernLatitude);

// The band letter of a latitude, as the zone finder gives it.
char BandOf(double latitude) noexcept;
// The zone the zone finder gives a place that CheckOwnZoneLatLong takes (latitude -80..84,
// longitude -180..180), without a text between them.
Zone FoundZone(double latitude, double longitude) noexcept;

// How angles are written in a field: the window's decimal and deg,min,sec forms, or any form
// people write (point/angle_forms.h).
enum class AngleForm { kDecimal, kDms, kAny };
// Which angle a text holds, for the words of a refusal (kAngle: an angle on its own).
enum class Axis { kLatitude, kLongitude, kAngle };

namespace detail {
// The refusal that names the axis: of a latitude, of a longitude, or of an angle on its own.
inline Refusal ByAxis(Axis axis, Refusal latitude, Refusal longitude, Refusal angle) noexcept {
    switch (axis) {
        case Axis::kLatitude:
            return latitude;
        case Axis::kLongitude:
            return longitude;
        case Axis::kAngle:
            break;
    }
    return angle;
}
}  // namespace detail

// Reads one angle text of a point: blanks (spaces, tabs) at either end are dropped; a decimal
// text is wholly one number ("34.2093"); a deg,min,sec text is one to three comma-separated
// numbers ("34,12,33.55", "-79,-58,-56", blanks around the parts allowed), with the minutes and
// seconds below 60 and every part that is not zero of one sign. The ranges are not checked here.
// The single-precision reading is the engine's (ParseAngle: rounded after each addition); the
// double one adds the parts in double precision, for the exact mode.
// AngleForm::kAny reads any form people write (point/angle_forms.h: ReadAnyAngle).
// Seconds of a deg,min,sec text: below 60, or up to 60 where the window's own text is read back
// (its writer does not carry, and writes "34,11,60.0" for an angle just below 34°12').
enum class Seconds { kBelowSixty, kUpToSixty };
Refusal ReadAngle(std::string_view text, AngleForm form, Axis axis, float& angle,
                  Seconds seconds = Seconds::kBelowSixty);
Refusal ReadAngle(std::string_view text, AngleForm form, Axis axis, double& angle);

// UTM X or Y in metres: wholly a number, and finite.
enum class GridAxis { kX, kY };
Refusal ReadMetres(std::string_view text, GridAxis axis, double& metres);

// ---- implementation of the template

// Run for every point, so defined here where the compiler sees them.

namespace detail {
Outcome BandSRefusal(const Zone& zone, double southernLatitude) noexcept;

inline bool Within(double value, double lowest, double highest) {
    return value >= lowest && value <= highest;  // false for NaN
}

// Band S and one band either side: 24 to 48 degrees north.
inline constexpr double kBandSLowest = 24.0;
inline constexpr double kBandSHighest = 48.0;

inline bool NeedsBandSCheck(const Zone& zone, double latitude) noexcept {
    return zone.band == 'S' && !Within(latitude, kBandSLowest, kBandSHighest);
}

// A northern band's northings reach 9600 km (84.3 degrees north at the central meridian) and
// down to -9100 km; a southern band's from 900 km (80 degrees south and a margin) to 19600 km.
inline constexpr NorthingRange kNorthernNorthings{-9100000.0, 9600000.0};
inline constexpr NorthingRange kSouthernNorthings{900000.0, 19600000.0};
}  // namespace detail

inline NorthingRange NorthingsOf(const Zone& zone) noexcept {
    return zone.southern() ? detail::kSouthernNorthings : detail::kNorthernNorthings;
}

namespace detail {
// The common case of every check, in a few comparisons: a point on its band's side of the
// equator, grid values within the zone's eastings and northings.
inline bool ForwardPointOk(double latitude, double longitude, bool southern) noexcept {
    return Within(latitude, southern ? -90.0 : 0.0, southern ? 0.0 : 90.0) &&
           Within(longitude, -180.0, 180.0);
}

inline bool GridOk(double easting, double northing, bool southern) noexcept {
    const NorthingRange& range = southern ? kSouthernNorthings : kNorthernNorthings;
    return Within(easting, kLowestEasting, kHighestEasting) &&
           Within(northing, range.lowest, range.highest);
}
}  // namespace detail

// Each check compares the common case first (a point within every range) and works out which
// rule failed only when one did.

inline Refusal CheckLatLong(double latitude, double longitude) noexcept {
    if (detail::Within(latitude, -90.0, 90.0) && detail::Within(longitude, -180.0, 180.0)) {
        return Refusal::kNone;
    }
    if (std::isnan(latitude)) {
        return Refusal::kLatitudeNaN;
    }
    if (std::isnan(longitude)) {
        return Refusal::kLongitudeNaN;
    }
    return detail::Within(latitude, -90.0, 90.0) ? Refusal::kLongitudeRange
                                                 : Refusal::kLatitudeRange;
}

inline Refusal CheckOwnZoneLatLong(double latitude, double longitude) noexcept {
    if (IsValidLatitude(latitude) && detail::Within(longitude, -180.0, 180.0)) {
        return Refusal::kNone;
    }
    if (std::isnan(latitude)) {
        return Refusal::kLatitudeNaN;
    }
    if (std::isnan(longitude)) {
        return Refusal::kLongitudeNaN;
    }
    return IsValidLatitude(latitude) ? Refusal::kLongitudeRange : Refusal::kLatitudeZoneRange;
}

inline Outcome CheckForwardPoint(double latitude, double longitude, const Zone& zone) noexcept {
    if (detail::ForwardPointOk(latitude, longitude, zone.southern())) {
        return Outcome{Refusal::kNone, zone, {}};
    }
    Refusal refusal = CheckLatLong(latitude, longitude);
    // A zone named by its hemisphere takes a point across the equator, up to its northings'
    // limits (CheckForwardGrid); only a band says on which side the point must lie.
    if (refusal == Refusal::kNone && !zone.hemisphereNamed) {
        refusal = zone.southern() ? Refusal::kNorthInSouthernBand : Refusal::kSouthInNorthernBand;
    }
    return Outcome{refusal, zone, {}};
}

inline Outcome CheckForwardGrid(double easting, double northing, const Zone& zone) noexcept {
    Outcome outcome{Refusal::kNone, zone, {}};
    if (detail::GridOk(easting, northing, zone.southern())) {
        return outcome;
    }
    if (!std::isfinite(easting) || !std::isfinite(northing)) {
        outcome.refusal = Refusal::kNoFiniteGrid;
    } else if (!detail::Within(easting, kLowestEasting, kHighestEasting)) {
        outcome.refusal = Refusal::kTooFarFromMeridian;
    } else {
        outcome.refusal = Refusal::kTooFarNorthOrSouth;
    }
    return outcome;
}

inline Refusal CheckGridNumbers(double easting, double northing) noexcept {
    if (std::isnan(easting)) {
        return Refusal::kUtmXNaN;
    }
    if (std::isnan(northing)) {
        return Refusal::kUtmYNaN;
    }
    if (std::isinf(easting)) {
        return Refusal::kUtmXTooLarge;
    }
    if (std::isinf(northing)) {
        return Refusal::kUtmYTooLarge;
    }
    return Refusal::kNone;
}

inline Outcome CheckInverseGrid(double easting, double northing, const Zone& zone) noexcept {
    Outcome outcome{Refusal::kNone, zone, {}};
    if (detail::GridOk(easting, northing, zone.southern())) {
        return outcome;
    }
    outcome.refusal = CheckGridNumbers(easting, northing);
    if (outcome.ok()) {
        outcome.refusal = detail::Within(easting, kLowestEasting, kHighestEasting)
                              ? Refusal::kUtmYRange
                              : Refusal::kUtmXRange;
    }
    return outcome;
}

template <class SouthernLatitude>
Outcome CheckInversePoint(double latitude, double longitude, const Zone& zone,
                          SouthernLatitude&& southernLatitude) {
    if (!(latitude - latitude == 0.0) || !(longitude - longitude == 0.0)) {
        return Outcome{Refusal::kNoFiniteLatLong, zone, {}};
    }
    if (detail::NeedsBandSCheck(zone, latitude)) {
        return detail::BandSRefusal(zone, southernLatitude(Zone{zone.number, 'M'}));
    }
    return Outcome{Refusal::kNone, zone, {}};
}

}  // namespace projkit::point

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

#include <string_view>

#include "point/refusal.h"
#include "point/zone.h"

namespace projkit::point {

inline constexpr double kLowestEasting = 0.0;
inline constexpr double kHighestEasting = 1000000.0;

struct NorthingRange {
    long lowest;
    long highest;
};
// -9100000..9600000 in a northern band, 900000..19600000 in a southern one.
NorthingRange NorthingsOf(const Zone& zone) noexcept;

// Latitude -90..90 and longitude -180..180 (NaN is outside).
Refusal CheckLatLong(double latitude, double longitude) noexcept;
// Where the point's own zone is found: latitude -80..84 and longitude -180..180.
Refusal CheckOwnZoneLatLong(double latitude, double longitude) noexcept;
// A point to convert in a given zone: its ranges, then its hemisphere against the band.
Outcome CheckForwardPoint(double latitude, double longitude, const Zone& zone) noexcept;
// The grid values of a forward conversion: finite, and within the zone's eastings and northings.
Outcome CheckForwardGrid(double easting, double northing, const Zone& zone) noexcept;
// Grid values that are numbers and finite (NaN is a missing value, infinity too large).
Refusal CheckGridNumbers(double easting, double northing) noexcept;
// Grid values to convert back in a zone: finite, and within its eastings and northings.
Outcome CheckInverseGrid(double easting, double northing, const Zone& zone) noexcept;

// The point of an inverse conversion: finite, and in band S near band S. southernLatitude(zone)
// converts the same grid values in the given southern zone (the zone's number, band M) and
// gives the latitude, which names the band to suggest.
template <class SouthernLatitude>
Outcome CheckInversePoint(double latitude, double longitude, const Zone& zone,
                          SouthernLatitude&& southernLatitude);

// The band letter of a latitude, as the zone finder gives it.
char BandOf(double latitude) noexcept;

// How angles are written in a field.
enum class AngleForm { kDecimal, kDms };
// Which angle a text holds, for the words of a refusal (kAngle: an angle on its own).
enum class Axis { kLatitude, kLongitude, kAngle };

// Reads one angle text of a point: blanks (spaces, tabs) at either end are dropped; a decimal
// text is wholly one number ("34.2093"); a deg,min,sec text is one to three comma-separated
// numbers ("34,12,33.55", "-79,-58,-56", blanks around the parts allowed), with the minutes and
// seconds below 60 and every part that is not zero of one sign. The ranges are not checked here.
// The single-precision reading is the engine's (ParseAngle: rounded after each addition); the
// double one adds the parts in double precision, for the exact mode.
Refusal ReadAngle(std::string_view text, AngleForm form, Axis axis, float& angle);
Refusal ReadAngle(std::string_view text, AngleForm form, Axis axis, double& angle);

// UTM X or Y in metres: wholly a number, and finite.
enum class GridAxis { kX, kY };
Refusal ReadMetres(std::string_view text, GridAxis axis, double& metres);

// ---- implementation of the template

namespace detail {
Outcome BandSRefusal(const Zone& zone, double southernLatitude) noexcept;
bool NeedsBandSCheck(const Zone& zone, double latitude) noexcept;
}  // namespace detail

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

// The exact mode of projkit-cli (--exact): UTM with GeographicLib's transverse Mercator.
//
// Method: the Krüger series to sixth order in the third flattening (GeographicLib's
// TransverseMercator), scale 0.9996, false easting 500000 m, on the spheroid's defining values
// (the table below) rather than the rounded constants of the default mode. Angles are double
// precision from the text read to the text written.
//
// Accuracy: about 5 nm within 35 degrees (3900 km) of the central meridian. Points further
// out, in either direction, are refused (see kExactMaxDegreesFromCentralMeridian). The inverse
// gives longitudes in -180..180.
//
// Zones: a zone text is read as the default mode reads it ("18S" is zone 18, band S, northern;
// see ReadUtmZone), so the central meridian is 6 * zone - 183 degrees and a band letter below 'N'
// adds the false northing 10000000 m. --standard-zones and --mgrs use GeographicLib's UTMUPS and
// MGRS instead: the standard zones with the Norway and Svalbard exceptions, UPS beyond 84N and
// 80S, on WGS 84 only.
//
// Conventions: plain functions over plain records; a function that can fail returns false and,
// where the reason comes from GeographicLib, puts it into `error`. Nothing here allocates on
// success except what GeographicLib's MGRS functions do inside.
#pragma once

#include <GeographicLib/TransverseMercator.hpp>
#include <string>
#include <string_view>

#include "engine/projection.h"

namespace projkit::cli {

// How a spheroid is defined: its semi-major axis and either its inverse flattening or its
// semi-minor axis, exactly as the defining body states them.
struct EllipsoidDefinition {
    const char* name;          // the spheroid list's text
    double semiMajor;          // a, metres; the radius for the sphere rows
    double inverseFlattening;  // 1/f where that is the defining value, else 0
    double semiMinor;          // b where that is the defining value, else 0
    const char* source;        // where the values are defined
};

// The eight spheroids of the list, in index order.
extern const EllipsoidDefinition kEllipsoidDefinitions[kSpheroidCount];

// The flattening f of a definition: 1 / (1/f), (a - b) / a, or 0 for a sphere.
double Flattening(const EllipsoidDefinition& definition);

inline constexpr double kUtmScale = 0.9996;
inline constexpr double kUtmFalseEasting = 500000.0;             // metres
inline constexpr double kUtmSouthernFalseNorthing = 10000000.0;  // metres

// The transverse Mercator of a spheroid index (0..7) with the UTM scale.
GeographicLib::TransverseMercator MakeUtmProjection(SpheroidIndex spheroid);

// A zone text as the default mode reads it.
struct ZoneFrame {
    double centralMeridian;  // degrees east
    double falseNorthing;    // metres: 10000000 in a southern band, else 0
};
ZoneFrame ReadZoneFrame(std::string_view zoneText);

// Grid coordinates of a point with the projection's convergence and scale there.
struct GridPoint {
    double easting;      // metres, false easting included
    double northing;     // metres, false northing included
    double convergence;  // degrees: the bearing of grid north, clockwise from true north
    double scale;        // the point scale factor
};

// Within this many degrees of the central meridian the series is good to 5 nm. Further out it
// degrades, and towards 90 degrees on the equator it diverges (an easting of 2.5e14 m at 92
// degrees), so the exact mode gives no result there rather than a wrong one.
inline constexpr double kExactMaxDegreesFromCentralMeridian = 35.0;

// Whether a longitude (degrees, any turn) lies within kExactMaxDegreesFromCentralMeridian of the
// zone's central meridian.
bool WithinExactRange(const ZoneFrame& zone, double longitude);

// Latitude and longitude (degrees, north and east positive) to UTM in one zone. False when there
// is no finite result (90 degrees from the central meridian on the equator).
bool UtmForward(const GeographicLib::TransverseMercator& projection, const ZoneFrame& zone,
                double latitude, double longitude, GridPoint& grid);

// Easting and northing (metres, false values included) to latitude and longitude in degrees,
// the longitude in -180..180. False when there is no finite result.
bool UtmInverse(const GeographicLib::TransverseMercator& projection, const ZoneFrame& zone,
                double easting, double northing, double& latitude, double& longitude);

// A point in the standard zones: zone 1..60, or 0 for UPS.
struct StandardGridPoint {
    int zone;
    bool north;
    GridPoint grid;
};

// WGS 84 latitude (-90..90) and longitude to the standard zone's UTM or UPS coordinates.
bool StandardForward(double latitude, double longitude, StandardGridPoint& point,
                     std::string& error);

// UTM or UPS coordinates in a given zone and hemisphere to latitude and longitude. The
// coordinates must lie in the zone's range (UTM eastings 0..1000 km, for example).
bool StandardInverse(int zone, bool north, double easting, double northing, double& latitude,
                     double& longitude, std::string& error);

// A zone and hemisphere as GeoConvert writes them: "18n", "01s", or "n" and "s" for UPS; the
// zone may be written with or without its leading zero. The hemisphere letter is lower case
// only: in a zone text "18S" is band S, north of the equator, so the upper-case form is
// refused rather than read either way. "0n", "61n", "18S", "18N", "18", "north" are refused.
bool ReadZoneHemisphere(std::string_view text, int& zone, bool& north);

// Writes "18n", "01s" (two digits, as GeoConvert writes them), "n" or "s" into [first, last).
// Needs 3 characters; in a smaller range the text stops at last (text/text_range.h).
char* WriteZoneHemisphere(char* first, char* last, int zone, bool north);

// The MGRS precision (digits of each coordinate beyond the 100 km square) for -p: 5 (1 m)
// without -p, else 5 + precision.
int MgrsPrecision(int precision);

// WGS 84 latitude and longitude to an MGRS reference in the standard zone, truncated (as MGRS
// references are) to mgrsPrecision digits of each coordinate; grid gets its UTM or UPS values.
bool MgrsForward(double latitude, double longitude, int mgrsPrecision, std::string& reference,
                 GridPoint& grid, std::string& error);

// An MGRS reference to the latitude and longitude of the centre of its square. A grid zone alone
// ("18T") names no point and is refused. scratch holds a copy of the text between calls.
bool MgrsInverse(std::string_view reference, std::string& scratch, double& latitude,
                 double& longitude, std::string& error);

// Reads an angle in degrees in double precision: decimal ("34.2093") or, with dms, one to three
// comma-separated numbers added up as degrees, minutes and seconds ("34,12,33.55",
// "-34,-12,-33.55"; blanks around the parts are allowed). Every part must be wholly a decimal
// number, as in the default mode; the value is not range-checked.
bool ReadExactAngle(std::string_view text, bool dms, double& angle);

// Seconds decimals of deg,min,sec angles written without -p: 1e-9 seconds is 0.03 micrometres.
inline constexpr int kExactSecondsDecimals = 9;

// Writes an angle in degrees. Decimal: 15 significant digits, or fixed with `precision` digits
// after the point. Deg,min,sec: whole degrees, whole minutes and seconds with `precision`
// decimals (kExactSecondsDecimals when precision < 0), rounded once and carried, each part with
// the angle's sign ("-0,-30,-0.000"). Negative zero is written as 0. Needs room for
// 64 + precision characters.
char* WriteExactAngle(char* first, char* last, double angle, bool dms, int precision);

}  // namespace projkit::cli

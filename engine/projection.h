// The projection record and the UTM conversions of the converter.
//
// Method: the Transverse Mercator projection with UTM constants (scale 0.9996, false easting
// 500000 m, false northing 10000000 m in the southern bands). On the ellipsoid the forward
// direction is a truncated power series in the longitude difference (terms to the fourth power,
// meridian arc to e^4 with coefficients of its own) and the inverse is the footpoint-latitude
// series; on the sphere (spheroid 0) both directions use the closed formulas. Angles cross this
// interface as single-precision degrees, which is part of the results.
//
// Accuracy, against an exact Transverse Mercator on WGS 84 (make accuracy): up to 0.3 m even on
// the central meridian, about half from the meridian arc cut at e^4 and half from the rounded
// eccentricity; beyond 4 degrees from the central meridian the truncation grows to metres, and
// to about 44 m at 10 degrees. Nothing here tests ranges: any zone number, latitude or longitude
// runs through the formulas, and the inverse does not bring longitudes into -180..180.
//
// Conventions: plain functions over a plain record, results through output parameters, no heap,
// no exceptions, no state between calls.
#pragma once

#include <cstdint>
#include <string_view>

namespace projkit {

// Position in the spheroid list: 0 "Just use sphere" .. 7 "I don't care"; -1 is no selection.
using SpheroidIndex = std::int16_t;
// 0 UTM, 1 Transverse Mercator, 2 Lambert Cylindrical Equal Area, 3 Lambert Conformal Conic.
// Only UTM is set up in full.
using ProjectionKind = std::int16_t;

inline constexpr ProjectionKind kProjectionUtm = 0;
inline constexpr int kSpheroidCount = 8;
inline constexpr std::size_t kZoneCapacity = 16;  // 15 characters and the terminator
inline constexpr std::size_t kNameCapacity = 32;

struct ProjectionParams {
    ProjectionKind kind;
    SpheroidIndex spheroid;  // 0 selects the spherical formulas, anything else the series
    char name[kNameCapacity];
    double semiMajor;          // a, metres (the radius for the sphere row)
    double scale;              // k0
    double eccentricity;       // e, descriptive only
    double centralMeridian;    // radians
    double originLatitude;     // radians
    double falseNorthing;      // metres
    double falseEasting;       // metres
    char zone[kZoneCapacity];  // zone text such as "18S", written by the owner before set-up
    double eccSquared;         // e * e
    double arcCoef1;           // meridian-arc coefficients of phi, sin 2phi, sin 4phi, sin 6phi
    double arcCoef2;
    double arcCoef3;
    double arcCoef4;
    double arcAtOrigin;  // meridian arc to the latitude of origin, in units of a
};

// The eight list texts, in index order.
extern const char* const kSpheroidNames[kSpheroidCount];

// Radians from degrees and back, with pi taken as 3.14159265: the converter's results are
// defined with that value, and true pi would move a northing by millimetres.
double DegToRad(double degrees);
double RadToDeg(double radians);

// The spheroid the engine computes with for a list position: 0..7 are themselves; every other
// position (-1, no selection) runs the series on the sphere's constants, as 7 does, so it is 7.
constexpr SpheroidIndex EngineSpheroidOf(int position) {
    return position >= 0 && position < kSpheroidCount ? static_cast<SpheroidIndex>(position) : 7;
}

// Fills the record for a spheroid index and a projection kind. Indexes 1 to 6 take their own
// axis and eccentricity; every other index (0, 7, -1, 8, ...) the sphere's. Kind 0 also reads
// the record's `zone` (ParseUtmZone) and computes the scale and the meridian-arc coefficients;
// kinds 1 to 3 set only the spheroid constants and the name; other kinds only the constants.
void SetupProjection(ProjectionParams& record, SpheroidIndex spheroid, ProjectionKind kind);

// Reads the record's `zone` into the central meridian, false easting and northing and the
// latitude of origin. This is the window's engine's own lenient reading, kept because the
// window's numbers depend on it for every text it ever set up; every reader of a zone text from
// outside (the window's field, projkit-cli, the Python module, the page, the library) takes
// point::ReadZone (point/zone.h), whose zones this reading reads as the same zone. A zone text
// is a number of one or two characters followed by a band letter: "18S", "5T". The number is
// read leniently ("%f": leading blanks, a sign and a decimal point are taken, the rest ignored),
// the letter is upper-cased and any letter or character below 'N' is southern. So "18" is zone 1
// in the southern band '8', ".5N" is zone 0.5 and "99Z" is taken as it stands. A text that is not
// a zone still leaves the record defined: an unreadable number counts as zone 0 and a missing
// band letter as northern.
void ParseUtmZone(ProjectionParams& record);

// The central meridian, false easting and northing and latitude of origin of a zone number and
// hemisphere, as ParseUtmZone sets them for the text of that zone.
void PlaceUtmZone(ProjectionParams& record, float number, bool southern);

// SetupProjection of UTM for a zone number and hemisphere that the caller has read (point::Zone),
// the record's `zone` text left as it is: the same record as for that zone's text.
void SetupUtm(ProjectionParams& record, SpheroidIndex spheroid, int zone, bool southern);

// How ParseUtmZone reads a zone text (see there, and use point::ReadZone to read one from
// outside): the zone number, 0 when it cannot be read, and whether the band letter is southern
// (any character below 'N' after upper-casing). A text that is not two or three characters long
// reads as zone 0, northern.
void ReadUtmZone(std::string_view zone, float& number, bool& southern);

// The central meridian of a zone number, in degrees east: 6 * number - 183, so zone 18 is -75.
// Formed in double from the number as ParseUtmZone forms it.
double ZoneCentralMeridian(float number);

// Copies a zone text into the record's `zone`, cut to the field's 15 characters.
void SetZoneText(ProjectionParams& record, std::string_view text);

// Latitude and longitude in degrees (north and east positive) to easting and northing in metres,
// false easting and northing included. On the ellipsoid the hemisphere comes from the record's
// false northing (the band letter), not from the sign of the latitude. On the sphere a point on
// the equator 90 degrees from the central meridian gives an infinite easting.
void LatLongToUtm(const ProjectionParams& record, float latitude, float longitude, double& easting,
                  double& northing);

// Easting and northing in metres to latitude and longitude in degrees, each rounded to single
// precision. The longitude is not wrapped; on the sphere it stays within 90 degrees of the
// central meridian.
void UtmToLatLong(const ProjectionParams& record, double easting, double northing, float& latitude,
                  float& longitude);

// The same before the rounding to single precision: UtmToLatLong gives exactly these values
// rounded to float. For measuring the series itself, apart from the precision of its results.
void UtmToLatLongDegrees(const ProjectionParams& record, double easting, double northing,
                         double& latitude, double& longitude);

}  // namespace projkit

// Why a point is refused, and the one table of words for it.
//
// Every front end refuses the same points for the same reasons and says so in its own manner:
// projkit-cli writes "ERROR: <words>: "<text>"" on the point's line (or the error column of a
// CSV row), the Python module raises ValueError("<words>") or writes NaN, the window and the page
// show a prompt and put the focus in the field the refusal names. The words come from here
// alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "point/zone.h"

namespace projkit::point {

enum class Refusal : std::uint8_t {
    kNone,
    kNotAZone,               // not 1..60 and a band letter C..X without I and O
    kNotAZoneHemisphere,     // the standard zones' form: not "18n", "01s", "n" or "s"
    kNoZone,                 // an empty zone where a point needs one (a bad point given back)
    kZoneWithoutBand,        // a zone number alone, with no hemisphere given apart from it
    kNotAZoneNorthSouth,     // hemisphere letters: not a zone number and N or S
    kNotAHemisphere,         // a hemisphere column: not N, S, north or south
    kBandAgainstHemisphere,  // the zone's letter on the other side of the equator than given
    kLatitudeNotNumber,      // the decimal form
    kLongitudeNotNumber,
    kLatitudeNotDms,  // the deg,min,sec form
    kLongitudeNotDms,
    kLatitudeDmsSigns,  // "-79,58,56": parts of both signs
    kLongitudeDmsSigns,
    kLatitudeDmsSixty,  // minutes or seconds of 60 or more
    kLongitudeDmsSixty,
    kAngleNotNumber,  // an angle on its own (neither latitude nor longitude)
    kAngleNotDms,
    kAngleDmsSigns,
    kAngleDmsSixty,
    kLatitudeNaN,  // a missing value (Python's NaN, None, NA or a masked entry)
    kLongitudeNaN,
    kLatitudeRange,        // outside -90..90
    kLongitudeRange,       // outside -180..180
    kLatitudeZoneRange,    // outside -80..84, where the zone finder gives zones
    kSouthInNorthernBand,  // a latitude below 0 with a band N..X
    kNorthInSouthernBand,  // a latitude above 0 with a band C..M
    kTooFarFromMeridian,   // forward: UTM X outside 0..1000 km of the zone
    kTooFarNorthOrSouth,   // forward: UTM Y outside the zone's range
    kUtmXNotNumber,
    kUtmYNotNumber,
    kUtmXTooLarge,  // infinite
    kUtmYTooLarge,
    kUtmXNaN,  // a missing value (Python's NaN)
    kUtmYNaN,
    kUtmXRange,        // inverse: outside 0..1000000 m
    kUtmYRange,        // inverse: outside the band's range of northings
    kBandSNotNorth,    // inverse in band S far from 32..40 degrees north
    kNoFiniteGrid,     // the series gives no finite UTM X/Y
    kNoFiniteLatLong,  // the series gives no finite latitude/longitude
    // Any form people write (point/angle_forms.h):
    kLatitudeNotAngle,  // no number where the angle begins
    kLongitudeNotAngle,
    kAngleNotAngle,
    kLatitudeSignAndLetter,  // "-40N": a sign and a hemisphere letter
    kLongitudeSignAndLetter,
    kAngleSignAndLetter,
    kLatitudeTwoLetters,  // "N40S"
    kLongitudeTwoLetters,
    kAngleTwoLetters,
    kLatitudeEastWest,     // a latitude with E or W
    kLongitudeNorthSouth,  // a longitude with N or S
    kLatitudeLeftOver,     // "40.446N foo": text after the angle
    kLongitudeLeftOver,
    kAngleLeftOver,
    kLatitudePointNotLast,  // "40.5°30'N": a fraction in a part that another part follows
    kLongitudePointNotLast,
    kAnglePointNotLast,
    kLatitudeTwoPoints,  // "40.26.46N": a second decimal point in a number
    kLongitudeTwoPoints,
    kAngleTwoPoints,
    // A number read with a decimal comma (point/decimal_comma.h):
    kCommaNumberWithDot,  // "356.559": a decimal point, or thousands grouped by a dot
    kCommaNumberGrouped,  // "1 234,5", "1,234,5": digits grouped in thousands
    // A latitude and longitude in one text (point/pair.h):
    kNotAPair,       // no place to split it into two angles
    kPairAmbiguous,  // more than one place
    kNotAWktPoint,   // "POINT" not followed by "(x y)"
    // The legacy engine more than 1 m from the exact projection (point/legacy_fence.h):
    kLegacyGridOff,     // forward: its grid point
    kLegacyLatLongOff,  // inverse: its latitude and longitude
    // The exact engine's transverse Mercator (projkit/exact.h):
    kBeyondExactSeries,  // more than 35 degrees from the central meridian
    kNoFiniteResult,     // no finite value, in either direction
    // The standard zones and MGRS references:
    kNotMgrs,             // not an MGRS reference at all
    kMgrsDigitsSplit,     // "18T WL 8451 403918": a blank splits the digits other than in halves
    kMgrsGridZoneAlone,   // "18T": a grid zone names no point
    kMgrsPolar,           // a UPS reference where only UTM zones are converted
    kStandardNotBuiltIn,  // a build without them (the page)
};

// The field a refusal is about: where the window and the page put the focus.
enum class Field : std::uint8_t { kNone, kZone, kLatitude, kLongitude, kUtmX, kUtmY };
Field FieldOf(Refusal refusal) noexcept;

// A refusal with what its words name: the zone converted in and, for kBandSNotNorth, the zone
// with the band letter of the southern reading ("56H").
struct Outcome {
    Refusal refusal = Refusal::kNone;
    Zone zone{};
    Zone southernZone{};

    bool ok() const noexcept { return refusal == Refusal::kNone; }
};

// The words of an outcome: "latitude outside -90..90", "UTM Y outside -9100000..9600000 m, the
// northings of zone 18T", "band S is 32°N to 40°N, not this point; south of the equator the
// band is C..M (here 56H)". Empty for kNone.
std::string Describe(const Outcome& outcome);
// The words of a refusal that names no zone.
std::string_view Words(Refusal refusal) noexcept;

// The range a refusal of a number's range names (latitude -90..90, longitude -180..180,
// latitude -80..84 where zones are found), for the window's and the page's range prompt
// "Please enter a number between -90 and 90."; false for any other refusal.
struct Bounds {
    double lowest;
    double highest;
};
bool RangeOf(Refusal refusal, Bounds& bounds) noexcept;

}  // namespace projkit::point

/*
 * Converts between latitude/longitude and UTM, UPS or MGRS coordinates in double precision through
 * GeographicLib, and reads and writes the angles and zone texts that go with them. Two routes
 * exist side by side. With a zone the caller chose, a projection from MakeUtmProjection and a
 * frame from ReadZoneFrame go to UtmForward or UtmInverse, on any ellipsoid of the table. The
 * standard-zone and MGRS functions instead call GeographicLib's UTMUPS and MGRS classes, and turn
 * their exceptions into a false result plus an error text.
 */
#include "cli/exact.h"

#include <GeographicLib/Constants.hpp>
#include <GeographicLib/MGRS.hpp>
#include <GeographicLib/Math.hpp>
#include <GeographicLib/UTMUPS.hpp>
#include <charconv>
#include <cmath>
#include <cstring>

#include "batch/number_text.h"
#include "text/text_range.h"

namespace projkit::cli {

namespace {

using batch::ForEachDmsPart;
using batch::ReadWholeDouble;
using batch::WriteFixed;
using GeographicLib::GeographicErr;
using GeographicLib::MGRS;
using GeographicLib::UTMUPS;

// The sphere rows keep the default mode's radius: no geodetic body defines this sphere, and the
// exact mode changes the formulas, not the figure the user chose.
constexpr double kSphereRadius = 6367444.5;

// Degrees from here up are not cut into degrees, minutes and seconds.
constexpr double kLargestDmsDegrees = 1e9;

// Convergence and scale count too, so a point with usable X and Y still fails when either of them
// is NaN or infinite.
bool AllFinite(const GridPoint& grid) {
    return std::isfinite(grid.easting) && std::isfinite(grid.northing) &&
           std::isfinite(grid.convergence) && std::isfinite(grid.scale);
}

// The sign comes separately from the value because a zero part must still show it: -0.5 degrees
// starts "-0,-30,", which the integer 0 alone could not give.
char* WriteSigned(char* p, char* last, bool negative, long value) {
    if (negative) {
        p = PutChar(p, last, '-');
    }
    return PutChars(p, last, value);
}

}  // namespace

// SpheroidIndex values index this table, so the order of rows matters. A row gives its shape by
// inverse flattening or by semi-minor axis; 0.0 means not given, and a row with neither is a
// sphere.
const EllipsoidDefinition kEllipsoidDefinitions[kSpheroidCount] = {
    {"Just use sphere", kSphereRadius, 0.0, 0.0, "the default mode's sphere radius"},
    {"Ariy 1830", 6377563.396, 299.3249646, 0.0, "EPSG ellipsoid 7001, Airy 1830"},
    {"Clarke 1866", 6378206.4, 0.0, 6356583.8, "EPSG ellipsoid 7008, defined by a and b"},
    {"Clarke 1880", 6378249.145, 293.465, 0.0, "EPSG ellipsoid 7012, Clarke 1880 (RGS)"},
    {"International 1924", 6378388.0, 297.0, 0.0, "EPSG ellipsoid 7022"},
    {"WGS 72", 6378135.0, 298.26, 0.0, "EPSG ellipsoid 7043"},
    {"WGS 84", 6378137.0, 298.257223563, 0.0, "EPSG ellipsoid 7030"},
    {"I don't care", kSphereRadius, 0.0, 0.0, "the default mode's sphere radius"},
};

double Flattening(const EllipsoidDefinition& definition) {
    if (definition.inverseFlattening != 0.0) {
        return 1.0 / definition.inverseFlattening;
    }
    if (definition.semiMinor != 0.0) {
        // For Clarke 1866 this is (6378206.4 - 6356583.8) / 6378206.4, about 0.0033901, or an
        // inverse flattening near 294.98.
        return (definition.semiMajor - definition.semiMinor) / definition.semiMajor;
    }
    return 0.0;
}

GeographicLib::TransverseMercator MakeUtmProjection(SpheroidIndex spheroid) {
    // An index outside the table falls back to row 0, a sphere, instead of reading past the array.
    const EllipsoidDefinition& definition =
        kEllipsoidDefinitions[spheroid >= 0 && spheroid < kSpheroidCount ? spheroid : 0];
    return GeographicLib::TransverseMercator(definition.semiMajor, Flattening(definition),
                                             kUtmScale);
}

// No failure is reported from here, so the text must already be known to be a zone.
ZoneFrame ReadZoneFrame(std::string_view zoneText) {
    float number = 0.0f;
    bool southern = false;
    ReadUtmZone(zoneText, number, southern);
    return {ZoneCentralMeridian(number), southern ? kUtmSouthernFalseNorthing : 0.0};
}

bool WithinExactRange(const ZoneFrame& zone, double longitude) {
    // AngDiff reduces the difference to at most 180 degrees either way, so zones at the date line
    // work: from meridian -177 to longitude 179 is -4, not 356. A NaN longitude fails the
    // comparison and counts as out of range.
    return std::fabs(GeographicLib::Math::AngDiff(zone.centralMeridian, longitude)) <=
           kExactMaxDegreesFromCentralMeridian;
}

// Checks only that the results are finite; distance from the central meridian is the separate test
// in WithinExactRange. The grid is filled in even when the result is false.
bool UtmForward(const GeographicLib::TransverseMercator& projection, const ZoneFrame& zone,
                double latitude, double longitude, GridPoint& grid) {
    double x = 0.0;
    double y = 0.0;
    projection.Forward(zone.centralMeridian, latitude, longitude, x, y, grid.convergence,
                       grid.scale);
    // Added as UTMUPS adds them, so that the sums are the same to the last bit.
    grid.easting = x + kUtmFalseEasting;
    grid.northing = y + zone.falseNorthing;
    return AllFinite(grid);
}

bool UtmInverse(const GeographicLib::TransverseMercator& projection, const ZoneFrame& zone,
                double easting, double northing, double& latitude, double& longitude) {
    // The projection knows nothing of false origins, so the offsets UtmForward added come off
    // first.
    projection.Reverse(zone.centralMeridian, easting - kUtmFalseEasting,
                       northing - zone.falseNorthing, latitude, longitude);
    return std::isfinite(latitude) && std::isfinite(longitude);
}

bool StandardForward(double latitude, double longitude, StandardGridPoint& point,
                     std::string& error) {
    try {
        // UTMUPS chooses the zone and hemisphere itself and stores them in point; near the poles
        // the zone is UTMUPS::UPS.
        UTMUPS::Forward(latitude, longitude, point.zone, point.north, point.grid.easting,
                        point.grid.northing, point.grid.convergence, point.grid.scale);
    } catch (const GeographicErr& e) {
        error = e.what();
        return false;
    }
    // NaN input makes UTMUPS return NaN without throwing, so the catch alone would let it through.
    if (!AllFinite(point.grid)) {
        error = "no finite UTM X/Y for this point in the zone";
        return false;
    }
    return true;
}

bool StandardInverse(int zone, bool north, double easting, double northing, double& latitude,
                     double& longitude, std::string& error) {
    try {
        UTMUPS::Reverse(zone, north, easting, northing, latitude, longitude);
    } catch (const GeographicErr& e) {
        error = e.what();
        return false;
    }
    if (!std::isfinite(latitude) || !std::isfinite(longitude)) {
        error = "no finite latitude/longitude for this UTM X/Y";
        return false;
    }
    return true;
}

// Accepts "31n", "5s" or "05s", and a bare "n" or "s" for UPS; "0n" and "61n" are refused. The
// limit of three characters also keeps the number below 100. The outputs are set only on success.
bool ReadZoneHemisphere(std::string_view text, int& zone, bool& north) {
    if (text.empty() || text.size() > 3 || (text.back() != 'n' && text.back() != 's')) {
        return false;
    }
    const std::string_view digits = text.substr(0, text.size() - 1);
    int number = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return false;
        }
        number = number * 10 + (c - '0');
    }
    if (!digits.empty() && (number < UTMUPS::MINUTMZONE || number > UTMUPS::MAXUTMZONE)) {
        return false;
    }
    zone = digits.empty() ? UTMUPS::UPS : number;
    north = text.back() == 'n';
    return true;
}

// Zones are padded to two digits, so 5 north gives "05n"; UPS gives the letter alone.
// ReadZoneHemisphere accepts both forms.
char* WriteZoneHemisphere(char* first, char* last, int zone, bool north) {
    if (zone != UTMUPS::UPS) {
        first = PutChar(first, last, static_cast<char>('0' + zone / 10));
        first = PutChar(first, last, static_cast<char>('0' + zone % 10));
    }
    return PutChar(first, last, north ? 'n' : 's');
}

int MgrsPrecision(int precision) {
    // Five digits per axis resolve one metre and each decimal adds a digit, so 3 decimals give 8
    // digits, a millimetre. A negative precision means whole metres.
    return 5 + (precision < 0 ? 0 : precision);
}

bool MgrsForward(double latitude, double longitude, int mgrsPrecision, std::string& reference,
                 GridPoint& grid, std::string& error) {
    try {
        int zone = 0;
        bool north = false;
        UTMUPS::Forward(latitude, longitude, zone, north, grid.easting, grid.northing,
                        grid.convergence, grid.scale);
        // Passing the latitude lets the band letter come from the input itself rather than be
        // worked out again from the northing.
        MGRS::Forward(zone, north, grid.easting, grid.northing, latitude, mgrsPrecision, reference);
    } catch (const GeographicErr& e) {
        error = e.what();
        return false;
    }
    return true;
}

bool MgrsInverse(std::string_view reference, std::string& scratch, double& latitude,
                 double& longitude, std::string& error) {
    scratch.assign(reference);
    try {
        int zone = 0;
        bool north = false;
        double easting = 0.0;
        double northing = 0.0;
        int precision = 0;
        // The final true asks for the centre of the square, not its south-west corner: a reference
        // with five digits per axis gives a point half a metre in from each edge.
        MGRS::Reverse(scratch, zone, north, easting, northing, precision, true);
        // GeographicLib reports a reference starting with "INV" through this zone value rather
        // than an exception.
        if (zone == UTMUPS::INVALID) {
            error = "not an MGRS reference";
            return false;
        }
        // A text such as "31U" parses without error but has precision -1.
        if (precision < 0) {
            error = "an MGRS grid zone alone names no point";
            return false;
        }
        UTMUPS::Reverse(zone, north, easting, northing, latitude, longitude);
    } catch (const GeographicErr& e) {
        error = e.what();
        return false;
    }
    return true;
}

bool ReadExactAngle(std::string_view text, bool dms, double& angle) {
    if (!dms) {
        return ReadWholeDouble(text, angle);
    }
    double parts[3] = {0.0, 0.0, 0.0};
    if (!ForEachDmsPart(text, [&](int part, std::string_view piece) {
            return ReadWholeDouble(piece, parts[part]);
        })) {
        return false;
    }
    // Missing parts stay 0, so "34,30" is 34.5. Each part carries its own sign: "-34,-30" is
    // -34.5, while "-34,30" is -33.5.
    angle = parts[0] + parts[1] / 60.0 + parts[2] / 3600.0;
    return true;
}

char* WriteExactAngle(char* first, char* last, double angle, bool dms, int precision) {
    angle += 0.0;  // -0 becomes 0
    if (!dms) {
        if (precision < 0) {
            return PutChars(first, last, angle, std::chars_format::general, 15);
        }
        return WriteFixed(first, last, angle, precision);
    }
    const double magnitude = std::fabs(angle);
    // Written as a negated "less than" so that NaN lands here too. The bound also keeps the later
    // cast of degrees within a 32-bit long.
    if (!(magnitude < kLargestDmsDegrees)) {
        // Not an angle any conversion gives; written whole rather than cut into parts.
        return PutChars(first, last, angle, std::chars_format::general, 15);
    }
    const int decimals = precision < 0 ? kExactSecondsDecimals : precision;
    const bool negative = std::signbit(angle);
    // For 34.1875 the degrees are 34, 0.1875 * 60 = 11.25 gives 11 minutes, and 0.25 * 60 gives 15
    // seconds.
    double degrees = std::floor(magnitude);
    const double minutesWithFraction = (magnitude - degrees) * 60.0;
    double minutes = std::floor(minutesWithFraction);
    double seconds = (minutesWithFraction - minutes) * 60.0;
    // The seconds are rounded once, to the decimals written; a rounding up to 60 is carried into
    // the minutes, and 60 minutes into the degrees, so "34,11,60.0" is never written.
    char secondsText[64];
    char* secondsEnd = std::to_chars(secondsText, secondsText + sizeof secondsText, seconds,
                                     std::chars_format::fixed, decimals)
                           .ptr;
    // The test is on the text because only rounding to the written decimals shows the carry:
    // 59.9999 becomes "60.00" at two decimals. Six seconds, "6" or "6.00", does not match.
    if (secondsEnd - secondsText >= 2 && secondsText[0] == '6' && secondsText[1] == '0') {
        seconds = 0.0;
        secondsEnd = std::to_chars(secondsText, secondsText + sizeof secondsText, seconds,
                                   std::chars_format::fixed, decimals)
                         .ptr;
        minutes += 1.0;
        if (minutes == 60.0) {
            minutes = 0.0;
            degrees += 1.0;
        }
    }
    char* p = WriteSigned(first, last, negative, static_cast<long>(degrees));
    p = PutChar(p, last, ',');
    p = WriteSigned(p, last, negative, static_cast<long>(minutes));
    p = PutChar(p, last, ',');
    // Every part of a negative angle is signed, as ReadExactAngle needs to add them back to the
    // same value.
    if (negative) {
        p = PutChar(p, last, '-');
    }
    return PutText(
        p, last, std::string_view(secondsText, static_cast<std::size_t>(secondsEnd - secondsText)));
}

}  // namespace projkit::cli

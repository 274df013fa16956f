// projkit::exact's parts on GeographicLib (projkit/exact.h): the standard zones, UPS and MGRS.
// UTM in a zone text and the spheroids' definitions are in the core (engine/exact_utm.cpp).
#include "projkit/exact.h"

#include <GeographicLib/MGRS.hpp>
#include <GeographicLib/UTMUPS.hpp>
#include <cmath>

#include "text/char_class.h"

namespace projkit::exact {

namespace {

using GeographicLib::GeographicErr;
using GeographicLib::MGRS;
using GeographicLib::UTMUPS;

// Convergence and scale count too, so a point with finite metres but no usable scale is refused as
// well.
bool AllFinite(const GridPoint& grid) {
    return std::isfinite(grid.eastingMetres) && std::isfinite(grid.northingMetres) &&
           std::isfinite(grid.convergenceDegrees) && std::isfinite(grid.scale);
}

// A null error means the caller wants no words. Otherwise the text is copied into the string, so
// the words of e.what() outlive the exception they came from.
void SetError(std::string* error, const char* what) {
    if (error != nullptr) {
        *error = what;
    }
}

// An MGRS reference read to its zone (UTMUPS::UPS for a polar one), hemisphere and grid values,
// or refused with its words; compact gets the reference without its blanks.
bool ReverseMgrs(std::string_view reference, std::string& compact, int& zone, bool& north,
                 double& eastingMetres, double& northingMetres, std::string* error) {
    // "18T WL 84514 03918" becomes "18TWL8451403918" here, while "18TWL 8451 403918" is refused,
    // since its four and six digits would be split five and five once joined.
    if (!CompactMgrs(reference, compact)) {
        SetError(error, "not an MGRS reference: a blank among its digits splits them unevenly");
        return false;
    }
    try {
        int precision = 0;
        // The last argument asks for the centre of the square, not its south-west corner: with
        // five digits a coordinate the square is 1 m wide and the point lies 0.5 m in from its
        // edges.
        MGRS::Reverse(compact, zone, north, eastingMetres, northingMetres, precision, true);
        // GeographicLib reads a text beginning with "INV" as its invalid zone without throwing.
        // This test stands before the precision test because such a text has a negative precision
        // too and would get the wrong words.
        if (zone == UTMUPS::INVALID) {
            SetError(error, "not an MGRS reference");
            return false;
        }
        // "18T" gives a negative precision. "18TWL" gives 0 and passes, as the centre of its 100
        // km square.
        if (precision < 0) {
            SetError(error, "an MGRS grid zone alone names no point");
            return false;
        }
    } catch (const GeographicErr& e) {
        SetError(error, e.what());
        return false;
    }
    return true;
}

}  // namespace

// Results go straight into the caller's point, so it may already be overwritten when the finite
// check returns false.
bool StandardForward(double latitudeDegrees, double longitudeDegrees, StandardGridPoint& point,
                     std::string* error) {
    try {
        // No zone is passed in, so the library chooses the standard one: longitude -74 at latitude
        // 40 gives (-74 + 180) / 6 = 17.67, hence zone 18. Near the poles it gives zone 0 and UPS
        // coordinates.
        UTMUPS::Forward(latitudeDegrees, longitudeDegrees, point.zone, point.north,
                        point.grid.eastingMetres, point.grid.northingMetres,
                        point.grid.convergenceDegrees, point.grid.scale);
    } catch (const GeographicErr& e) {
        SetError(error, e.what());
        return false;
    }
    // A NaN latitude or longitude does not throw in UTMUPS::Forward; it comes back as NaN grid
    // values and is turned into a refusal here.
    if (!AllFinite(point.grid)) {
        SetError(error, "no finite UTM X/Y for this point in the zone");
        return false;
    }
    return true;
}

bool StandardInverse(int zone, bool north, double eastingMetres, double northingMetres,
                     LatLongDegrees& point, std::string* error) {
    try {
        // Zone 0 makes the library read the coordinates as UPS, so polar points need no branch of
        // their own. Coordinates outside the zone's range throw.
        UTMUPS::Reverse(zone, north, eastingMetres, northingMetres, point.latitudeDegrees,
                        point.longitudeDegrees);
    } catch (const GeographicErr& e) {
        SetError(error, e.what());
        return false;
    }
    // NaN coordinates or the library's invalid zone give a NaN position without an exception, so
    // the catch above does not see them.
    if (!std::isfinite(point.latitudeDegrees) || !std::isfinite(point.longitudeDegrees)) {
        SetError(error, "no finite latitude/longitude for this UTM X/Y");
        return false;
    }
    return true;
}
bool MgrsForward(double latitudeDegrees, double longitudeDegrees, int digits,
                 std::string& reference, std::string* error) {
    StandardGridPoint point{};
    // Passing point before error selects the overload below, so this is not a recursion; the
    // coordinates are then dropped.
    return MgrsForward(latitudeDegrees, longitudeDegrees, digits, reference, point, error);
}

bool MgrsForward(double latitudeDegrees, double longitudeDegrees, int digits,
                 std::string& reference, StandardGridPoint& point, std::string* error) {
    try {
        UTMUPS::Forward(latitudeDegrees, longitudeDegrees, point.zone, point.north,
                        point.grid.eastingMetres, point.grid.northingMetres,
                        point.grid.convergenceDegrees, point.grid.scale);
        // The latitude supplies the band letter, and the coordinates are cut, not rounded: with
        // digits 5, an easting of 584514.9 is written as 84514. The caller's point keeps the uncut
        // value.
        MGRS::Forward(point.zone, point.north, point.grid.eastingMetres, point.grid.northingMetres,
                      latitudeDegrees, digits, reference);
    } catch (const GeographicErr& e) {
        SetError(error, e.what());
        return false;
    }
    return true;
}

bool MgrsInverse(std::string_view reference, LatLongDegrees& point, std::string* error) {
    int zone = 0;
    bool north = false;
    double easting = 0.0;
    double northing = 0.0;
    std::string compact;
    if (!ReverseMgrs(reference, compact, zone, north, easting, northing, error)) {
        return false;
    }
    try {
        // The coordinates are already those of the square's centre. A polar reference arrives as
        // zone 0 and is converted by the same call.
        UTMUPS::Reverse(zone, north, easting, northing, point.latitudeDegrees,
                        point.longitudeDegrees);
    } catch (const GeographicErr& e) {
        SetError(error, e.what());
        return false;
    }
    return true;
}

}  // namespace projkit::exact

namespace projkit::exact {

// Nothing is projected here: the latitude must belong to the same point as the coordinates, since
// the library checks the band against the northing and throws where they disagree.
bool MgrsFromUtm(int zone, bool north, double eastingMetres, double northingMetres,
                 double latitudeDegrees, int digits, std::string& reference, std::string* error) {
    try {
        MGRS::Forward(zone, north, eastingMetres, northingMetres, latitudeDegrees, digits,
                      reference);
    } catch (const GeographicErr& e) {
        SetError(error, e.what());
        return false;
    }
    return true;
}

bool MgrsToUtm(std::string_view reference, int& zone, char& band, bool& north,
               double& eastingMetres, double& northingMetres, std::string* error) {
    std::string compact;
    if (!ReverseMgrs(reference, compact, zone, north, eastingMetres, northingMetres, error)) {
        return false;
    }
    // The zone is known once the reference has been read, so the caller's zone, hemisphere and
    // coordinates are already written when a polar reference is refused.
    if (zone == UTMUPS::UPS) {
        SetError(error, "a polar (UPS) MGRS reference: converted with --exact only");
        return false;
    }
    // The first character that is not a digit is the band, whether the zone has one digit or two:
    // in "18TWL8451403918" it is the T at index 2.
    const std::size_t letter = compact.find_first_not_of("0123456789");
    band = letter == std::string::npos ? '\0' : compact[letter];
    // The library also reads lower-case references, so "18twl" has to be raised to give 'T'.
    band = ToUpperAscii(band);
    return true;
}

}  // namespace projkit::exact

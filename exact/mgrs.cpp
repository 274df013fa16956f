// MGRS references of projkit/exact.h: GeographicLib's MGRS over its standard zones, and over the
// UTM coordinates of the default engine's grid.
#include <GeographicLib/MGRS.hpp>
#include <GeographicLib/UTMUPS.hpp>

#include "exact/geographic_call.h"
#include "point/refusal.h"
#include "projkit/exact.h"
#include "text/char_class.h"

namespace projkit::exact {

namespace {

using GeographicLib::MGRS;
using GeographicLib::UTMUPS;

// Fills error with the refusal's words and returns false, so a caller can refuse in one return
// statement. A null error is allowed, since SetError skips it.
bool Refuse(std::string* error, point::Refusal refusal) {
    SetError(error, point::Words(refusal));
    return false;
}

// An MGRS reference read to its zone (kUpsZone for a polar one), hemisphere and grid values, or
// refused with its words; compact gets the reference without its blanks.
bool ReverseMgrs(std::string_view reference, std::string& compact, int& zone, bool& north,
                 double& eastingMetres, double& northingMetres, std::string* error) {
    // Blanks are taken out first because the library reads one unbroken reference. A blank that
    // splits the digits unevenly is refused: in "18S UJ 1234 56" four of six digits stand before
    // it, and 4 * 2 is not 6.
    if (!CompactMgrs(reference, compact)) {
        return Refuse(error, point::Refusal::kMgrsDigitsSplit);
    }
    int precision = 0;
    if (!GeographicCall(error, [&] {
            // The last argument asks for the centre of the square, not its south-west corner: a
            // reference to 1 m gives values ending in .5.
            MGRS::Reverse(compact, zone, north, eastingMetres, northingMetres, precision, true);
        })) {
        return false;
    }
    // A reference that starts with "INV" comes back as INVALID without an exception. It is tested
    // before the precision, which is negative for it too and would pick the wrong words.
    if (zone == UTMUPS::INVALID) {
        return Refuse(error, point::Refusal::kNotMgrs);
    }
    // Negative means a grid zone alone, such as "18S". Precision 0 is a whole 100 km square, such
    // as "18SUJ", and passes.
    if (precision < 0) {
        return Refuse(error, point::Refusal::kMgrsGridZoneAlone);
    }
    return true;
}

}  // namespace

// Same conversion for callers that want the text alone; the grid point is dropped.
bool MgrsForward(double latitudeDegrees, double longitudeDegrees, int digits,
                 std::string& reference, std::string* error) {
    StandardGridPoint point{};
    return MgrsForward(latitudeDegrees, longitudeDegrees, digits, reference, point, error);
}

bool MgrsForward(double latitudeDegrees, double longitudeDegrees, int digits,
                 std::string& reference, StandardGridPoint& point, std::string* error) {
    GridPoint& grid = point.grid;
    // Both calls share one try, so a failure in the second returns false with point already filled
    // by the first.
    return GeographicCall(error, [&] {
        UTMUPS::Forward(latitudeDegrees, longitudeDegrees, point.zone, point.north,
                        grid.eastingMetres, grid.northingMetres, grid.convergenceDegrees,
                        grid.scale);
        // Takes the zone and hemisphere chosen just above. The latitude settles the band letter,
        // and digits counts per coordinate: 5 gives ten digits, a 1 m square.
        MGRS::Forward(point.zone, point.north, grid.eastingMetres, grid.northingMetres,
                      latitudeDegrees, digits, reference);
    });
}

bool MgrsInverse(std::string_view reference, LatLongDegrees& point, std::string* error) {
    int zone = 0;
    bool north = false;
    double easting = 0.0;
    double northing = 0.0;
    std::string compact;
    // The && keeps a refused reference away from the projection, so point stays as it was and
    // error keeps the first reason.
    return ReverseMgrs(reference, compact, zone, north, easting, northing, error) &&
           GeographicCall(error, [&] {
               UTMUPS::Reverse(zone, north, easting, northing, point.latitudeDegrees,
                               point.longitudeDegrees);
           });
}

bool MgrsFromUtm(int zone, bool north, double eastingMetres, double northingMetres,
                 double latitudeDegrees, int digits, std::string& reference, std::string* error) {
    // Nothing is projected here: the caller's easting and northing are used as given, and the
    // latitude serves the band letter.
    return GeographicCall(error, [&] {
        MGRS::Forward(zone, north, eastingMetres, northingMetres, latitudeDegrees, digits,
                      reference);
    });
}

bool MgrsToUtm(std::string_view reference, int& zone, char& band, bool& north,
               double& eastingMetres, double& northingMetres, std::string* error) {
    std::string compact;
    if (!ReverseMgrs(reference, compact, zone, north, eastingMetres, northingMetres, error)) {
        return false;
    }
    // By now zone, north and the grid values are already written, so they mean something to the
    // caller only when the result is true.
    if (zone == kUpsZone) {
        return Refuse(error, point::Refusal::kMgrsPolar);
    }
    // The band is the first character after the zone digits: 'S' at position 2 in "18SUJ".
    // Lower-case references are read as well, hence the upper-casing.
    const std::size_t letter = compact.find_first_not_of("0123456789");
    band = letter == std::string::npos ? '\0' : ToUpperAscii(compact[letter]);
    return true;
}

}  // namespace projkit::exact

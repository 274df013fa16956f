// The standard zones of projkit/exact.h: GeographicLib's UTMUPS, with Norway's and Svalbard's
// zones and UPS beyond 84N and 80S, on WGS 84.
#include <GeographicLib/UTMUPS.hpp>
#include <cmath>

#include "exact/geographic_call.h"
#include "point/refusal.h"
#include "projkit/exact.h"

namespace projkit::exact {

using GeographicLib::UTMUPS;

// Code without GeographicLib tests for kUpsZone, while this file hands the same number to the
// library and back. Were the two to differ, polar points would be taken for another zone, so the
// build stops instead.
static_assert(UTMUPS::UPS == kUpsZone, "UPS is the standard zone 0");

// The library picks the zone, which comes back in point. On false, point may be partly or wholly
// overwritten.
bool StandardForward(double latitudeDegrees, double longitudeDegrees, StandardGridPoint& point,
                     std::string* error) {
    GridPoint& grid = point.grid;
    if (!GeographicCall(error, [&] {
            UTMUPS::Forward(latitudeDegrees, longitudeDegrees, point.zone, point.north,
                            grid.eastingMetres, grid.northingMetres, grid.convergenceDegrees,
                            grid.scale);
        })) {
        return false;
    }
    // NaN angles pass through the library as NaN results without an exception, so the try alone
    // would report success.
    if (!std::isfinite(grid.eastingMetres) || !std::isfinite(grid.northingMetres) ||
        !std::isfinite(grid.convergenceDegrees) || !std::isfinite(grid.scale)) {
        SetError(error, point::Words(point::Refusal::kNoFiniteGrid));
        return false;
    }
    return true;
}

// Here the caller names the zone and hemisphere; kUpsZone selects the polar grid.
bool StandardInverse(int zone, bool north, double eastingMetres, double northingMetres,
                     LatLongDegrees& point, std::string* error) {
    if (!GeographicCall(error, [&] {
            UTMUPS::Reverse(zone, north, eastingMetres, northingMetres, point.latitudeDegrees,
                            point.longitudeDegrees);
        })) {
        return false;
    }
    // As in StandardForward, a NaN easting or northing raises no exception and shows up just in
    // the result.
    if (!std::isfinite(point.latitudeDegrees) || !std::isfinite(point.longitudeDegrees)) {
        SetError(error, point::Words(point::Refusal::kNoFiniteLatLong));
        return false;
    }
    return true;
}

}  // namespace projkit::exact

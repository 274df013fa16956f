/*
 * Converts one point with checks on both sides: the input is checked first and a refusal returns
 * before any output is written, then the converted values are checked and that outcome is
 * returned.
 */
#include "point/default_engine.h"

#include "point/rules.h"

namespace projkit::point {

Outcome ToGrid(const ProjectionParams& record, const Zone& zone, float latitude, float longitude,
               double& easting, double& northing) noexcept {
    const Outcome outcome = CheckForwardPoint(latitude, longitude, zone);
    if (!outcome.ok()) {
        return outcome;
    }
    LatLongToUtm(record, latitude, longitude, easting, northing);
    // A refusal here comes after easting and northing are written, so callers must test the
    // outcome before using them.
    return CheckForwardGrid(easting, northing, zone);
}

Outcome ToLatLong(const ProjectionParams& record, const Zone& zone, double easting, double northing,
                  float& latitude, float& longitude) noexcept {
    const Outcome outcome = CheckInverseGrid(easting, northing, zone);
    if (!outcome.ok()) {
        return outcome;
    }
    UtmToLatLong(record, easting, northing, latitude, longitude);
    // The callback rereads the same grid values into its own locals, so latitude and longitude
    // keep the first result.
    return CheckInversePoint(latitude, longitude, zone, [&](const Zone& southern) {
        // The series' coefficients depend on the spheroid alone: only the zone's meridian and
        // false northing change.
        ProjectionParams southernRecord = record;
        // ParseUtmZone gets nothing but the record, so the zone text must be set before it.
        SetZoneText(southernRecord, southern.text().view());
        ParseUtmZone(southernRecord);
        float southernLatitude = 0.0f;
        float southernLongitude = 0.0f;
        UtmToLatLong(southernRecord, easting, northing, southernLatitude, southernLongitude);
        return static_cast<double>(southernLatitude);
    });
}

}  // namespace projkit::point

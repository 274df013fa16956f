// The default engine's conversion of one point with every rule of point/rules.h around it, and
// last the legacy engine's own limit (point/legacy_fence.h: refused where it is more than 1 m
// from the exact projection): what projkit-cli, files, the window, the page and the Python
// module run for each point. Defined here, where the compiler sees them: they run for every
// point.
#pragma once

#include "engine/projection.h"
#include "point/legacy_fence.h"
#include "point/refusal.h"
#include "point/rules.h"
#include "point/zone.h"

namespace projkit::point {

// Latitude and longitude (single-precision degrees) to easting and northing in metres, in the
// zone the record is set up for (`zone`): the point's ranges and hemisphere are checked before,
// the grid values' range after. The grid is unspecified unless the outcome is ok.
inline Outcome ToGrid(const ProjectionParams& record, const Zone& zone, float latitude,
                      float longitude, double& easting, double& northing) noexcept {
    if (!detail::ForwardPointOk(latitude, longitude, zone.southern())) {
        // This engine mirrors a point across the equator into the zone's hemisphere (0.5°S in
        // 18N gives the northing of 0.5°N): such a point is refused whatever named the zone.
        Zone banded = zone;
        banded.hemisphereNamed = false;
        return CheckForwardPoint(latitude, longitude, banded);
    }
    // The distance from the central meridian is measured across the antimeridian: -179.5 lies
    // 3.5 degrees east of zone 60's 177°E. Both sides of 180 have the same float spacing, so the
    // longitude moves by 360 exactly.
    const float offset = longitude - static_cast<float>(zone.CentralMeridianDegrees());
    if (offset > 180.0f) {
        longitude -= 360.0f;
    } else if (offset < -180.0f) {
        longitude += 360.0f;
    }
    LatLongToUtm(record, latitude, longitude, easting, northing);
    if (!detail::GridOk(easting, northing, zone.southern())) {
        return CheckForwardGrid(easting, northing, zone);
    }
    // NaN (no exact result) is refused too.
    if (!LegacyForwardNear(zone, longitude) &&
        !(LegacyGridDistance(record.spheroid, zone, latitude, longitude, easting, northing) <=
          kLegacyFenceMetres)) {
        return Outcome{Refusal::kLegacyGridOff, zone, {}};
    }
    return Outcome{Refusal::kNone, zone, {}};
}

// Easting and northing to latitude and longitude in the zone the record is set up for: the grid
// values' range is checked before, the point after (band S near band S; in band S the grid
// values are read again in the southern hemisphere to name the band to suggest). The angles are
// unspecified unless the outcome is ok.
inline Outcome ToLatLong(const ProjectionParams& record, const Zone& zone, double easting,
                         double northing, float& latitude, float& longitude) noexcept {
    if (!detail::GridOk(easting, northing, zone.southern())) {
        return CheckInverseGrid(easting, northing, zone);
    }
    double unroundedLatitude = 0.0;
    double unroundedLongitude = 0.0;
    UtmToLatLongDegrees(record, easting, northing, unroundedLatitude, unroundedLongitude);
    latitude = static_cast<float>(unroundedLatitude);
    longitude = static_cast<float>(unroundedLongitude);
    const Outcome outcome = CheckInversePoint(latitude, longitude, zone, [&](const Zone& southern) {
        // The series' coefficients depend on the spheroid alone: only the zone's meridian and
        // false northing change.
        ProjectionParams southernRecord = record;
        PlaceUtmZone(southernRecord, static_cast<float>(southern.number), true);
        float southernLatitude = 0.0f;
        float southernLongitude = 0.0f;
        UtmToLatLong(southernRecord, easting, northing, southernLatitude, southernLongitude);
        return static_cast<double>(southernLatitude);
    });
    if (outcome.ok() && !LegacyInverseNear(zone, easting, northing) &&
        !(LegacyLatLongDistance(record.spheroid, zone, easting, northing, unroundedLatitude,
                                unroundedLongitude) <= kLegacyFenceMetres)) {
        return Outcome{Refusal::kLegacyLatLongOff, zone, {}};
    }
    return outcome;
}

}  // namespace projkit::point

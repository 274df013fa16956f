// Uses both faces of an installed projkit and prints what they give, one value a line.
#include <projkit/datum.h>
#include <projkit/engine/zone_finder.h>
#include <projkit/exact.h>
#include <projkit/projection.h>
#include <projkit/utm.h>

#include <cstdio>
#include <stdexcept>

int main() {
    const projkit::UtmProjection utm(*projkit::SpheroidFromName("wgs 84"), "18S");
    const projkit::GridMetres grid = utm.Forward(34.0f, -75.0f);
    std::printf("%.8f %.8f\n", grid.eastingMetres, grid.northingMetres);
    const projkit::LatLongDegrees back = utm.Inverse(grid.eastingMetres, grid.northingMetres);
    std::printf("%g %g\n", back.latitudeDegrees, back.longitudeDegrees);
    std::printf("%s\n", projkit::FindZone(40.0f, -74.0f)->text);

    const projkit::exact::UtmProjection exact(projkit::kWgs84, "18S");
    projkit::exact::GridPoint point{};
    if (exact.Forward(34.0, -75.0, point) != projkit::exact::Outcome::kOk) {
        return 1;
    }
    std::printf("%.8f %.8f\n", point.eastingMetres, point.northingMetres);
    // Another zone of the same projection: the southern band adds the false northing.
    if (exact.InZone("18C").Forward(-34.0, -75.0, point) != projkit::exact::Outcome::kOk) {
        return 1;
    }
    std::printf("%.8f %.8f\n", point.eastingMetres, point.northingMetres);
    std::string mgrs;
    if (!projkit::exact::MgrsForward(40.0, -74.0, 5, mgrs)) {
        return 1;
    }
    std::printf("%s\n", mgrs.c_str());
    // One zone by number and hemisphere, with either engine, and a refusal's words.
    for (const projkit::Engine engine : {projkit::Engine::kExact, projkit::Engine::kLegacy}) {
        const projkit::Projection projection(engine, projkit::kWgs84, 18,
                                             projkit::Hemisphere::kNorth);
        const projkit::Projection::GridAnswer answer = projection.Forward(34.0, -75.0);
        if (!answer.ok()) {
            return 1;
        }
        std::printf("%.8f %.8f\n", answer.value().eastingMetres, answer.value().northingMetres);
        std::printf("%s\n", projection.Forward(-34.0, -75.0).Words().c_str());
    }
    try {
        const projkit::UtmProjection refused(projkit::kWgs84, "S");
    } catch (const std::invalid_argument&) {
        std::printf("refused\n");
    }

    // A NAD27 point shifted to WGS 84 and projected on the target's ellipsoid, with the
    // operation PROJ gave it and that operation's accuracy.
    projkit::datum::Shift shift("NAD27", "WGS 84");
    double lat = 40.0;
    double lon = -100.0;
    const projkit::datum::PointResult shifted = shift.Apply(lat, lon);
    if (shifted.status != projkit::datum::Status::kOk) {
        return 1;
    }
    const projkit::datum::Operation& op = shift.Operations()[shifted.operation];
    const projkit::datum::Ellipsoid e = shift.ToEllipsoid();
    if (projkit::exact::UtmProjection(e.semiMajorMetres, e.flattening, "14S")
            .Forward(lat, lon, point) != projkit::exact::Outcome::kOk) {
        return 1;
    }
    std::printf("%.4f %.4f %s %g\n", point.eastingMetres, point.northingMetres, op.code.c_str(),
                op.accuracyMetres);
    // NAD27 and ED50 share no area: a ballpark shift only, refused unless asked for.
    projkit::datum::Shift ballpark("NAD27", "ED50");
    lat = 40.0;
    lon = -100.0;
    std::printf("%s\n", ballpark.Apply(lat, lon).status == projkit::datum::Status::kBallpark
                            ? "ballpark refused"
                            : "ballpark taken");
    return 0;
}

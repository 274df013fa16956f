// Uses both faces of an installed projkit and prints what they give, one value a line.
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
    return 0;
}

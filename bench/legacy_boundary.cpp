// Where the legacy engine (engine/: single-precision angles, a truncated series) falls more than
// 1 m from the exact transverse Mercator: a sweep of latitude against distance from the central
// meridian on each spheroid, forward and inverse, against GeographicLib on the engine's own axis
// and eccentricity (what point/legacy_fence.h measures: the series, not the list's constants).
//
// Forward: the same single-precision angles through both, the distance between the two grid
// points. Inverse: the exact grid values of a point through both, the geodesic distance between
// the two latitude/longitude results, the legacy one before its rounding to single precision.
// Like with like: the band letter gives the hemisphere of both (north of the equator in 31N,
// south of it in 31M), index 7 is compared with the sphere, whose radius its series runs on, and
// only points whose exact easting lies in a zone's 0..1000 km are swept.
//
// Usage: projkit-legacy-boundary [step-degrees]   (default 0.01)
// Prints, per spheroid, the largest error near the meridian (where point/legacy_fence.h takes a
// point without the exact projection: it must stay well within 1 m) and, for latitudes
// every 10 degrees, the distance from the meridian where the error first passes 1 m (degrees of
// longitude, and km of easting from 500 km), and how many swept points beyond that line are back
// within 1 m (0: the line is a clean boundary).
#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/TransverseMercator.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/projection.h"
#include "point/legacy_fence.h"
#include "projkit/exact.h"

namespace {

constexpr double kLimitMetres = 1.0;
constexpr double kZoneMeridian = 3.0;  // zone 31

struct Errors {
    double forward;  // metres; infinity where the legacy result is not finite
    double inverse;
    double easting;  // the exact easting of the point, metres
    bool inZone;     // the exact easting within 0..1000 km
};

class Sweep {
  public:
    explicit Sweep(int spheroid)
        : name_(projkit::kSpheroidNames[spheroid]),
          constants_(Constants(spheroid)),
          exact_(constants_.semiMajor, OwnFlattening(constants_), projkit::exact::kUtmScale),
          geodesic_(constants_.semiMajor, OwnFlattening(constants_)) {
        for (const bool south : {false, true}) {
            projkit::ProjectionParams& record = south ? south_ : north_;
            record = {};
            projkit::SetZoneText(record, south ? "31M" : "31N");
            projkit::SetupProjection(record, static_cast<projkit::SpheroidIndex>(spheroid),
                                     projkit::kProjectionUtm);
        }
    }

    Errors At(double latitude, double fromMeridian) const {
        const bool south = latitude < 0.0;
        const projkit::ProjectionParams& record = south ? south_ : north_;
        const double falseNorthing = south ? 10000000.0 : 0.0;
        const float lat = static_cast<float>(latitude);
        const float lon = static_cast<float>(kZoneMeridian + fromMeridian);

        Errors errors{};
        double x = 0.0;
        double y = 0.0;
        exact_.Forward(kZoneMeridian, lat, lon, x, y);
        errors.easting = x + 500000.0;
        errors.inZone = std::fabs(x) <= 500000.0;
        double easting = 0.0;
        double northing = 0.0;
        projkit::LatLongToUtm(record, lat, lon, easting, northing);
        errors.forward = std::hypot(easting - (x + 500000.0), northing - (y + falseNorthing));
        if (!std::isfinite(errors.forward)) {
            errors.forward = INFINITY;
        }

        double latitudeBack = 0.0;
        double longitudeBack = 0.0;
        exact_.Reverse(kZoneMeridian, x, y, latitudeBack, longitudeBack);
        double legacyLatitude = 0.0;
        double legacyLongitude = 0.0;
        projkit::UtmToLatLongDegrees(record, x + 500000.0, y + falseNorthing, legacyLatitude,
                                     legacyLongitude);
        if (!std::isfinite(legacyLatitude) || !std::isfinite(legacyLongitude) ||
            std::fabs(legacyLatitude) > 90.0) {
            errors.inverse = INFINITY;
        } else {
            double metres = 0.0;
            geodesic_.Inverse(latitudeBack, longitudeBack, legacyLatitude, legacyLongitude, metres);
            errors.inverse = metres;
        }
        return errors;
    }

    // Inverse alone, from grid values about the meridian (x east of it, y from the equator, in
    // metres, northern zone): the distance between the two latitude/longitude results.
    double InverseAtGrid(double x, double y) const {
        double latitude = 0.0;
        double longitude = 0.0;
        exact_.Reverse(kZoneMeridian, x, y, latitude, longitude);
        double legacyLatitude = 0.0;
        double legacyLongitude = 0.0;
        projkit::UtmToLatLongDegrees(north_, x + 500000.0, y, legacyLatitude, legacyLongitude);
        if (!std::isfinite(legacyLatitude) || !std::isfinite(legacyLongitude) ||
            std::fabs(legacyLatitude) > 90.0) {
            return INFINITY;
        }
        double metres = 0.0;
        geodesic_.Inverse(latitude, longitude, legacyLatitude, legacyLongitude, metres);
        return metres;
    }

    const char* name() const { return name_; }

  private:
    static projkit::ProjectionParams Constants(int spheroid) {
        projkit::ProjectionParams record{};
        projkit::SetupProjection(record, static_cast<projkit::SpheroidIndex>(spheroid), 1);
        return record;
    }
    static double OwnFlattening(const projkit::ProjectionParams& record) {
        return 1.0 - std::sqrt(1.0 - record.eccSquared);
    }

    const char* name_;
    projkit::ProjectionParams constants_;
    GeographicLib::TransverseMercator exact_;
    GeographicLib::Geodesic geodesic_;
    projkit::ProjectionParams north_{};
    projkit::ProjectionParams south_{};
};

struct Line {
    double degrees = NAN;  // first distance from the meridian beyond 1 m; NaN: none in the zone
    double kilometres = NAN;
    int backInside = 0;  // swept points beyond the line within 1 m again
};

Line FindLine(const Sweep& sweep, double latitude, double step, bool inverse) {
    Line line;
    for (double d = 0.0; d <= 90.0; d += step) {
        bool anyInZone = false;
        for (const double sign : {1.0, -1.0}) {
            const Errors errors = sweep.At(latitude, sign * d);
            if (!errors.inZone) {
                continue;
            }
            anyInZone = true;
            const double error = inverse ? errors.inverse : errors.forward;
            if (std::isnan(line.degrees)) {
                if (error > kLimitMetres) {
                    line.degrees = d;
                    line.kilometres = std::fabs(errors.easting - 500000.0) / 1000.0;
                }
            } else if (error <= kLimitMetres) {
                ++line.backInside;
            }
        }
        if (!anyInZone) {
            break;
        }
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    const double step = argc > 1 ? std::atof(argv[1]) : 0.01;
    if (!(step > 0.0)) {
        std::fprintf(stderr, "usage: projkit-legacy-boundary [step-degrees]\n");
        return 2;
    }
    for (int spheroid = 0; spheroid < projkit::kSpheroidCount; ++spheroid) {
        const Sweep sweep(spheroid);
        double nearForward = 0.0;
        double nearInverse = 0.0;
        // Every latitude, within kLegacyNearDegrees of the meridian (what ToGrid takes without
        // asking the exact projection, point/legacy_fence.h).
        for (double latitude = -90.0; latitude <= 90.0; latitude += 0.5) {
            for (double d = -projkit::point::kLegacyNearDegrees;
                 d <= projkit::point::kLegacyNearDegrees; d += 0.05) {
                nearForward = std::fmax(nearForward, sweep.At(latitude, d).forward);
            }
        }
        // Within kLegacyNearMetres of the meridian and kLegacyNearNorthingMetres of the equator
        // (what ToLatLong takes without asking the exact projection).
        for (double y = -projkit::point::kLegacyNearNorthingMetres;
             y <= projkit::point::kLegacyNearNorthingMetres; y += 10000.0) {
            for (double x = -projkit::point::kLegacyNearMetres;
                 x <= projkit::point::kLegacyNearMetres; x += 2000.0) {
                nearInverse = std::fmax(nearInverse, sweep.InverseAtGrid(x, y));
            }
        }
        // Within kLegacyLowNorthingMetres of the equator, the zone's whole eastings.
        double lowInverse = 0.0;
        for (double y = -projkit::point::kLegacyLowNorthingMetres;
             y <= projkit::point::kLegacyLowNorthingMetres; y += 10000.0) {
            for (double x = -500000.0; x <= 500000.0; x += 5000.0) {
                lowInverse = std::fmax(lowInverse, sweep.InverseAtGrid(x, y));
            }
        }
        std::printf(
            "## %d %s\nforward within %g deg of the meridian, latitudes -90..90: max "
            "%.3f m; inverse within %g km of "
            "the meridian, northings within %g km of the equator: max %.3f m\n",
            spheroid, sweep.name(), projkit::point::kLegacyNearDegrees, nearForward,
            projkit::point::kLegacyNearMetres / 1000.0,
            projkit::point::kLegacyNearNorthingMetres / 1000.0, nearInverse);
        std::printf("inverse within %g km of the equator, the zone's whole eastings: max %.3f m\n",
                    projkit::point::kLegacyLowNorthingMetres / 1000.0, lowInverse);
        // On the central meridian itself: the latitude nearest the equator, either side, where
        // either direction passes 1 m (none should: the series holds on the meridian).
        for (const double sign : {1.0, -1.0}) {
            for (double latitude = 0.0; latitude <= 84.0; latitude += step) {
                const Errors errors = sweep.At(sign * latitude, 0.0);
                if (errors.forward > kLimitMetres || errors.inverse > kLimitMetres) {
                    std::printf("on the central meridian more than 1 m off from %.2f deg %s\n",
                                latitude, sign > 0.0 ? "north" : "south");
                    break;
                }
            }
        }
        std::printf("| latitude | forward > 1 m beyond | inverse > 1 m beyond |\n");
        std::printf("|---|---|---|\n");
        for (const double latitude : {-80.0, -60.0, -40.0, -20.0, 0.0, 10.0, 20.0, 30.0, 40.0, 50.0,
                                      60.0, 70.0, 80.0, 84.0}) {
            std::printf("| %g |", latitude);
            for (const bool inverse : {false, true}) {
                const Line line = FindLine(sweep, latitude, step, inverse);
                if (std::isnan(line.degrees)) {
                    std::printf(" none within the zone's eastings |");
                } else {
                    std::printf(" %.2f deg (%.0f km)%s |", line.degrees, line.kilometres,
                                line.backInside ? " not clean" : "");
                    if (line.backInside) {
                        std::printf(" [%d back inside]", line.backInside);
                    }
                }
            }
            std::printf("\n");
        }
        std::fflush(stdout);
    }
    return 0;
}

// UTM in one zone of one spheroid, with either of projkit's engines, for other programs:
//
//     #include <projkit/projection.h>
//     const projkit::Projection utm(projkit::Engine::kExact, projkit::kWgs84, 18,
//                                   projkit::Hemisphere::kNorth);
//     const projkit::Projection::GridAnswer grid = utm.Forward(40.0, -74.0);
//     if (grid.ok()) { ... grid.value().eastingMetres ... } else { ... grid.Words() ... }
//
// The engines:
//   kExact   the exact transverse Mercator (Krüger's series to sixth order, about 5 nm within 35
//            degrees of the central meridian) on the spheroid's defining values, angles in double
//            precision, with the meridian convergence and point scale; projkit-cli's and the
//            Python module's default.
//   kLegacy  the window's engine: angles rounded to single precision, the window's numbers to the
//            last digit; no convergence or scale (NaN). It refuses points where it is more than
//            1 m from the exact projection.
//
// Every answer is a value or the point service's refusal (point/refusal.h), the same refusal
// with the same words that projkit-cli, the window and the Python module give for the point:
// latitudes and longitudes out of range, a point on the other side of the equator than the
// zone, grid values outside the zone, and so on.
//
// A Projection is an immutable value: set up once, then any number of threads may call it at the
// same time; copies share the exact engine's series. Nothing here keeps global state, and nothing
// needs GeographicLib: it is all in projkit::core (`pkg-config projkit`).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/projection.h"
#include "point/refusal.h"
#include "point/zone.h"
#include "projkit/exact.h"

namespace projkit {

enum class Engine {
    kExact,   // the exact transverse Mercator: the default
    kLegacy,  // the window's numbers
};

enum class Hemisphere { kNorth, kSouth };

// An answer: the value, or the refusal (and the words for it).
template <class T>
class Answer {
  public:
    Answer(const T& value) noexcept : value_(value) {}  // NOLINT: an answer is its value
    Answer(const point::Outcome& refusal) noexcept : value_{}, refusal_(refusal) {}  // NOLINT

    bool ok() const noexcept { return refusal_.ok(); }
    // The value; unspecified unless ok().
    const T& value() const noexcept { return value_; }
    // The refusal; Refusal::kNone when ok().
    const point::Outcome& refusal() const noexcept { return refusal_; }
    // The refusal's words ("latitude outside -90..90"); empty when ok().
    std::string Words() const { return point::Describe(refusal_); }

  private:
    T value_;
    point::Outcome refusal_{};
};

// A point on the grid: false easting and northing included.
struct GridPoint {
    double eastingMetres;
    double northingMetres;
    double convergenceDegrees;  // the bearing of grid north, clockwise from true north; NaN with
                                // the legacy engine
    double scale;               // the point scale factor; NaN with the legacy engine
};

struct GeographicPoint {
    double latitudeDegrees;   // north positive
    double longitudeDegrees;  // east positive, -180..180
};

class Projection {
  public:
    using GridAnswer = Answer<GridPoint>;
    using GeographicAnswer = Answer<GeographicPoint>;

    // A zone number 1..60 and its hemisphere (false northing 10000000 m in the south). Throws
    // std::invalid_argument for a zone or spheroid outside its range.
    Projection(Engine engine, SpheroidIndex spheroid, int zone, Hemisphere hemisphere);
    // A zone with its band letter (point::ReadZone read it), whose band the refusals name and
    // check: a point of band S far from 32..40 N is refused with the southern band to use.
    Projection(Engine engine, SpheroidIndex spheroid, const point::Zone& zone);
    // The exact engine on an ellipsoid outside the list (a datum's own, projkit/datum.h): its
    // semi-major axis and flattening; spheroid() is then -1. Throws std::invalid_argument for a
    // zone that is not one or values that make no ellipsoid.
    Projection(double semiMajorMetres, double flattening, const point::Zone& zone);

    // The same engine and spheroid in another zone, sharing this one's series: a zone's worth of
    // work (a conversion whose points each carry their zone uses it). Throws
    // std::invalid_argument for a zone that is not one.
    Projection InZone(const point::Zone& zone) const;

    Engine engine() const noexcept { return engine_; }
    SpheroidIndex spheroid() const noexcept { return record_.spheroid; }
    int zone() const noexcept { return zone_.number; }
    Hemisphere hemisphere() const noexcept {
        return zone_.southern() ? Hemisphere::kSouth : Hemisphere::kNorth;
    }
    double centralMeridianDegrees() const noexcept;
    // The zone as given, with the band letter the refusals name ("18S"; a zone given by number
    // and hemisphere has the band nearest the equator on its side, N or M).
    const point::Zone& bandedZone() const noexcept { return zone_; }
    // The legacy engine's record in this zone (its `zone` holds the zone's text), for the
    // functions of engine/projection.h.
    const ProjectionParams& record() const noexcept { return record_; }

    // Latitude and longitude (degrees) to the grid. The legacy engine rounds the angles to
    // single precision first, as the window reads them.
    GridAnswer Forward(double latitudeDegrees, double longitudeDegrees) const noexcept;
    // Easting and northing (metres) to latitude and longitude.
    GeographicAnswer Inverse(double eastingMetres, double northingMetres) const noexcept;

    // The same over n points of arrays (a Python array, a block of a file): refusals[i] is point
    // i's refusal, as Forward or Inverse gives it (where it is ok(), only its refusal member is
    // written), and the arrays hold its values where refusals[i].ok() (unspecified elsewhere).
    // convergenceDegrees and scale may be null when they are not wanted; the legacy engine writes
    // NaN there. The exact engine runs its batch forms here, four points at a time on AVX2 where
    // the build and the processor have it: a value may differ from the one-point call's in the last
    // place (docs/exact-kernel.md), and does not depend on where in the arrays the point stands. No
    // output may overlap an input.
    void ForwardBatch(std::size_t n, const double* latitudeDegrees, const double* longitudeDegrees,
                      double* eastingMetres, double* northingMetres, double* convergenceDegrees,
                      double* scale, point::Outcome* refusals) const noexcept;
    void InverseBatch(std::size_t n, const double* eastingMetres, const double* northingMetres,
                      double* latitudeDegrees, double* longitudeDegrees,
                      point::Outcome* refusals) const noexcept;

  private:
    static void CheckZone(const point::Zone& zone);

    Engine engine_;
    point::Zone zone_;
    ProjectionParams record_;                    // the legacy engine's record
    std::optional<exact::UtmProjection> exact_;  // empty with the legacy engine
};

}  // namespace projkit

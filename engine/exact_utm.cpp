// projkit::exact's UTM in a zone (projkit/exact.h) on the exact engine's transverse Mercator (on
// the spheroids' defining values of engine/spheroid_definitions.h), in the core so that every
// build (the WebAssembly page too) has it. The standard zones, UPS and MGRS are in exact/.
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/exact_tm.h"
#include "point/refusal.h"
#include "point/zone.h"
#include "projkit/exact.h"

namespace projkit::exact {

namespace {

// A NaN or an infinity in any one of the four values makes the whole grid point fail, so a usable
// easting with an unusable scale is not reported as a result.
bool AllFinite(const GridPoint& grid) {
    return std::isfinite(grid.eastingMetres) && std::isfinite(grid.northingMetres) &&
           std::isfinite(grid.convergenceDegrees) && std::isfinite(grid.scale);
}

}  // namespace

// Depends on the ellipsoid and the UTM scale alone, not on the zone. That is why it is held
// through a shared pointer to const: copies of a UtmProjection in other zones use the same object.
struct UtmProjection::Series {
    ExactTransverseMercator projection;
};

std::shared_ptr<const UtmProjection::Series> UtmProjection::SeriesOf(SpheroidIndex spheroid) {
    // Tested before the index reaches the definitions table. Here -1 (no selection) is refused,
    // where EngineSpheroidOf would turn it into 7.
    if (spheroid < 0 || spheroid >= kSpheroidCount) {
        throw std::invalid_argument("no spheroid " + std::to_string(spheroid) +
                                    " (the spheroids are 0..7)");
    }
    const EllipsoidDefinition& definition = kEllipsoidDefinitions[spheroid];
    return std::make_shared<const UtmProjection::Series>(UtmProjection::Series{
        ExactTransverseMercator(definition.semiMajorMetres, Flattening(definition), kUtmScale)});
}

std::shared_ptr<const UtmProjection::Series> UtmProjection::SeriesOf(double semiMajorMetres,
                                                                     double flattening) {
    // Both conditions are written as negated comparisons so that a NaN is refused too: every
    // comparison with NaN is false, and the negation makes it throw. A flattening of 0, a sphere,
    // passes, while 1 does not.
    if (!(semiMajorMetres > 0.0) || !(flattening >= 0.0 && flattening < 1.0)) {
        throw std::invalid_argument("not an ellipsoid");
    }
    return std::make_shared<const UtmProjection::Series>(
        UtmProjection::Series{ExactTransverseMercator(semiMajorMetres, flattening, kUtmScale)});
}

// The series is built in the initialiser list, so a bad spheroid index throws before the zone text
// is read.
UtmProjection::UtmProjection(SpheroidIndex spheroid, std::string_view zone)
    : series_(SeriesOf(spheroid)), spheroid_(spheroid) {
    UseZone(zone);
}

// An ellipsoid given by its axis and flattening has no place in the spheroid list, so spheroid_ is
// set to -1.
UtmProjection::UtmProjection(double semiMajorMetres, double flattening, std::string_view zone)
    : series_(SeriesOf(semiMajorMetres, flattening)), spheroid_(-1) {
    UseZone(zone);
}

// The zone has already been read, so its number and hemisphere go straight to the numeric UseZone,
// which still checks the number.
UtmProjection::UtmProjection(SpheroidIndex spheroid, const point::Zone& zone)
    : series_(SeriesOf(spheroid)), spheroid_(spheroid) {
    UseZone(zone.number, zone.southern());
}

UtmProjection::UtmProjection(double semiMajorMetres, double flattening, const point::Zone& zone)
    : series_(SeriesOf(semiMajorMetres, flattening)), spheroid_(-1) {
    UseZone(zone.number, zone.southern());
}

// The copy shares the series, so changing zone costs no new set-up. UseZone runs on the copy, and
// a zone that makes it throw leaves this object as it was.
UtmProjection UtmProjection::InZone(std::string_view zone) const {
    UtmProjection other = *this;
    other.UseZone(zone);
    return other;
}

UtmProjection UtmProjection::InZone(const point::Zone& zone) const {
    UtmProjection other = *this;
    other.UseZone(zone.number, zone.southern());
    return other;
}

// A zone text as every front end reads it.
void UtmProjection::UseZone(std::string_view zone) {
    const std::optional<point::Zone> read = point::ReadZone(zone);
    if (!read) {
        throw std::invalid_argument(std::string(point::Words(point::Refusal::kNotAZone)) + ": \"" +
                                    std::string(zone) + "\"");
    }
    // The text path ends in the same numeric overload as point::Zone, so both give identical zone
    // values.
    UseZone(read->number, read->southern());
}

// The range test comes before either member is assigned, so a throw changes nothing. Zone 18 gives
// (18 - 30) * 6 - 3 = -75 degrees; the cast to float is exact for 1 to 60.
void UtmProjection::UseZone(int zone, bool southern) {
    if (zone < point::kFirstZone || zone > point::kLastZone) {
        throw std::invalid_argument("no zone " + std::to_string(zone) + " (the zones are 1..60)");
    }
    centralMeridianDegrees_ = ZoneCentralMeridian(static_cast<float>(zone));
    falseNorthingMetres_ = southern ? kUtmSouthernFalseNorthingMetres : 0.0;
}

// The limit itself is within range. A NaN offset compares false and so counts as beyond range.
bool UtmProjection::WithinRange(double longitudeDegrees) const noexcept {
    return std::fabs(LongitudeOffsetDegrees(centralMeridianDegrees_, longitudeDegrees)) <=
           kMaxDegreesFromCentralMeridian;
}

const char* Describe(Outcome outcome) noexcept {
    switch (outcome) {
        case Outcome::kOk:
            return "";
        case Outcome::kBeyondRange:
            return point::Words(point::Refusal::kBeyondExactSeries).data();
        case Outcome::kNoFiniteResult:
            break;
    }
    // Reached by kNoFiniteResult and by any value outside the enumerators, so the function returns
    // a text on every path.
    return point::Words(point::Refusal::kNoFiniteResult).data();
}

Outcome UtmProjection::Forward(double latitudeDegrees, double longitudeDegrees,
                               GridPoint& grid) const noexcept {
    // The range is tested first, and a point beyond it returns with the grid untouched.
    if (!WithinRange(longitudeDegrees)) {
        return Outcome::kBeyondRange;
    }
    double x = 0.0;
    double y = 0.0;
    // Convergence and scale go directly into the caller's grid, so after kNoFiniteResult it holds
    // whatever was computed, non-finite values included.
    series_->projection.Forward(centralMeridianDegrees_, latitudeDegrees, longitudeDegrees, x, y,
                                grid.convergenceDegrees, grid.scale);
    // Added as UTMUPS adds them, so that the sums are the same to the last bit.
    grid.eastingMetres = x + kUtmFalseEastingMetres;
    grid.northingMetres = y + falseNorthingMetres_;
    return AllFinite(grid) ? Outcome::kOk : Outcome::kNoFiniteResult;
}

Outcome UtmProjection::Inverse(double eastingMetres, double northingMetres,
                               LatLongDegrees& point) const noexcept {
    // The false easting and northing come off before the projection sees the point. The range can
    // be tested only afterwards, since the longitude is the result, so the point is written
    // whatever the outcome.
    series_->projection.Inverse(centralMeridianDegrees_, eastingMetres - kUtmFalseEastingMetres,
                                northingMetres - falseNorthingMetres_, point.latitudeDegrees,
                                point.longitudeDegrees);
    // Tested before the range: a NaN longitude would otherwise be reported as kBeyondRange.
    if (!std::isfinite(point.latitudeDegrees) || !std::isfinite(point.longitudeDegrees)) {
        return Outcome::kNoFiniteResult;
    }
    return WithinRange(point.longitudeDegrees) ? Outcome::kOk : Outcome::kBeyondRange;
}

// Projects all n points first, then adds the false origin and sets an outcome for each. The
// longitudes are read again in the second pass, so the output arrays must not overlap them.
void UtmProjection::ForwardBatch(std::size_t n, const double* latitudeDegrees,
                                 const double* longitudeDegrees, double* eastingMetres,
                                 double* northingMetres, double* convergenceDegrees, double* scale,
                                 Outcome* outcomes) const noexcept {
    series_->projection.ForwardBatch(centralMeridianDegrees_, n, latitudeDegrees, longitudeDegrees,
                                     eastingMetres, northingMetres, convergenceDegrees, scale);
    for (std::size_t i = 0; i < n; ++i) {
        if (!WithinRange(longitudeDegrees[i])) {
            // Unlike the one-point call, the projection has already run for this point. Its
            // outputs do not get the false easting and northing, so they are not grid coordinates.
            outcomes[i] = Outcome::kBeyondRange;
            continue;
        }
        eastingMetres[i] += kUtmFalseEastingMetres;
        northingMetres[i] += falseNorthingMetres_;
        // A null convergence array means that the scale is not looked at either, so the two are
        // given together or both left null.
        const bool finite = std::isfinite(eastingMetres[i]) && std::isfinite(northingMetres[i]) &&
                            (convergenceDegrees == nullptr ||
                             (std::isfinite(convergenceDegrees[i]) && std::isfinite(scale[i])));
        outcomes[i] = finite ? Outcome::kOk : Outcome::kNoFiniteResult;
    }
}

// The inputs are const, so the shifted coordinates need room of their own. Two stack arrays of 256
// doubles (4096 bytes together) serve any n without a heap allocation.
void UtmProjection::InverseBatch(std::size_t n, const double* eastingMetres,
                                 const double* northingMetres, double* latitudeDegrees,
                                 double* longitudeDegrees, Outcome* outcomes) const noexcept {
    // The grid values less the false easting and northing, a block at a time.
    constexpr std::size_t kBlock = 256;
    double x[kBlock];
    double y[kBlock];
    for (std::size_t begin = 0; begin < n; begin += kBlock) {
        // The last block takes what remains: n = 600 runs as 256, 256 and 88.
        const std::size_t m = std::min(kBlock, n - begin);
        for (std::size_t j = 0; j < m; ++j) {
            x[j] = eastingMetres[begin + j] - kUtmFalseEastingMetres;
            y[j] = northingMetres[begin + j] - falseNorthingMetres_;
        }
        series_->projection.InverseBatch(centralMeridianDegrees_, m, x, y, latitudeDegrees + begin,
                                         longitudeDegrees + begin);
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Same order as the one-point inverse: finiteness first, then the range of the longitude
        // found.
        outcomes[i] = !std::isfinite(latitudeDegrees[i]) || !std::isfinite(longitudeDegrees[i])
                          ? Outcome::kNoFiniteResult
                      : WithinRange(longitudeDegrees[i]) ? Outcome::kOk
                                                         : Outcome::kBeyondRange;
    }
}
}  // namespace projkit::exact

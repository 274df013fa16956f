// projkit::Projection (projkit/projection.h): one zone of one spheroid with either engine, and
// every rule of the point service around each point, as the front ends apply them.
#include "projkit/projection.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "point/default_engine.h"
#include "point/rules.h"

namespace projkit {

namespace {

// Fills what an engine does not give: the legacy engine's convergence and scale, and the latitude
// handed to the inverse check when the exact kernel has no result.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// An angle as the legacy engine takes it: rounded to single precision. Magnitudes beyond the
// float range become infinite, which every range check refuses (a plain conversion would be
// undefined).
float ToFloat(double value) noexcept {
    // A NaN compares false here and goes through the plain conversion, which keeps it NaN. A value
    // such as 1e39 is over FLT_MAX (about 3.4e38) and becomes infinite with its own sign.
    if (std::fabs(value) > static_cast<double>(FLT_MAX)) {
        return std::signbit(value) ? -std::numeric_limits<float>::infinity()
                                   : std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

point::Zone CheckedZone(int zone, Hemisphere hemisphere) {
    if (zone < point::kFirstZone || zone > point::kLastZone) {
        throw std::invalid_argument("no zone " + std::to_string(zone) + " (the zones are 1..60)");
    }
    return point::Zone{
        zone, hemisphere == Hemisphere::kSouth ? point::kSouthernStandIn : point::kNorthernStandIn};
}

// A batch's refusal of a point: of a point that passed, only the refusal, which is all that
// ok() reads (the whole outcome, written for every point, costs more than the kernel's checks).
void Note(point::Outcome& slot, const point::Outcome& outcome) noexcept {
    // The other fields of a passed slot keep what the caller's array held before, so they may be
    // read only after a refusal.
    if (outcome.ok()) {
        slot.refusal = point::Refusal::kNone;
    } else {
        slot = outcome;
    }
}

// The exact kernel over blocks of points (kernel(begin, count, outcomes)), then the rules
// around it point by point (rules(i, outcome)) while the block is fresh in the cache.
template <class Kernel, class Rules>
void InBlocks(std::size_t n, Kernel&& kernel, Rules&& rules) {
    // For n = 600 the blocks hold 256, 256 and 88 points; for n = 0 neither callback runs. The
    // outcomes array is used again for each block, so the kernel must write its first m entries
    // before the rules read them.
    constexpr std::size_t kBlock = 256;
    exact::Outcome outcomes[kBlock];
    for (std::size_t begin = 0; begin < n; begin += kBlock) {
        const std::size_t m = std::min(kBlock, n - begin);
        kernel(begin, m, outcomes);
        for (std::size_t j = 0; j < m; ++j) {
            rules(begin + j, outcomes[j]);
        }
    }
}

}  // namespace

Projection::Projection(Engine engine, SpheroidIndex spheroid, int zone, Hemisphere hemisphere)
    : Projection(engine, spheroid, CheckedZone(zone, hemisphere)) {}

// Keeps the invariant the other methods rest on: exact_ holds a kernel exactly when engine_ is
// kExact, so they dereference it after testing engine_ alone. The legacy record is set up for both
// engines.
Projection::Projection(Engine engine, SpheroidIndex spheroid, const point::Zone& zone)
    : engine_(engine), zone_(zone), record_{} {
    if (spheroid < 0 || spheroid >= kSpheroidCount) {
        throw std::invalid_argument("no spheroid " + std::to_string(spheroid) +
                                    " (the spheroids are 0..7)");
    }
    CheckZone(zone);
    // The record's text of its zone is for showing it; the zone is set up from its number.
    SetZoneText(record_, zone.text().view());
    SetupUtm(record_, spheroid, zone.number, zone.southern());
    if (engine == Engine::kExact) {
        exact_.emplace(spheroid, zone);
    }
}

// A spheroid given by its axis and flattening goes with the exact engine only, as the legacy
// record is set up from a list index. The record gets -1, which is no such index, and SetupUtm is
// not called.
Projection::Projection(double semiMajorMetres, double flattening, const point::Zone& zone)
    : engine_(Engine::kExact), zone_(zone), record_{} {
    CheckZone(zone);
    SetZoneText(record_, zone.text().view());
    record_.spheroid = -1;
    exact_.emplace(semiMajorMetres, flattening, zone);
}

// A zone made by hand rather than read: a number 1..60 and an upper-case band letter.
void Projection::CheckZone(const point::Zone& zone) {
    if (zone.number < point::kFirstZone || zone.number > point::kLastZone ||
        point::kBandLetters.find(zone.band) == std::string_view::npos) {
        // The words of kNotAZone have no % marks to fill, so they serve as they are, without
        // point::Describe.
        throw std::invalid_argument(std::string(point::Words(point::Refusal::kNotAZone)));
    }
}

// Leaves this object alone and returns a copy with the same engine and spheroid. The zone, the
// record and the exact kernel must move together, or the rules would judge a point by one zone
// while the engine computed it in another.
Projection Projection::InZone(const point::Zone& zone) const {
    CheckZone(zone);
    Projection other = *this;
    other.zone_ = zone;
    // The legacy series' coefficients depend on the spheroid alone: only the zone's meridian and
    // false northing change.
    SetZoneText(other.record_, zone.text().view());
    PlaceUtmZone(other.record_, static_cast<float>(zone.number), zone.southern());
    if (exact_) {
        other.exact_ = exact_->InZone(zone);
    }
    return other;
}

double Projection::centralMeridianDegrees() const noexcept {
    return zone_.CentralMeridianDegrees();
}

// Both engines end in one answer, either grid values or a refusal. The legacy branch leaves the
// rules to ToGrid; the exact branch applies them here in a fixed order: the angles, the kernel's
// range, then the grid values.
Projection::GridAnswer Projection::Forward(double latitudeDegrees,
                                           double longitudeDegrees) const noexcept {
    if (engine_ == Engine::kLegacy) {
        GridPoint grid{0.0, 0.0, kNaN, kNaN};
        const point::Outcome outcome =
            point::ToGrid(record_, zone_, ToFloat(latitudeDegrees), ToFloat(longitudeDegrees),
                          grid.eastingMetres, grid.northingMetres);
        return outcome.ok() ? GridAnswer(grid) : GridAnswer(outcome);
    }
    const point::Outcome checked =
        point::CheckForwardPoint(latitudeDegrees, longitudeDegrees, zone_);
    if (!checked.ok()) {
        return checked;
    }
    exact::GridPoint grid{};
    // Only kBeyondRange is refused here; with any other outcome CheckForwardGrid judges the values
    // in grid.
    if (exact_->Forward(latitudeDegrees, longitudeDegrees, grid) == exact::Outcome::kBeyondRange) {
        return point::Outcome{point::Refusal::kTooFarFromMeridian, zone_, {}};
    }
    const point::Outcome range =
        point::CheckForwardGrid(grid.eastingMetres, grid.northingMetres, zone_);
    if (!range.ok()) {
        return range;
    }
    return GridPoint{grid.eastingMetres, grid.northingMetres, grid.convergenceDegrees, grid.scale};
}

Projection::GeographicAnswer Projection::Inverse(double eastingMetres,
                                                 double northingMetres) const noexcept {
    if (engine_ == Engine::kLegacy) {
        float latitude = 0.0f;
        float longitude = 0.0f;
        const point::Outcome outcome =
            point::ToLatLong(record_, zone_, eastingMetres, northingMetres, latitude, longitude);
        if (!outcome.ok()) {
            return outcome;
        }
        return GeographicPoint{latitude, longitude};
    }
    const point::Outcome range = point::CheckInverseGrid(eastingMetres, northingMetres, zone_);
    if (!range.ok()) {
        return range;
    }
    exact::LatLongDegrees point{};
    const exact::Outcome outcome = exact_->Inverse(eastingMetres, northingMetres, point);
    if (outcome == exact::Outcome::kBeyondRange) {
        return point::Outcome{point::Refusal::kUtmXRange, zone_, {}};
    }
    // A kernel result other than kOk goes in as a NaN latitude, so that CheckInversePoint chooses
    // the refusal. The callback computes the same grid values in a southern zone of the check's
    // choosing; that second inverse runs only if the check calls it.
    const point::Outcome checked = point::CheckInversePoint(
        outcome == exact::Outcome::kOk ? point.latitudeDegrees : kNaN, point.longitudeDegrees,
        zone_, [&](const point::Zone& southern) {
            exact::LatLongDegrees south{};
            exact_->InZone(southern).Inverse(eastingMetres, northingMetres, south);
            return south.latitudeDegrees;
        });
    if (!checked.ok()) {
        return checked;
    }
    return GeographicPoint{point.latitudeDegrees, point.longitudeDegrees};
}

// convergenceDegrees and scale may be null. In the exact branch the rules read the inputs again
// after the kernel has written a block, so no output array may overlap an input array. The outputs
// of a refused point are not cleared there, so refusals[i] must be consulted before they are used.
void Projection::ForwardBatch(std::size_t n, const double* latitudeDegrees,
                              const double* longitudeDegrees, double* eastingMetres,
                              double* northingMetres, double* convergenceDegrees, double* scale,
                              point::Outcome* refusals) const noexcept {
    if (engine_ == Engine::kLegacy) {
        for (std::size_t i = 0; i < n; ++i) {
            const GridAnswer answer = Forward(latitudeDegrees[i], longitudeDegrees[i]);
            refusals[i] = answer.refusal();
            eastingMetres[i] = answer.value().eastingMetres;
            northingMetres[i] = answer.value().northingMetres;
            if (convergenceDegrees != nullptr) {
                convergenceDegrees[i] = kNaN;
            }
            if (scale != nullptr) {
                scale[i] = kNaN;
            }
        }
        return;
    }
    // The rules in the order Forward applies them.
    InBlocks(
        n,
        [&](std::size_t begin, std::size_t m, exact::Outcome* outcomes) {
            // A null array must stay null: adding begin to it would hide from the kernel that the
            // caller does not want these values.
            exact_->ForwardBatch(
                m, latitudeDegrees + begin, longitudeDegrees + begin, eastingMetres + begin,
                northingMetres + begin,
                convergenceDegrees == nullptr ? nullptr : convergenceDegrees + begin,
                scale == nullptr ? nullptr : scale + begin, outcomes);
        },
        [&](std::size_t i, exact::Outcome outcome) {
            // The kernel has already run on this point, but the angle check still speaks first: a
            // point that fails both gets the angle's refusal, as in Forward.
            point::Outcome refusal =
                point::CheckForwardPoint(latitudeDegrees[i], longitudeDegrees[i], zone_);
            if (refusal.ok()) {
                refusal = outcome == exact::Outcome::kBeyondRange
                              ? point::Outcome{point::Refusal::kTooFarFromMeridian, zone_, {}}
                              : point::CheckForwardGrid(eastingMetres[i], northingMetres[i], zone_);
            }
            Note(refusals[i], refusal);
        });
}

// The exact branch reads the eastings and northings again after the kernel has written its block,
// so the angle arrays must not overlap them. A refused point's angles stay as the kernel left
// them.
void Projection::InverseBatch(std::size_t n, const double* eastingMetres,
                              const double* northingMetres, double* latitudeDegrees,
                              double* longitudeDegrees, point::Outcome* refusals) const noexcept {
    if (engine_ == Engine::kLegacy) {
        for (std::size_t i = 0; i < n; ++i) {
            const GeographicAnswer answer = Inverse(eastingMetres[i], northingMetres[i]);
            refusals[i] = answer.refusal();
            latitudeDegrees[i] = answer.value().latitudeDegrees;
            longitudeDegrees[i] = answer.value().longitudeDegrees;
        }
        return;
    }
    InBlocks(
        n,
        [&](std::size_t begin, std::size_t m, exact::Outcome* outcomes) {
            exact_->InverseBatch(m, eastingMetres + begin, northingMetres + begin,
                                 latitudeDegrees + begin, longitudeDegrees + begin, outcomes);
        },
        [&](std::size_t i, exact::Outcome outcome) {
            point::Outcome refusal =
                point::CheckInverseGrid(eastingMetres[i], northingMetres[i], zone_);
            // The grid check goes first, then the kernel's range, then the angles. A refusal
            // already found is kept, since both branches ask for refusal.ok().
            if (refusal.ok() && outcome == exact::Outcome::kBeyondRange) {
                refusal = point::Outcome{point::Refusal::kUtmXRange, zone_, {}};
            } else if (refusal.ok()) {
                refusal = point::CheckInversePoint(
                    outcome == exact::Outcome::kOk ? latitudeDegrees[i] : kNaN, longitudeDegrees[i],
                    zone_, [&](const point::Zone& southern) {
                        exact::LatLongDegrees south{};
                        exact_->InZone(southern).Inverse(eastingMetres[i], northingMetres[i],
                                                         south);
                        return south.latitudeDegrees;
                    });
            }
            Note(refusals[i], refusal);
        });
}

}  // namespace projkit

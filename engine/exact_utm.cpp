// projkit::exact's UTM in a zone text (projkit/exact.h) on the exact engine's transverse
// Mercator (on the spheroids' defining values of engine/spheroid_definitions.h), and the texts of
// zones, EPSG codes and MGRS references that need no GeographicLib: all in the core, so that every
// build (the WebAssembly page too) has them. The standard zones, UPS and MGRS are GeographicLib's,
// in api/exact.cpp.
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

bool AllFinite(const GridPoint& grid) {
    return std::isfinite(grid.eastingMetres) && std::isfinite(grid.northingMetres) &&
           std::isfinite(grid.convergenceDegrees) && std::isfinite(grid.scale);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The standard zones' numbers as GeographicLib's UTMUPS has them: 1..60, and 0 for UPS.
constexpr int kUps = 0;
constexpr int kFirstUtmZone = 1;
constexpr int kLastUtmZone = 60;

}  // namespace

bool CompactMgrs(std::string_view reference, std::string& compact) {
    compact.clear();
    std::vector<std::size_t> breaks;  // where blanks stood, as positions in compact
    for (const char c : reference) {
        if (IsBlank(c)) {
            if (!compact.empty() && (breaks.empty() || breaks.back() != compact.size())) {
                breaks.push_back(compact.size());
            }
            continue;
        }
        compact += c;
    }
    if (!breaks.empty() && breaks.back() == compact.size()) {
        breaks.pop_back();  // blanks at the end
    }
    // The square's digits run from after the last letter to the end; a blank among them stands
    // between the easting's and the northing's halves, or the digits would be read otherwise.
    const std::size_t lastLetter = compact.find_last_not_of("0123456789");
    const std::size_t digitsStart = lastLetter == std::string::npos ? 0 : lastLetter + 1;
    const std::size_t digits = compact.size() - digitsStart;
    for (const std::size_t at : breaks) {
        if (at > digitsStart && at < compact.size() && (at - digitsStart) * 2 != digits) {
            return false;
        }
    }
    return true;
}

struct UtmProjection::Series {
    ExactTransverseMercator projection;
};

UtmProjection::UtmProjection(SpheroidIndex spheroid, std::string_view zone) : spheroid_(spheroid) {
    if (spheroid < 0 || spheroid >= kSpheroidCount) {
        throw std::invalid_argument("no spheroid " + std::to_string(spheroid) +
                                    " (the spheroids are 0..7)");
    }
    UseZone(zone);
    const EllipsoidDefinition& definition = kEllipsoidDefinitions[spheroid];
    series_ = std::make_shared<const Series>(Series{
        ExactTransverseMercator(definition.semiMajorMetres, Flattening(definition), kUtmScale)});
}

UtmProjection::UtmProjection(double semiMajorMetres, double flattening, std::string_view zone)
    : spheroid_(-1) {
    if (!(semiMajorMetres > 0.0) || !(flattening >= 0.0 && flattening < 1.0)) {
        throw std::invalid_argument("not an ellipsoid");
    }
    UseZone(zone);
    series_ = std::make_shared<const Series>(
        Series{ExactTransverseMercator(semiMajorMetres, flattening, kUtmScale)});
}

UtmProjection UtmProjection::InZone(std::string_view zone) const {
    UtmProjection other = *this;
    other.UseZone(zone);
    return other;
}

// The zone as every front end reads it.
void UtmProjection::UseZone(std::string_view zone) {
    const std::optional<point::Zone> read = point::ReadZone(zone);
    if (!read) {
        throw std::invalid_argument(std::string(point::Words(point::Refusal::kNotAZone)) + ": \"" +
                                    std::string(zone) + "\"");
    }
    centralMeridianDegrees_ = ZoneCentralMeridian(static_cast<float>(read->number));
    falseNorthingMetres_ = read->southern() ? kUtmSouthernFalseNorthingMetres : 0.0;
}

bool UtmProjection::WithinRange(double longitudeDegrees) const noexcept {
    return std::fabs(LongitudeOffsetDegrees(centralMeridianDegrees_, longitudeDegrees)) <=
           kMaxDegreesFromCentralMeridian;
}

const char* Describe(Outcome outcome) noexcept {
    switch (outcome) {
        case Outcome::kOk:
            return "";
        case Outcome::kBeyondRange:
            return "more than 35 degrees from the central meridian, beyond the exact series' "
                   "accuracy";
        case Outcome::kNoFiniteResult:
            break;
    }
    return "no finite result";
}

Outcome UtmProjection::Forward(double latitudeDegrees, double longitudeDegrees,
                               GridPoint& grid) const noexcept {
    if (!WithinRange(longitudeDegrees)) {
        return Outcome::kBeyondRange;
    }
    double x = 0.0;
    double y = 0.0;
    series_->projection.Forward(centralMeridianDegrees_, latitudeDegrees, longitudeDegrees, x, y,
                                grid.convergenceDegrees, grid.scale);
    // Added as UTMUPS adds them, so that the sums are the same to the last bit.
    grid.eastingMetres = x + kUtmFalseEastingMetres;
    grid.northingMetres = y + falseNorthingMetres_;
    return AllFinite(grid) ? Outcome::kOk : Outcome::kNoFiniteResult;
}

Outcome UtmProjection::Inverse(double eastingMetres, double northingMetres,
                               LatLongDegrees& point) const noexcept {
    series_->projection.Inverse(centralMeridianDegrees_, eastingMetres - kUtmFalseEastingMetres,
                                northingMetres - falseNorthingMetres_, point.latitudeDegrees,
                                point.longitudeDegrees);
    if (!std::isfinite(point.latitudeDegrees) || !std::isfinite(point.longitudeDegrees)) {
        return Outcome::kNoFiniteResult;
    }
    return WithinRange(point.longitudeDegrees) ? Outcome::kOk : Outcome::kBeyondRange;
}

void UtmProjection::ForwardBatch(std::size_t n, const double* latitudeDegrees,
                                 const double* longitudeDegrees, double* eastingMetres,
                                 double* northingMetres, double* convergenceDegrees, double* scale,
                                 Outcome* outcomes) const noexcept {
    series_->projection.ForwardBatch(centralMeridianDegrees_, n, latitudeDegrees, longitudeDegrees,
                                     eastingMetres, northingMetres, convergenceDegrees, scale);
    for (std::size_t i = 0; i < n; ++i) {
        if (!WithinRange(longitudeDegrees[i])) {
            outcomes[i] = Outcome::kBeyondRange;
            continue;
        }
        eastingMetres[i] += kUtmFalseEastingMetres;
        northingMetres[i] += falseNorthingMetres_;
        const bool finite = std::isfinite(eastingMetres[i]) && std::isfinite(northingMetres[i]) &&
                            (convergenceDegrees == nullptr ||
                             (std::isfinite(convergenceDegrees[i]) && std::isfinite(scale[i])));
        outcomes[i] = finite ? Outcome::kOk : Outcome::kNoFiniteResult;
    }
}

void UtmProjection::InverseBatch(std::size_t n, const double* eastingMetres,
                                 const double* northingMetres, double* latitudeDegrees,
                                 double* longitudeDegrees, Outcome* outcomes) const noexcept {
    // The grid values less the false easting and northing, a block at a time.
    constexpr std::size_t kBlock = 256;
    double x[kBlock];
    double y[kBlock];
    for (std::size_t begin = 0; begin < n; begin += kBlock) {
        const std::size_t m = std::min(kBlock, n - begin);
        for (std::size_t j = 0; j < m; ++j) {
            x[j] = eastingMetres[begin + j] - kUtmFalseEastingMetres;
            y[j] = northingMetres[begin + j] - falseNorthingMetres_;
        }
        series_->projection.InverseBatch(centralMeridianDegrees_, m, x, y, latitudeDegrees + begin,
                                         longitudeDegrees + begin);
    }
    for (std::size_t i = 0; i < n; ++i) {
        outcomes[i] = !std::isfinite(latitudeDegrees[i]) || !std::isfinite(longitudeDegrees[i])
                          ? Outcome::kNoFiniteResult
                      : WithinRange(longitudeDegrees[i]) ? Outcome::kOk
                                                         : Outcome::kBeyondRange;
    }
}
bool ReadZoneHemisphere(std::string_view text, int& zone, bool& north) noexcept {
    if (text.empty() || text.size() > 3 || (text.back() != 'n' && text.back() != 's')) {
        return false;
    }
    const std::string_view digits = text.substr(0, text.size() - 1);
    int number = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return false;
        }
        number = number * 10 + (c - '0');
    }
    if (!digits.empty() && (number < kFirstUtmZone || number > kLastUtmZone)) {
        return false;
    }
    zone = digits.empty() ? kUps : number;
    north = text.back() == 'n';
    return true;
}

char* WriteZoneHemisphere(char* first, int zone, bool north) noexcept {
    if (zone != kUps) {
        *first++ = static_cast<char>('0' + zone / 10);
        *first++ = static_cast<char>('0' + zone % 10);
    }
    *first++ = north ? 'n' : 's';
    return first;
}

int StandardEpsgCode(int zone, bool north) noexcept {
    if (zone == kUps) {
        return north ? 32661 : 32761;
    }
    if (zone < kFirstUtmZone || zone > kLastUtmZone) {
        return 0;
    }
    return (north ? 32600 : 32700) + zone;
}

}  // namespace projkit::exact

#include "projkit/exact.h"

#include <GeographicLib/Constants.hpp>
#include <GeographicLib/MGRS.hpp>
#include <GeographicLib/Math.hpp>
#include <GeographicLib/UTMUPS.hpp>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/exact_tm.h"
#include "point/refusal.h"
#include "point/zone.h"

namespace projkit::exact {

namespace {

using GeographicLib::GeographicErr;
using GeographicLib::MGRS;
using GeographicLib::UTMUPS;

bool AllFinite(const GridPoint& grid) {
    return std::isfinite(grid.eastingMetres) && std::isfinite(grid.northingMetres) &&
           std::isfinite(grid.convergenceDegrees) && std::isfinite(grid.scale);
}

void SetError(std::string* error, const char* what) {
    if (error != nullptr) {
        *error = what;
    }
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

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
    return std::fabs(GeographicLib::Math::AngDiff(centralMeridianDegrees_, longitudeDegrees)) <=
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

bool StandardForward(double latitudeDegrees, double longitudeDegrees, StandardGridPoint& point,
                     std::string* error) {
    try {
        UTMUPS::Forward(latitudeDegrees, longitudeDegrees, point.zone, point.north,
                        point.grid.eastingMetres, point.grid.northingMetres,
                        point.grid.convergenceDegrees, point.grid.scale);
    } catch (const GeographicErr& e) {
        SetError(error, e.what());
        return false;
    }
    if (!AllFinite(point.grid)) {
        SetError(error, "no finite UTM X/Y for this point in the zone");
        return false;
    }
    return true;
}

bool StandardInverse(int zone, bool north, double eastingMetres, double northingMetres,
                     LatLongDegrees& point, std::string* error) {
    try {
        UTMUPS::Reverse(zone, north, eastingMetres, northingMetres, point.latitudeDegrees,
                        point.longitudeDegrees);
    } catch (const GeographicErr& e) {
        SetError(error, e.what());
        return false;
    }
    if (!std::isfinite(point.latitudeDegrees) || !std::isfinite(point.longitudeDegrees)) {
        SetError(error, "no finite latitude/longitude for this UTM X/Y");
        return false;
    }
    return true;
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
    if (!digits.empty() && (number < UTMUPS::MINUTMZONE || number > UTMUPS::MAXUTMZONE)) {
        return false;
    }
    zone = digits.empty() ? UTMUPS::UPS : number;
    north = text.back() == 'n';
    return true;
}

char* WriteZoneHemisphere(char* first, int zone, bool north) noexcept {
    if (zone != UTMUPS::UPS) {
        *first++ = static_cast<char>('0' + zone / 10);
        *first++ = static_cast<char>('0' + zone % 10);
    }
    *first++ = north ? 'n' : 's';
    return first;
}

int StandardEpsgCode(int zone, bool north) noexcept {
    if (zone == UTMUPS::UPS) {
        return north ? 32661 : 32761;
    }
    if (zone < UTMUPS::MINUTMZONE || zone > UTMUPS::MAXUTMZONE) {
        return 0;
    }
    return (north ? 32600 : 32700) + zone;
}

bool MgrsForward(double latitudeDegrees, double longitudeDegrees, int digits,
                 std::string& reference, std::string* error) {
    StandardGridPoint point{};
    return MgrsForward(latitudeDegrees, longitudeDegrees, digits, reference, point, error);
}

bool MgrsForward(double latitudeDegrees, double longitudeDegrees, int digits,
                 std::string& reference, StandardGridPoint& point, std::string* error) {
    try {
        UTMUPS::Forward(latitudeDegrees, longitudeDegrees, point.zone, point.north,
                        point.grid.eastingMetres, point.grid.northingMetres,
                        point.grid.convergenceDegrees, point.grid.scale);
        MGRS::Forward(point.zone, point.north, point.grid.eastingMetres, point.grid.northingMetres,
                      latitudeDegrees, digits, reference);
    } catch (const GeographicErr& e) {
        SetError(error, e.what());
        return false;
    }
    return true;
}

bool MgrsInverse(std::string_view reference, LatLongDegrees& point, std::string* error) {
    try {
        int zone = 0;
        bool north = false;
        double easting = 0.0;
        double northing = 0.0;
        int precision = 0;
        std::string compact;
        if (!CompactMgrs(reference, compact)) {
            SetError(error, "not an MGRS reference: a blank among its digits splits them unevenly");
            return false;
        }
        MGRS::Reverse(compact, zone, north, easting, northing, precision, true);
        if (zone == UTMUPS::INVALID) {
            SetError(error, "not an MGRS reference");
            return false;
        }
        if (precision < 0) {
            SetError(error, "an MGRS grid zone alone names no point");
            return false;
        }
        UTMUPS::Reverse(zone, north, easting, northing, point.latitudeDegrees,
                        point.longitudeDegrees);
    } catch (const GeographicErr& e) {
        SetError(error, e.what());
        return false;
    }
    return true;
}

}  // namespace projkit::exact

namespace projkit::exact {

bool MgrsFromUtm(int zone, bool north, double eastingMetres, double northingMetres,
                 double latitudeDegrees, int digits, std::string& reference, std::string* error) {
    try {
        MGRS::Forward(zone, north, eastingMetres, northingMetres, latitudeDegrees, digits,
                      reference);
    } catch (const GeographicErr& e) {
        SetError(error, e.what());
        return false;
    }
    return true;
}

bool MgrsToUtm(std::string_view reference, int& zone, char& band, bool& north,
               double& eastingMetres, double& northingMetres, std::string* error) {
    std::string compact;
    if (!CompactMgrs(reference, compact)) {
        SetError(error, "not an MGRS reference: a blank among its digits splits them unevenly");
        return false;
    }
    try {
        int precision = 0;
        MGRS::Reverse(compact, zone, north, eastingMetres, northingMetres, precision, true);
        if (zone == UTMUPS::INVALID) {
            SetError(error, "not an MGRS reference");
            return false;
        }
        if (precision < 0) {
            SetError(error, "an MGRS grid zone alone names no point");
            return false;
        }
        if (zone == UTMUPS::UPS) {
            SetError(error, "a polar (UPS) MGRS reference: converted with --exact only");
            return false;
        }
    } catch (const GeographicErr& e) {
        SetError(error, e.what());
        return false;
    }
    const std::size_t letter = compact.find_first_not_of("0123456789");
    band = letter == std::string::npos ? '\0' : compact[letter];
    if (band >= 'a' && band <= 'z') {
        band = static_cast<char>(band - 'a' + 'A');
    }
    return true;
}

}  // namespace projkit::exact

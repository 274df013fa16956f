#include "batch/options.h"

#include "point/refusal.h"
#include "point/zone.h"

namespace projkit::batch {

std::size_t PointFieldCount(const Options& options) {
    if (options.direction != Direction::kInverse) {
        return 2;
    }
    if (options.mgrs) {
        return 1;
    }
    return options.zone.empty() ? 3 : 2;
}

bool PairInOneField(const Options& options) {
    return options.direction != Direction::kInverse && options.angleInput == point::AngleForm::kAny;
}

std::string CheckOptions(const Options& o) {
    if (o.direction == Direction::kFindZone && !o.zone.empty()) {
        return "--find-zone finds the zone itself and takes no --zone";
    }
    if (!o.zone.empty() && !point::ReadZone(o.zone)) {
        return std::string(point::Words(point::Refusal::kNotAZone)) + ": \"" + o.zone + "\"";
    }
    if (!o.exact) {
        if (o.standardZones) {
            return "--standard-zones needs --exact";
        }
        if (o.mgrs) {
            return "--mgrs needs --exact";
        }
        if (o.convergence) {
            return "--convergence needs --exact";
        }
    } else {
        if (o.direction == Direction::kFindZone) {
            return "--find-zone cannot be used with --exact";
        }
        if (o.standardZones && !o.zone.empty()) {
            return "--standard-zones picks each point's zone and takes no --zone";
        }
        if (o.mgrs && !o.zone.empty()) {
            return "an MGRS reference carries its own zone: --mgrs takes no --zone";
        }
        // The standard zones and MGRS are defined on WGS 84 alone.
        if (o.spheroid != kWgs84) {
            if (o.standardZones) {
                return "--standard-zones works on WGS 84 only (spheroid 6)";
            }
            if (o.mgrs) {
                return "--mgrs works on WGS 84 only (spheroid 6)";
            }
        }
        if (o.mgrs && o.direction == Direction::kForward && o.precision > kMaxMgrsPrecision) {
            return "with --mgrs the precision must be 0 (1 m) to " +
                   std::to_string(kMaxMgrsPrecision) + " (1 micrometre)";
        }
        if (o.convergence && o.direction == Direction::kInverse) {
            return "--convergence is written on forward lines only and takes no --inverse";
        }
    }
    if (o.csv) {
        const char d = o.delimiter;
        if (d == '"' || d == '\n' || d == '\r' || d == '\0') {
            return "the delimiter cannot be a quote, a line break or a NUL";
        }
        if (o.decimalComma && d == ',') {
            return "--decimal-comma needs a delimiter other than ',' (such as --delimiter ';')";
        }
        // Forward and finding zones: latitude and longitude, or the one column of the pair.
        const bool pair = o.direction != Direction::kInverse && o.columns.size() == 1;
        if (!o.columns.empty() && o.columns.size() != PointFieldCount(o) && !pair) {
            return "--columns needs " + std::to_string(PointFieldCount(o)) + " names here, got " +
                   std::to_string(o.columns.size());
        }
    } else if (!o.columns.empty()) {
        return "--columns needs --csv";
    }
    if (o.jobs < 0) {
        return "jobs must be 0 (every core) or more";
    }
    return {};
}

std::vector<std::string> SplitColumnNames(std::string_view text) {
    std::vector<std::string> names;
    if (text.empty()) {
        return names;
    }
    for (;;) {
        const std::size_t comma = text.find(',');
        names.emplace_back(text.substr(0, comma));
        if (comma == std::string_view::npos) {
            return names;
        }
        text.remove_prefix(comma + 1);
    }
}

}  // namespace projkit::batch

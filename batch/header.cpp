#include "batch/header.h"

#include "batch/number_text.h"
#include "csv/csv.h"
#include "text/char_class.h"

namespace projkit::batch {

std::vector<std::string_view> FieldLabels(const Options& options) {
    if (options.direction != Direction::kInverse) {
        return {"latitude", "longitude"};
    }
    if (options.mgrs) {
        return {"MGRS"};
    }
    if (options.zone.empty()) {
        return {"zone", "X", "Y"};
    }
    return {"X", "Y"};
}

namespace {

std::string QuotedList(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += text.empty() ? "\"" : ", \"";
        text += name;
        text += '"';
    }
    return text.empty() ? "none" : text;
}

std::string Alternatives(const std::vector<std::string_view>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += i == 0 ? "" : i + 1 == names.size() ? " or " : ", ";
        text += names[i];
    }
    return text;
}

}  // namespace

std::vector<std::vector<std::string_view>> ColumnNamesFor(const Options& options) {
    static constexpr std::string_view kLatitude[] = {"lat", "latitude"};
    static constexpr std::string_view kLongitude[] = {"lon", "lng", "long", "longitude"};
    static constexpr std::string_view kEasting[] = {"easting", "x", "utm_x"};
    static constexpr std::string_view kNorthing[] = {"northing", "y", "utm_y"};
    auto list = [](const auto& names) {
        return std::vector<std::string_view>(std::begin(names), std::end(names));
    };
    if (options.direction != Direction::kInverse) {
        return {list(kLatitude), list(kLongitude)};
    }
    if (options.mgrs) {
        return {{"mgrs"}};
    }
    if (options.zone.empty()) {
        return {{"zone"}, list(kEasting), list(kNorthing)};
    }
    return {list(kEasting), list(kNorthing)};
}

std::vector<std::string_view> PairColumnNames() {
    return {"coordinates", "coordinate", "coords",  "location", "position", "latlon",
            "latlng",      "lat_lon",    "lat_lng", "latlong",  "lat_long", "wkt",
            "geometry",    "wkt_geom",   "geom",    "the_geom"};
}

std::vector<std::string> AddedColumns(const Options& options) {
    std::vector<std::string> added;
    switch (options.direction) {
        case Direction::kForward:
            if (options.mgrs) {
                added = {"mgrs"};
            } else {
                if (options.zone.empty()) {
                    added.push_back("zone");
                }
                added.push_back("easting");
                added.push_back("northing");
            }
            if (options.convergence) {
                added.push_back("convergence");
                added.push_back("scale");
            }
            break;
        case Direction::kInverse:
            added = {"latitude", "longitude"};
            break;
        case Direction::kFindZone:
            added = {"zone"};
            break;
    }
    added.push_back("error");
    return added;
}

HeaderColumns AnalyseHeader(std::string_view headerRecord, const Options& options) {
    HeaderColumns result;
    result.added = AddedColumns(options);
    if (headerRecord.starts_with(csv::kByteOrderMark)) {
        headerRecord.remove_prefix(csv::kByteOrderMark.size());
    }
    std::vector<std::string_view> fields;
    std::string scratch;
    csv::SplitRecord(headerRecord, options.delimiter, fields, scratch);
    for (const std::string_view field : fields) {
        result.names.emplace_back(TrimBlanks(field));
    }

    std::vector<std::string_view> labels = FieldLabels(options);
    std::vector<std::vector<std::string_view>> wanted;
    const bool latLong = options.direction != Direction::kInverse;
    const auto has = [&](const std::vector<std::string_view>& names) {
        for (const std::string& column : result.names) {
            for (const std::string_view name : names) {
                if (EqualsIgnoringCase(column, name)) {
                    return true;
                }
            }
        }
        return false;
    };
    if (options.columns.empty()) {
        wanted = ColumnNamesFor(options);
        // A header with the pair in one column, and no latitude column beside it.
        if (latLong && !has(wanted[0]) && has(PairColumnNames())) {
            wanted = {PairColumnNames()};
            labels = {"latitude and longitude"};
        }
    } else if (latLong && options.columns.size() == 1) {
        wanted.push_back({TrimBlanks(options.columns[0])});
        labels = {"latitude and longitude"};
    } else {
        for (const std::string& name : options.columns) {
            wanted.push_back({TrimBlanks(name)});
        }
    }
    if (wanted.size() != labels.size()) {
        result.error = "--columns needs " + std::to_string(labels.size()) + " names here, got " +
                       std::to_string(wanted.size());
        return result;
    }
    for (std::size_t k = 0; k < wanted.size(); ++k) {
        std::size_t found = result.names.size();
        for (std::size_t column = 0; column < result.names.size(); ++column) {
            bool matches = false;
            for (const std::string_view name : wanted[k]) {
                matches = matches || EqualsIgnoringCase(result.names[column], name);
            }
            if (!matches) {
                continue;
            }
            if (found != result.names.size()) {
                result.error = "two columns for the " + std::string(labels[k]) + ": \"" +
                               result.names[found] + "\" (column " + std::to_string(found + 1) +
                               ") and \"" + result.names[column] + "\" (column " +
                               std::to_string(column + 1) + ")";
                result.point.clear();
                return result;
            }
            found = column;
        }
        if (found == result.names.size()) {
            result.error = "no " + std::string(labels[k]) + " column (" + Alternatives(wanted[k]) +
                           ") in the header; its columns: " + QuotedList(result.names);
            result.point.clear();
            return result;
        }
        for (std::size_t earlier = 0; earlier < result.point.size(); ++earlier) {
            if (result.point[earlier] == found) {
                result.error = "the " + std::string(labels[earlier]) + " and the " +
                               std::string(labels[k]) + " cannot both be column " +
                               std::to_string(found + 1) + " (\"" + result.names[found] + "\")";
                result.point.clear();
                return result;
            }
        }
        result.point.push_back(found);
    }
    result.ok = true;
    return result;
}

}  // namespace projkit::batch

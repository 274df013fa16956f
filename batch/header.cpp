#include "batch/header.h"

#include <algorithm>
#include <utility>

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
    if (!options.zone.empty()) {
        return {"X", "Y"};
    }
    if (HasHemisphereColumn(options)) {
        return {"zone", "hemisphere", "X", "Y"};
    }
    return {"zone", "X", "Y"};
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

// A name as --columns takes it: quoted where it holds a comma or a quote.
std::string ColumnsName(std::string_view name) {
    std::string text;
    csv::AppendField(text, name, ',');
    return text;
}

// A text as one word of a shell command: in single quotes, its own single quotes as '\''.
std::string ShellWord(std::string_view text) {
    std::string word = "'";
    for (const char c : text) {
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return word + "'";
}

// The delimiters a header is tried with when it does not split at the one given.
constexpr char kOtherDelimiters[] = {';', '\t', '|', ','};

std::string DelimiterWord(char delimiter) {
    return delimiter == '\t' ? std::string("tab") : ShellWord(std::string(1, delimiter));
}

// What to do about a header whose columns are not found: a header that did not split at the
// delimiter but would at another is the wrong delimiter; else the columns can be named with
// --columns, for example by the columns found so far and, for the others, columns whose names
// look like them (likely[k], names.size() for none). Never by position: an id and a height
// column suggested for the latitude and longitude would convert with success.
std::string ColumnsHint(std::string_view header, const std::vector<std::string>& names,
                        const std::vector<std::size_t>& found,
                        const std::vector<std::size_t>& likely,
                        const std::vector<std::string_view>& labels, char delimiter) {
    if (names.size() <= 1) {
        for (const char other : kOtherDelimiters) {
            if (other != delimiter && header.find(other) != std::string_view::npos) {
                std::string hint = "; the header looks separated by " +
                                   (other == '\t' ? std::string("tabs") : ShellWord({&other, 1})) +
                                   ": give --delimiter " + DelimiterWord(other);
                if (other == ';') {
                    hint += " (and --decimal-comma for numbers such as 40,446)";
                }
                return hint;
            }
        }
    }
    std::string example;
    std::vector<bool> used(names.size(), false);
    for (const std::size_t column : found) {
        used[column] = true;
    }
    for (std::size_t k = 0; k < labels.size(); ++k) {
        std::size_t column = k < found.size() ? found[k] : names.size();
        if (column == names.size()) {
            column = k < likely.size() ? likely[k] : names.size();
            if (column == names.size() || used[column]) {
                example.clear();
                break;
            }
            used[column] = true;
        }
        example += k == 0 ? "" : ",";
        example += ColumnsName(names[column]);
    }
    std::string fields;
    for (std::size_t k = 0; k < labels.size(); ++k) {
        fields += k == 0 ? "" : k + 1 == labels.size() ? " and " : ", ";
        fields += labels[k];
    }
    return "; name the " + fields + " columns with --columns" +
           (example.empty() ? std::string() : ", such as --columns " + ShellWord(example));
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

namespace {

// One name of the table: what it is for and how strongly. A header is matched tier by tier: the
// plain names first ("lat"), then the spellings of programs ("lat_dd", "Lat (deg)"), then the
// generic ones ("Y"), so that a file with both "lat" and a projected "Y" column reads "lat", and
// two columns of one tier are refused as two candidates.
enum class Kind : unsigned char {
    kLatitude,
    kLongitude,
    kZone,
    kHemisphere,
    kEasting,
    kNorthing,
    kMgrs,
    kPair,  // latitude and longitude in one column (a pair or a WKT point)
};

struct Name {
    Kind kind;
    int tier;
    std::string_view name;  // lower case, words separated by one blank (see NormalName)
};

// Names compare after NormalName: case, '_' and '-' against blanks, and a unit in brackets at the
// end ("(deg)", "[m]", "(°)", "(wgs84)") make no difference.
constexpr Name kNames[] = {
    {Kind::kLatitude, 1, "lat"},
    {Kind::kLatitude, 1, "latitude"},
    {Kind::kLatitude, 2, "lat dd"},
    {Kind::kLatitude, 2, "latitude dd"},
    {Kind::kLatitude, 2, "lat deg"},
    {Kind::kLatitude, 2, "latitude deg"},
    {Kind::kLatitude, 2, "lat wgs84"},
    {Kind::kLatitude, 2, "latitude wgs84"},
    {Kind::kLatitude, 2, "gps latitude"},
    {Kind::kLatitude, 2, "decimallatitude"},
    {Kind::kLatitude, 2, "decimal latitude"},
    // The names spreadsheets in other languages give them (German, French, Spanish, Italian,
    // Portuguese). Left out where a name means two things here: "O" is Ost (east) and Oeste
    // (west), "L" any of them.
    {Kind::kLatitude, 2, "breite"},
    {Kind::kLatitude, 2, "geogr breite"},
    {Kind::kLatitude, 2, "geographische breite"},
    {Kind::kLatitude, 2, "latitud"},
    {Kind::kLatitude, 2, "latitudine"},
    {Kind::kLatitude, 3, "y"},
    {Kind::kLatitude, 3, "point y"},
    {Kind::kLatitude, 3, "y coord"},
    {Kind::kLatitude, 3, "ycoord"},
    {Kind::kLongitude, 1, "lon"},
    {Kind::kLongitude, 1, "lng"},
    {Kind::kLongitude, 1, "long"},
    {Kind::kLongitude, 1, "longitude"},
    {Kind::kLongitude, 2, "lon dd"},
    {Kind::kLongitude, 2, "lng dd"},
    {Kind::kLongitude, 2, "long dd"},
    {Kind::kLongitude, 2, "longitude dd"},
    {Kind::kLongitude, 2, "lon deg"},
    {Kind::kLongitude, 2, "long deg"},
    {Kind::kLongitude, 2, "longitude deg"},
    {Kind::kLongitude, 2, "lon wgs84"},
    {Kind::kLongitude, 2, "long wgs84"},
    {Kind::kLongitude, 2, "longitude wgs84"},
    {Kind::kLongitude, 2, "gps longitude"},
    {Kind::kLongitude, 2, "decimallongitude"},
    {Kind::kLongitude, 2, "decimal longitude"},
    {Kind::kLongitude, 2, "länge"},
    {Kind::kLongitude, 2, "laenge"},
    {Kind::kLongitude, 2, "geogr länge"},
    {Kind::kLongitude, 2, "geogr laenge"},
    {Kind::kLongitude, 2, "geographische länge"},
    {Kind::kLongitude, 2, "geographische laenge"},
    {Kind::kLongitude, 2, "longitud"},
    {Kind::kLongitude, 2, "longitudine"},
    {Kind::kLongitude, 3, "x"},
    {Kind::kLongitude, 3, "point x"},
    {Kind::kLongitude, 3, "x coord"},
    {Kind::kLongitude, 3, "xcoord"},
    {Kind::kZone, 1, "zone"},
    {Kind::kZone, 2, "utm zone"},
    {Kind::kZone, 2, "utmzone"},
    {Kind::kZone, 2, "zone utm"},
    {Kind::kZone, 2, "grid zone"},
    {Kind::kHemisphere, 1, "hemisphere"},
    {Kind::kHemisphere, 2, "hemi"},
    {Kind::kHemisphere, 2, "utm hemisphere"},
    {Kind::kHemisphere, 2, "n/s"},
    {Kind::kHemisphere, 2, "ns"},
    {Kind::kHemisphere, 2, "north/south"},
    {Kind::kEasting, 1, "easting"},
    {Kind::kEasting, 1, "x"},
    {Kind::kEasting, 1, "utm x"},
    {Kind::kEasting, 2, "e"},
    {Kind::kEasting, 2, "east"},
    {Kind::kEasting, 2, "utm easting"},
    {Kind::kEasting, 2, "utm e"},
    {Kind::kEasting, 2, "point x"},
    {Kind::kEasting, 2, "x coord"},
    {Kind::kEasting, 2, "rechtswert"},
    {Kind::kEasting, 2, "ostwert"},
    {Kind::kEasting, 2, "ost"},
    {Kind::kEasting, 2, "est"},
    {Kind::kEasting, 2, "este"},
    {Kind::kEasting, 2, "abscisse"},
    {Kind::kNorthing, 1, "northing"},
    {Kind::kNorthing, 1, "y"},
    {Kind::kNorthing, 1, "utm y"},
    {Kind::kNorthing, 2, "n"},
    {Kind::kNorthing, 2, "north"},
    {Kind::kNorthing, 2, "utm northing"},
    {Kind::kNorthing, 2, "utm n"},
    {Kind::kNorthing, 2, "point y"},
    {Kind::kNorthing, 2, "y coord"},
    {Kind::kNorthing, 2, "hochwert"},
    {Kind::kNorthing, 2, "nordwert"},
    {Kind::kNorthing, 2, "nord"},
    {Kind::kNorthing, 2, "norte"},
    {Kind::kNorthing, 2, "ordonnee"},
    {Kind::kNorthing, 2, "ordonnée"},
    {Kind::kMgrs, 1, "mgrs"},
    {Kind::kMgrs, 2, "mgrs reference"},
    {Kind::kMgrs, 2, "mgrs ref"},
    {Kind::kMgrs, 2, "usng"},
    {Kind::kPair, 1, "coordinates"},
    {Kind::kPair, 1, "coordinate"},
    {Kind::kPair, 1, "coords"},
    {Kind::kPair, 1, "location"},
    {Kind::kPair, 1, "position"},
    {Kind::kPair, 1, "latlon"},
    {Kind::kPair, 1, "latlng"},
    {Kind::kPair, 1, "lat lon"},
    {Kind::kPair, 1, "lat lng"},
    {Kind::kPair, 1, "latlong"},
    {Kind::kPair, 1, "lat long"},
    {Kind::kPair, 1, "wkt"},
    {Kind::kPair, 1, "geometry"},
    {Kind::kPair, 1, "wkt geom"},
    {Kind::kPair, 1, "geom"},
    {Kind::kPair, 1, "the geom"},
};

constexpr int kLastTier = 3;

// Units a header may put in brackets after a name: they name no other column.
constexpr std::string_view kUnits[] = {"deg",   "degree", "degrees",        "°",     "dd",
                                       "m",     "metre",  "metres",         "meter", "meters",
                                       "wgs84", "wgs 84", "decimal degrees"};

std::vector<Kind> KindsOf(const Options& options) {
    if (options.direction != Direction::kInverse) {
        return {Kind::kLatitude, Kind::kLongitude};
    }
    if (options.mgrs) {
        return {Kind::kMgrs};
    }
    if (!options.zone.empty()) {
        return {Kind::kEasting, Kind::kNorthing};
    }
    if (HasHemisphereColumn(options)) {
        return {Kind::kZone, Kind::kHemisphere, Kind::kEasting, Kind::kNorthing};
    }
    return {Kind::kZone, Kind::kEasting, Kind::kNorthing};
}

std::vector<std::string_view> NamesOf(Kind kind, int tier) {
    std::vector<std::string_view> names;
    for (const Name& name : kNames) {
        if (name.kind == kind && (tier == 0 || name.tier == tier)) {
            names.push_back(name.name);
        }
    }
    return names;
}

}  // namespace

std::string NormalName(std::string_view text);

namespace {

// The column whose name looks like a field of this kind though it is none of its names: one of
// its words is a name of the kind of a single word ("lat n" for "lat", "breite wgs 84" for
// "breite"), the generic X and Y aside; names.size() for none or more than one, or a column
// already taken.
std::size_t LikelyColumn(const std::vector<std::string>& names, Kind kind,
                         const std::vector<std::size_t>& taken) {
    std::size_t likely = names.size();
    for (std::size_t column = 0; column < names.size(); ++column) {
        if (std::find(taken.begin(), taken.end(), column) != taken.end()) {
            continue;
        }
        const std::string normal = NormalName(names[column]);
        bool looks = false;
        std::size_t start = 0;
        while (start <= normal.size() && !looks) {
            const std::size_t blank = std::min(normal.find(' ', start), normal.size());
            const std::string_view word = std::string_view(normal).substr(start, blank - start);
            for (const Name& name : kNames) {
                looks = looks || (name.kind == kind && name.tier < kLastTier &&
                                  name.name.find(' ') == std::string_view::npos &&
                                  name.name.size() > 1 && word == name.name);
            }
            start = blank + 1;
        }
        if (looks) {
            if (likely != names.size()) {
                return names.size();
            }
            likely = column;
        }
    }
    return likely;
}

}  // namespace

std::string NormalName(std::string_view text) {
    std::string name;
    for (const char c : TrimBlanks(text)) {
        const char d = c == '_' || c == '-' ? ' ' : ToLowerAscii(c);
        if (d == ' ' && (name.empty() || name.back() == ' ')) {
            continue;
        }
        name += d;
    }
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    const char close = name.empty() ? '\0' : name.back();
    const std::size_t open = close == ')' ? name.rfind('(') : close == ']' ? name.rfind('[') : 0;
    if ((close == ')' || close == ']') && open != std::string::npos && open > 0) {
        std::string_view unit(name);
        unit = unit.substr(open + 1, unit.size() - open - 2);
        while (!unit.empty() && unit.front() == ' ') {
            unit.remove_prefix(1);
        }
        while (!unit.empty() && unit.back() == ' ') {
            unit.remove_suffix(1);
        }
        for (const std::string_view known : kUnits) {
            if (unit == known) {
                name.erase(open);
                while (!name.empty() && name.back() == ' ') {
                    name.pop_back();
                }
                break;
            }
        }
    }
    return name;
}

bool MatchesColumnName(std::string_view column, std::string_view name) {
    return NormalName(column) == NormalName(name);
}

namespace {

bool HasZoneColumn(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const std::string normal = NormalName(name);
        for (const std::string_view zone : NamesOf(Kind::kZone, 0)) {
            if (normal == zone) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

namespace {

// CandidateColumns for the fields of the kinds given.
std::vector<std::vector<std::size_t>> CandidatesOf(const std::vector<std::string>& names,
                                                   const std::vector<Kind>& kinds) {
    std::vector<std::string> normal;
    for (const std::string& name : names) {
        normal.push_back(NormalName(name));
    }
    // A header with a zone column holds grid coordinates: its X and Y are no longitude and
    // latitude.
    const bool zoneColumn = HasZoneColumn(names);
    std::vector<std::vector<std::size_t>> candidates;
    for (const Kind kind : kinds) {
        const bool geographic = kind == Kind::kLatitude || kind == Kind::kLongitude;
        const int lastTier = geographic && zoneColumn ? kLastTier - 1 : kLastTier;
        std::vector<std::size_t> matches;
        for (int tier = 1; tier <= lastTier && matches.empty(); ++tier) {
            for (const std::string_view name : NamesOf(kind, tier)) {
                for (std::size_t column = 0; column < normal.size(); ++column) {
                    if (normal[column] == name) {
                        matches.push_back(column);
                    }
                }
            }
        }
        std::sort(matches.begin(), matches.end());
        candidates.push_back(std::move(matches));
    }
    return candidates;
}

}  // namespace

std::vector<std::vector<std::size_t>> CandidateColumns(const std::vector<std::string>& names,
                                                       const Options& options) {
    return CandidatesOf(names, KindsOf(options));
}

std::vector<std::vector<std::string_view>> ColumnNamesFor(const Options& options) {
    std::vector<std::vector<std::string_view>> names;
    for (const Kind kind : KindsOf(options)) {
        names.push_back(NamesOf(kind, 0));
    }
    return names;
}

std::vector<std::string_view> PairColumnNames() {
    return NamesOf(Kind::kPair, 0);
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

namespace {

// The fields a header's point is read as: their kinds and the words for them in messages.
struct PointFields {
    std::vector<Kind> kinds;
    std::vector<std::string_view> labels;
};

// The pair in one column: named alone by --columns, or a header with a pair column and no
// latitude column beside it.
PointFields PointFieldsOf(const std::vector<std::string>& names, const Options& options) {
    if (options.direction == Direction::kInverse) {
        return {KindsOf(options), FieldLabels(options)};
    }
    std::vector<std::string> normal;
    for (const std::string& name : names) {
        normal.push_back(NormalName(name));
    }
    const auto has = [&](Kind kind) {
        for (const std::string_view name : NamesOf(kind, 0)) {
            if (std::find(normal.begin(), normal.end(), name) != normal.end()) {
                return true;
            }
        }
        return false;
    };
    if (options.columns.size() == 1 ||
        (options.columns.empty() && !has(Kind::kLatitude) && has(Kind::kPair))) {
        return {{Kind::kPair}, {"latitude and longitude"}};
    }
    return {KindsOf(options), FieldLabels(options)};
}

// A header refused for its columns: the reason, and what would help: --inverse for a header of
// grid values, else the --columns and --delimiter to give.
std::string HeaderRefusal(std::string error, std::string_view headerRecord,
                          const HeaderColumns& found, const PointFields& fields,
                          const Options& options) {
    if (options.direction != Direction::kInverse && options.columns.empty() &&
        HasZoneColumn(found.names)) {
        return error + "; the header has a zone column: UTM to latitude/longitude is --inverse";
    }
    std::vector<std::size_t> likely;
    for (const Kind kind : fields.kinds) {
        likely.push_back(LikelyColumn(found.names, kind, found.point));
    }
    return error + ColumnsHint(headerRecord, found.names, found.point, likely, fields.labels,
                               options.delimiter);
}

// The columns that --columns names for field k, in any case; `described` is the name.
std::vector<std::size_t> ColumnsNamed(const std::vector<std::string>& names, std::string_view given,
                                      std::vector<std::string_view>& described) {
    const std::string_view name = TrimBlanks(given);
    described = {name};
    std::vector<std::size_t> matches;
    for (std::size_t column = 0; column < names.size(); ++column) {
        if (EqualsIgnoringCase(names[column], name)) {
            matches.push_back(column);
        }
    }
    return matches;
}

// Why the columns that match field k cannot be its column: two of them, none, or one that an
// earlier field has taken; empty when the one column found is its own.
std::string MatchError(const std::vector<std::size_t>& matches, std::size_t k,
                       const std::vector<std::string_view>& described, const HeaderColumns& found,
                       const PointFields& fields) {
    const std::vector<std::string>& names = found.names;
    const std::string label(fields.labels[k]);
    if (matches.size() > 1) {
        const std::size_t first = std::min(matches[0], matches[1]);
        const std::size_t second = std::max(matches[0], matches[1]);
        return "two columns for the " + label + ": \"" + names[first] + "\" (column " +
               std::to_string(first + 1) + ") and \"" + names[second] + "\" (column " +
               std::to_string(second + 1) + ")";
    }
    if (matches.empty()) {
        return "no " + label + " column (" + Alternatives(described) +
               ") in the header; its columns: " + QuotedList(names);
    }
    const std::size_t column = matches[0];
    for (std::size_t earlier = 0; earlier < found.point.size(); ++earlier) {
        if (found.point[earlier] == column) {
            return "the " + std::string(fields.labels[earlier]) + " and the " + label +
                   " cannot both be column " + std::to_string(column + 1) + " (\"" + names[column] +
                   "\")";
        }
    }
    return {};
}

}  // namespace

HeaderColumns AnalyseHeader(std::string_view headerRecord, const Options& options) {
    HeaderColumns result;
    result.added = AddedColumns(options);
    if (headerRecord.starts_with(csv::kByteOrderMark)) {
        headerRecord.remove_prefix(csv::kByteOrderMark.size());
    }
    std::vector<std::string_view> read;
    std::string scratch;
    csv::SplitRecord(headerRecord, options.delimiter, read, scratch);
    for (const std::string_view field : read) {
        result.names.emplace_back(TrimBlanks(field));
    }

    const PointFields fields = PointFieldsOf(result.names, options);
    const std::vector<std::string_view>& labels = fields.labels;
    if (!options.columns.empty() && options.columns.size() != labels.size()) {
        result.error = "--columns needs " + std::to_string(labels.size()) + " names here, got " +
                       std::to_string(options.columns.size());
        return result;
    }
    const std::vector<std::vector<std::size_t>> candidates =
        options.columns.empty() ? CandidatesOf(result.names, fields.kinds)
                                : std::vector<std::vector<std::size_t>>{};
    for (std::size_t k = 0; k < labels.size(); ++k) {
        std::vector<std::string_view> described;
        const std::vector<std::size_t> matches =
            options.columns.empty() ? candidates[k]
                                    : ColumnsNamed(result.names, options.columns[k], described);
        if (options.columns.empty()) {
            described = NamesOf(fields.kinds[k], 1);
        }
        if (std::string error = MatchError(matches, k, described, result, fields); !error.empty()) {
            result.error = HeaderRefusal(std::move(error), headerRecord, result, fields, options);
            result.point.clear();
            return result;
        }
        result.point.push_back(matches[0]);
    }
    result.ok = true;
    return result;
}

char HeaderDelimiter(std::string_view headerRecord, char delimiter) {
    if (headerRecord.find(delimiter) != std::string_view::npos) {
        return delimiter;
    }
    for (const char other : kOtherDelimiters) {
        if (headerRecord.find(other) != std::string_view::npos) {
            return other;
        }
    }
    return delimiter;
}

}  // namespace projkit::batch

/*
 * Works out what a batch run's options imply, such as how many fields a point has or which zone is
 * fixed, and turns down combinations that the run does not take. CheckOptions goes through the
 * checks in a set order and hands back the first message, an empty string meaning that none
 * objected. The checks use the same helpers as the derived answers, so a zone is tested under the
 * same reading rules that FixedZoneOf applies. No state is kept between calls.
 */
#include "batch/options.h"

#include "csv/csv.h"
#include "point/form_names.h"
#include "point/refusal.h"
#include "point/zone.h"
#include "text/char_class.h"

namespace projkit::batch {

// The direction is tested first: forward and finding zones read latitude and longitude even when a
// zone or MGRS is set. An inverse point is one MGRS reference, X and Y under a fixed zone, or else
// zone, X and Y, with a fourth field when the hemisphere has its own column. CheckCsv holds the
// number of named columns against this count.
std::size_t PointFieldCount(const Options& options) {
    if (options.direction != Direction::kInverse) {
        return 2;
    }
    if (options.mgrs) {
        return 1;
    }
    if (!options.zone.empty()) {
        return 2;
    }
    return HasHemisphereColumn(options) ? 4 : 3;
}

// A fixed zone or an MGRS reference leaves no zone column for the hemisphere to stand beside, so
// the choice of kFromColumn alone is not enough. CSV mode is not tested here; CheckZoneReading
// demands it.
bool HasHemisphereColumn(const Options& options) {
    return options.hemisphere == Hemisphere::kFromColumn &&
           options.direction == Direction::kInverse && !options.mgrs && options.zone.empty();
}

// For kFromZone and kFromColumn the hemisphere stays at ZoneReading's default, since neither names
// one hemisphere for the whole run.
point::ZoneReading ZoneReadingOf(const Options& options) {
    point::ZoneReading reading;
    reading.lettersAreHemispheres = options.zoneLetters == ZoneLetters::kHemisphere;
    if (options.hemisphere == Hemisphere::kNorth) {
        reading.hemisphere = 'N';
    } else if (options.hemisphere == Hemisphere::kSouth) {
        reading.hemisphere = 'S';
    }
    return reading;
}

namespace {
constexpr std::string_view kColumnWord = "column";
}  // namespace

// kFromZone is never returned, as no word stands for it; an unknown word gives nullopt.
std::optional<Hemisphere> HemisphereChoiceNamed(std::string_view text) {
    if (const std::optional<char> letter = point::HemisphereNamed(text)) {
        return *letter == point::kNorthern.letter ? Hemisphere::kNorth : Hemisphere::kSouth;
    }
    if (EqualsIgnoringCase(text, kColumnWord)) {
        return Hemisphere::kFromColumn;
    }
    return std::nullopt;
}

// kFromZone has no word and gives an empty view.
std::string_view WordOf(Hemisphere hemisphere) {
    switch (hemisphere) {
        case Hemisphere::kNorth:
            return point::kNorthern.word;
        case Hemisphere::kSouth:
            return point::kSouthern.word;
        case Hemisphere::kFromColumn:
            return kColumnWord;
        case Hemisphere::kFromZone:
            break;
    }
    return {};
}

// Gives nullopt both for no zone and for one that cannot be read. CheckZone reports the second
// case, so once CheckOptions has passed, nullopt means that no zone was given.
std::optional<point::Zone> FixedZoneOf(const Options& options) {
    point::Zone zone;
    if (options.zone.empty() ||
        point::ReadZone(options.zone, ZoneReadingOf(options), zone) != point::Refusal::kNone) {
        return std::nullopt;
    }
    return zone;
}

bool PairInOneField(const Options& options) {
    return options.direction != Direction::kInverse && options.angleInput == point::AngleForm::kAny;
}

namespace {

constexpr const char* kMgrsOwnZone =
    "an MGRS reference carries its own zone: --mgrs takes no --zone";

// The upper limit follows kMaxMgrsPrecision, but the "1 micrometre" beside it is fixed text and
// has to be changed along with the constant.
std::string MgrsPrecisionError() {
    return "with --mgrs the precision must be 0 (1 m) to " + std::to_string(kMaxMgrsPrecision) +
           " (1 micrometre)";
}

// A datum shift works in UTM zones on the exact engine.
std::string CheckDatumShift(const Options& o) {
    if (!ShiftsDatum(o)) {
        return {};
    }
    if (!o.exact) {
        return "--from-datum and --to-datum need the exact engine, not --legacy";
    }
    if (o.mgrs || o.standardZones) {
        return "--from-datum and --to-datum work in UTM zones: not with --mgrs or "
               "--standard-zones";
    }
    return {};
}

// The zone given, read as the run will read it.
std::string CheckZone(const Options& o) {
    if (o.zone.empty()) {
        return {};
    }
    // Tested before the zone is read, so that even an unreadable zone gets the message about the
    // conflicting options.
    if (o.direction == Direction::kFindZone) {
        return "--find-zone finds the zone itself and takes no --zone";
    }
    point::Zone zone;
    const point::Refusal refusal = point::ReadZone(o.zone, ZoneReadingOf(o), zone);
    // Worded as kNotAZone plus the remedy: ZoneReadingOf passes on a north or south choice, which
    // supplies the hemisphere that a bare number lacks.
    if (refusal == point::Refusal::kZoneWithoutBand) {
        return std::string(point::Words(point::Refusal::kNotAZone)) + ": \"" + o.zone +
               "\"; a bare zone number takes its hemisphere from --hemisphere north or south";
    }
    if (refusal != point::Refusal::kNone) {
        return std::string(point::Words(refusal)) + ": \"" + o.zone + "\"";
    }
    return {};
}

// --hemisphere and --zone-letters say how zones read from the input are read.
std::string CheckZoneReading(const Options& o) {
    if (o.hemisphere != Hemisphere::kFromZone || o.zoneLetters != ZoneLetters::kBand) {
        // When both options are set, the messages name --hemisphere only.
        const char* const option =
            o.hemisphere != Hemisphere::kFromZone ? "--hemisphere" : "--zone-letters";
        if (o.mgrs) {
            return std::string("an MGRS reference carries its own zone: --mgrs takes no ") + option;
        }
        if (o.standardZones) {
            return std::string("--standard-zones reads zones as 18n or 18s and takes no ") + option;
        }
        if (o.direction == Direction::kFindZone) {
            return std::string("--find-zone takes no ") + option;
        }
        // A forward run with a zone passes, because that zone is itself read under these two
        // options.
        if (o.direction == Direction::kForward && o.zone.empty()) {
            return std::string(option) + " is for the zones read: --inverse, or a forward --zone";
        }
    }
    // Narrower than the test above: forward with --zone and --hemisphere column gets through there
    // and is stopped here.
    if (o.hemisphere == Hemisphere::kFromColumn) {
        if (o.direction != Direction::kInverse || !o.zone.empty()) {
            return "--hemisphere column reads a hemisphere column beside the zone column: "
                   "--inverse without --zone";
        }
        if (!o.csv) {
            return "--hemisphere column needs --csv";
        }
    }
    return {};
}

// The window's engine: its own grid, with GeographicLib's MGRS letters and digits on WGS 84.
std::string CheckLegacyEngine(const Options& o) {
    if (o.standardZones) {
        return "--standard-zones needs the exact engine, which --legacy leaves out";
    }
    if (o.mgrs) {
        if (o.direction == Direction::kFindZone) {
            return "--find-zone takes no --mgrs";
        }
        if (!o.zone.empty()) {
            return kMgrsOwnZone;
        }
        if (o.spheroid != kWgs84) {
            return "--mgrs works on WGS 84 only (spheroid 6)";
        }
        // The limit applies to forward only, where references are written.
        if (o.direction == Direction::kForward && o.precision > kMaxMgrsPrecision) {
            return MgrsPrecisionError();
        }
    }
    if (o.convergence) {
        // The window's engine gives the grid values alone.
        return "--convergence needs the exact engine: the window's engine (--legacy) has no "
               "convergence or scale";
    }
    return {};
}

// Rules that hold for both engines, such as MGRS taking no zone, are repeated in
// CheckLegacyEngine, since only one of the two functions runs; a change to such a rule belongs in
// both.
std::string CheckExactEngine(const Options& o) {
    if (o.direction == Direction::kFindZone) {
        // A zone is all --find-zone writes: no MGRS reference, standard zone or scale.
        if (o.mgrs) {
            return "--find-zone takes no --mgrs";
        }
        if (o.standardZones) {
            return "--find-zone takes no --standard-zones";
        }
        if (o.convergence) {
            return "--find-zone takes no --convergence";
        }
    }
    if (o.standardZones && !o.zone.empty()) {
        return "--standard-zones picks each point's zone and takes no --zone";
    }
    if (o.mgrs && !o.zone.empty()) {
        return kMgrsOwnZone;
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
        return MgrsPrecisionError();
    }
    // Finding zones with convergence was already refused at the top, which leaves the inverse to
    // test.
    if (o.convergence && o.direction == Direction::kInverse) {
        return "--convergence is written on forward lines only and takes no --inverse";
    }
    return {};
}

std::string CheckEngine(const Options& o) {
    return o.exact ? CheckExactEngine(o) : CheckLegacyEngine(o);
}

// The CSV options: the delimiter, the columns named, the decimal comma.
std::string CheckCsv(const Options& o) {
    if (o.csv) {
        const char d = o.delimiter;
        if (d == '"' || d == '\n' || d == '\r' || d == '\0') {
            return "the delimiter cannot be a quote, a line break or a NUL";
        }
        // With both set to a comma, "4,5" could be one number or two fields.
        if (o.decimalComma && d == ',') {
            return "--decimal-comma needs a delimiter other than ',' (such as --delimiter ';')";
        }
        // Forward and finding zones: latitude and longitude, or the one column of the pair.
        const bool pair = o.direction != Direction::kInverse && o.columns.size() == 1;
        // For example, an inverse run without a zone needs 3 names, so two give "needs 3 names
        // here, got 2". A single name passes in the other directions as the column holding the
        // pair.
        if (!o.columns.empty() && o.columns.size() != PointFieldCount(o) && !pair) {
            return "--columns needs " + std::to_string(PointFieldCount(o)) + " names here, got " +
                   std::to_string(o.columns.size());
        }
    } else if (!o.columns.empty()) {
        return "--columns needs --csv";
    } else if (o.decimalComma) {
        return "--decimal-comma needs --csv";
    }
    // Reached with decimalComma set only in CSV mode, the branch above having returned otherwise.
    if (o.decimalComma &&
        (o.angleInput == point::AngleForm::kDms || o.angleOutput == point::AngleOutput::kDms)) {
        return "--decimal-comma cannot be used with deg,min,sec angles, whose parts are "
               "separated by commas";
    }
    return {};
}

std::string CheckJobs(const Options& o) {
    return o.jobs < 0 ? "jobs must be 0 (every core) or more" : std::string();
}

}  // namespace

// Only the first problem is reported, so a user with several meets them one run at a time.
std::string CheckOptions(const Options& o) {
    using Check = std::string (*)(const Options&);
    // The order decides which message wins: a datum shift with --legacy and --convergence is
    // reported as the datum conflict, because CheckEngine comes later.
    for (const Check check :
         {CheckDatumShift, CheckZone, CheckZoneReading, CheckEngine, CheckCsv, CheckJobs}) {
        if (std::string error = check(o); !error.empty()) {
            return error;
        }
    }
    return {};
}

// An empty text gives an empty list, which CheckCsv and AnalyseHeader take as no columns named.
std::vector<std::string> SplitColumnNames(std::string_view text) {
    std::vector<std::string> names;
    if (text.empty()) {
        return names;
    }
    // Read as a CSV record, so that a name with a comma is given in quotes: "\"lat, deg\",lon".
    std::vector<std::string_view> fields;
    std::string scratch;
    // The comma is fixed here, whatever Options::delimiter says about the rows.
    csv::SplitRecord(text, ',', fields, scratch);
    // The fields are views, so each is copied into a string of its own before scratch is
    // destroyed.
    for (const std::string_view field : fields) {
        names.emplace_back(field);
    }
    return names;
}

}  // namespace projkit::batch

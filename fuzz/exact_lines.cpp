// projkit-cli's exact mode (--exact) on any input: the reading of each line's fields, the
// conversion on the exact engine (GeographicLib for the standard zones and MGRS), and the writing
// of its result or its error, through the tool's own line loop.
//
// The input's first three bytes choose the command line, which goes through the tool's own
// option parsing (a combination it refuses, such as --mgrs on Clarke 1866 or --convergence with
// -i, is skipped):
// - byte 0: bits 0-1 the zones: each point's own zone text (0), -z with the zone of byte 2 (1),
//   --standard-zones (2), --mgrs (3); bit 2 -i; bit 3 -d; bit 4 --convergence; bit 5 -j 2
//   (in chunks of 64 bytes); bits 6-7 unused;
// - byte 1: bits 0-3 no -p (0), -p 0 to 13 (1 to 14), -p 17 (15); bits 4-7 -e 0 to 7 (0 to 7),
//   no -e, so WGS 84 (8 to 15);
// - byte 2: bits 0-3 the zone of -z, from kZones below; bits 4-7 unused.
// The rest is the input text.
//
// Properties:
// - no exception of any kind leaves the line loop: what GeographicLib throws at a line is the
//   tool's to turn into that line's error;
// - exactly one output line for each input line; a blank or comment line comes out unchanged;
//   every other line as an ERROR line of printable characters ending in its quoted text, its
//   reason and its text each cut short (kLongestErrorLine), or as a result of printable fields,
//   one blank apart, as many as the options give, none holding "nan" or "inf"; the exit status
//   is 1 exactly when an ERROR line was written;
// - each forward result reads back to its point:
//   - in a zone text's zone (own or -z), where the series is accurate (less than 30 degrees from
//     the central meridian) and the longitude means something (not within 1e-6 degrees of a
//     pole), the written X and Y taken through the inverse in that zone give the latitude and
//     the longitude back within what the written digits and the series allow (RoundTripBound);
//   - with --standard-zones, the written zone, hemisphere, X and Y read back the same way with
//     the inverse of --standard-zones -i;
//   - with --mgrs, the reference reads back with --mgrs -i, and the centre it gives lies within
//     half the reference's square of the point, measured in metres in the point's zone.
#include <unistd.h>

#include <GeographicLib/Constants.hpp>
#include <GeographicLib/Math.hpp>
#include <GeographicLib/UTMUPS.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "batch/convert_stream.h"
#include "batch/exact_stream.h"
#include "batch/exact_text.h"
#include "batch/encoding.h"
#include "batch/header.h"
#include "batch/number_text.h"
#include "cli/options.h"
#include "fuzz/fuzz_check.h"
#include "point/rules.h"
#include "projkit/exact.h"

namespace {

using namespace projkit;
using namespace projkit::batch;
using namespace projkit::cli;
using batch::Direction;
using batch::ReadWholeDouble;
using GeographicLib::Math;
using GeographicLib::UTMUPS;
using projkit::fuzz::IsBlankLine;
using projkit::fuzz::IsCommentLine;
using projkit::fuzz::IsPrintable;
using projkit::fuzz::OutputLines;
using projkit::fuzz::Show;

enum class Zones { kOwnZoneText, kFixedZone, kStandard, kMgrs };

// Zone texts for -z: ordinary ones in both hemispheres, the ends of the zone numbers, the
// Norway and Svalbard bands, and odd texts a zone text still reads (zone 1 in band '8', zone
// 99, a lower-case band, zone 0.5).
constexpr const char* kZones[16] = {"18T", "18S", "1N",  "1C", "60X", "60M", "31N", "32V",
                                    "33X", "30M", "17T", "5T", "18",  "99Z", "18s", ".5N"};

struct Setup {
    Zones zones = Zones::kOwnZoneText;
    batch::Options options;
};

// The command line of the header bytes as the tool reads it; false when the tool refuses it.
bool SetupFrom(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, Setup& setup) {
    std::vector<std::string> args = {"projkit-cli", "--exact"};
    setup.zones = static_cast<Zones>(b0 & 3);
    switch (setup.zones) {
        case Zones::kOwnZoneText:
            break;
        case Zones::kFixedZone:
            args.insert(args.end(), {"-z", kZones[b2 & 15]});
            break;
        case Zones::kStandard:
            args.emplace_back("--standard-zones");
            break;
        case Zones::kMgrs:
            args.emplace_back("--mgrs");
            break;
    }
    if ((b0 & 4) != 0) {
        args.emplace_back("-i");
    }
    if ((b0 & 8) != 0) {
        args.emplace_back("-d");
    }
    if ((b0 & 16) != 0) {
        args.emplace_back("--convergence");
    }
    if ((b0 & 32) != 0) {
        args.insert(args.end(), {"-j", "2"});
    }
    const int precision = b1 & 15;
    if (precision != 0) {
        args.insert(args.end(), {"-p", std::to_string(precision == 15 ? 17 : precision - 1)});
    }
    const int spheroid = b1 >> 4;
    if (spheroid < kSpheroidCount) {
        args.insert(args.end(), {"-e", std::to_string(spheroid)});
    }
    std::vector<const char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    ParseResult parsed = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    if (!parsed.error.empty()) {
        return false;
    }
    FUZZ_CHECK(parsed.options.convert.exact && parsed.options.positionals.empty(),
               "the header's command line was not read as given");
    setup.options = parsed.options.convert;
    return true;
}

// Lines end at '\n' or at the end of the input; a '\r' just before either end is not part of
// the line (an input of old Mac line ends has its '\r's made '\n's first: AsRunReadsLineEnds).
// The reader's buffer is made larger than the input, so no line is a long one.
std::vector<std::string_view> InputLines(std::string_view input) {
    std::vector<std::string_view> lines;
    while (!input.empty()) {
        const std::size_t newline = input.find('\n');
        std::string_view line = input.substr(0, newline);
        input.remove_prefix(newline == std::string_view::npos ? input.size() : newline + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
    }
    return lines;
}

std::string RunTool(std::string_view input, const batch::Options& options, int& status) {
    batch::StringSource source(input);
    batch::StringSink sink;
    try {
        // With -j the chunks are small, so that a few lines already go to several threads.
        const batch::Limits limits{std::max<std::size_t>(input.size() + 1, 64), 64};
        status = ConvertAnyStream(options, source, sink, {}, limits).exitStatus;
    } catch (const std::exception& e) {
        FUZZ_CHECK(false,
                   std::string("exception left the line loop: ") + e.what() + " on " + Show(input));
    } catch (...) {
        FUZZ_CHECK(false, "exception of no standard type left the line loop on " + Show(input));
    }
    return sink.text;
}

// An error line shows at most 120 characters of its reason and 60 of its text, each "..." when
// cut and each character at most 4 when escaped ("\x01"), with "ERROR: ", ": \"" and "\"".
constexpr std::size_t kLongestErrorLine = 7 + 4 * 120 + 3 + 3 + 4 * 60 + 3 + 1;

// The blank-separated words of a result line.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    for (std::size_t start = 0;;) {
        const std::size_t blank = line.find(' ', start);
        words.push_back(
            line.substr(start, blank == std::string_view::npos ? blank : blank - start));
        if (blank == std::string_view::npos) {
            return words;
        }
        start = blank + 1;
    }
}

std::size_t ResultFields(const Setup& setup) {
    const batch::Options& o = setup.options;
    if (o.direction == Direction::kInverse) {
        return 2;
    }
    std::size_t fields = 0;
    switch (setup.zones) {
        case Zones::kOwnZoneText:
        case Zones::kStandard:
            fields = 3;
            break;
        case Zones::kFixedZone:
            fields = 2;
            break;
        case Zones::kMgrs:
            fields = 1;
            break;
    }
    return fields + (o.convergence ? 2 : 0);
}

// The latitude and longitude fields of a forward line the tool accepted, split as a plain model
// of its rules splits them: at runs of blanks, tabs and commas in decimal mode; in deg,min,sec
// mode at runs of blanks and tabs, except where a comma on either side joins the parts of one
// angle ("34, 12, 33.55").
// An angle text as the point service reads it, in double precision.
bool ReadAngleText(std::string_view text, bool dms, double& angle) {
    return point::ReadAngle(text, dms ? point::AngleForm::kDms : point::AngleForm::kDecimal,
                            point::Axis::kLatitude, angle) == point::Refusal::kNone;
}

bool ReadPoint(std::string_view line, bool dms, double& latitude, double& longitude) {
    const std::string_view separators = dms ? " \t" : " \t,";
    struct Span {
        std::size_t begin;
        std::size_t end;
    };
    std::vector<Span> tokens;
    for (std::size_t i = line.find_first_not_of(separators); i != std::string_view::npos;) {
        const std::size_t end = std::min(line.find_first_of(separators, i), line.size());
        tokens.push_back({i, end});
        i = line.find_first_not_of(separators, end);
    }
    std::vector<std::string_view> fields;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::size_t begin = tokens[i].begin;
        while (dms && i + 1 < tokens.size() &&
               (line[tokens[i].end - 1] == ',' || line[tokens[i + 1].begin] == ',')) {
            ++i;
        }
        fields.push_back(line.substr(begin, tokens[i].end - begin));
    }
    return fields.size() == 2 && ReadAngleText(fields[0], dms, latitude) &&
           ReadAngleText(fields[1], dms, longitude);
}

// How far a written number may be from the value it stands for: half a unit of its last digit,
// with -p that many decimals, without -p 15 significant digits of a value of at most `largest`.
double WrittenRounding(int precision, double largest) {
    return precision >= 0 ? 0.5 * std::pow(10.0, -precision) : 0.5e-14 * largest;
}

// A number in full for a failure's message.
std::string Full(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// What a round trip may add beyond the written digits, in grid metres: the series is within
// 5 nm of the exact projection each way less than 3900 km from the central meridian (30 degrees
// is at most 3340 km), and a northing of up to 2e7 m holds its last bit at 4 nm.
constexpr double kRoundTripSlack = 5e-8;

// The bound in degrees on the latitude, and on the longitude times cos(latitude), of a point
// read back from X and Y each written within `rounding` metres: the ground distance is at most
// sqrt(2) (rounding + slack) over the least grid scale (0.994, UPS at the pole; UTM's is
// 0.9996); an angle is at most that distance over the least radius of curvature of any spheroid
// of the list (6335 km, the meridian of Clarke 1880 at the equator; taken as 6300 km), times
// pi / 2 for the longitude, whose arc along the parallel near a pole is up to that much longer
// than the straight way across; plus the last bits of the degrees themselves.
double RoundTripBound(double rounding) {
    constexpr double kLeastScale = 0.994;
    constexpr double kLeastRadius = 6.3e6;
    const double ground = std::sqrt(2.0) * (rounding + kRoundTripSlack) / kLeastScale;
    return Math::pi() / 2.0 * ground / kLeastRadius / Math::degree() + 1e-12;
}

void CheckAnglesBack(double latitude, double longitude, double latitudeBack, double longitudeBack,
                     double rounding, const std::string& where) {
    const double bound = RoundTripBound(rounding);
    const double latitudeError = std::fabs(latitudeBack - latitude);
    const double longitudeError =
        std::fabs(Math::AngDiff(longitude, longitudeBack)) * std::cos(latitude * Math::degree());
    FUZZ_CHECK(latitudeError <= bound && longitudeError <= bound,
               "read back as " + Full(latitudeBack) + " " + Full(longitudeBack) + ", off by " +
                   Full(latitudeError) + " and " + Full(longitudeError) +
                   " (times cos latitude) degrees beyond " + Full(bound) + ": " + where);
}

double ReadWritten(std::string_view word, const std::string& where) {
    double value = 0.0;
    FUZZ_CHECK(ReadWholeDouble(word, value) && std::isfinite(value),
               "written number does not read back: " + where);
    return value;
}

// A zone text's zone, fixed by -z or written first on the line.
void CheckZoneTextRoundTrip(const Setup& setup, double latitude, double longitude,
                            const std::vector<std::string_view>& words, const std::string& where) {
    const bool ownZone = setup.zones == Zones::kOwnZoneText;
    const exact::UtmProjection utm(setup.options.spheroid,
                                   ownZone ? words[0] : std::string_view(setup.options.zone));
    // Beyond 30 degrees from the central meridian the series loses accuracy (it keeps its 5 nm
    // only up to 3900 km), and near a pole the longitude of a point is all but undefined.
    if (!(std::fabs(Math::AngDiff(utm.centralMeridianDegrees(), longitude)) < 30.0) ||
        !(std::fabs(latitude) <= 90.0 - 1e-6)) {
        return;
    }
    const std::size_t first = ownZone ? 1 : 0;
    const double easting = ReadWritten(words[first], where);
    const double northing = ReadWritten(words[first + 1], where);
    exact::LatLongDegrees back{};
    // Only a result that is not finite fails here: how far the point read back lies from the
    // central meridian is what CheckAnglesBack measures.
    FUZZ_CHECK(utm.Inverse(easting, northing, back) != exact::Outcome::kNoFiniteResult,
               "written X and Y have no inverse: " + where);
    const double rounding =
        WrittenRounding(setup.options.precision, std::max(std::fabs(easting), std::fabs(northing)));
    CheckAnglesBack(latitude, longitude, back.latitudeDegrees, back.longitudeDegrees, rounding,
                    where);
}

void CheckStandardRoundTrip(const Setup& setup, double latitude, double longitude,
                            const std::vector<std::string_view>& words, const std::string& where) {
    int zone = -1;
    bool north = false;
    FUZZ_CHECK(exact::ReadZoneHemisphere(words[0], zone, north),
               "written zone and hemisphere do not read back: " + where);
    const double easting = ReadWritten(words[1], where);
    const double northing = ReadWritten(words[2], where);
    exact::LatLongDegrees back{};
    std::string error;
    FUZZ_CHECK(exact::StandardInverse(zone, north, easting, northing, back, &error),
               "--standard-zones -i refuses what was written (" + error + "): " + where);
    if (std::fabs(latitude) > 90.0 - 1e-6) {
        back.longitudeDegrees = longitude;  // at a pole every longitude is the same point
    }
    const double rounding =
        WrittenRounding(setup.options.precision, std::max(std::fabs(easting), std::fabs(northing)));
    CheckAnglesBack(latitude, longitude, back.latitudeDegrees, back.longitudeDegrees, rounding,
                    where);
}

void CheckMgrsRoundTrip(const Setup& setup, double latitude, double longitude,
                        std::string_view reference, const std::string& where) {
    std::string error;
    exact::LatLongDegrees centre{};
    FUZZ_CHECK(exact::MgrsInverse(reference, centre, &error),
               "--mgrs -i refuses the reference written (" + error + "): " + where);
    exact::StandardGridPoint point{};
    FUZZ_CHECK(exact::StandardForward(latitude, longitude, point, &error),
               "the point has no standard zone (" + error + "): " + where);
    // The centre in the point's zone, and in its hemisphere's northings.
    int zone = 0;
    bool north = false;
    double easting = 0.0;
    double northing = 0.0;
    double convergence = 0.0;
    double scale = 0.0;
    try {
        UTMUPS::Forward(centre.latitudeDegrees, centre.longitudeDegrees, zone, north, easting,
                        northing, convergence, scale, point.zone);
    } catch (const GeographicLib::GeographicErr& e) {
        FUZZ_CHECK(false, std::string("the square's centre is not in the point's zone: ") +
                              e.what() + ": " + where);
    }
    if (zone != UTMUPS::UPS && north != point.north) {
        northing += point.north ? -UTMUPS::UTMShift() : UTMUPS::UTMShift();
    }
    // The reference is truncated to a square of 10^(5 - digits) metres holding the point.
    const double half = 0.5 * std::pow(10.0, 5 - MgrsPrecision(setup.options.precision));
    const double eastingOff = std::fabs(easting - point.grid.eastingMetres);
    const double northingOff = std::fabs(northing - point.grid.northingMetres);
    FUZZ_CHECK(eastingOff <= half + kRoundTripSlack && northingOff <= half + kRoundTripSlack,
               "the square's centre is " + Full(eastingOff) + " m and " + Full(northingOff) +
                   " m from the point, more than half the square (" + Full(half) + " m): " + where);
}

void CheckRoundTrip(const Setup& setup, std::string_view in, std::string_view out,
                    const std::string& where) {
    double latitude = 0.0;
    double longitude = 0.0;
    FUZZ_CHECK(
        ReadPoint(in, setup.options.angleInput == point::AngleForm::kDms, latitude, longitude),
        "accepted line whose point does not read as two angles: " + where);
    const std::vector<std::string_view> words = Words(out);
    switch (setup.zones) {
        case Zones::kOwnZoneText:
        case Zones::kFixedZone:
            CheckZoneTextRoundTrip(setup, latitude, longitude, words, where);
            break;
        case Zones::kStandard:
            CheckStandardRoundTrip(setup, latitude, longitude, words, where);
            break;
        case Zones::kMgrs:
            CheckMgrsRoundTrip(setup, latitude, longitude, words[0], where);
            break;
    }
}

void CheckRun(std::string_view input, const Setup& setup) {
    int status = -1;
    const std::string output = RunTool(input, setup.options, status);
    if (!batch::ForeignEncoding(input).empty()) {
        FUZZ_CHECK(status == batch::kExitUsage && output.empty(),
                   "UTF-16 or UTF-32 input not refused: " + Show(input));
        return;
    }
    // The run's buffer, as RunTool sets it, for the reading of old Mac line ends.
    const std::string read =
        projkit::fuzz::AsRunReadsLineEnds(input, std::max<std::size_t>(input.size() + 1, 64));
    const std::vector<std::string_view> lines = InputLines(read);
    const std::vector<std::string_view> outLines = OutputLines(output, lines.size(), input);
    const std::size_t resultFields = ResultFields(setup);
    bool anyError = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view in = lines[i];
        const std::string_view out = outLines[i];
        const std::string where =
            "line " + std::to_string(i + 1) + " " + Show(in) + " gave " + Show(out);
        if (IsCommentLine(in) || IsBlankLine(in)) {
            FUZZ_CHECK(out == in, "blank or comment line not copied: " + where);
            continue;
        }
        if (out.starts_with("ERROR: ")) {
            anyError = true;
            FUZZ_CHECK(IsPrintable(out) && out.ends_with('"'), "unprintable error: " + where);
            FUZZ_CHECK(out.size() <= kLongestErrorLine, "error line too long: " + where);
            continue;
        }
        FUZZ_CHECK(IsPrintable(out) && !out.starts_with(' ') && !out.ends_with(' ') &&
                       out.find("  ") == std::string_view::npos &&
                       Words(out).size() == resultFields,
                   "result of the wrong shape: " + where);
        FUZZ_CHECK(
            out.find("nan") == std::string_view::npos && out.find("inf") == std::string_view::npos,
            "result not finite: " + where);
        if (setup.options.direction == Direction::kForward) {
            CheckRoundTrip(setup, in, out, where);
        }
    }
    FUZZ_CHECK(status == (anyError ? 1 : 0),
               "exit status " + std::to_string(status) + " for " + Show(input));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t header[3] = {0, 0, 0};
    if (size >= 3) {
        std::copy(data, data + 3, header);
        data += 3;
        size -= 3;
    }
    Setup setup;
    if (!SetupFrom(header[0], header[1], header[2], setup)) {
        return 0;  // a command line the tool refuses with a usage error
    }
    CheckRun(std::string_view(reinterpret_cast<const char*>(data), size), setup);
    return 0;
}

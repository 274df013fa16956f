/*
 * Turns the words of the command line into an Options value or the text of a usage error.
 * ParseCommandLine runs an ArgumentReader over the words; it looks up each option in a static
 * table and calls that row's handler, which checks the value and stores it in the shared
 * ParseResult. Words that are not options collect as the point's values. A handler sees only what
 * earlier words have set, so rules that span several options are mostly left to CheckCombination
 * and CheckPositionals, which judge the finished set. An empty error text stands for success.
 */
#include "cli/options.h"

#include <charconv>
#include <optional>
#include <utility>

#include "point/form_names.h"
#include "point/refusal.h"
#include "point/spheroid_name.h"
#include "point/zone.h"
#include "projkit/datum.h"
#include "text/char_class.h"

namespace projkit::cli {

namespace {

// A negative number such as "-75" or "-0.5,-30,0" is a value, not a bundle of flags.
bool LooksLikeValue(std::string_view arg) {
    // A digit or a point after the minus decides, so "-75" and "-.5" are values while "-d" is an
    // option. For the same reason a digit cannot serve as a short option letter.
    return arg.size() >= 2 && arg[0] == '-' && (IsDigit(arg[1]) || arg[1] == '.');
}

// Accepts text only when it is a number from its first character to its last and lies in
// low..high. With 0..17, "7" is taken; "7x" stops before the end, "+7" and an empty text are no
// numbers to from_chars, and "-1" and "18" fall outside the range. A number too large for int
// fails through ec. On failure result keeps its former value.
bool ParseWhole(std::string_view text, int low, int high, int& result) {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || value < low || value > high) {
        return false;
    }
    result = value;
    return true;
}

// Puts a refused value in double quotes for an error message, so that an empty value or one with
// blanks at its ends can still be seen. Quotes inside the text are not escaped, so this is for
// display only.
std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

// The --delimiter value: one character, or the words for the invisible ones.
bool ParseDelimiter(std::string_view text, char& delimiter) {
    // The first comparison is with two characters, a backslash and a t, which is what arrives when
    // the shell does not turn \t into a tab itself.
    if (text == "\\t" || EqualsIgnoringCase(text, "tab")) {
        delimiter = '\t';
        return true;
    }
    // The size counts bytes, so a character that takes several bytes in UTF-8 is refused, as is an
    // empty text.
    if (text.size() != 1) {
        return false;
    }
    delimiter = text[0];
    return true;
}

// Group titles: each row of the option table ends with one of these, so a new option joins a group
// by naming its constant.
constexpr const char* kMain = "";
constexpr const char* kCsv = "CSV files:";
constexpr const char* kEngine = "Engines:";
constexpr const char* kDatum = "Datums (through PROJ, the exact engine only):";

}  // namespace

// Reads a spheroid by number or name through point::ReadSpheroid. When the text is not recognised,
// spheroid is left as it was and the caller words the error.
bool ParseSpheroid(std::string_view text, SpheroidIndex& spheroid) {
    const std::optional<SpheroidIndex> read = point::ReadSpheroid(text);
    if (read) {
        spheroid = *read;
    }
    return read.has_value();
}

// The one list of options, which ArgumentReader searches for both long and short names. A row
// holds the long name, the short letter or 0, the name of the value or nullptr for a flag, the
// help text, the handler and the group title. A handler returns an empty text when it accepts the
// value and the usage error otherwise. Handlers run in the order of the words typed, so one that
// depends on another option must give the same outcome whichever comes first.
const std::vector<OptionSpec>& OptionTable() {
    using Direction = batch::Direction;
    // Built on the first call and kept until the program ends, so pointers to its rows, such as
    // those Find returns, stay valid.
    static const std::vector<OptionSpec> table = {
        {"spheroid", 'e', "S",
         "0..7 or a name: the list text or a usual spelling (\"WGS 84\",\n"
         "\"wgs84\", \"Airy\", any case); default 6, WGS 84,\n"
         "because piped coordinates mostly come from GPS receivers and\n"
         "web maps (the window keeps its own default)",
         [](Options& o, std::string_view v) -> std::string {
             if (!ParseSpheroid(v, o.convert.spheroid)) {
                 return point::UnknownSpheroid(Quoted(v), "--help");
             }
             // The default is also a valid choice, so the value cannot show whether -e was typed.
             // CheckCombination needs to know, because it refuses even "-e 6" beside a datum
             // option.
             o.spheroidGiven = true;
             return {};
         },
         kMain},
        {"zone", 'z', "Z",
         "zone text: a zone number 1..60 and a band letter C..X (no I or O),\n"
         "such as 18S; bands C..M lie south of the equator, N..X north (so\n"
         "18N is a northern zone). Forward: omitted = each point's own zone,\n"
         "printed first on its line. Inverse: omitted = each input line\n"
         "starts with its zone (ZONE X Y). Zones read (here and in CSV files)\n"
         "may have blanks and leading zeros: 18 S, 018S.",
         [](Options& o, std::string_view v) -> std::string {
             // Read with --hemisphere and --zone-letters, wherever they stand (CheckOptions).
             if (v.empty()) {
                 return std::string(point::Words(point::Refusal::kNotAZone)) + ": " + Quoted(v);
             }
             o.convert.zone = std::string(v);
             return {};
         },
         kMain},
        {"hemisphere", 0, "H",
         "where the zones read lie: north or south of the equator (a zone\n"
         "may then be a bare number, 18; a band letter must agree), or\n"
         "column: a hemisphere column (N, S, north or south) after the\n"
         "zone column of a CSV file (ZONE,HEMISPHERE,X,Y)",
         [](Options& o, std::string_view v) -> std::string {
             const std::optional<batch::Hemisphere> hemisphere = batch::HemisphereChoiceNamed(v);
             if (!hemisphere) {
                 return "--hemisphere is north, south or column, not " + Quoted(v);
             }
             o.convert.hemisphere = *hemisphere;
             return {};
         },
         kMain},
        {"zone-letters", 0, "L",
         "what a zone's letter means: band (default: C..X, 18S is 32..40 N)\n"
         "or hemisphere (N north, S south of the equator, as files of some\n"
         "tools write 18N and 18S)",
         [](Options& o, std::string_view v) -> std::string {
             if (EqualsIgnoringCase(v, "band")) {
                 o.convert.zoneLetters = batch::ZoneLetters::kBand;
             } else if (EqualsIgnoringCase(v, "hemisphere")) {
                 o.convert.zoneLetters = batch::ZoneLetters::kHemisphere;
             } else {
                 return "--zone-letters is band or hemisphere, not " + Quoted(v);
             }
             return {};
         },
         kMain},
        {"inverse", 'i', nullptr, "UTM to latitude/longitude (default: latitude/longitude to UTM)",
         [](Options& o, std::string_view) -> std::string {
             // --find-zone makes the mirrored test, so whichever of the two comes second reports
             // the conflict. Both write the same direction field, and without the tests the later
             // one would silently win. Repeating -i is harmless.
             if (o.convert.direction == Direction::kFindZone) {
                 return "--find-zone and --inverse cannot be used together";
             }
             o.convert.direction = Direction::kInverse;
             return {};
         },
         kMain},
        {"dms", 'd', nullptr,
         "angles as deg,min,sec (default: decimal degrees), as\n"
         "with --angles dms",
         [](Options& o, std::string_view) -> std::string {
             o.convert.angleInput = point::AngleForm::kDms;
             // An explicit --angle-format wins in either order: "--angle-format decimal -d" skips
             // this assignment, and "-d --angle-format decimal" overwrites it. Both read
             // deg,min,sec and write decimal degrees.
             if (!o.angleFormatGiven) {
                 o.convert.angleOutput = point::AngleOutput::kDms;
             }
             return {};
         },
         kMain},
        {"angles", 0, "FORM",
         "how angles are read: decimal (34.2093, the default), dms\n"
         "(34,12,33.55) or any: the forms people write, 40°26'46\"N,\n"
         "N 40 26.767, 40:26:46N, 40.446S, -79.982, a whole line (or\n"
         "the one value) holding the pair: 40.446, -79.982, and\n"
         "POINT (-79.982 40.446)",
         [](Options& o, std::string_view v) -> std::string {
             const std::optional<point::AngleForm> form = point::AngleFormNamed(v);
             if (!form) {
                 return "--angles takes decimal, dms or any, not " + Quoted(v);
             }
             // With any, only the input changes and the output keeps what was set before: "-d
             // --angles any" still writes deg,min,sec. By contrast "-d --angles decimal" goes back
             // to decimal on both sides.
             o.convert.angleInput = *form;
             // The window's forms are written as they are read.
             if (*form != point::AngleForm::kAny && !o.angleFormatGiven) {
                 o.convert.angleOutput = *form == point::AngleForm::kDms
                                             ? point::AngleOutput::kDms
                                             : point::AngleOutput::kDecimal;
             }
             return {};
         },
         kMain},
        {"angle-format", 0, "FORM",
         "how angles are written: decimal (40.4462), dms (40,26,46.3),\n"
         "dms-hemisphere (40°26'46.30\"N), dm-hemisphere (40°26.7720'N)\n"
         "or decimal-hemisphere (40.446200°N); default decimal, or dms\n"
         "with -d or --angles dms. -p sets the digits of the last part",
         [](Options& o, std::string_view v) -> std::string {
             const std::optional<point::AngleOutput> form = point::AngleOutputNamed(v);
             if (!form) {
                 return "--angle-format takes decimal, dms, dms-hemisphere, dm-hemisphere or "
                        "decimal-hemisphere, not " +
                        Quoted(v);
             }
             o.convert.angleOutput = *form;
             // Tells a later -d or --angles to leave the output form alone; an earlier one has
             // just been overwritten.
             o.angleFormatGiven = true;
             return {};
         },
         kMain},
        {"find-zone", 0, nullptr, "print the zone text of each latitude/longitude",
         [](Options& o, std::string_view) -> std::string {
             if (o.convert.direction == Direction::kInverse) {
                 return "--find-zone and --inverse cannot be used together";
             }
             o.convert.direction = Direction::kFindZone;
             return {};
         },
         kMain},
        {"mgrs", 0, nullptr,
         "WGS 84: MGRS references out, or in with -i (blanks between\n"
         "the groups read: 18T WL 84514 03918), in the standard zones\n"
         "(polar references too), or with --legacy on the window's\n"
         "grid. -p N (0..6) gives 5 + N digits a coordinate; without\n"
         "-p 1 m",
         [](Options& o, std::string_view) -> std::string {
             o.convert.mgrs = true;
             return {};
         },
         kMain},
        {"precision", 'p', "N",
         "digits after the decimal point: of metres, of decimal degrees,\n"
         "of the seconds in deg,min,sec (0..17). Without it: metres and\n"
         "decimal degrees with up to 15 significant digits, seconds\n"
         "with 9 decimals; with --legacy, angles as the window writes\n"
         "them (6 significant digits, up to 36 m off: give -p 7 for\n"
         "the full value), and with --csv 7 decimals of a degree (5 of\n"
         "the second in deg,min,sec)",
         [](Options& o, std::string_view v) -> std::string {
             // Only the general range is tested here. The help gives a narrower one for --mgrs,
             // but that option may still follow, so a handler cannot judge by it.
             if (!ParseWhole(v, 0, batch::kMaxPrecision, o.convert.precision)) {
                 return "precision must be a whole number from 0 to " +
                        std::to_string(batch::kMaxPrecision) + ", not " + Quoted(v);
             }
             return {};
         },
         kMain},
        {"jobs", 'j', "N",
         "convert on N threads (default 0: every core, once the\n"
         "input passes 256 KiB; 1: one thread); the output is the\n"
         "same, in input order",
         [](Options& o, std::string_view v) -> std::string {
             if (!ParseWhole(v, 0, 1024, o.convert.jobs)) {
                 return "jobs must be a whole number from 0 (every core) to 1024, not " + Quoted(v);
             }
             return {};
         },
         kMain},
        {"help", 'h', nullptr, "this text",
         [](Options& o, std::string_view) -> std::string {
             o.help = true;
             return {};
         },
         kMain},
        {"version", 0, nullptr, "the version",
         [](Options& o, std::string_view) -> std::string {
             o.version = true;
             return {};
         },
         kMain},
        {"csv", 0, nullptr,
         "the input is a CSV file with a header row; every row is written\n"
         "as it came, with the new columns and an error column appended",
         [](Options& o, std::string_view) -> std::string {
             o.convert.csv = true;
             return {};
         },
         kCsv},
        {"delimiter", 0, "C",
         "the CSV field separator: one character such as ';', or tab\n"
         "(default ',')",
         [](Options& o, std::string_view v) -> std::string {
             if (!ParseDelimiter(v, o.convert.delimiter)) {
                 return "the delimiter must be one character or tab, not " + Quoted(v);
             }
             // Kept apart from the delimiter itself because a ',' given by hand equals the
             // default, and CheckCombination refuses the option without --csv whatever its value.
             o.delimiterGiven = true;
             return {};
         },
         kCsv},
        {"decimal-comma", 0, nullptr,
         "numbers with a decimal comma (40,446), read and written, as\n"
         "spreadsheets in many languages write them; with a delimiter\n"
         "other than ',' (such as --delimiter ';')",
         [](Options& o, std::string_view) -> std::string {
             o.convert.decimalComma = true;
             return {};
         },
         kCsv},
        {"columns", 0, "A,B",
         "the point's columns by header name: LAT,LON, or X,Y, ZONE,X,Y\n"
         "with -i (default: found by name, see below); a name with a comma\n"
         "in double quotes: '\"Lat, deg\",Lon'",
         [](Options& o, std::string_view v) -> std::string {
             if (v.empty()) {
                 return "--columns needs the point's column names, such as lat,lon";
             }
             o.convert.columns = batch::SplitColumnNames(v);
             return {};
         },
         kCsv},
        {"exact", 0, nullptr,
         "the default engine: the full transverse Mercator series\n"
         "(Kruger's, to about 5 nm) on the spheroid's defining\n"
         "values; angles in double precision. Zone texts and zones\n"
         "found as above. Without -p: metres and decimal degrees with\n"
         "15 significant digits, seconds with 9 decimals",
         [](Options& o, std::string_view) -> std::string {
             o.convert.exact = true;
             // Records that the word was typed. The exact field alone would only show which of
             // --exact and --legacy came last, while CheckCombination has to see that both were
             // given.
             o.exactGiven = true;
             return {};
         },
         kEngine},
        {"legacy", 0, nullptr,
         "the window's engine and texts, to the last digit: its\n"
         "truncated series and rounded constants, angles in single\n"
         "precision (0.3 m off near the central meridian, metres\n"
         "beyond 4 degrees from it); it has no standard zones,\n"
         "convergence or scale, nor polar MGRS references",
         [](Options& o, std::string_view) -> std::string {
             o.convert.exact = false;
             o.convert.windowTexts = true;
             o.legacyGiven = true;
             return {};
         },
         kEngine},
        {"standard-zones", 0, nullptr,
         "WGS 84: zones by the standard rules (Norway and Svalbard, UPS\n"
         "beyond 84N and 80S), written as GeoConvert writes them\n"
         "(18n X Y, n X Y) and read so with -i",
         [](Options& o, std::string_view) -> std::string {
             o.convert.standardZones = true;
             return {};
         },
         kEngine},
        {"convergence", 0, nullptr,
         "forward: meridian convergence (degrees) and point scale after\n"
         "each result, with 5 and 7 more decimals than -p (the exact\n"
         "engine only)",
         [](Options& o, std::string_view) -> std::string {
             o.convert.convergence = true;
             return {};
         },
         kEngine},
        {"from-datum", 0, "NAME",
         "the datum of the input: a name from --list-datums (NAD27,\n"
         "ED50, OSGB36, Tokyo, ...) or an EPSG code of a geographic\n"
         "CRS (EPSG:4267); default WGS 84 when --to-datum is given.\n"
         "Latitude/longitude are shifted to the output's datum by the\n"
         "operation PROJ gives for the point's place; UTM on either\n"
         "side is on that datum's own ellipsoid (no -e). The operation\n"
         "and its accuracy are written to standard error",
         [](Options& o, std::string_view v) -> std::string {
             // The resolved datum is dropped: the call only makes an unknown name fail here, with
             // the resolver's own message. What is stored is the text as typed, which later code
             // resolves again.
             datum::DatumRef ref;
             std::string error;
             if (!datum::ResolveDatum(v, ref, &error)) {
                 return error;
             }
             o.convert.fromDatum = std::string(v);
             return {};
         },
         kDatum},
        {"to-datum", 0, "NAME", "the datum of the output, as --from-datum; default WGS 84",
         [](Options& o, std::string_view v) -> std::string {
             datum::DatumRef ref;
             std::string error;
             if (!datum::ResolveDatum(v, ref, &error)) {
                 return error;
             }
             o.convert.toDatum = std::string(v);
             return {};
         },
         kDatum},
        {"allow-ballpark", 0, nullptr,
         "use an operation PROJ marks as a ballpark (no datum shift at\n"
         "all: errors of up to hundreds of metres) or one of unknown\n"
         "accuracy where nothing better covers the point; without it\n"
         "such a point is an error",
         [](Options& o, std::string_view) -> std::string {
             o.convert.allowBallpark = true;
             return {};
         },
         kDatum},
        {"list-datums", 0, nullptr, "the datum names with their EPSG codes and areas",
         [](Options& o, std::string_view) -> std::string {
             // Reading goes on after this, as after --help and --version, so a bad word further
             // along is still reported.
             o.listDatums = true;
             return {};
         },
         kDatum},
    };
    return table;
}

namespace {

// The command line read word by word: each option applied from the table, the other words kept
// as the point's values.
class ArgumentReader {
  public:
    // Keeps a reference to result and stores values as views of the words, so both result and argv
    // must outlive the reader, and argv must outlive the options as well.
    ArgumentReader(int argc, const char* const* argv, ParseResult& result)
        : argc_(argc), argv_(argv), result_(result) {}

    // False (with the error set) at the first word refused.
    bool ReadAll() {
        bool optionsEnded = false;
        for (i_ = 1; i_ < argc_; ++i_) {
            const std::string_view arg = argv_[i_];
            // A lone "-" and an empty word count as values; the size test also keeps arg[1] in
            // range for the tests that follow. LooksLikeValue comes before the option branches,
            // otherwise "-75" would be read as short options.
            if (optionsEnded || arg.size() < 2 || arg[0] != '-' || LooksLikeValue(arg)) {
                result_.options.positionals.push_back(arg);
            } else if (arg == "--") {
                // The marker itself is not kept. From here on all words are values, even a second
                // "--" or one spelled like an option.
                optionsEnded = true;
            } else if (!(arg[1] == '-' ? ReadLong(arg) : ReadShort(arg))) {
                return false;
            }
        }
        return true;
    }

  private:
    // "--name", "--name=value" or "--name value".
    bool ReadLong(std::string_view arg) {
        // Only the first '=' splits the word, so "--columns=a=b" gives the name columns and the
        // value a=b. "--zone=" counts as having a value, an empty one, so the next word is not
        // taken and the handler decides about the empty text.
        std::string_view name = arg.substr(2);
        std::string_view value;
        bool hasValue = false;
        if (const auto eq = name.find('='); eq != std::string_view::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        // The whole name must match, in the same case: shortened names are unknown options.
        const OptionSpec* spec = Find([&](const OptionSpec& s) { return name == s.longName; });
        if (spec == nullptr) {
            return Fail("unknown option " + Quoted(arg));
        }
        const std::string shown = "option --" + std::string(name);
        if (spec->valueName != nullptr && !hasValue) {
            // The next word is taken whatever it looks like, so "--zone --csv" makes "--csv" the
            // zone and the handler or a later check has to refuse it.
            if (!TakeNext(value)) {
                return Fail(shown + " needs a value");
            }
        } else if (spec->valueName == nullptr && hasValue) {
            // A flag with a value, such as "--csv=1", is refused rather than having the value
            // ignored.
            return Fail(shown + " takes no value");
        }
        return Apply(*spec, value);
    }

    // One or more short options: "-id", "-e6", "-p 3".
    bool ReadShort(std::string_view arg) {
        // Walks the letters after the '-'. In "-ip3", i is a flag and is applied, then p needs a
        // value and takes the rest of the word, "3", which ends the walk. Flags before a refused
        // letter have already been applied, but the error stops the whole reading.
        for (std::size_t k = 1; k < arg.size(); ++k) {
            const char letter = arg[k];
            const OptionSpec* spec = Find(
                [&](const OptionSpec& s) { return s.shortName != 0 && s.shortName == letter; });
            if (spec == nullptr) {
                return Fail(std::string("unknown option -") + letter);
            }
            if (spec->valueName == nullptr) {
                if (!Apply(*spec, {})) {
                    return false;
                }
                continue;
            }
            // The rest of the word is the value, or else the next word.
            std::string_view value = arg.substr(k + 1);
            // An '=' is not a separator here: "-p=3" hands "=3" to the handler, which refuses it
            // as a number. The next word is fetched only when nothing follows the letter.
            if (value.empty() && !TakeNext(value)) {
                return Fail(std::string("option -") + letter + " needs a value");
            }
            return Apply(*spec, value);
        }
        return true;
    }

    // Returns the row that matches, or nullptr when there is none. The search runs through the
    // whole table, so if two rows shared a name the later one would be used; names and letters
    // should therefore be unique.
    template <class Matches>
    static const OptionSpec* Find(Matches matches) {
        const OptionSpec* found = nullptr;
        for (const OptionSpec& candidate : OptionTable()) {
            if (matches(candidate)) {
                found = &candidate;
            }
        }
        return found;
    }

    // Moves i_ on to the word it returns, so that the loop in ReadAll does not read the value
    // again as a word of its own. At the end of the command line it returns false and leaves value
    // unchanged.
    bool TakeNext(std::string_view& value) {
        if (i_ + 1 >= argc_) {
            return false;
        }
        value = argv_[++i_];
        return true;
    }

    // Applies an option; false (with the error set) when it refuses its value.
    bool Apply(const OptionSpec& spec, std::string_view value) {
        // Assigning without a look at the old error loses nothing, since reading stops at the
        // first refusal and the text is still empty here.
        result_.error = spec.set(result_.options, value);
        return result_.error.empty();
    }

    // Returns false so that a caller can set the error and stop in one return statement.
    bool Fail(std::string error) {
        result_.error = std::move(error);
        return false;
    }

    int argc_;
    const char* const* argv_;
    ParseResult& result_;
    // Index of the word being read, shared by ReadAll and TakeNext; it starts at 1 because argv[0]
    // is the program's name.
    int i_ = 1;
};

// The options together: the usage error of a combination, or an empty text.
std::string CheckCombination(const Options& o) {
    if (batch::ShiftsDatum(o.convert) && o.spheroidGiven) {
        return "--spheroid with --from-datum or --to-datum: UTM is on the datum's own ellipsoid";
    }
    if (o.convert.allowBallpark && !batch::ShiftsDatum(o.convert)) {
        return "--allow-ballpark needs --from-datum or --to-datum";
    }
    if (o.exactGiven && o.legacyGiven) {
        return "--exact and --legacy choose different engines: give one";
    }
    if (o.delimiterGiven && !o.convert.csv) {
        return "--delimiter needs --csv";
    }
    // Rules about the conversion settings themselves are left to the batch code. The tests above
    // come first because they depend on which words were typed, which the convert settings alone
    // do not show.
    if (std::string error = batch::CheckOptions(o.convert); !error.empty()) {
        return error;
    }
    if (o.convert.csv && !o.positionals.empty()) {
        return "--csv reads a file from standard input and takes no values";
    }
    return {};
}

// The values of one point given on the command line: as many as the point has fields.
std::string CheckPositionals(const Options& o) {
    // The number of fields depends on the options, for example on whether a zone was given, so
    // this can run only after all words have been read.
    const std::size_t pointFields = batch::PointFieldCount(o.convert);
    const bool pair = o.positionals.size() == 1 && batch::PairInOneField(o.convert);
    // No values at all is valid too: main then converts standard input. A single value passes for
    // a two-field point when the chosen angle form lets one text hold the pair, as in "40.446,
    // -79.982".
    if (o.positionals.empty() || o.positionals.size() == pointFields || pair) {
        return {};
    }
    const std::string got = std::to_string(o.positionals.size());
    if (pointFields == 1) {
        return "expected one MGRS reference, got " + got + " values";
    }
    // Must stand before the general three-field case, which would otherwise answer with advice
    // about -z that does not fit the standard zones.
    if (pointFields == 3 && o.convert.standardZones) {
        return "expected ZONE X Y (the zone as 18n, or n for UPS), got " + got + " values";
    }
    if (pointFields == 3) {
        return "expected ZONE X Y (or -z ZONE and X Y), got " + got + " values";
    }
    return "expected two values, got " + got;
}

}  // namespace

// Returns the options together with the error, and the caller must look at the error first, since
// the options may be only partly filled when it is set.
ParseResult ParseCommandLine(int argc, const char* const* argv) {
    ParseResult result;
    Options& o = result.options;
    // Every core by default: the run starts its threads only for a long input, so a single
    // point or a short pipe stays on one.
    o.convert.jobs = 0;
    // The reader runs to its end or to a refused word before the flags are tested, so --help may
    // stand anywhere. With --help, --version or --list-datums the checks below are skipped:
    // "--help --delimiter ;" is accepted although --csv is absent.
    if (!ArgumentReader(argc, argv, result).ReadAll() || o.help || o.version || o.listDatums) {
        return result;
    }
    result.error = CheckCombination(o);
    // Runs only when the combination is valid; otherwise its result, often empty, would replace
    // the error already found.
    if (result.error.empty()) {
        result.error = CheckPositionals(o);
    }
    return result;
}

}  // namespace projkit::cli

#include "cli/options.h"

#include <charconv>
#include <cstring>

#include "engine/projection.h"

namespace projkit::cli {

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

// A negative number such as "-75" or "-0.5,-30,0" is a value, not a bundle of flags.
bool LooksLikeValue(std::string_view arg) {
    return arg.size() >= 2 && arg[0] == '-' && ((arg[1] >= '0' && arg[1] <= '9') || arg[1] == '.');
}

bool ParsePrecision(std::string_view text, int& precision) {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || value < 0 ||
        value > kMaxPrecision) {
        return false;
    }
    precision = value;
    return true;
}

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

// The options of the exact mode that cannot go together, or without it; empty when none.
std::string ExactModeConflict(const Options& o) {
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
        return {};
    }
    if (o.mode == Mode::kFindZone) {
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
    if (o.mgrs && o.mode == Mode::kForward && o.precision > kMaxMgrsPrecision) {
        return "with --mgrs the precision must be 0 (1 m) to " + std::to_string(kMaxMgrsPrecision) +
               " (1 micrometre)";
    }
    if (o.convergence && o.mode == Mode::kInverse) {
        return "--convergence is written on forward lines only and takes no --inverse";
    }
    return {};
}

}  // namespace

bool ParseSpheroid(std::string_view text, SpheroidIndex& spheroid) {
    if (text.size() == 1 && text[0] >= '0' && text[0] < '0' + kSpheroidCount) {
        spheroid = static_cast<SpheroidIndex>(text[0] - '0');
        return true;
    }
    for (int i = 0; i < kSpheroidCount; ++i) {
        if (EqualsIgnoringCase(text, kSpheroidNames[i])) {
            spheroid = static_cast<SpheroidIndex>(i);
            return true;
        }
    }
    return false;
}

ParseResult ParseCommandLine(int argc, const char* const* argv) {
    ParseResult result;
    Options& o = result.options;
    bool findZone = false;
    bool inverse = false;

    // Applies an option that takes a value; false (with the error set) if the value is bad.
    auto applyValue = [&](char option, std::string_view value) {
        switch (option) {
            case 'e':
                if (!ParseSpheroid(value, o.spheroid)) {
                    result.error =
                        "unknown spheroid " + Quoted(value) + " (give 0..7 or a name from --help)";
                    return false;
                }
                return true;
            case 'z':
                if (!IsValidZoneText(value)) {
                    result.error = "not a zone: " + Quoted(value) + " (a zone looks like 18S)";
                    return false;
                }
                o.zone = std::string(value);
                return true;
            case 'p':
                if (!ParsePrecision(value, o.precision)) {
                    result.error = "precision must be a whole number from 0 to " +
                                   std::to_string(kMaxPrecision) + ", not " + Quoted(value);
                    return false;
                }
                return true;
            default:
                return false;
        }
    };
    auto takesValue = [](char option) { return option == 'e' || option == 'z' || option == 'p'; };

    struct LongOption {
        const char* name;
        char shortName;
    };
    static constexpr LongOption kLongOptions[] = {
        {"spheroid", 'e'},
        {"zone", 'z'},
        {"inverse", 'i'},
        {"dms", 'd'},
        {"precision", 'p'},
        {"help", 'h'},
        {"version", 'V'},
        {"find-zone", 'f'},
        // Long names only: their letters are not taken as short options.
        {"exact", 'X'},
        {"standard-zones", 'S'},
        {"mgrs", 'M'},
        {"convergence", 'C'},
    };

    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-' || LooksLikeValue(arg)) {
            o.positionals.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg[1] == '-') {
            std::string_view name = arg.substr(2);
            std::string_view inlineValue;
            bool hasInlineValue = false;
            if (const auto eq = name.find('='); eq != std::string_view::npos) {
                inlineValue = name.substr(eq + 1);
                name = name.substr(0, eq);
                hasInlineValue = true;
            }
            char option = 0;
            for (const LongOption& candidate : kLongOptions) {
                if (name == candidate.name) {
                    option = candidate.shortName;
                }
            }
            if (option == 0) {
                result.error = "unknown option " + Quoted(arg);
                return result;
            }
            if (takesValue(option)) {
                if (!hasInlineValue) {
                    if (i + 1 >= argc) {
                        result.error = "option --" + std::string(name) + " needs a value";
                        return result;
                    }
                    inlineValue = argv[++i];
                }
                if (!applyValue(option, inlineValue)) {
                    return result;
                }
                continue;
            }
            if (hasInlineValue) {
                result.error = "option --" + std::string(name) + " takes no value";
                return result;
            }
            switch (option) {
                case 'i':
                    inverse = true;
                    break;
                case 'd':
                    o.dms = true;
                    break;
                case 'h':
                    o.help = true;
                    break;
                case 'V':
                    o.version = true;
                    break;
                case 'f':
                    findZone = true;
                    break;
                case 'X':
                    o.exact = true;
                    break;
                case 'S':
                    o.standardZones = true;
                    break;
                case 'M':
                    o.mgrs = true;
                    break;
                case 'C':
                    o.convergence = true;
                    break;
                default:
                    break;
            }
            continue;
        }
        // One or more short options: "-id", "-e6", "-p 3".
        for (std::size_t k = 1; k < arg.size(); ++k) {
            const char option = arg[k];
            if (takesValue(option)) {
                std::string_view value = arg.substr(k + 1);
                if (value.empty()) {
                    if (i + 1 >= argc) {
                        result.error = std::string("option -") + option + " needs a value";
                        return result;
                    }
                    value = argv[++i];
                }
                if (!applyValue(option, value)) {
                    return result;
                }
                break;
            }
            switch (option) {
                case 'i':
                    inverse = true;
                    break;
                case 'd':
                    o.dms = true;
                    break;
                case 'h':
                    o.help = true;
                    break;
                default:
                    result.error = std::string("unknown option -") + option;
                    return result;
            }
        }
    }

    if (o.help || o.version) {
        return result;
    }
    if (findZone && inverse) {
        result.error = "--find-zone and --inverse cannot be used together";
        return result;
    }
    if (findZone && !o.zone.empty()) {
        result.error = "--find-zone finds the zone itself and takes no --zone";
        return result;
    }
    o.mode = findZone ? Mode::kFindZone : inverse ? Mode::kInverse : Mode::kForward;
    result.error = ExactModeConflict(o);
    if (!result.error.empty()) {
        return result;
    }

    const std::size_t pointFields = PointFieldCount(o);
    if (!o.positionals.empty() && o.positionals.size() != pointFields) {
        const std::string got = std::to_string(o.positionals.size());
        if (pointFields == 1) {
            result.error = "expected one MGRS reference, got " + got + " values";
        } else if (pointFields == 3 && o.standardZones) {
            result.error =
                "expected ZONE X Y (the zone as 18n, or n for UPS), got " + got + " values";
        } else if (pointFields == 3) {
            result.error = "expected ZONE X Y (or -z ZONE and X Y), got " + got + " values";
        } else {
            result.error = "expected two values, got " + got;
        }
        return result;
    }
    return result;
}

std::size_t PointFieldCount(const Options& options) {
    if (options.mode != Mode::kInverse) {
        return 2;
    }
    if (options.mgrs) {
        return 1;
    }
    return options.zone.empty() ? 3 : 2;
}

std::string UsageText() {
    return "Usage: projkit-cli [options] [A B]\n"
           "Try 'projkit-cli --help' for more information.\n";
}

std::string HelpText() {
    std::string text =
        "Usage: projkit-cli [options] [A B]\n"
        "\n"
        "Converts latitude/longitude to UTM and back, or finds the UTM zone of a place,\n"
        "with the same engine and the same texts as the projkit window.\n"
        "With two values (A B; with -i and no -z: ZONE X Y) it converts that one point;\n"
        "otherwise it reads standard input, one point a line, and writes one line for each\n"
        "input line.\n"
        "\n"
        "  -e, --spheroid S     0..7 or the list text (\"WGS 84\", any case); default 6, WGS 84,\n"
        "                       because piped coordinates mostly come from GPS receivers and\n"
        "                       web maps (the window keeps its own default)\n"
        "  -z, --zone Z         zone text such as 18S. Forward: omitted = each point's own zone,\n"
        "                       printed first on its line. Inverse: omitted = each input line\n"
        "                       starts with its zone (ZONE X Y).\n"
        "  -i, --inverse        UTM to latitude/longitude (default: latitude/longitude to UTM)\n"
        "  -d, --dms            angles as deg,min,sec (default: decimal degrees)\n"
        "      --find-zone      print the zone text of each latitude/longitude\n"
        "  -p, --precision N    digits after the decimal point: of metres, of decimal degrees,\n"
        "                       of the seconds in deg,min,sec (0..17). Without it: UTM X and Y\n"
        "                       with up to 15 significant digits, angles as the window writes\n"
        "                       them\n"
        "  -h, --help           this text\n"
        "      --version        the version\n"
        "\n"
        "Exact mode:\n"
        "      --exact          the full transverse Mercator series (GeographicLib's, about 5 nm)\n"
        "                       on the spheroid's defining values; angles in double precision.\n"
        "                       Zone texts and zones found as above. Without -p: metres and\n"
        "                       decimal degrees with 15 significant digits, seconds with 9\n"
        "                       decimals\n"
        "      --standard-zones with --exact, WGS 84: zones by the standard rules (Norway and\n"
        "                       Svalbard, UPS beyond 84N and 80S), written as GeoConvert writes\n"
        "                       them (18n X Y, n X Y) and read so with -i\n"
        "      --mgrs           with --exact, WGS 84: MGRS references out, or in with -i.\n"
        "                       -p N (0..6) gives 5 + N digits a coordinate; without -p 1 m\n"
        "      --convergence    with --exact, forward: meridian convergence (degrees) and point\n"
        "                       scale after each result, with 5 and 7 more decimals than -p\n"
        "\n"
        "Input: latitude then longitude (forward, --find-zone), or X then Y in metres (inverse).\n"
        "Fields are separated by blanks or tabs; in decimal mode a comma also separates, so a\n"
        "two-column CSV works; in deg,min,sec mode the commas belong to the angle\n"
        "(\"34,12,33.55\" or \"34, 12, 33.55\"). Blank lines and lines starting with '#' are\n"
        "copied through unchanged.\n"
        "\n"
        "A line that cannot be converted gives \"ERROR: ...\" on its output line and the run\n"
        "goes on. Exit status: 0 all lines converted, 1 some line failed (or reading or\n"
        "writing failed), 2 usage error.\n"
        "\n"
        "Spheroids:\n";
    for (int i = 0; i < kSpheroidCount; ++i) {
        text += "  " + std::to_string(i) + "  " + kSpheroidNames[i] + "\n";
    }
    return text;
}

}  // namespace projkit::cli

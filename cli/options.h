// The command line of projkit-cli: one table of its options, from which both the parsing and
// --help (help.h) come.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "batch/options.h"
#include "engine/projection.h"

namespace projkit::cli {

struct Options {
    batch::Options convert;                     // what is converted, and how
    std::vector<std::string_view> positionals;  // views into argv: one point to convert
    bool help = false;
    bool version = false;
    bool delimiterGiven = false;
    bool angleFormatGiven = false;  // --angle-format: -d and --angles leave the output alone
    bool exactGiven = false;        // --exact, which --legacy contradicts
    bool legacyGiven = false;       // --legacy: the window's engine
    bool spheroidGiven = false;     // -e, which a datum's own ellipsoid replaces
    bool listDatums = false;        // --list-datums
};

// One option: its long name, its short letter (0 when it has none), the name of its value
// (nullptr when it takes none), its help text (lines of at most 56 characters, '\n' between)
// and what it sets; set returns the usage error for a bad value, or an empty text.
struct OptionSpec {
    const char* longName;
    char shortName;
    const char* valueName;
    const char* help;
    std::string (*set)(Options& options, std::string_view value);
    const char* section;  // the --help heading it is listed under
};

// Every option of projkit-cli, in the order --help lists them.
const std::vector<OptionSpec>& OptionTable();

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is usable
};

ParseResult ParseCommandLine(int argc, const char* const* argv);

// Reads a spheroid given as its index 0..7 or its list text in any case; false if it is neither.
bool ParseSpheroid(std::string_view text, SpheroidIndex& spheroid);

}  // namespace projkit::cli

// The command line of projkit-cli: flags, their values and the positional point.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/projection.h"

namespace projkit::cli {

enum class Mode {
    kForward,   // latitude/longitude to UTM
    kInverse,   // UTM to latitude/longitude
    kFindZone,  // latitude/longitude to zone text
};

// Digits after the point that -p accepts; more would only print noise of a double.
inline constexpr int kMaxPrecision = 17;

struct Options {
    Mode mode = Mode::kForward;
    // WGS 84: coordinates piped in come mostly from GPS receivers and web maps.
    SpheroidIndex spheroid = 6;
    std::string zone;  // empty: each point's own zone (forward) or a zone on each line (inverse)
    bool dms = false;
    int precision = -1;  // -1: the window's texts; otherwise fixed notation with this many digits
    std::vector<std::string_view> positionals;  // views into argv
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is usable
};

ParseResult ParseCommandLine(int argc, const char* const* argv);

// Reads a spheroid given as its index 0..7 or its list text in any case; false if it is neither.
bool ParseSpheroid(std::string_view text, SpheroidIndex& spheroid);

std::string UsageText();
std::string HelpText();

}  // namespace projkit::cli

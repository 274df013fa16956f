// The command line of projkit-cli: flags, their values and the positional point.
#pragma once

#include <cstddef>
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

inline constexpr SpheroidIndex kWgs84 = 6;

// Digits after the point that -p accepts; more would only print noise of a double.
inline constexpr int kMaxPrecision = 17;
// With --mgrs forward, -p N gives 5 + N digits of each coordinate: -p 0 is 1 m, -p 6 is 1
// micrometre, the finest an MGRS reference has.
inline constexpr int kMaxMgrsPrecision = 6;

struct Options {
    Mode mode = Mode::kForward;
    // WGS 84: coordinates piped in come mostly from GPS receivers and web maps.
    SpheroidIndex spheroid = kWgs84;
    std::string zone;  // empty: each point's own zone (forward) or a zone on each line (inverse)
    bool dms = false;
    int precision = -1;  // -1: the window's texts; otherwise fixed notation with this many digits
    // The exact mode (cli/exact.h): the full transverse Mercator series on the spheroid's
    // defining values, angles in double precision.
    bool exact = false;
    bool standardZones = false;  // zones and hemispheres by the standard rules, UPS at the poles
    bool mgrs = false;           // MGRS references in place of zone, X and Y
    bool convergence = false;    // meridian convergence and point scale after each forward result
    std::vector<std::string_view> positionals;  // views into argv
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is usable
};

ParseResult ParseCommandLine(int argc, const char* const* argv);

// Fields of one point: 2 (latitude and longitude, or X and Y with -z), 3 (ZONE X Y) or 1 (an
// MGRS reference).
std::size_t PointFieldCount(const Options& options);

// Reads a spheroid given as its index 0..7 or its list text in any case; false if it is neither.
bool ParseSpheroid(std::string_view text, SpheroidIndex& spheroid);

std::string UsageText();
std::string HelpText();

}  // namespace projkit::cli

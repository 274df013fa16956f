// Every angle text projkit-cli writes reads back through its own reader to the same point: random
// points converted to UTM, back to angles in each output form and precision, and to UTM again.
// Seconds that round to 60 are where a writer that does not carry fails ("63,41,60.0"); under
// --legacy the window's uncarried text is written and read back as it is.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "run_cli.h"

namespace projkit::cli::testing {
namespace {

struct Grid {
    std::string zone;
    double x = 0.0;
    double y = 0.0;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

Grid ReadGrid(const std::string& line) {
    Grid grid;
    std::istringstream in(line);
    in >> grid.zone >> grid.x >> grid.y;
    return grid;
}

// The zone's number: a read-back angle may fall into the next band, which moves no grid value.
int ZoneNumber(const Grid& grid) {
    return std::atoi(grid.zone.c_str());
}

// Random points away from the zones' edges, on both sides of the equator: their grid values
// as the exact engine gives them, one "zone x y" line each.
std::vector<std::string> RandomGridLines(int count) {
    std::mt19937 random(29);
    std::uniform_real_distribution<double> north(1.5, 83.5);
    std::uniform_real_distribution<double> south(-79.5, -1.5);
    std::uniform_int_distribution<int> zones(1, 60);
    std::uniform_real_distribution<double> offset(-2.0, 2.0);
    std::string input;
    for (int i = 0; i < count; ++i) {
        const double latitude = i % 2 == 0 ? north(random) : south(random);
        double longitude = -183.0 + 6.0 * zones(random) + offset(random);
        // Not where Norway's and Svalbard's zones are wider or narrower than 6 degrees.
        while (latitude > 55.5 && longitude > -1.0 && longitude < 43.0) {
            longitude = -183.0 + 6.0 * zones(random) + offset(random);
        }
        char line[64];
        std::snprintf(line, sizeof line, "%.9f %.9f\n", latitude, longitude);
        input += line;
    }
    const CliRun run = RunCli({"-p", "6"}, input);
    EXPECT_EQ(run.status, 0) << run.out;
    return Lines(run.out);
}

struct Form {
    const char* output;  // --angle-format
    const char* reader;  // --angles that reads it back
    double metres;       // the point's largest move at -p 0, from the text's last digit
};

// Half a unit of the last part at -p 0 is up to 15.5 m (a second), 927 m (a minute) or 55.7 km
// (a degree) along a meridian; twice that bounds both axes.
constexpr Form kForms[] = {
    {"decimal", "decimal", 2 * 55'700.0},        {"dms", "dms", 2 * 15.5},
    {"dms-hemisphere", "any", 2 * 15.5},         {"dm-hemisphere", "any", 2 * 927.0},
    {"decimal-hemisphere", "any", 2 * 55'700.0},
};

TEST(RoundTrip, EveryAngleTextReadsBackToItsPoint) {
    const std::vector<std::string> grid = RandomGridLines(3000);
    ASSERT_EQ(grid.size(), 3000u);
    std::string gridInput;
    for (const std::string& line : grid) {
        gridInput += line + "\n";
    }
    for (const char* engine : {"--exact", "--legacy"}) {
        for (const Form& form : kForms) {
            for (const int precision : {-1, 0, 1, 2, 4}) {
                SCOPED_TRACE(std::string(engine) + " --output " + form.output + " -p " +
                             std::to_string(precision));
                std::vector<std::string> args = {engine, "--angle-format", form.output};
                if (precision >= 0) {
                    args.insert(args.end(), {"-p", std::to_string(precision)});
                }
                std::vector<std::string> inverse = args;
                inverse.push_back("-i");
                const CliRun angles = RunCli(inverse, gridInput);
                ASSERT_EQ(angles.status, 0) << angles.out.substr(0, 500);
                // Read back, one zone at a time as the forward lines find it, in full.
                const CliRun back = RunCli(
                    {engine, "--angles", form.reader, "-p", "6", "--angle-format", "decimal"},
                    angles.out);
                const std::vector<std::string> texts = Lines(angles.out);
                const std::vector<std::string> lines = Lines(back.out);
                ASSERT_EQ(lines.size(), grid.size());
                // Without -p the window's six significant digits (--legacy, 36 m) or the exact
                // engine's 9 decimals of a second; the legacy engine's single precision and
                // series add a few metres.
                const double resolution = precision < 0
                                              ? (std::string(engine) == "--legacy" ? 80.0 : 0.01)
                                              : form.metres * std::pow(10.0, -precision);
                const double slack = std::string(engine) == "--legacy" ? 5.0 : 0.001;
                int failed = 0;
                for (std::size_t i = 0; i < grid.size() && failed < 5; ++i) {
                    const Grid want = ReadGrid(grid[i]);
                    const Grid got = ReadGrid(lines[i]);
                    const bool same = lines[i].rfind("ERROR", 0) != 0 &&
                                      ZoneNumber(got) == ZoneNumber(want) &&
                                      std::fabs(got.x - want.x) <= resolution + slack &&
                                      std::fabs(got.y - want.y) <= resolution + slack;
                    if (!same) {
                        ++failed;
                        ADD_FAILURE()
                            << texts[i] << " read back as " << lines[i] << ", from " << grid[i];
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace projkit::cli::testing

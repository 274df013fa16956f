// projkit-cli --exact against GeographicLib's own programs on generated points: GeoConvert (UTM
// in a pinned zone, the standard zones, MGRS) and TransverseMercatorProj -s (the same series with
// no zone range, on each spheroid's defining values). Both directions must agree to under a
// micrometre. A test skips when its peer is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "generated_points.h"
#include "projkit/exact.h"
#include "run_cli.h"

namespace projkit::cli::testing {
namespace {

constexpr double kMicrometre = 1e-6;
// Metres in a degree of latitude, and of longitude on the equator, at most: differences of
// angles are turned into distances with it (the longitude's times the cosine of the latitude).
constexpr double kMetresPerDegree = 111700.0;
constexpr double kDegree = 3.14159265358979323846 / 180.0;

bool Installed(const char* path) {
    return path[0] != '\0' && access(path, X_OK) == 0;
}

// The numbers at the end of a line: "31n 585360.4 4428236.1" gives its last two for count 2.
bool LastNumbers(const std::string& line, std::size_t count, double* numbers) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        if (end > start) {
            words.emplace_back(line.data() + start, end - start);
        }
        start = end + 1;
    }
    if (words.size() < count) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::string word(words[words.size() - count + i]);
        char* end = nullptr;
        numbers[i] = std::strtod(word.c_str(), &end);
        if (end != word.c_str() + word.size()) {
            return false;
        }
    }
    return true;
}

// The largest difference between two programs' outputs, line by line, in metres.
class Worst {
  public:
    void Grid(const std::string& ours, const std::string& theirs, double falseEasting = 0.0) {
        double a[2];
        double b[2];
        if (!Parse(ours, theirs, a, b)) {
            return;
        }
        Take(std::max(std::fabs(a[0] - falseEasting - b[0]), std::fabs(a[1] - b[1])), ours, theirs);
    }
    void Angles(const std::string& ours, const std::string& theirs) {
        double a[2];
        double b[2];
        if (!Parse(ours, theirs, a, b)) {
            return;
        }
        double longitude = std::fabs(a[1] - b[1]);
        longitude = std::min(longitude, 360.0 - longitude);  // 180 and -180 are one meridian
        const double metres = kMetresPerDegree * std::max(std::fabs(a[0] - b[0]),
                                                          longitude * std::cos(a[0] * kDegree));
        Take(metres, ours, theirs);
    }
    double metres() const { return metres_; }
    int compared() const { return compared_; }
    // The pair of lines that gave the largest difference.
    const std::string& where() const { return where_; }

  private:
    bool Parse(const std::string& ours, const std::string& theirs, double* a, double* b) {
        if (!LastNumbers(ours, 2, a) || !LastNumbers(theirs, 2, b)) {
            ADD_FAILURE() << "unreadable: \"" << ours << "\" / \"" << theirs << "\"";
            return false;
        }
        ++compared_;
        return true;
    }
    void Take(double metres, const std::string& ours, const std::string& theirs) {
        if (!(metres <= metres_)) {
            metres_ = metres;
            where_ = "\"" + ours + "\" / \"" + theirs + "\"";
        }
    }

    double metres_ = 0.0;
    std::string where_;
    int compared_ = 0;
};

// Runs both programs on the same input and hands each pair of output lines to compare.
template <typename Compare>
void RunBoth(const std::vector<std::string>& ourArgs, const std::string& ourInput, const char* peer,
             const std::vector<std::string>& peerArgs, const std::string& peerInput,
             std::size_t lines, Compare compare) {
    const CliRun ours = RunCli(ourArgs, ourInput);
    const CliRun theirs = RunProgram(peer, peerArgs, peerInput);
    ASSERT_EQ(ours.status, 0) << ours.err << ours.out.substr(0, 500);
    ASSERT_EQ(theirs.status, 0) << theirs.err << theirs.out.substr(0, 500);
    const std::vector<std::string> a = Lines(ours.out);
    const std::vector<std::string> b = Lines(theirs.out);
    ASSERT_EQ(a.size(), lines);
    ASSERT_EQ(b.size(), lines);
    for (std::size_t i = 0; i < lines; ++i) {
        compare(a[i], b[i]);
    }
}

// The words of a line after the first: "31n 585360.4 4428236.1" gives "585360.4 4428236.1".
std::string AfterFirstWord(const std::string& line) {
    return line.substr(line.find(' ') + 1);
}

// 10,000 points within 9 degrees of the central meridian of zone 31 (3 east), half of them
// south of the equator in the southern zone, converted in the pinned zone by both programs and
// back. GeoConvert takes UTM eastings from 0 to 1000 km only, so a point is kept when a
// spherical estimate puts it within 480 km of the central meridian: that reaches 9 degrees from
// about 60 degrees of latitude up, and 4.3 degrees on the equator.
TEST(ExactAgainstGeoConvert, PinnedZoneBothDirectionsWithin9Degrees) {
    if (!Installed(PROJKIT_GEOCONVERT_PATH)) {
        GTEST_SKIP() << "GeoConvert is not installed";
    }
    constexpr int kPerHemisphere = 5000;
    Sequence sequence;
    Worst forward;
    Worst inverse;
    for (const bool south : {false, true}) {
        std::string input;
        for (int kept = 0; kept < kPerHemisphere;) {
            const double latitude = south ? sequence.In(-80.0, 0.0) : sequence.In(0.0, 84.0);
            const double offset = sequence.In(-9.0, 9.0);
            const double estimate =
                0.9996 * 6378137.0 *
                std::atanh(std::cos(latitude * kDegree) * std::sin(std::fabs(offset) * kDegree));
            if (estimate < 480000.0) {
                input += Printf("%.10f %.10f\n", latitude, 3.0 + offset);
                ++kept;
            }
        }
        const std::string zone = south ? "31M" : "31N";
        const std::string peerZone = south ? "31s" : "31n";
        std::string ourInverse;
        std::string peerInverse;
        RunBoth({"--exact", "-z", zone, "-p", "9"}, input, PROJKIT_GEOCONVERT_PATH,
                {"-u", "-z", peerZone, "-p", "9"}, input, kPerHemisphere,
                [&](const std::string& ours, const std::string& theirs) {
                    forward.Grid(ours, theirs);
                    ourInverse += AfterFirstWord(theirs) + "\n";
                    peerInverse += theirs + "\n";
                });
        RunBoth({"--exact", "-i", "-z", zone, "-p", "14"}, ourInverse, PROJKIT_GEOCONVERT_PATH,
                {"-g", "-p", "9"}, peerInverse, kPerHemisphere,
                [&](const std::string& ours, const std::string& theirs) {
                    inverse.Angles(ours, theirs);
                });
    }
    EXPECT_EQ(forward.compared(), 2 * kPerHemisphere);
    EXPECT_EQ(inverse.compared(), 2 * kPerHemisphere);
    EXPECT_LT(forward.metres(), kMicrometre) << forward.where();
    EXPECT_LT(inverse.metres(), kMicrometre) << inverse.where();
    RecordProperty("forward_worst_metres", Printf("%.3g", forward.metres()));
    RecordProperty("inverse_worst_metres", Printf("%.3g", inverse.metres()));
}

// Points anywhere, poles included: the same standard zone, written the same way, and the same
// coordinates, in both directions.
TEST(ExactAgainstGeoConvert, StandardZonesWorldwide) {
    if (!Installed(PROJKIT_GEOCONVERT_PATH)) {
        GTEST_SKIP() << "GeoConvert is not installed";
    }
    constexpr int kPoints = 3000;
    Sequence sequence;
    std::string input = "90 0\n-90 0\n84 0\n-80 0\n72 10\n60 5\n";
    for (int i = 6; i < kPoints; ++i) {
        input += Printf("%.10f %.10f\n", sequence.In(-90.0, 90.0), sequence.In(-180.0, 180.0));
    }
    Worst forward;
    Worst inverse;
    std::string backInput;
    RunBoth({"--exact", "--standard-zones", "-p", "9"}, input, PROJKIT_GEOCONVERT_PATH,
            {"-u", "-p", "9"}, input, kPoints,
            [&](const std::string& ours, const std::string& theirs) {
                EXPECT_EQ(ours.substr(0, ours.find(' ')), theirs.substr(0, theirs.find(' ')));
                forward.Grid(ours, theirs);
                backInput += theirs + "\n";
            });
    RunBoth(
        {"--exact", "-i", "--standard-zones", "-p", "14"}, backInput, PROJKIT_GEOCONVERT_PATH,
        {"-g", "-p", "9"}, backInput, kPoints,
        [&](const std::string& ours, const std::string& theirs) { inverse.Angles(ours, theirs); });
    EXPECT_LT(forward.metres(), kMicrometre) << forward.where();
    EXPECT_LT(inverse.metres(), kMicrometre) << inverse.where();
}

// MGRS references at 1 m are the same text; references at 1 micrometre read back to the same
// place.
TEST(ExactAgainstGeoConvert, MgrsWorldwide) {
    if (!Installed(PROJKIT_GEOCONVERT_PATH)) {
        GTEST_SKIP() << "GeoConvert is not installed";
    }
    constexpr int kPoints = 3000;
    Sequence sequence;
    std::string input;
    for (int i = 0; i < kPoints; ++i) {
        input += Printf("%.10f %.10f\n", sequence.In(-90.0, 90.0), sequence.In(-180.0, 180.0));
    }
    RunBoth({"--exact", "--mgrs"}, input, PROJKIT_GEOCONVERT_PATH, {"-m", "-p", "0"}, input,
            kPoints,
            [&](const std::string& ours, const std::string& theirs) { EXPECT_EQ(ours, theirs); });
    const CliRun fine = RunCli({"--exact", "--mgrs", "-p", "6"}, input);
    ASSERT_EQ(fine.status, 0) << fine.err;
    Worst inverse;
    RunBoth(
        {"--exact", "-i", "--mgrs", "-p", "14"}, fine.out, PROJKIT_GEOCONVERT_PATH,
        {"-g", "-p", "9"}, fine.out, kPoints,
        [&](const std::string& ours, const std::string& theirs) { inverse.Angles(ours, theirs); });
    EXPECT_LT(inverse.metres(), kMicrometre) << inverse.where();
}

// Every spheroid on its defining values, out to 9 degrees from the central meridian where the
// zone still holds the point (UTM X within 0..1000 km, kept as in the GeoConvert test above by
// a spherical estimate within 480 km), against the library's TransverseMercatorProj with the
// series (-s).
TEST(ExactAgainstTransverseMercatorProj, EverySpheroidWithin9Degrees) {
    if (!Installed(PROJKIT_TM_PROJ_PATH)) {
        GTEST_SKIP() << "TransverseMercatorProj is not installed";
    }
    constexpr int kPoints = 1000;
    for (int index = 0; index < kSpheroidCount; ++index) {
        const exact::EllipsoidDefinition& definition = exact::kEllipsoidDefinitions[index];
        SCOPED_TRACE(definition.name);
        Sequence sequence;
        std::string input;
        for (int kept = 0; kept < kPoints;) {
            // Zone 31N holds points north of the equator only.
            const double latitude = sequence.In(0.0, 84.0);
            const double offset = sequence.In(-9.0, 9.0);
            const double estimate =
                0.9996 * definition.semiMajorMetres *
                std::atanh(std::cos(latitude * kDegree) * std::sin(std::fabs(offset) * kDegree));
            if (estimate < 480000.0) {
                input += Printf("%.10f %.10f\n", latitude, 3.0 + offset);
                ++kept;
            }
        }
        const std::vector<std::string> peer = {"-s",
                                               "-l",
                                               "3",
                                               "-e",
                                               Printf("%.17g", definition.semiMajorMetres),
                                               Printf("%.17g", exact::Flattening(definition)),
                                               "-p",
                                               "9"};
        std::vector<std::string> peerInverse = peer;
        peerInverse.push_back("-r");
        const std::string spheroid = std::to_string(index);
        Worst forward;
        Worst inverse;
        std::string ourBack;
        std::string peerBack;
        RunBoth({"--exact", "-e", spheroid, "-z", "31N", "-p", "9"}, input, PROJKIT_TM_PROJ_PATH,
                peer, input, kPoints, [&](const std::string& ours, const std::string& theirs) {
                    forward.Grid(ours, theirs.substr(0, theirs.rfind(' ', theirs.rfind(' ') - 1)),
                                 exact::kUtmFalseEastingMetres);
                    ourBack += ours + "\n";
                });
        // The inverse of our own forward results, by both.
        for (const std::string& line : Lines(ourBack)) {
            double grid[2];
            ASSERT_TRUE(LastNumbers(line, 2, grid));
            peerBack += Printf("%.9f %.9f\n", grid[0] - exact::kUtmFalseEastingMetres, grid[1]);
        }
        RunBoth({"--exact", "-i", "-e", spheroid, "-z", "31N", "-p", "14"}, ourBack,
                PROJKIT_TM_PROJ_PATH, peerInverse, peerBack, kPoints,
                [&](const std::string& ours, const std::string& theirs) {
                    inverse.Angles(ours,
                                   theirs.substr(0, theirs.rfind(' ', theirs.rfind(' ') - 1)));
                });
        EXPECT_LT(forward.metres(), kMicrometre) << forward.where();
        EXPECT_LT(inverse.metres(), kMicrometre) << inverse.where();
    }
}

}  // namespace
}  // namespace projkit::cli::testing

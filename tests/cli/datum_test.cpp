// projkit-cli's datum shifts: the points of tests/data/datum_points.tsv against cs2cs between the
// same geographic CRSs (the same PROJ operation runs, so within a millimetre), their way back,
// the operations reported, and the refusals of ballpark shifts and of points outside a datum.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "../data/table.h"
#include "run_cli.h"

namespace projkit::cli::testing {
namespace {

constexpr double kMillimetre = 1e-3;
constexpr double kCentimetre = 1e-2;
constexpr double kMetresPerDegree = 111700.0;  // at most, of latitude or of longitude

bool Cs2csInstalled() {
    return PROJKIT_CS2CS_PATH[0] != '\0' && access(PROJKIT_CS2CS_PATH, X_OK) == 0;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

struct DatumPoint {
    std::string datum;
    std::string crs;
    std::string latitude;
    std::string longitude;
};

std::vector<DatumPoint> DatumPoints() {
    std::vector<DatumPoint> points;
    for (const auto& row : projkit::testing::ReadTable(PROJKIT_DATUM_POINTS_PATH, 4)) {
        points.push_back({row[0], row[1], row[2], row[3]});
    }
    return points;
}

// The EPSG code of WGS 84 UTM in a zone text's zone: 326zz north of the equator (bands N..X),
// 327zz south.
std::string Wgs84Utm(const std::string& zone) {
    const int number = std::stoi(zone);
    const bool north = zone.back() >= 'N';
    char text[16];
    std::snprintf(text, sizeof text, "EPSG:%d%02d", north ? 326 : 327, number);
    return text;
}

TEST(DatumShift, AgreesWithCs2csAndComesBack) {
    if (!Cs2csInstalled()) {
        GTEST_SKIP() << "cs2cs is not installed (Debian's proj-bin)";
    }
    for (const DatumPoint& p : DatumPoints()) {
        SCOPED_TRACE(p.datum + " " + p.latitude + " " + p.longitude);
        const CliRun forward =
            RunCli({"--from-datum", p.datum, "-p", "6", p.latitude, p.longitude});
        ASSERT_EQ(forward.status, 0) << forward.out << forward.err;
        // Which operation, and what it is worth.
        EXPECT_NE(forward.err.find(" to WGS 84: "), std::string::npos) << forward.err;
        EXPECT_NE(forward.err.find("accuracy "), std::string::npos) << forward.err;
        const std::vector<std::string> grid = Words(forward.out);
        ASSERT_EQ(grid.size(), 3u) << forward.out;

        const CliRun oracle = RunProgram(PROJKIT_CS2CS_PATH, {"-d", "6", p.crs, Wgs84Utm(grid[0])},
                                         p.latitude + " " + p.longitude + "\n");
        ASSERT_EQ(oracle.status, 0) << oracle.err;
        const std::vector<std::string> expected = Words(oracle.out);
        ASSERT_GE(expected.size(), 2u) << oracle.out;
        EXPECT_NEAR(std::stod(grid[1]), std::stod(expected[0]), kMillimetre);
        EXPECT_NEAR(std::stod(grid[2]), std::stod(expected[1]), kMillimetre);

        // WGS 84 UTM back to latitude/longitude on the datum, as cs2cs takes it back, and near
        // where it came from: the operations' inverses are not exact ones (a Molodensky shift
        // comes back within a few millimetres).
        const CliRun back =
            RunCli({"-i", "--to-datum", p.datum, "-p", "10", grid[0], grid[1], grid[2]});
        ASSERT_EQ(back.status, 0) << back.out << back.err;
        const std::vector<std::string> angles = Words(back.out);
        ASSERT_EQ(angles.size(), 2u) << back.out;
        const CliRun oracleBack =
            RunProgram(PROJKIT_CS2CS_PATH, {"-d", "10", Wgs84Utm(grid[0]), p.crs},
                       grid[1] + " " + grid[2] + "\n");
        const std::vector<std::string> expectedBack = Words(oracleBack.out);
        ASSERT_GE(expectedBack.size(), 2u) << oracleBack.out;
        const double latitude = std::stod(p.latitude);
        const double perDegree = kMetresPerDegree * std::cos(latitude * M_PI / 180.0);
        EXPECT_NEAR(std::stod(angles[0]), std::stod(expectedBack[0]),
                    kMillimetre / kMetresPerDegree);
        EXPECT_NEAR(std::stod(angles[1]), std::stod(expectedBack[1]), kMillimetre / perDegree);
        EXPECT_NEAR(std::stod(angles[0]), latitude, kCentimetre / kMetresPerDegree);
        EXPECT_NEAR(std::stod(angles[1]), std::stod(p.longitude), kCentimetre / perDegree);
    }
}

// One run over points in several operations' areas: each point gets its own area's operation,
// and the report counts the points of each.
TEST(DatumShift, EachPointGetsItsAreasOperation) {
    const CliRun run = RunCli({"--csv", "--from-datum", "NAD27", "-p", "3"},
                              "lat,lon\n40,-100\n41,-101\n45.5,-73.6\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.err.find("EPSG:1175 NAD27 to WGS 84 (6), accuracy 7 m"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("(2 points)"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("EPSG:1181 NAD27 to WGS 84 (12), accuracy 9 m"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("(1 point)"), std::string::npos) << run.err;
}

// A grid that would give a better shift here but is not installed is named.
TEST(DatumShift, NamesAMissingGrid) {
    if (access("/usr/share/proj/us_noaa_conus.tif", F_OK) == 0) {
        GTEST_SKIP() << "the grid is installed";
    }
    const CliRun run = RunCli({"--from-datum", "NAD27", "40", "-100"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("us_noaa_conus.tif"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("not installed"), std::string::npos) << run.err;
}

struct Refused {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* said;  // in standard output (a point's error) or standard error (usage)
};

TEST(DatumShift, Refusals) {
    const Refused cases[] = {
        // NAD27 and ED50 share no area: PROJ has only a ballpark offset between them.
        {"ballpark",
         {"--from-datum", "NAD27", "--to-datum", "ED50", "40", "-100"},
         1,
         "ballpark only from NAD27 to ED50 here, no datum shift (--allow-ballpark)"},
        // In NAD27's area (the Pacific off California) but in no operation's but the ballpark.
        {"outside every operation",
         {"--from-datum", "NAD27", "30", "-140"},
         1,
         "ballpark only from NAD27 to WGS 84 here, no datum shift (--allow-ballpark): "},
        {"outside the datum",
         {"--from-datum", "NAD27", "50", "10"},
         1,
         "outside the area of NAD27"},
        {"outside the datum, inverse",
         {"-i", "--from-datum", "Tokyo", "31U", "500000", "5500000"},
         1,
         "outside the area of Tokyo"},
        {"unknown name", {"--from-datum", "NAD28", "40", "-100"}, 2, "unknown datum \"NAD28\""},
        {"projected CRS",
         {"--to-datum", "EPSG:32618", "40", "-100"},
         2,
         "is not a geographic 2D CRS"},
        {"no such code", {"--to-datum", "EPSG:999999", "40", "-100"}, 2, "has no EPSG:999999"},
        {"legacy engine",
         {"--legacy", "--from-datum", "NAD27", "40", "-100"},
         2,
         "need the exact engine"},
        {"spheroid too",
         {"-e", "2", "--from-datum", "NAD27", "40", "-100"},
         2,
         "the datum's own ellipsoid"},
        {"MGRS", {"--mgrs", "--from-datum", "NAD27", "40", "-100"}, 2, "not with --mgrs"},
        {"ballpark flag alone",
         {"--allow-ballpark", "40", "-100"},
         2,
         "--allow-ballpark needs --from-datum or --to-datum"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.status, c.status) << run.out << run.err;
        EXPECT_NE((run.out + run.err).find(c.said), std::string::npos) << run.out << run.err;
    }
}

// Asked for, the ballpark shift is made and said to be one.
TEST(DatumShift, BallparkWhenAllowed) {
    const CliRun run = RunCli({"--from-datum", "NAD27", "--to-datum", "ED50", "--allow-ballpark",
                               "-p", "3", "40", "-100"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Words(run.out).size(), 3u) << run.out;
    EXPECT_NE(run.err.find("a ballpark operation (no datum shift)"), std::string::npos) << run.err;
}

TEST(DatumShift, ListsTheNamesWithTheirAreas) {
    const CliRun run = RunCli({"--list-datums"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("NAD27           EPSG:4267   NAD27: North and central America"),
              std::string::npos)
        << run.out;
    for (const DatumPoint& p : DatumPoints()) {
        EXPECT_NE(run.out.find(p.datum + " "), std::string::npos) << p.datum;
    }
}

}  // namespace
}  // namespace projkit::cli::testing

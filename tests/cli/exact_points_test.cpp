// projkit-cli's default engine against the table of exact results (tests/data/exact_points.tsv,
// GeographicLib's values), which the Python module's default is checked against too: plain lines
// in a given zone and in each point's own, forward with the convergence and scale and back, and
// CSV files as written without -p.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "run_cli.h"
#include "tests/data/exact_points.h"

namespace projkit::cli::testing {
namespace {

using ::projkit::testing::ExactPoint;
using ::projkit::testing::kExactDegrees;
using ::projkit::testing::kExactMetres;
using ::projkit::testing::LoadExactPoints;

// The fields of a text between separators, without the empty ones (a CSV row's empty error
// column) and without a line's end.
std::vector<std::string> Words(const std::string& line, char separator = ' ') {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (std::getline(in, word, separator)) {
        if (!word.empty() && word != "\n") {
            words.push_back(word.back() == '\n' ? word.substr(0, word.size() - 1) : word);
        }
    }
    return words;
}

void ExpectForward(const ExactPoint& row, const std::vector<std::string>& numbers) {
    ASSERT_EQ(numbers.size(), 4u);
    EXPECT_NEAR(std::stod(numbers[0]), row.easting, kExactMetres);
    EXPECT_NEAR(std::stod(numbers[1]), row.northing, kExactMetres);
    EXPECT_NEAR(std::stod(numbers[2]), row.convergence, kExactDegrees);
    EXPECT_NEAR(std::stod(numbers[3]), row.scale, kExactDegrees);
}

void ExpectInverse(const ExactPoint& row, const std::vector<std::string>& angles) {
    ASSERT_EQ(angles.size(), 2u);
    EXPECT_NEAR(std::stod(angles[0]), row.latitude, kExactDegrees);
    EXPECT_NEAR(std::stod(angles[1]), row.longitude, kExactDegrees);
}

std::string Metres(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10f", value);
    return text;
}

class ExactPointTest : public ::testing::TestWithParam<ExactPoint> {};

TEST_P(ExactPointTest, ForwardInItsZoneByDefault) {
    const ExactPoint& row = GetParam();
    const CliRun run = RunCli({"-e", row.spheroid, "-z", row.zone, "--convergence", "-p", "9"},
                              row.lat + " " + row.lon + "\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ExpectForward(row, Words(run.out));
}

// The rows whose zone is the point's own: a forward line without -z finds it.
class OwnZoneTest : public ::testing::TestWithParam<ExactPoint> {};

TEST_P(OwnZoneTest, ForwardInItsOwnZone) {
    const ExactPoint& row = GetParam();
    // Without -p: the 15 significant digits of the default output keep the table's tolerance.
    const CliRun run =
        RunCli({"-e", row.spheroid, "--convergence"}, row.lat + " " + row.lon + "\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    std::vector<std::string> words = Words(run.out);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words[0], row.zone);
    words.erase(words.begin());
    ExpectForward(row, words);
}

TEST_P(ExactPointTest, InverseByDefault) {
    const ExactPoint& row = GetParam();
    const std::string grid = Metres(row.easting) + " " + Metres(row.northing);
    const CliRun fixed = RunCli({"-i", "-e", row.spheroid, "-z", row.zone}, grid + "\n");
    ASSERT_EQ(fixed.status, 0) << fixed.out << fixed.err;
    ExpectInverse(row, Words(fixed.out));
    const CliRun ownZone = RunCli({"-i", "-e", row.spheroid}, row.zone + " " + grid + "\n");
    ASSERT_EQ(ownZone.status, 0) << ownZone.out << ownZone.err;
    ExpectInverse(row, Words(ownZone.out));
}

std::string RowName(const ::testing::TestParamInfo<ExactPoint>& info) {
    return info.param.TestName();
}

std::vector<ExactPoint> OwnZoneRows() {
    std::vector<ExactPoint> rows;
    for (const ExactPoint& row : LoadExactPoints()) {
        if (row.ownZone) {
            rows.push_back(row);
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Table, ExactPointTest, ::testing::ValuesIn(LoadExactPoints()), RowName);
INSTANTIATE_TEST_SUITE_P(Table, OwnZoneTest, ::testing::ValuesIn(OwnZoneRows()), RowName);

// The same points as CSV files, one a spheroid, written without -p: forward with each point in
// its own zone and the convergence, inverse with a zone column.
TEST(ExactPointsCsv, DefaultColumnsHoldTheExactValues) {
    std::map<std::string, std::vector<ExactPoint>> bySpheroid;
    for (const ExactPoint& row : LoadExactPoints()) {
        bySpheroid[row.spheroid].push_back(row);
    }
    for (const auto& [spheroid, rows] : bySpheroid) {
        std::string forward = "id,lat,lon\n";
        std::string inverse = "id,zone,easting,northing\n";
        std::vector<const ExactPoint*> own;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].ownZone) {
                forward +=
                    std::to_string(own.size()) + "," + rows[i].lat + "," + rows[i].lon + "\n";
                own.push_back(&rows[i]);
            }
            inverse += std::to_string(i) + "," + rows[i].zone + "," + Metres(rows[i].easting) +
                       "," + Metres(rows[i].northing) + "\n";
        }
        const CliRun out = RunCli({"--csv", "-e", spheroid, "--convergence"}, forward);
        EXPECT_EQ(out.status, 0) << out.out << out.err;
        const std::vector<std::string> lines = Words(out.out, '\n');
        ASSERT_EQ(lines.size(), own.size() + 1) << out.out;
        EXPECT_EQ(lines[0], "id,lat,lon,zone,easting,northing,convergence,scale,error");
        for (std::size_t i = 0; i < own.size(); ++i) {
            SCOPED_TRACE(own[i]->name);
            const std::vector<std::string> fields = Words(lines[i + 1], ',');
            ASSERT_EQ(fields.size(), 8u) << lines[i + 1];  // the empty error column drops out
            EXPECT_EQ(fields[3], own[i]->zone);
            ExpectForward(*own[i], {fields.begin() + 4, fields.end()});
        }
        const CliRun back = RunCli({"--csv", "-i", "-e", spheroid}, inverse);
        EXPECT_EQ(back.status, 0) << back.out << back.err;
        const std::vector<std::string> backLines = Words(back.out, '\n');
        ASSERT_EQ(backLines.size(), rows.size() + 1) << back.out;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i].name);
            const std::vector<std::string> fields = Words(backLines[i + 1], ',');
            ASSERT_EQ(fields.size(), 6u) << backLines[i + 1];
            ExpectInverse(rows[i], {fields.begin() + 4, fields.end()});
        }
    }
}

// The convergence's sign in both hemispheres and either side of the meridian: grid north lies
// east of true north (positive) where the meridian converges towards the central one from the
// east in the north, or from the west in the south.
TEST(ExactPointsConvergence, SignsInBothHemispheresEitherSide) {
    for (const ExactPoint& row : LoadExactPoints()) {
        if (row.convergence == 0.0 || std::fabs(row.latitude) < 1e-3) {
            continue;
        }
        const double centralMeridian = -183.0 + 6.0 * std::stoi(row.zone);
        const bool east = row.longitude > centralMeridian;
        const bool north = row.latitude > 0.0;
        const CliRun run = RunCli({"-e", row.spheroid, "-z", row.zone, "--convergence"},
                                  row.lat + " " + row.lon + "\n");
        const std::vector<std::string> words = Words(run.out);
        ASSERT_EQ(words.size(), 4u) << row.name << ": " << run.out;
        EXPECT_EQ(std::stod(words[2]) > 0.0, east == north) << row.name;
        // The scale grows away from the central meridian: 0.9996 on it.
        EXPECT_GT(std::stod(words[3]), 0.9996 - 1e-12) << row.name;
    }
}

}  // namespace
}  // namespace projkit::cli::testing

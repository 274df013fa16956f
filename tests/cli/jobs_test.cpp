// projkit-cli -j N: the output on several threads is byte for byte the output on one, in every
// mode and with --csv, on a generated input of many chunks with failing, blank and comment
// lines among the points.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generated_points.h"
#include "run_cli.h"

namespace projkit::cli::testing {
namespace {

constexpr int kLines = 120000;  // about 3 MB: many 64 KiB chunks

// Latitude/longitude lines (or rows), every 97th one failing and every 1000th a comment.
std::string LatLongInput(bool csv) {
    Sequence sequence;
    std::string text = csv ? "id,lat,lon,note\n" : "";
    for (int i = 0; i < kLines; ++i) {
        const double lat = sequence.In(-79, 83);
        const double lon = sequence.In(-180, 180);
        if (csv) {
            text +=
                Printf(i % 97 == 0 ? "%d,x%.6f,%.6f,\"a, b\"\n" : "%d,%.6f,%.6f,n\n", i, lat, lon);
        } else if (i % 1000 == 999) {
            text += "# comment\n\n";
        } else {
            text += Printf(i % 97 == 0 ? "x%.6f %.6f\n" : "%.6f %.6f\n", lat, lon);
        }
    }
    return text;
}

std::string GridInput() {
    Sequence sequence;
    std::string text;
    for (int i = 0; i < kLines; ++i) {
        text += Printf(i % 97 == 0 ? "18T x%.3f %.3f\n" : "18T %.3f %.3f\n",
                       sequence.In(200000, 800000), sequence.In(0, 9000000));
    }
    return text;
}

struct JobsCase {
    const char* name;
    std::vector<std::string> args;
    bool csv;
    bool grid;
};

void PrintTo(const JobsCase& c, std::ostream* os) {
    *os << c.name;
}

class JobsTest : public ::testing::TestWithParam<JobsCase> {};

TEST_P(JobsTest, SameOutputAsOneThread) {
    const JobsCase& c = GetParam();
    const std::string input = c.grid ? GridInput() : LatLongInput(c.csv);
    std::vector<std::string> one = c.args;
    one.insert(one.end(), {"-j", "1"});
    const CliRun reference = RunCli(one, input);
    ASSERT_EQ(reference.status, 1);  // the failing lines are there
    // "" is the default: every core.
    for (const std::string jobs : {"2", "3", "0", ""}) {
        std::vector<std::string> many = c.args;
        if (!jobs.empty()) {
            many.insert(many.end(), {"--jobs", jobs});
        }
        const CliRun run = RunCli(many, input);
        EXPECT_EQ(run.status, reference.status) << "-j " << jobs;
        EXPECT_TRUE(run.out == reference.out) << "-j " << jobs << ": output differs";
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryMode, JobsTest,
    ::testing::Values(JobsCase{"ForwardOwnZone", {"--legacy"}, false, false},
                      JobsCase{
                          "ForwardFixedZoneP3", {"--legacy", "-z", "18S", "-p", "3"}, false, false},
                      JobsCase{"FindZone", {"--legacy", "--find-zone"}, false, false},
                      JobsCase{"InverseZoneOnLine", {"--legacy", "-i"}, false, true},
                      JobsCase{"ExactStandardZones", {"--exact", "--standard-zones"}, false, false},
                      JobsCase{"ExactByDefaultOwnZone", {}, false, false},
                      JobsCase{"ExactByDefaultInverse", {"-i"}, false, true},
                      JobsCase{"ExactByDefaultCsv", {"--csv", "-p", "3"}, true, false},
                      JobsCase{"CsvForward", {"--csv", "--legacy", "-p", "3"}, true, false}),
    [](const ::testing::TestParamInfo<JobsCase>& info) { return info.param.name; });

}  // namespace
}  // namespace projkit::cli::testing

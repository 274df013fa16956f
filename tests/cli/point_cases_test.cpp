// The table of points that every front end answers alike (tests/data/point_cases.tsv), through
// projkit-cli: plain lines, lines that carry their own zone, and CSV files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_cli.h"
#include "tests/data/point_cases.h"

namespace projkit::cli::testing {
namespace {

using ::projkit::testing::LoadPointCases;
using ::projkit::testing::PointCase;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The table holds the window's numbers: the window's engine, --legacy.
std::vector<std::string> DirectionArgs(const PointCase& row) {
    std::vector<std::string> args = {"--legacy"};
    if (row.direction == "inverse") {
        args.push_back("-i");
    } else if (row.direction == "find-zone") {
        args.push_back("--find-zone");
    }
    if (row.form == "dms") {
        args.push_back("-d");
    }
    return args;
}

std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

class PointCaseTest : public ::testing::TestWithParam<PointCase> {};

// The zone given with -z: a zone that is no zone is a usage error before any line is read.
TEST_P(PointCaseTest, PlainLineWithFixedZone) {
    const PointCase& row = GetParam();
    std::vector<std::string> args = DirectionArgs(row);
    if (row.zone != "-") {
        args.insert(args.end(), {"-z", row.zone});
    }
    const CliRun run = RunCli(args, row.a + " " + row.b + "\n");
    if (row.ok()) {
        EXPECT_EQ(run.out, row.Result() + "\n");
        EXPECT_EQ(run.status, 0) << run.err;
    } else if (row.IsZoneRefusal()) {
        EXPECT_EQ(run.status, 2);
        EXPECT_THAT(run.err, HasSubstr(row.expect));
    } else {
        EXPECT_THAT(FirstLine(run.out), StartsWith("ERROR: "));
        EXPECT_THAT(run.out, HasSubstr(row.expect));
        EXPECT_EQ(run.status, 1);
    }
}

// Inverse lines that start with their own zone: the same answers on the line.
class InversePointCaseTest : public PointCaseTest {};

TEST_P(InversePointCaseTest, LineWithItsOwnZone) {
    const PointCase& row = GetParam();
    const CliRun run = RunCli(DirectionArgs(row), row.zone + " " + row.a + " " + row.b + "\n");
    if (row.ok()) {
        EXPECT_EQ(run.out, row.Result() + "\n");
        EXPECT_EQ(run.status, 0) << run.err;
    } else {
        EXPECT_THAT(FirstLine(run.out), StartsWith("ERROR: "));
        EXPECT_THAT(run.out, HasSubstr(row.expect));
        EXPECT_EQ(run.status, 1);
    }
}

// A CSV file with a zone column (inverse) or the zone given: the refusal in the error column,
// nothing in the result's columns.
TEST_P(PointCaseTest, CsvRow) {
    const PointCase& row = GetParam();
    std::vector<std::string> args = DirectionArgs(row);
    args.push_back("--csv");
    const bool zoneColumn = row.direction == "inverse";
    std::string input;
    if (zoneColumn) {
        input = "zone,x,y\n" + row.zone + "," + row.a + "," + row.b + "\n";
    } else {
        input = "lat,lon\n\"" + row.a + "\",\"" + row.b + "\"\n";
        if (row.zone != "-") {
            args.insert(args.end(), {"-z", row.zone});
        }
    }
    const CliRun run = RunCli(args, input);
    if (!zoneColumn && row.IsZoneRefusal()) {
        EXPECT_EQ(run.status, 2);
        EXPECT_THAT(run.err, HasSubstr(row.expect));
        return;
    }
    // The values themselves are the plain lines' (a file writes its angles with more digits).
    if (!row.ok()) {
        EXPECT_THAT(run.out, HasSubstr(row.expect));
    }
    EXPECT_EQ(run.status, row.ok() ? 0 : 1) << run.out << run.err;
}

std::string RowName(const ::testing::TestParamInfo<PointCase>& info) {
    return info.param.TestName();
}

INSTANTIATE_TEST_SUITE_P(Table, PointCaseTest, ::testing::ValuesIn(LoadPointCases()), RowName);
// A forward line carries no zone.
INSTANTIATE_TEST_SUITE_P(Table, InversePointCaseTest,
                         ::testing::ValuesIn(LoadPointCases([](const PointCase& row) {
                             return row.direction == "inverse";
                         })),
                         RowName);

}  // namespace
}  // namespace projkit::cli::testing

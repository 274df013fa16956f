// The table of angles as people write them (tests/data/angle_forms.tsv), through projkit-cli
// with --angles any: each form converts as its plain form does, to the last digit, in plain
// lines, CSV files and both engines, or is refused with its words.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "run_cli.h"
#include "tests/data/angle_forms.h"

namespace projkit::cli::testing {
namespace {

using ::projkit::testing::AngleFormCase;
using ::projkit::testing::LoadAngleForms;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The partner of a lone angle: a longitude for a latitude, a latitude for a longitude. On a
// plain line the pair's letters say which is which, so there the partner carries its letter.
constexpr const char* kLongitude = "-75";
constexpr const char* kLatitude = "40";
constexpr const char* kLetteredLongitude = "75W";
constexpr const char* kLetteredLatitude = "40N";

// The point's plain line: the angle with its partner, or the pair as it stands; in any form
// with a comma between them, as people write a pair.
std::string Line(const AngleFormCase& row, const std::string& angle, bool anyForm) {
    const char* between = anyForm ? ", " : " ";
    if (row.axis == "latitude") {
        return angle + between + (anyForm ? kLetteredLongitude : kLongitude);
    }
    if (row.axis == "longitude") {
        return (anyForm ? kLetteredLatitude : kLatitude) + std::string(between) + angle;
    }
    return angle;
}

std::string CsvField(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        out += c == '"' ? "\"\"" : std::string(1, c);
    }
    return out + "\"";
}

// A CSV file of one row: latitude and longitude columns, or the pair's coordinates column.
std::string CsvFile(const AngleFormCase& row, const std::string& angle) {
    if (row.axis == "pair") {
        return "id,coordinates\n1," + CsvField(angle) + "\n";
    }
    const bool latitude = row.axis == "latitude";
    return "lat,lon\n" + CsvField(latitude ? angle : kLatitude) + "," +
           CsvField(latitude ? kLongitude : angle) + "\n";
}

// The columns a row gains: what follows the row as it came in.
std::string AddedColumns(const std::string& csvOut, const std::string& csvIn) {
    const std::string record = csvIn.substr(csvIn.find('\n') + 1);
    const std::string row = csvOut.substr(csvOut.find('\n') + 1);
    return row.substr(record.size() - 1);
}

// The plain forms' CSV file of the same point, with its latitude and longitude columns.
std::string PlainCsvFile(const AngleFormCase& row) {
    if (row.axis != "pair") {
        return CsvFile(row, row.plain);
    }
    const std::size_t blank = row.plain.find(' ');
    return "lat,lon\n" + CsvField(row.plain.substr(0, blank)) + "," +
           CsvField(row.plain.substr(blank + 1)) + "\n";
}

class AngleFormTest : public ::testing::TestWithParam<AngleFormCase> {};

TEST_P(AngleFormTest, PlainLineInBothEngines) {
    const AngleFormCase& row = GetParam();
    for (const std::vector<std::string>& engine :
         {std::vector<std::string>{"--legacy"}, std::vector<std::string>{"--exact"}}) {
        std::vector<std::string> args = engine;
        args.insert(args.end(), {"-p", "17", "--angles", "any"});
        const CliRun run = RunCli(args, Line(row, row.text, true) + "\n");
        if (!row.ok()) {
            EXPECT_THAT(run.out, StartsWith("ERROR: "));
            EXPECT_THAT(run.out, HasSubstr(row.expect));
            EXPECT_EQ(run.status, 1);
            continue;
        }
        std::vector<std::string> plainArgs = engine;
        plainArgs.insert(plainArgs.end(), {"-p", "17", "--angles", row.form});
        const CliRun plain = RunCli(plainArgs, Line(row, row.plain, false) + "\n");
        ASSERT_EQ(plain.status, 0) << plain.out;
        EXPECT_EQ(run.out, plain.out);
        EXPECT_EQ(run.status, 0) << run.out;
    }
}

// The same as a CSV file: the angle among its columns, or the pair in a coordinates column,
// found by its name.
TEST_P(AngleFormTest, CsvRow) {
    const AngleFormCase& row = GetParam();
    const std::string file = CsvFile(row, row.text);
    const CliRun run = RunCli({"--csv", "--legacy", "-p", "17", "--angles", "any"}, file);
    if (!row.ok()) {
        EXPECT_THAT(run.out, HasSubstr(row.expect));
        EXPECT_THAT(AddedColumns(run.out, file), StartsWith(",,,,"));
        EXPECT_EQ(run.status, 1);
        return;
    }
    const std::string plainFile = PlainCsvFile(row);
    const CliRun plain = RunCli({"--csv", "--legacy", "-p", "17", "--angles", row.form}, plainFile);
    ASSERT_EQ(plain.status, 0) << plain.out;
    EXPECT_EQ(AddedColumns(run.out, file), AddedColumns(plain.out, plainFile));
    EXPECT_EQ(run.status, 0) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Table, AngleFormTest, ::testing::ValuesIn(LoadAngleForms()),
                         [](const ::testing::TestParamInfo<AngleFormCase>& info) {
                             std::string name;
                             for (const char c : info.param.name) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// The pair's column: found by its name where the header has no latitude column, or named alone
// in --columns, in every --angles form; a latitude column takes precedence.
TEST(PairColumn, FoundByNameOrNamedAlone) {
    struct Row {
        const char* header;
        std::vector<std::string> args;
        const char* added;  // the columns the row gains
    };
    const std::string pair = "\"40.446, -79.982\"";
    const char* const point = ",17T,586328.730442735,4477758.39213911,\n";
    const Row rows[] = {
        {"id,coordinates", {}, point},
        {"id,Location", {"--angles", "dms"}, point},
        {"id,latlng", {"--angles", "any"}, point},
        {"id,where", {"--columns", "where"}, point},
        {"id,WKT", {}, point},  // a plain pair in a WKT column reads as a pair
    };
    for (const Row& row : rows) {
        std::vector<std::string> args = {"--csv", "--legacy"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const std::string file = std::string(row.header) + "\n1," + pair + "\n";
        const CliRun run = RunCli(args, file);
        EXPECT_EQ(AddedColumns(run.out, file), row.added) << row.header << "\n" << run.err;
    }
    const std::string wkt = "id,geometry\n1,POINT (-79.982 40.446)\n";
    EXPECT_EQ(AddedColumns(RunCli({"--csv", "--legacy"}, wkt).out, wkt), point);
    // a latitude column takes precedence: then the longitude's is missing
    const CliRun both = RunCli({"--csv"}, "lat,coordinates\n40,\"40.446, -79.982\"\n");
    EXPECT_EQ(both.status, 2);
    EXPECT_THAT(both.err, HasSubstr("no longitude column"));
}

// What each output form writes reads back with --angles any to the same point, to the digits
// written: inverse in the form, then forward again (in double precision: the default engine's
// single-precision angles alone move a point by up to half a metre).
TEST(AngleOutput, EveryFormReadsBack) {
    for (const char* form : {"dms-hemisphere", "dm-hemisphere", "decimal-hemisphere"}) {
        const CliRun inverse = RunCli({"--exact", "-i", "--angle-format", form, "-p", "7"},
                                      "18T 584957.62 4477805.07\n"
                                      "56H 334369.08 6250948.1\n");
        ASSERT_EQ(inverse.status, 0) << inverse.out;
        const CliRun forward = RunCli({"--exact", "--angles", "any", "-p", "0"}, inverse.out);
        EXPECT_EQ(forward.out, "18T 584958 4477805\n56H 334369 6250948\n") << inverse.out;
    }
    const CliRun written = RunCli({"--legacy", "-i", "--angle-format", "dms-hemisphere", "-p", "1"},
                                  "18T 584957.62 4477805.07\n");
    EXPECT_EQ(written.out, "40°26'47.6\"N 73°59'53.4\"W\n");
}

TEST(AngleOutput, UnknownFormsAreUsageErrors) {
    EXPECT_EQ(RunCli({"--angles", "fancy"}, "").status, 2);
    EXPECT_EQ(RunCli({"--angle-format", "dmsh"}, "").status, 2);
    // -d keeps reading and writing deg,min,sec; --angle-format overrides the writing alone
    EXPECT_EQ(RunCli({"--legacy", "-i", "-d", "-z", "18T"}, "584957.62 4477805.07\n").out,
              "40,26,47.6 -73,-59,-53.4\n");
    EXPECT_EQ(RunCli({"--legacy", "-i", "--angle-format", "decimal-hemisphere", "-d", "-p", "2",
                      "-z", "18T"},
                     "584957.62 4477805.07\n")
                  .out,
              "40.45°N 74.00°W\n");
}

}  // namespace
}  // namespace projkit::cli::testing

// The spheroids as people name them (tests/data/spheroid_names.tsv) given to projkit-cli's -e:
// each name converts as its list position does, and an unknown one is a usage error that says so.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cli_case.h"
#include "run_cli.h"
#include "tests/data/table.h"

namespace projkit::cli::testing {
namespace {

using ::testing::HasSubstr;

struct SpheroidName {
    std::string text;
    std::string index;  // 0..7, or "-" for a refused name
};

void PrintTo(const SpheroidName& row, std::ostream* out) {
    *out << '"' << row.text << '"';
}

std::vector<SpheroidName> LoadSpheroidNames() {
    std::vector<SpheroidName> rows;
    for (const std::vector<std::string>& fields :
         projkit::testing::ReadTable(PROJKIT_SPHEROID_NAMES_PATH, 2)) {
        rows.push_back({fields[0], fields[1]});
    }
    return rows;
}

CliRun Convert(const std::string& spheroid) {
    return RunCli({"-e", spheroid, "-z", "18T", "40", "-74"});
}

class SpheroidNameTest : public ::testing::TestWithParam<SpheroidName> {};

TEST_P(SpheroidNameTest, ConvertsAsItsPositionOrIsRefused) {
    const SpheroidName& row = GetParam();
    const CliRun run = Convert(row.text);
    if (row.index == "-") {
        EXPECT_EQ(run.status, kUsage);
        EXPECT_THAT(run.err, HasSubstr("unknown spheroid \"" + row.text + "\""));
        EXPECT_EQ(run.out, "");
        return;
    }
    static std::map<std::string, CliRun> byIndex;
    const auto [known, added] = byIndex.try_emplace(row.index);
    if (added) {
        known->second = Convert(row.index);
    }
    EXPECT_EQ(run.status, kOk) << run.err;
    EXPECT_EQ(run.out, known->second.out);
}

INSTANTIATE_TEST_SUITE_P(Table, SpheroidNameTest, ::testing::ValuesIn(LoadSpheroidNames()));

}  // namespace
}  // namespace projkit::cli::testing

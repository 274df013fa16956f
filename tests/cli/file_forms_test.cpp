// The table of files as people's programs write them (tests/data/file_forms.tsv), through
// projkit-cli: with one thread and with several, which split the input differently.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "run_cli.h"
#include "tests/data/file_forms.h"

namespace projkit::cli::testing {
namespace {

using ::projkit::testing::FileFormCase;
using ::projkit::testing::LoadFileForms;
using ::testing::HasSubstr;

class FileFormTest : public ::testing::TestWithParam<FileFormCase> {};

TEST_P(FileFormTest, ConvertsOrSaysWhy) {
    const FileFormCase& row = GetParam();
    for (const char* jobs : {"1", "3"}) {
        // The rows hold the window's numbers, as its Convert file writes them: the window's
        // engine, unless a row asks for the exact one.
        std::vector<std::string> args = row.options;
        if (std::find(args.begin(), args.end(), "--exact") == args.end()) {
            args.push_back("--legacy");
        }
        args.insert(args.end(), {"-j", jobs});
        const CliRun run = RunCli(args, row.input);
        switch (row.expect) {
            case FileFormCase::Expect::kOut:
                EXPECT_EQ(run.out, row.text) << "-j " << jobs;
                EXPECT_EQ(run.status, 0) << run.err;
                break;
            case FileFormCase::Expect::kRows:
                EXPECT_EQ(run.out, row.text) << "-j " << jobs;
                EXPECT_EQ(run.status, 1) << run.err;
                break;
            case FileFormCase::Expect::kUsage:
                EXPECT_THAT(run.err, HasSubstr("projkit-cli: " + row.text)) << "-j " << jobs;
                EXPECT_EQ(run.out, "");
                EXPECT_EQ(run.status, 2);
                break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FileFormTest, ::testing::ValuesIn(LoadFileForms()),
                         [](const ::testing::TestParamInfo<FileFormCase>& info) {
                             return info.param.TestName();
                         });

}  // namespace
}  // namespace projkit::cli::testing

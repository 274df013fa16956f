// One run of projkit-cli as a row of a table: its arguments, its standard input, what its
// standard output must match and its exit status. The rows are spread over the test files by
// theme; one test (in cli_test.cpp) runs them all.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace projkit::cli::testing {

inline constexpr int kOk = 0;
inline constexpr int kLineFailed = 1;
inline constexpr int kUsage = 2;

struct CliCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    ::testing::Matcher<const std::string&> out;
    int status;
};

inline void PrintTo(const CliCase& c, std::ostream* os) {
    *os << c.name;
}

class CliCaseTest : public ::testing::TestWithParam<CliCase> {};

inline std::string CaseName(const ::testing::TestParamInfo<CliCase>& info) {
    return info.param.name;
}

}  // namespace projkit::cli::testing

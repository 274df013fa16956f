// projkit-cli fed what no one meant to feed it: results that are not numbers, bytes that are
// not text, a line of 100 MB and a standard output that is not there. It answers every input
// line with one output line, says what went wrong, and exits with a failure status.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "generated_points.h"
#include "run_cli.h"

extern char** environ;

namespace projkit::cli::testing {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Points where the series has no finite answer are errors on their own lines, not "inf" or
// "nan" written as a result with a success status.
TEST(CliBadInput, NonFiniteResultsAreErrors) {
    const CliRun forward = RunCli({"--legacy", "-e", "0", "-z", "18N"}, "0 15\n0 -165\n10 -75\n");
    EXPECT_EQ(
        Lines(forward.out),
        (std::vector<std::string>{"ERROR: no finite UTM X/Y for this point in the zone: \"15\"",
                                  "ERROR: no finite UTM X/Y for this point in the zone: \"-165\"",
                                  "500000 1110884.18187482"}));
    EXPECT_EQ(forward.status, 1);

    // Grid values that large lie outside any zone, which is said before the series is run.
    const CliRun inverse =
        RunCli({"--legacy", "-i", "-z", "18N"}, "1e300 1e300\n1e20 0\n500000 0\n");
    EXPECT_EQ(
        Lines(inverse.out),
        (std::vector<std::string>{
            "ERROR: UTM X outside 0..1000000 m, the eastings of a UTM zone: \"1e300\"",
            "ERROR: UTM X outside 0..1000000 m, the eastings of a UTM zone: \"1e20\"", "0 -75"}));
    EXPECT_EQ(inverse.status, 1);
}

// Random bytes, NUL and invalid UTF-8 included: one output line per input line, each an error
// (or a copied comment or blank line), and control characters never reach an error text raw.
TEST(CliBadInput, BinaryInputKeepsLinesInStep) {
    std::mt19937 random(6);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string input;
    int lines = 0;
    for (int i = 0; i < 20000; ++i) {
        const int c = byte(random);
        input.push_back(static_cast<char>(c));
        if (c == '\n') {
            ++lines;
        }
    }
    input += "\n34 -75\n";
    lines += 2;
    const CliRun run = RunCli({"--legacy", "-z", "18S", "-p", "3"}, input);
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> out = Lines(run.out);
    ASSERT_EQ(out.size(), static_cast<std::size_t>(lines));
    EXPECT_EQ(out.back(), "500000.000 3762156.103");
    for (const std::string& line : out) {
        if (line.rfind("ERROR: ", 0) == 0) {
            for (const char c : line) {
                ASSERT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << line;
            }
        }
    }
}

// A 100 MB line is read through in pieces, reported in a short error, and the next line is
// converted as usual.
TEST(CliBadInput, HundredMegabyteLine) {
    std::string input(100 * 1024 * 1024, '7');
    input += " -75\n34 -75\n";
    const CliRun run = RunCli({"--legacy", "-z", "18S", "-p", "3"}, input);
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.out, StartsWith("ERROR: line longer than 1048576 characters: \"777"));
    EXPECT_THAT(run.out, EndsWith("...\"\n500000.000 3762156.103\n"));
    EXPECT_LT(run.out.size(), 200u);
}

// Started with standard output closed (`projkit-cli ... >&-`): a failure with the reason, not a
// silent success.
TEST(CliBadInput, ClosedStandardOutputIsAFailure) {
    int err[2];
    ASSERT_EQ(::pipe2(err, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    std::vector<std::string> args = {PROJKIT_CLI_PATH, "--legacy", "-z", "18S", "34", "-75"};
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, PROJKIT_CLI_PATH, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(err[1]);
    std::string message;
    char buffer[256];
    for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;) {
        message.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(err[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_THAT(message, HasSubstr("writing standard output"));
}

}  // namespace
}  // namespace projkit::cli::testing

// Runs the built projkit-cli (or a peer program) with an argument vector (no shell), feeding it
// standard input and collecting its standard output, standard error and exit status.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace projkit::cli::testing {

struct CliRun {
    int status = -1;  // exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// stdoutPath, when given, is opened as the program's standard output in place of a pipe.
CliRun RunCli(const std::vector<std::string>& args, std::string_view input = {},
              const char* stdoutPath = nullptr);

// The same for another program, such as GeoConvert, given by its path.
CliRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                  std::string_view input = {}, const char* stdoutPath = nullptr);

// Starts the program, writes one line to it and, with its input still open, waits up to
// timeoutMs for its first line of output, which it returns ("" if none came in time).
std::string FirstAnswerWhileInputOpen(const std::vector<std::string>& args, std::string_view line,
                                      int timeoutMs);

}  // namespace projkit::cli::testing

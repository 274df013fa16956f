// projkit-cli: the converter's engine as a filter for scripts and large batches.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "cli/converter.h"
#include "cli/line_io.h"
#include "cli/options.h"
#include "resources/project_version.h"

namespace {

constexpr int kUsageError = 2;

}  // namespace

int main(int argc, char** argv) {
    using namespace projkit::cli;
    const ParseResult parsed = ParseCommandLine(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "projkit-cli: %s\n%s", parsed.error.c_str(), UsageText().c_str());
        return kUsageError;
    }
    const Options& options = parsed.options;
    if (options.help) {
        std::fputs(HelpText().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (options.version) {
        std::printf("projkit-cli %s\n", projkit::kVersion);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    Converter converter(options);
    if (!options.positionals.empty()) {
        OutputBuffer out(STDOUT_FILENO, 4096);
        std::string line;  // what an error about the values shows
        for (const std::string_view value : options.positionals) {
            line += line.empty() ? "" : " ";
            line += value;
        }
        const bool converted = converter.ConvertFields(options.positionals.data(),
                                                       options.positionals.size(), out, line);
        out.Append('\n');
        out.Flush();
        if (out.failed()) {
            std::fprintf(stderr, "projkit-cli: writing standard output: %s\n",
                         std::strerror(out.errorNumber()));
            return 1;
        }
        return converted ? 0 : 1;
    }
    LineReader in(STDIN_FILENO);
    OutputBuffer out(STDOUT_FILENO);
    in.FlushBeforeRead([&out] { out.Flush(); });
    return Run(in, out, converter);
}

// projkit-cli: the converter's engine as a filter for scripts and large batches.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "batch/convert_stream.h"
#include "batch/default_converter.h"
#include "batch/exact_converter.h"
#include "batch/exact_stream.h"
#include "batch/line_fields.h"
#include "cli/options.h"
#include "resources/project_version.h"

namespace {

using namespace projkit;

void ReportStreamError(const char* what, int errorNumber) {
    std::fprintf(stderr, "projkit-cli: %s: %s\n", what, std::strerror(errorNumber));
}

// The one point given on the command line, with the converter of its mode.
template <class Converter>
int ConvertValues(const cli::Options& options) {
    Converter converter(options.convert);
    // One value forward: the latitude and longitude together.
    converter.SetPairField(options.positionals.size() == 1 &&
                           batch::PairInOneField(options.convert));
    std::string line;  // what an error about the values shows
    for (const std::string_view value : options.positionals) {
        line += line.empty() ? "" : " ";
        line += value;
    }
    batch::Output out;
    batch::PointError error;
    const bool converted = converter.Convert(options.positionals.data(), out, error, line);
    if (!converted) {
        batch::WriteError(out, error.what, error.text);
    }
    out.Append('\n');
    batch::FdSink sink(STDOUT_FILENO);
    if (!sink.Write(out.view().data(), out.size())) {
        ReportStreamError("writing standard output", sink.error());
        return batch::kExitSomeFailed;
    }
    return converted ? batch::kExitConverted : batch::kExitSomeFailed;
}

}  // namespace

int main(int argc, char** argv) {
    const cli::ParseResult parsed = cli::ParseCommandLine(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "projkit-cli: %s\n%s", parsed.error.c_str(), cli::UsageText().c_str());
        return batch::kExitUsage;
    }
    const cli::Options& options = parsed.options;
    if (options.help) {
        std::fputs(cli::HelpText().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (options.version) {
        std::printf("projkit-cli %s\n", projkit::kVersion);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (!options.positionals.empty()) {
        if (options.convert.exact) {
            return ConvertValues<batch::GeographicExactConverter>(options);
        }
        return options.convert.mgrs ? ConvertValues<batch::DefaultMgrsConverter>(options)
                                    : ConvertValues<batch::DefaultConverter>(options);
    }
    batch::FdSource in(STDIN_FILENO);
    batch::FdSink out(STDOUT_FILENO);
    const batch::Result result = batch::ConvertAnyStream(options.convert, in, out);
    if (result.exitStatus == batch::kExitUsage) {
        std::fprintf(stderr, "projkit-cli: %s\n", result.usageError.c_str());
        return batch::kExitUsage;
    }
    if (result.readError != 0) {
        ReportStreamError("reading standard input", result.readError);
    }
    if (result.writeError != 0) {
        ReportStreamError("writing standard output", result.writeError);
    }
    return result.exitStatus;
}

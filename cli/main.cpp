// projkit-cli: the converter's engine as a filter for scripts and large batches.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "batch/convert_stream.h"
#include "batch/default_converter.h"
#include "batch/exact_converter.h"
#include "batch/exact_stream.h"
#include "batch/line_fields.h"
#include "cli/help.h"
#include "cli/options.h"
#include "projkit/datum.h"
#include "resources/project_version.h"

namespace {

using namespace projkit;

// The number goes to strerror, so it must be an errno value; callers pass the one saved by the
// sink or the result, because errno itself may have changed by the time this runs.
void ReportStreamError(const char* what, int errorNumber) {
    std::fprintf(stderr, "projkit-cli: %s: %s\n", what, std::strerror(errorNumber));
}

// The one point given on the command line, with the converter of its mode.
template <class Converter>
int ConvertValues(const cli::Options& options, Converter& converter) {
    // One value forward: the latitude and longitude together.
    converter.SetPairField(options.positionals.size() == 1 &&
                           batch::PairInOneField(options.convert));
    std::string line;  // what an error about the values shows
    for (const std::string_view value : options.positionals) {
        // The values are joined by single blanks, so 40.446 and -79.982 are shown as "40.446
        // -79.982", as if they had stood on one input line.
        line += line.empty() ? "" : " ";
        line += value;
    }
    batch::Output out;
    batch::PointError error;
    // Convert receives only a pointer to the first value and no count. ParseCommandLine has
    // already matched the number of values to the fields of a point, or accepted one value holding
    // the pair, which SetPairField above announced.
    const bool converted = converter.Convert(options.positionals.data(), out, error, line);
    if (!converted) {
        // A refused point still yields a line on standard output, with the error in place of the
        // result; the exit status tells the two apart.
        batch::WriteError(out, error.what, error.text);
    }
    out.Append('\n');
    batch::FdSink sink(STDOUT_FILENO);
    // The line is written before the status is chosen, so a point that converted but could not be
    // written still ends with kExitSomeFailed.
    if (!sink.Write(out.view().data(), out.size())) {
        ReportStreamError("writing standard output", sink.error());
        return batch::kExitSomeFailed;
    }
    return converted ? batch::kExitConverted : batch::kExitSomeFailed;
}

int ListDatums() {
    for (const datum::DatumInfo& info : datum::ListDatums()) {
        std::printf("%-15s %-11s %s: %s\n", info.name.c_str(), info.crs.c_str(),
                    info.crsName.c_str(), info.area.c_str());
    }
    // printf may only have filled a buffer, so a failed write can first show up in this flush.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// The datum operations the run used, on standard error: what each point's shift is worth.
void ReportDatumLog(const cli::Options& options, const batch::DatumLog& log) {
    // An empty name is the default datum and prints as WGS 84. A name that resolves prints in its
    // listed spelling, and one that does not, or that has no listed name, prints as typed.
    const auto name = [](const std::string& text) {
        datum::DatumRef ref;
        const bool known = !text.empty() && datum::ResolveDatum(text, ref) && !ref.name.empty();
        return text.empty() ? std::string("WGS 84") : known ? ref.name : text;
    };
    const std::string from = name(options.convert.fromDatum);
    const std::string to = name(options.convert.toDatum);
    // An empty log prints nothing, which is why main can call this after a stream run without
    // asking whether a datum was shifted.
    for (const auto& [operation, points] : log.Entries()) {
        std::fprintf(stderr, "projkit-cli: %s to %s: %s (%llu point%s)\n", from.c_str(), to.c_str(),
                     operation.c_str(), static_cast<unsigned long long>(points),
                     points == 1 ? "" : "s");
    }
}

}  // namespace

int main(int argc, char** argv) {
    const cli::ParseResult parsed = cli::ParseCommandLine(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "projkit-cli: %s\n%s", parsed.error.c_str(), cli::UsageText().c_str());
        return batch::kExitUsage;
    }
    cli::Options options = parsed.options;
    if (options.listDatums) {
        return ListDatums();
    }
    // A datum that PROJ cannot use (a code of no geographic CRS) is a usage error before any
    // point is read.
    batch::DatumLog datumLog;
    // Declared after datumLog so that it is destroyed first: it works with a pointer to that log
    // and adds its operations when it goes away.
    std::unique_ptr<batch::GeographicExactConverter> datumConverter;
    if (batch::ShiftsDatum(options.convert)) {
        // Set before the converter is made from these options, and kept in them for the stream run
        // below, which fills the same log.
        options.convert.datumLog = &datumLog;
        try {
            datumConverter = std::make_unique<batch::GeographicExactConverter>(options.convert);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "projkit-cli: %s\n", e.what());
            return batch::kExitUsage;
        }
    }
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
            // No converter was made above, so no datum is shifted and a plain exact one serves.
            if (datumConverter == nullptr) {
                batch::GeographicExactConverter converter(options.convert);
                return ConvertValues(options, converter);
            }
            const int status = ConvertValues(options, *datumConverter);
            datumConverter.reset();  // its operations go to the log
            ReportDatumLog(options, datumLog);
            return status;
        }
        if (options.convert.mgrs) {
            batch::DefaultMgrsConverter converter(options.convert);
            return ConvertValues(options, converter);
        }
        batch::DefaultConverter converter(options.convert);
        return ConvertValues(options, converter);
    }
    batch::FdSource in(STDIN_FILENO);
    batch::FdSink out(STDOUT_FILENO);
    datumConverter.reset();  // a check of the datums only: the run makes its own
    const batch::Result result = batch::ConvertAnyStream(options.convert, in, out);
    ReportDatumLog(options, datumLog);
    if (result.exitStatus == batch::kExitUsage) {
        std::fprintf(stderr, "projkit-cli: %s\n", result.usageError.c_str());
        return batch::kExitUsage;
    }
    // Both a read and a write error may be reported for one run; the exit status comes from the
    // result and is not changed here.
    if (result.readError != 0) {
        ReportStreamError("reading standard input", result.readError);
    }
    if (result.writeError != 0) {
        ReportStreamError("writing standard output", result.writeError);
    }
    return result.exitStatus;
}

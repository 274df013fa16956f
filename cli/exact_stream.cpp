/*
 * Chooses the converter for a run: without options.exact the stream goes to batch::ConvertStream;
 * otherwise a Runner over ExactConverter pulls the source, and Finish, called last, gives the
 * result.
 */
#include "cli/exact_stream.h"

#include "batch/run.h"
#include "cli/exact_converter.h"

namespace projkit::cli {

batch::Result ConvertAnyStream(const batch::Options& options, batch::ByteSource& source,
                               batch::ByteSink& sink, const batch::ProgressCallback& progress,
                               const batch::Limits& limits) {
    if (!options.exact) {
        return batch::ConvertStream(options, source, sink, progress, limits);
    }
    batch::Runner<ExactConverter> runner(options, sink, progress, limits);
    runner.Pull(source);
    return runner.Finish();
}

}  // namespace projkit::cli

#include "batch/exact_stream.h"

#include "batch/exact_converter.h"
#include "batch/run.h"

namespace projkit::batch {

Result ConvertAnyStream(const Options& options, ByteSource& source, ByteSink& sink,
                        const ProgressCallback& progress, const Limits& limits) {
    if (!options.exact) {
        return ConvertStream(options, source, sink, progress, limits);
    }
    Runner<ExactConverter> runner(options, sink, progress, limits);
    runner.Pull(source);
    return runner.Finish();
}

}  // namespace projkit::batch

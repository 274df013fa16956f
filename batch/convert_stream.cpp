#include "batch/convert_stream.h"

#include "batch/default_converter.h"
#include "batch/run.h"

namespace projkit::batch {

namespace {

// The default mode alone: the exact mode's converter lives in projkit_batch_exact.
Result RefuseExact() {
    Result result;
    result.exitStatus = kExitUsage;
    result.usageError = "the exact mode is not built into this program";
    return result;
}

}  // namespace

Result ConvertStream(const Options& options, ByteSource& source, ByteSink& sink,
                     const ProgressCallback& progress, const Limits& limits) {
    if (options.exact) {
        return RefuseExact();
    }
    Runner<DefaultConverter> runner(options, sink, progress, limits);
    runner.Pull(source);
    return runner.Finish();
}

Result ConvertStream(const Options& options, ByteSource& source, ByteSink& sink,
                     const ProgressCallback& progress) {
    return ConvertStream(options, source, sink, progress, Limits{});
}

class StreamConverter::Impl {
  public:
    Impl(const Options& options, ByteSink& sink, ProgressCallback progress)
        : runner(options, sink, std::move(progress), Limits{}), exact(options.exact) {}
    Runner<DefaultConverter> runner;
    bool exact;
};

StreamConverter::StreamConverter(const Options& options, ByteSink& sink, ProgressCallback progress)
    : impl_(std::make_unique<Impl>(options, sink, std::move(progress))) {}

StreamConverter::~StreamConverter() = default;

bool StreamConverter::Feed(std::string_view bytes) {
    return !impl_->exact && impl_->runner.Feed(bytes);
}

Result StreamConverter::Finish() {
    if (impl_->exact) {
        return RefuseExact();
    }
    return impl_->runner.Finish();
}

}  // namespace projkit::batch

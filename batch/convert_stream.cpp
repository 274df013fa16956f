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

// MGRS references are GeographicLib's, in projkit_batch_exact.
Result RefuseMgrs() {
    Result result;
    result.exitStatus = kExitUsage;
    result.usageError = "MGRS references are not built into this program";
    return result;
}

}  // namespace

Result ConvertStream(const Options& options, ByteSource& source, ByteSink& sink,
                     const ProgressCallback& progress, const Limits& limits) {
    if (options.exact) {
        return RefuseExact();
    }
    if (options.mgrs) {
        return RefuseMgrs();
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
        : runner(options, sink, std::move(progress), Limits{}),
          exact(options.exact),
          mgrs(options.mgrs) {}
    Runner<DefaultConverter> runner;
    bool exact;
    bool mgrs;
};

StreamConverter::StreamConverter(const Options& options, ByteSink& sink, ProgressCallback progress)
    : impl_(std::make_unique<Impl>(options, sink, std::move(progress))) {}

StreamConverter::~StreamConverter() = default;

bool StreamConverter::Feed(std::string_view bytes) {
    return !impl_->exact && !impl_->mgrs && impl_->runner.Feed(bytes);
}

Result StreamConverter::Finish() {
    if (impl_->exact) {
        return RefuseExact();
    }
    if (impl_->mgrs) {
        return RefuseMgrs();
    }
    return impl_->runner.Finish();
}

}  // namespace projkit::batch

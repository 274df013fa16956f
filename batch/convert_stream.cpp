/*
 * Picks the engine for a run and drives its Runner, either by pulling a source to its end or by
 * taking pieces the caller pushes. Both ways first look for options that need the standard zones,
 * MGRS references or datum shifts, and answer those with a usage error without creating a Runner.
 * The engine is a template argument of Runner, so options.exact is settled here before any input
 * is read.
 */
#include "batch/convert_stream.h"

#include <optional>

#include "batch/default_converter.h"
#include "batch/exact_converter.h"
#include "batch/run.h"

namespace projkit::batch {

namespace {

// The standard zones and MGRS references are GeographicLib's and datum shifts PROJ's, in
// projkit_batch_exact: asked for here, they are a usage error before any point.
bool NeedsBatchExact(const Options& options) {
    return NeedsStandardGrids(options) || ShiftsDatum(options);
}

Result RefuseBatchExact(const Options& options) {
    Result result;
    result.exitStatus = kExitUsage;
    // One reason is given even when several apply: datum shifts come before MGRS, and MGRS before
    // the standard zones.
    result.usageError = ShiftsDatum(options) ? "datum shifts are not built into this program"
                        : options.mgrs       ? "MGRS references are not built into this program"
                                             : "the standard zones are not built into this program";
    return result;
}

template <class Converter>
Result Run(const Options& options, ByteSource& source, ByteSink& sink,
           const ProgressCallback& progress, const Limits& limits) {
    Runner<Converter> runner(options, sink, progress, limits);
    runner.Pull(source);
    return runner.Finish();
}

}  // namespace

Result ConvertStream(const Options& options, ByteSource& source, ByteSink& sink,
                     const ProgressCallback& progress, const Limits& limits) {
    if (NeedsBatchExact(options)) {
        return RefuseBatchExact(options);
    }
    return options.exact ? Run<ExactConverter>(options, source, sink, progress, limits)
                         : Run<DefaultConverter>(options, source, sink, progress, limits);
}

Result ConvertStream(const Options& options, ByteSource& source, ByteSink& sink,
                     const ProgressCallback& progress) {
    return ConvertStream(options, source, sink, progress, Limits{});
}

// Holds either a refusal or one Runner, chosen at construction. Feed and Finish test refusal
// first, because with a refusal both runners are empty and must not be dereferenced.
class StreamConverter::Impl {
  public:
    Impl(const Options& options, ByteSink& sink, ProgressCallback progress) {
        if (NeedsBatchExact(options)) {
            refusal = RefuseBatchExact(options);
            return;
        }
        if (options.exact) {
            exact.emplace(options, sink, std::move(progress), Limits{});
        } else {
            legacy.emplace(options, sink, std::move(progress), Limits{});
        }
    }
    std::optional<Result> refusal;
    // One of them runs, unless the options were refused.
    std::optional<Runner<ExactConverter>> exact;
    std::optional<Runner<DefaultConverter>> legacy;
};

// The sink is handed over only here, while later Feed calls still lead to output, so it must
// outlive them and Finish.
StreamConverter::StreamConverter(const Options& options, ByteSink& sink, ProgressCallback progress)
    : impl_(std::make_unique<Impl>(options, sink, std::move(progress))) {}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that class.
StreamConverter::~StreamConverter() = default;

bool StreamConverter::Feed(std::string_view bytes) {
    if (impl_->refusal) {
        return false;
    }
    return impl_->exact ? impl_->exact->Feed(bytes) : impl_->legacy->Feed(bytes);
}

Result StreamConverter::Finish() {
    if (impl_->refusal) {
        return *impl_->refusal;
    }
    return impl_->exact ? impl_->exact->Finish() : impl_->legacy->Finish();
}

}  // namespace projkit::batch

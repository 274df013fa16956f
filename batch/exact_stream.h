// The exact mode's conversion of a whole stream (--exact), the same run as the default mode's
// (batch/convert_stream.h) over the exact converter. In projkit_batch_exact, the batch library's
// part on GeographicLib (through projkit::exact): projkit-cli links it; the window and the web
// page, which have no GeographicLib, do not.
#pragma once

#include "batch/convert_stream.h"

namespace projkit::batch {

// Converts with the exact converter when options.exact is set, else as ConvertStream.
Result ConvertAnyStream(const Options& options, ByteSource& source, ByteSink& sink,
                        const ProgressCallback& progress = {}, const Limits& limits = {});

}  // namespace projkit::batch

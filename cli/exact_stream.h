// The exact mode's conversion of a whole stream (--exact), the same run as the default mode's
// (batch/convert_stream.h) over the exact converter. In projkit_batch_exact, the one library
// that links GeographicLib: projkit-cli and the Python module link it, the window and the web
// page do not.
#pragma once

#include "batch/convert_stream.h"

namespace projkit::cli {

// Converts with the exact converter when options.exact is set, else as batch::ConvertStream.
batch::Result ConvertAnyStream(const batch::Options& options, batch::ByteSource& source,
                               batch::ByteSink& sink, const batch::ProgressCallback& progress = {},
                               const batch::Limits& limits = {});

}  // namespace projkit::cli

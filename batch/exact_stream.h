// The exact mode's conversion of a whole stream (--exact), the same run as the default mode's
// (batch/convert_stream.h) over the exact converter. In projkit_batch_exact, the batch library's
// part on GeographicLib (through projkit::exact): projkit-cli links it; the window and the web
// page, which have no GeographicLib, do not.
#pragma once

#include "batch/convert_stream.h"
#include "batch/default_converter.h"

namespace projkit::batch {

// The default mode's converter with MGRS references (--mgrs without --exact): the default
// engine's grid, and GeographicLib's MGRS letters and digits for it.
class DefaultMgrsConverter : public DefaultConverter {
  public:
    explicit DefaultMgrsConverter(const Options& options);
};

// Converts with the exact converter when options.exact is set, with DefaultMgrsConverter for
// MGRS references, else as ConvertStream.
Result ConvertAnyStream(const Options& options, ByteSource& source, ByteSink& sink,
                        const ProgressCallback& progress = {}, const Limits& limits = {});

}  // namespace projkit::batch

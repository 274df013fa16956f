// The conversion of a whole stream with GeographicLib's standard zones and MGRS beside the core's
// engines: the same run as batch/convert_stream.h's. In projkit_batch_exact, the batch library's
// part on GeographicLib (through projkit::exact): projkit-cli links it; the window's Convert file
// and the web page, which need neither, do not.
#pragma once

#include "batch/convert_stream.h"
#include "batch/default_converter.h"
#include "batch/exact_converter.h"

namespace projkit::batch {

// The default mode's converter with MGRS references (--mgrs without --exact): the default
// engine's grid, and GeographicLib's MGRS letters and digits for it.
class DefaultMgrsConverter : public DefaultConverter {
  public:
    explicit DefaultMgrsConverter(const Options& options);
};

// The exact converter with GeographicLib's standard zones and MGRS references, and PROJ's datum
// shifts.
class GeographicExactConverter : public ExactConverter {
  public:
    explicit GeographicExactConverter(const Options& options);
};

// Converts with GeographicExactConverter when options.exact is set, with DefaultMgrsConverter
// for MGRS references, else as ConvertStream.
Result ConvertAnyStream(const Options& options, ByteSource& source, ByteSink& sink,
                        const ProgressCallback& progress = {}, const Limits& limits = {});

}  // namespace projkit::batch

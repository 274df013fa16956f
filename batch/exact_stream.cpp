#include "batch/exact_stream.h"

#include "batch/default_converter.h"
#include "batch/exact_converter.h"
#include "batch/exact_text.h"
#include "batch/run.h"
#include "projkit/exact.h"

namespace projkit::batch {

namespace {

// GeographicLib's MGRS over the default engine's grid.
class GeographicMgrs final : public MgrsGrid {
  public:
    bool Write(const point::Zone& zone, double easting, double northing, double latitude,
               int precision, std::string& reference, std::string& error) const override {
        return exact::MgrsFromUtm(zone.number, !zone.southern(), easting, northing, latitude,
                                  MgrsPrecision(precision), reference, &error);
    }
    bool Read(std::string_view reference, point::Zone& zone, double& easting, double& northing,
              std::string& error) const override {
        int number = 0;
        char band = 0;
        bool north = true;
        if (!exact::MgrsToUtm(reference, number, band, north, easting, northing, &error)) {
            return false;
        }
        zone = point::Zone{number, band};
        return true;
    }
};

const GeographicMgrs kGeographicMgrs;

}  // namespace

DefaultMgrsConverter::DefaultMgrsConverter(const Options& options)
    : DefaultConverter(options, &kGeographicMgrs) {}

Result ConvertAnyStream(const Options& options, ByteSource& source, ByteSink& sink,
                        const ProgressCallback& progress, const Limits& limits) {
    if (!options.exact && options.mgrs) {
        Runner<DefaultMgrsConverter> runner(options, sink, progress, limits);
        runner.Pull(source);
        return runner.Finish();
    }
    if (!options.exact) {
        return ConvertStream(options, source, sink, progress, limits);
    }
    Runner<ExactConverter> runner(options, sink, progress, limits);
    runner.Pull(source);
    return runner.Finish();
}

}  // namespace projkit::batch

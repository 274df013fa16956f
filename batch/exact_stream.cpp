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

// GeographicLib's standard zones and MGRS for the exact converter.
class GeographicGrids final : public StandardGrids {
  public:
    bool Forward(double latitude, double longitude, exact::StandardGridPoint& point,
                 std::string& error) const override {
        return exact::StandardForward(latitude, longitude, point, &error);
    }
    bool Inverse(int zone, bool north, double easting, double northing,
                 exact::LatLongDegrees& point, std::string& error) const override {
        return exact::StandardInverse(zone, north, easting, northing, point, &error);
    }
    bool MgrsForward(double latitude, double longitude, int digits, std::string& reference,
                     exact::StandardGridPoint& point, std::string& error) const override {
        return exact::MgrsForward(latitude, longitude, digits, reference, point, &error);
    }
    bool MgrsInverse(std::string_view reference, exact::LatLongDegrees& point,
                     std::string& error) const override {
        return exact::MgrsInverse(reference, point, &error);
    }
};

const GeographicGrids kGeographicGrids;

}  // namespace

DefaultMgrsConverter::DefaultMgrsConverter(const Options& options)
    : DefaultConverter(options, &kGeographicMgrs) {}

GeographicExactConverter::GeographicExactConverter(const Options& options)
    : ExactConverter(options, NeedsStandardGrids(options) ? &kGeographicGrids : nullptr) {}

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
    Runner<GeographicExactConverter> runner(options, sink, progress, limits);
    runner.Pull(source);
    return runner.Finish();
}

}  // namespace projkit::batch

/*
 * Chooses the converter for a run and supplies it with the grids and datum shift it calls.
 * ConvertAnyStream builds a Runner around one converter type, has it pull the whole source, and
 * returns what Finish gives. The two grid adapters hold no state, so one constant of each serves
 * all converters by pointer. A datum shift does hold state, so each converter that needs one gets
 * its own, and the points it counted reach the shared log when it is destroyed.
 */
#include "batch/exact_stream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "batch/default_converter.h"
#include "batch/exact_converter.h"
#include "batch/exact_text.h"
#include "batch/run.h"
#include "projkit/datum.h"
#include "projkit/exact.h"

namespace projkit::batch {

namespace {

// GeographicLib's MGRS over the default engine's grid.
class GeographicMgrs final : public MgrsGrid {
  public:
    // The zone is handed over as its number and a north flag. MgrsPrecision turns -p into digits
    // per coordinate, so -p 2 asks for 7 and a negative value for 5.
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
        // Number and band are read into locals, so the caller's zone stays as it was when the
        // reference is refused. The hemisphere in north is not passed on: the Zone is made from
        // number and band.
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

// Converters keep only a pointer to this object, which its static lifetime keeps valid for as long
// as they run.
const GeographicGrids kGeographicGrids;

// PROJ's datum shift (projkit/datum.h) for one converter: a shift of its own, since it holds a
// PROJ context, and its count of points per operation until the log takes them.
class ProjDatumShift final : public DatumShift {
  public:
    // An empty datum name stands for WGS 84, so giving only --from style input shifts from that
    // datum to WGS 84, and the reverse for the other.
    explicit ProjDatumShift(const Options& options)
        : shift_(options.fromDatum.empty() ? kWgs84 : std::string_view(options.fromDatum),
                 options.toDatum.empty() ? kWgs84 : std::string_view(options.toDatum),
                 datum::Options{options.allowBallpark}),
          // UTM is the output's forward and the input's inverse.
          grid_(options.direction == Direction::kInverse ? shift_.FromEllipsoid()
                                                         : shift_.ToEllipsoid()),
          used_(shift_.Operations().size()),
          log_(options.datumLog) {}

    // Counts are added to the log only here, so the log is complete once the converter is gone,
    // and it must outlive the converter. Operations that moved no point are left out.
    ~ProjDatumShift() override {
        if (log_ == nullptr) {
            return;
        }
        for (std::size_t i = 0; i < used_.size(); ++i) {
            if (used_[i] != 0) {
                log_->Add(shift_.Operations()[i].Describe(), used_[i]);
            }
        }
    }
    ProjDatumShift(const ProjDatumShift&) = delete;
    ProjDatumShift& operator=(const ProjDatumShift&) = delete;

    double GridSemiMajorMetres() const override { return grid_.semiMajorMetres; }
    double GridFlattening() const override { return grid_.flattening; }

    // Shifts one point in place. A point that fails is not counted, and its error text is built
    // from the coordinates together with the hint about ballpark shifts.
    bool Apply(double& latitude, double& longitude, std::string& error) override {
        const datum::PointResult result = shift_.Apply(latitude, longitude);
        if (result.status != datum::Status::kOk) {
            error = shift_.Explain(result, latitude, longitude, kAllowBallparkHint);
            return false;
        }
        // A negative index names no operation: the point still succeeds but adds to no count.
        if (result.operation >= 0) {
            ++used_[static_cast<std::size_t>(result.operation)];
        }
        return true;
    }

  private:
    static constexpr std::string_view kWgs84 = "WGS 84";
    // Must stay declared before grid_ and used_: members are initialised in declaration order, and
    // both of those read from it.
    datum::Shift shift_;
    datum::Ellipsoid grid_;
    // One count per entry of shift_.Operations(), at the same index.
    std::vector<std::uint64_t> used_;
    // Not owned, and null when no log is wanted.
    DatumLog* log_;
};

// Null tells the converter that the options ask for no shift.
std::unique_ptr<DatumShift> MakeDatumShift(const Options& options) {
    return ShiftsDatum(options) ? std::make_unique<ProjDatumShift>(options) : nullptr;
}

}  // namespace

DefaultMgrsConverter::DefaultMgrsConverter(const Options& options)
    : DefaultConverter(options, &kGeographicMgrs) {}

GeographicExactConverter::GeographicExactConverter(const Options& options)
    : ExactConverter(options, NeedsStandardGrids(options) ? &kGeographicGrids : nullptr,
                     MakeDatumShift(options)) {}

Result ConvertAnyStream(const Options& options, ByteSource& source, ByteSink& sink,
                        const ProgressCallback& progress, const Limits& limits) {
    // Exact is tested first because exact with MGRS belongs to the last branch, whose converter
    // handles references itself.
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

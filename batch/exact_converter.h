// The exact engine's converter (projkit-cli's default, or --exact): the exact engine's transverse
// Mercator on the spheroids' defining values, angles in double precision; its variants are the
// standard zones and MGRS.
// It has the shape of every batch converter (batch/default_converter.h) and shares the modes'
// checks and texts with the default one. The conversions are projkit::exact's
// (api/include/projkit/exact.h); what is here is the line's texts and the error wording. UTM in
// a zone needs only the core; the standard zones and MGRS come through StandardGrids, which
// projkit_batch_exact gives on GeographicLib, and datum shifts through DatumShift, which it gives
// on PROJ (batch/exact_stream.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/default_converter.h"
#include "batch/line_fields.h"
#include "batch/options.h"
#include "batch/output.h"
#include "point/zone.h"
#include "projkit/exact.h"
#include "projkit/projection.h"

namespace projkit::batch {

// A zone or an MGRS reference and up to four numbers (with --convergence), each within the
// room WriteFixed asks for.
inline constexpr std::size_t kMaxExactResultSize = 2048;

// The standard zones (UPS at the poles) and MGRS references on WGS 84, for the exact converter.
class StandardGrids {
  public:
    virtual ~StandardGrids() = default;
    virtual bool Forward(double latitude, double longitude, exact::StandardGridPoint& point,
                         std::string& error) const = 0;
    virtual bool Inverse(int zone, bool north, double easting, double northing,
                         exact::LatLongDegrees& point, std::string& error) const = 0;
    virtual bool MgrsForward(double latitude, double longitude, int digits, std::string& reference,
                             exact::StandardGridPoint& point, std::string& error) const = 0;
    virtual bool MgrsInverse(std::string_view reference, exact::LatLongDegrees& point,
                             std::string& error) const = 0;
};

// Whether a conversion needs StandardGrids (the standard zones or MGRS references).
inline bool NeedsStandardGrids(const Options& options) {
    return options.standardZones || options.mgrs;
}

// The datum operations a run's points used, from every thread's converter: each operation's
// description and its count of points, in the order first used.
class DatumLog {
  public:
    void Add(const std::string& operation, std::uint64_t points);
    std::vector<std::pair<std::string, std::uint64_t>> Entries() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, std::uint64_t>> entries_;
};

// How a refused ballpark operation is asked for on projkit-cli's command line.
inline constexpr std::string_view kAllowBallparkHint = "--allow-ballpark";

// The datum shift of one exact converter (one thread), on the latitude and longitude read; the
// grid's side is projected on the ellipsoid of the datum there. Its owner gives the operations
// used to the options' DatumLog when it is done.
class DatumShift {
  public:
    virtual ~DatumShift() = default;
    // The semi-major axis (metres) and flattening of the ellipsoid UTM is on.
    virtual double GridSemiMajorMetres() const = 0;
    virtual double GridFlattening() const = 0;
    // The point shifted in place, or false with the reason in error.
    virtual bool Apply(double& latitude, double& longitude, std::string& error) = 0;
};

class ExactConverter {
  public:
    // The options as the command line leaves them: the zone empty or a zone text, the spheroid
    // 0..7; the standard zones and MGRS only with standard (std::invalid_argument otherwise).
    // A datum shift (ShiftsDatum) only with shift.
    explicit ExactConverter(const Options& options) : ExactConverter(options, nullptr, nullptr) {}
    ExactConverter(const Options& options, const StandardGrids* standard,
                   std::unique_ptr<DatumShift> shift = nullptr);

    bool Convert(const std::string_view* fields, Output& out, PointError& error,
                 std::string_view line);
    // fields[0] holds the latitude and longitude (point/pair.h).
    void SetPairField(bool pair) { pairField_ = pair; }

  private:
    bool Forward(const std::string_view* fields, Output& out, PointError& error,
                 std::string_view line);
    // Forward's three grids: each writes the point's reference or zone and grid values at p,
    // and gives its grid values for the convergence and scale; false with the reason set.
    bool ForwardMgrs(double latitude, double longitude, char*& p, char* last,
                     exact::GridPoint& grid, PointError& error, std::string_view line);
    bool ForwardStandard(double latitude, double longitude, char*& p, char* last,
                         exact::GridPoint& grid, PointError& error, std::string_view line);
    bool ForwardUtm(double latitude, double longitude, bool ownZone, const std::string_view* fields,
                    char*& p, char* last, exact::GridPoint& grid, PointError& error);
    char* WriteConvergence(char* p, char* last, const exact::GridPoint& grid) const;
    bool Inverse(const std::string_view* fields, Output& out, PointError& error,
                 std::string_view line);
    bool FindZone(const std::string_view* fields, Output& out, PointError& error);
    bool ReadLatLong(const std::string_view* fields, double& latitude, double& longitude,
                     PointError& error) const;
    char* WriteMetres(char* p, char* last, double metres) const;
    char* WriteAngle(char* p, char* last, double angle, point::Axis axis) const;
    char* WriteGrid(char* p, char* last, const exact::GridPoint& grid) const;
    // The projection in the zone a forward line falls in (no zone given), made again only when
    // the zone changes.
    const exact::UtmProjection& InOwnZone(const point::Zone& zone);
    // The projection in the zone an inverse line carries, the same way.
    const Projection& InLineZone(const point::Zone& zone);
    // The datum shift of a point read, in place; false with the reason set when it is refused.
    bool ShiftDatum(double& latitude, double& longitude, PointError& error, std::string_view line);

    Direction direction_;
    point::AngleForm angleInput_;
    point::AngleOutput angleOutput_;
    bool pairField_ = false;
    int precision_;
    bool fixedZone_;
    bool standardZones_;
    bool mgrs_;
    bool convergence_;
    const StandardGrids* standard_;  // null unless the standard zones or MGRS are asked for
    point::Zone zone_;               // the zone of -z, or any zone when the lines carry theirs
    ZoneFields zones_;
    // The datum shift, when the options ask for one; UTM is then on the ellipsoid of the datum
    // on the grid's side.
    std::unique_ptr<DatumShift> shift_;
    Projection projection_;      // in zone_: every rule of a point in a given zone
    Projection lineProjection_;  // in the latest inverse line's zone
    // In the latest forward line's own zone, without the rules of a zone given: the zone finder
    // put the point there.
    exact::UtmProjection ownUtm_;  // in ownZone_
    point::Zone ownZone_;
    std::string mgrsText_;  // kept between points, so that its room is reused
    std::string exactError_;
    std::string datumError_;
};

}  // namespace projkit::batch

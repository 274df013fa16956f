// The exact engine's converter (projkit-cli's default, or --exact): the exact engine's transverse
// Mercator on the spheroids' defining values, angles in double precision; its variants are the
// standard zones and MGRS.
// It has the shape of every batch converter (batch/default_converter.h) and shares the modes'
// checks and texts with the default one. The conversions are projkit::exact's
// (api/include/projkit/exact.h); what is here is the line's texts and the error wording.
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
#include "projkit/datum.h"
#include "projkit/exact.h"

namespace projkit::batch {

// A zone or an MGRS reference and up to four numbers (with --convergence), each within the
// room WriteFixed asks for.
inline constexpr std::size_t kMaxExactResultSize = 2048;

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

class ExactConverter {
  public:
    // The options as the command line leaves them: the zone empty or a zone text, the spheroid
    // 0..7 (std::invalid_argument otherwise).
    explicit ExactConverter(const Options& options);
    ~ExactConverter();  // adds the datum operations used to the options' log
    ExactConverter(const ExactConverter&) = delete;
    ExactConverter& operator=(const ExactConverter&) = delete;

    bool Convert(const std::string_view* fields, Output& out, PointError& error,
                 std::string_view line);
    // fields[0] holds the latitude and longitude (point/pair.h).
    void SetPairField(bool pair) { pairField_ = pair; }

  private:
    bool Forward(const std::string_view* fields, Output& out, PointError& error,
                 std::string_view line);
    bool Inverse(const std::string_view* fields, Output& out, PointError& error,
                 std::string_view line);
    bool FindZone(const std::string_view* fields, Output& out, PointError& error);
    bool ReadLatLong(const std::string_view* fields, double& latitude, double& longitude,
                     PointError& error) const;
    char* WriteMetres(char* p, char* last, double metres) const;
    char* WriteAngle(char* p, char* last, double angle, point::Axis axis) const;
    char* WriteGrid(char* p, char* last, const exact::GridPoint& grid) const;
    // The projection in a line's own zone, made again only when the zone changes.
    const exact::UtmProjection& InZone(const point::Zone& zone);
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
    point::Zone zone_;  // the zone of -z, or any zone when the lines carry theirs
    ZoneFields zones_;
    // The datum shift, when the options ask for one; UTM is then on the ellipsoid of the datum
    // on its side. used_ counts the points of each operation until the log takes them.
    std::unique_ptr<datum::Shift> shift_;
    std::vector<std::uint64_t> used_;
    DatumLog* datumLog_ = nullptr;
    std::string datumError_;
    exact::UtmProjection utm_;      // in zone_
    exact::UtmProjection lineUtm_;  // in lineZone_
    point::Zone lineZone_;          // the latest line's zone
    std::string mgrsText_;          // kept between points, so that its room is reused
    std::string exactError_;
};

}  // namespace projkit::batch

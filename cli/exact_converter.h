// The exact mode's converter (--exact): GeographicLib's transverse Mercator on the spheroids'
// defining values, angles in double precision; its variants are the standard zones and MGRS.
// It has the shape of every batch converter (batch/default_converter.h) and shares the modes'
// checks and texts with the default one.
#pragma once

#include <GeographicLib/TransverseMercator.hpp>
#include <cstddef>
#include <string>
#include <string_view>

#include "batch/line_fields.h"
#include "batch/options.h"
#include "batch/output.h"
#include "cli/exact.h"

namespace projkit::cli {

// A zone or an MGRS reference and up to four numbers (with --convergence), each within the
// room WriteFixed asks for.
inline constexpr std::size_t kMaxExactResultSize = 2048;

class ExactConverter {
  public:
    explicit ExactConverter(const batch::Options& options);

    bool Convert(const std::string_view* fields, batch::Output& out, batch::PointError& error,
                 std::string_view line);

  private:
    bool Forward(const std::string_view* fields, batch::Output& out, batch::PointError& error,
                 std::string_view line);
    bool Inverse(const std::string_view* fields, batch::Output& out, batch::PointError& error,
                 std::string_view line);
    bool ReadAngle(std::string_view field, const char* name, double& angle,
                   batch::PointError& error) const;
    char* WriteMetres(char* p, char* last, double metres) const;
    char* WriteGrid(char* p, char* last, const GridPoint& grid) const;

    batch::Direction direction_;
    bool dms_;
    int precision_;
    bool fixedZone_;
    bool standardZones_;
    bool mgrs_;
    bool convergence_;
    GeographicLib::TransverseMercator utm_;
    ZoneFrame fixedFrame_{};
    std::string mgrsText_;  // kept between points, so that its room is reused
    std::string exactError_;
};

}  // namespace projkit::cli

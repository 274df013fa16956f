// The default mode's converter: the window's engine and texts, to the last digit. Angles are
// single precision where they cross into and out of the engine.
//
// Every converter of a batch has this shape, which the run (batch/run.h) is written against:
//   explicit Converter(const Options&);   copyable: each thread converts with its own copy
//   bool Convert(const std::string_view* fields, Output& out, PointError& error,
//                std::string_view line);
// fields holds PointFieldCount(options) fields; the result's fields go to out separated by
// single blanks (and nothing is written when the point fails: error then says why).
#pragma once

#include <cstddef>
#include <string_view>

#include "batch/line_fields.h"
#include "batch/options.h"
#include "batch/output.h"
#include "engine/projection.h"

namespace projkit::batch {

// Output of one point never needs more room than this (zone, two numbers of up to 17 decimals
// in fixed notation, separators).
inline constexpr std::size_t kMaxResultSize = 1024;

class DefaultConverter {
  public:
    explicit DefaultConverter(const Options& options);

    bool Convert(const std::string_view* fields, Output& out, PointError& error,
                 std::string_view line);

  private:
    bool Forward(const std::string_view* fields, Output& out, PointError& error);
    bool Inverse(const std::string_view* fields, Output& out, PointError& error);
    bool FindZone(const std::string_view* fields, Output& out, PointError& error);
    bool ReadAngle(std::string_view field, const char* name, float& angle, PointError& error) const;
    // Sets the record up for a zone unless it already is.
    void UseZone(std::string_view zone);
    char* WriteMetres(char* p, char* last, double metres) const;
    char* WriteAngle(char* p, char* last, float angle) const;

    Direction direction_;
    int angleFormat_;
    int precision_;
    bool fixedZone_;
    SpheroidIndex spheroid_;
    ProjectionParams record_{};
    char zone_[kZoneCapacity] = {};  // the zone the record is set up for
    std::size_t zoneSize_ = 0;
};

// Checks shared by the modes.

// Range of the zone finder, where a point's own zone is used: latitudes -80..84.
bool CheckZoneFinderRange(const std::string_view* fields, double latitude, double longitude,
                          PointError& error);
// UTM X or Y in metres: a number, and finite.
bool ReadMetres(std::string_view field, const char* name, double& metres, PointError& error);
// The fields of an inverse line in a zone: the zone text first when there is no fixed zone,
// then UTM X and Y, which start at fields[first].
bool ReadGridFields(const std::string_view* fields, bool fixedZone, std::size_t& first,
                    double& easting, double& northing, PointError& error);

}  // namespace projkit::batch

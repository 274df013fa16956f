// The default mode's converter: the window's engine and texts, to the last digit. Angles are
// single precision where they cross into and out of the engine.
//
// Every converter of a batch has this shape, which the run (batch/run.h) is written against:
//   explicit Converter(const Options&);   copyable: each thread converts with its own copy
//   bool Convert(const std::string_view* fields, Output& out, PointError& error,
//                std::string_view line);
//   void SetPairField(bool);   fields[0] holds the latitude and longitude (point/pair.h)
// fields holds PointFieldCount(options) fields, or the pair's one; the result's fields go to out
// separated by single blanks (and nothing is written when the point fails: error then says why).
#pragma once

#include <cstddef>
#include <string_view>

#include "batch/line_fields.h"
#include "batch/options.h"
#include "batch/output.h"
#include "engine/projection.h"
#include "point/refusal.h"
#include "point/rules.h"
#include "point/zone.h"

namespace projkit::batch {

// Output of one point never needs more room than this (zone, two numbers of up to 17 decimals
// in fixed notation, separators).
inline constexpr std::size_t kMaxResultSize = 1024;

class DefaultConverter {
  public:
    explicit DefaultConverter(const Options& options);

    bool Convert(const std::string_view* fields, Output& out, PointError& error,
                 std::string_view line);
    void SetPairField(bool pair) { pairField_ = pair; }

  private:
    bool Forward(const std::string_view* fields, Output& out, PointError& error);
    bool Inverse(const std::string_view* fields, Output& out, PointError& error);
    bool FindZone(const std::string_view* fields, Output& out, PointError& error);
    bool ReadLatLong(const std::string_view* fields, float& latitude, float& longitude,
                     PointError& error) const;
    // Sets the record up for a zone unless it already is.
    void UseZone(const point::Zone& zone);
    char* WriteMetres(char* p, char* last, double metres) const;
    char* WriteAngle(char* p, char* last, float angle, point::Axis axis) const;

    Direction direction_;
    point::AngleForm angleForm_;
    point::AngleOutput angleOutput_;
    bool pairField_ = false;
    int precision_;
    int anglePrecision_;
    bool fixedZone_;
    SpheroidIndex spheroid_;
    ProjectionParams record_{};
    point::Zone zone_{};  // the zone the record is set up for
};

// What the modes share: the reading of a point's fields and the wording of its refusals.

// Sets error to the refusal's words and the field it names (fields hold latitude and
// longitude, or X and Y from fields[first]; the zone is fields[0] when the line carries it).
bool Refuse(const point::Outcome& outcome, const std::string_view* fields, std::size_t first,
            PointError& error);
inline bool Refuse(point::Refusal refusal, const std::string_view* fields, std::size_t first,
                   PointError& error) {
    return Refuse(point::Outcome{refusal, {}, {}}, fields, first, error);
}
// The fields of an inverse line in a zone: the zone text first when there is no fixed zone,
// then UTM X and Y, which start at fields[first]. The zone is the line's own or `fixed`. The
// grid values' range is the conversion's to check.
bool ReadGridFields(const std::string_view* fields, const point::Zone& fixed, bool fixedZone,
                    std::size_t& first, point::Zone& zone, double& easting, double& northing,
                    PointError& error);
// The angles a file's converted points are written with by default: 7 decimals of a degree
// (1 cm), so that a file never loses a point's value to the window's six significant digits.
inline constexpr int kFileAngleDecimals = 7;
// The same for deg,min,sec angles: 5 decimals of the seconds (0.15 mm).
inline constexpr int kFileSecondsDecimals = 5;
// The same for degrees and decimal minutes: 7 decimals of the minutes (0.19 mm).
inline constexpr int kFileMinutesDecimals = 7;
// Digits after the point of a converted angle (of its last part, seconds or minutes): the precision
// asked for, else the file's default in a CSV file, else -1 (the window's texts).
int AnglePrecision(const Options& options);

}  // namespace projkit::batch

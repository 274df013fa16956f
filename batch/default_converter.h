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
#include <string>
#include <string_view>

#include "batch/line_fields.h"
#include "batch/options.h"
#include "batch/output.h"
#include "engine/projection.h"
#include "point/refusal.h"
#include "point/rules.h"
#include "point/zone.h"
#include "projkit/projection.h"

namespace projkit::batch {

// Output of one point never needs more room than this (zone, two numbers of up to 17 decimals
// in fixed notation, separators).
inline constexpr std::size_t kMaxResultSize = 1024;

// How an inverse conversion reads its zones: the fixed zone (--zone) or none, how a zone text
// reads, and whether a hemisphere field follows the zone field.
struct ZoneFields {
    explicit ZoneFields(const Options& options);
    bool fixedZone;
    point::Zone fixed;  // a zone of any kind when there is no fixed zone
    point::ZoneReading reading;
    bool hemisphereColumn;
};

// MGRS references over the default engine's grid: written from a zone's easting and northing,
// read to a zone and the easting and northing of the centre of the square. The default mode's
// library has no MGRS of its own; projkit_batch_exact has one (GeographicLib's MGRS), which
// projkit-cli links.
class MgrsGrid {
  public:
    virtual ~MgrsGrid() = default;
    // precision: -p, or -1 (1 m).
    virtual bool Write(const point::Zone& zone, double easting, double northing, double latitude,
                       int precision, std::string& reference, std::string& error) const = 0;
    virtual bool Read(std::string_view reference, point::Zone& zone, double& easting,
                      double& northing, std::string& error) const = 0;
};

class DefaultConverter {
  public:
    explicit DefaultConverter(const Options& options) : DefaultConverter(options, nullptr) {}
    // With MGRS references (options.mgrs) in place of zone, X and Y, through mgrs.
    DefaultConverter(const Options& options, const MgrsGrid* mgrs);

    bool Convert(const std::string_view* fields, Output& out, PointError& error,
                 std::string_view line);
    void SetPairField(bool pair) { pairField_ = pair; }

  private:
    bool Forward(const std::string_view* fields, Output& out, PointError& error);
    bool Inverse(const std::string_view* fields, Output& out, PointError& error);
    bool FindZone(const std::string_view* fields, Output& out, PointError& error);
    // Inlined into Forward and FindZone: it runs for every point.
    [[gnu::always_inline]] inline bool ReadLatLong(const std::string_view* fields, float& latitude,
                                                   float& longitude, PointError& error) const;
    // The pair in one field, out of the way of the common case: every refusal shows the field.
    [[gnu::noinline]] bool ConvertPair(std::string_view pair, Output& out, PointError& error);
    [[gnu::noinline]] bool ReadPairField(std::string_view pair, float& latitude, float& longitude,
                                         PointError& error) const;
    // Moves the projection to a zone unless it is there.
    void UseZone(const point::Zone& zone);
    char* WriteMetres(char* p, char* last, double metres) const;
    char* WriteAngle(char* p, char* last, float angle, point::Axis axis) const;

    Direction direction_;
    point::AngleForm angleForm_;
    point::Seconds seconds_;  // kUpToSixty: the window's texts, written and read
    point::AngleOutput angleOutput_;
    bool pairField_ = false;
    int precision_;
    int anglePrecision_;
    bool fixedZone_;
    ZoneFields zones_;
    Projection projection_;  // the window's engine in the zone of the last point
    const MgrsGrid* mgrs_;   // null unless the points are MGRS references
    std::string mgrsText_;
    std::string mgrsError_;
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
// The fields of an inverse line in a zone: the zone text first when there is no fixed zone
// (and its hemisphere after it, with a hemisphere column), then UTM X and Y, which start at
// fields[first]. The zone is the line's own or the fixed one. The grid values' range is the
// conversion's to check.
bool ReadGridFields(const std::string_view* fields, const ZoneFields& zones, std::size_t& first,
                    point::Zone& zone, double& easting, double& northing, PointError& error);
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

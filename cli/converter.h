// One point a line: the conversion of a line's fields and the loop over a whole input.
//
// Numbers are read strictly: a field must be wholly a number (or, in deg,min,sec mode, one to
// three comma-separated numbers), a zone must be a zone, and latitudes and longitudes must be in
// range. A line that fails gets "ERROR: <what> <text>" in place of its result, so that output
// line n always answers input line n.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "cli/exact.h"
#include "cli/line_io.h"
#include "cli/options.h"
#include "engine/projection.h"

namespace projkit::cli {

// Fields of one line beyond what any mode takes are counted, not kept.
inline constexpr std::size_t kMaxFields = 3;

// Output of one point never needs more room than this (zone, two numbers of up to 17 decimals
// in fixed notation, separators); error texts are written separately.
inline constexpr std::size_t kMaxResultSize = 1024;

// The same in the exact mode: a zone or an MGRS reference and up to four numbers (with
// --convergence), each within the room WriteFixed asks for.
inline constexpr std::size_t kMaxExactResultSize = 2048;

class Converter {
  public:
    explicit Converter(const Options& options);

    // Converts one input line (no line end) and writes the result, or the ERROR text, to out
    // without a line end. Returns false when the line failed.
    bool ConvertLine(std::string_view line, OutputBuffer& out);

    // The same for fields already split, such as the values on the command line; line is the
    // text an error about the count of fields shows.
    bool ConvertFields(const std::string_view* fields, std::size_t count, OutputBuffer& out,
                       std::string_view line);

  private:
    bool Forward(const std::string_view* fields, OutputBuffer& out);
    bool Inverse(const std::string_view* fields, OutputBuffer& out);
    bool ExactForward(const std::string_view* fields, OutputBuffer& out, std::string_view line);
    bool ExactInverse(const std::string_view* fields, OutputBuffer& out, std::string_view line);
    bool ReadExactAngleField(std::string_view field, const char* name, double& angle,
                             OutputBuffer& out) const;
    char* WriteGrid(char* p, char* last, const GridPoint& grid) const;
    bool FindZone(const std::string_view* fields, OutputBuffer& out);
    bool ReadAngle(std::string_view field, const char* name, float& angle, OutputBuffer& out) const;
    bool ReadMetres(std::string_view field, const char* name, double& metres,
                    OutputBuffer& out) const;
    // The fields of an inverse line in a zone: the zone text first when there is no fixed zone,
    // then UTM X and Y, which start at fields[first].
    bool ReadGridFields(const std::string_view* fields, std::size_t& first, double& easting,
                        double& northing, OutputBuffer& out) const;
    bool CheckZoneFinderRange(const std::string_view* fields, float latitude, float longitude,
                              OutputBuffer& out) const;
    // Sets the record up for a zone unless it already is.
    void UseZone(std::string_view zone);
    char* WriteMetres(char* p, char* last, double metres) const;
    char* WriteAngle(char* p, char* last, float angle) const;

    Mode mode_;
    int angleFormat_;
    int precision_;
    bool fixedZone_;
    std::size_t pointFields_;
    SpheroidIndex spheroid_;
    // The exact mode; utm_ is set when it is on.
    bool standardZones_;
    bool mgrs_;
    bool convergence_;
    std::optional<GeographicLib::TransverseMercator> utm_;
    ZoneFrame fixedFrame_{};
    std::string mgrsText_;  // kept between lines, so that its room is reused
    std::string exactError_;
    ProjectionParams record_{};
    char zone_[kZoneCapacity] = {};  // the zone the record is set up for
    std::size_t zoneSize_ = 0;
};

// Writes "ERROR: <what>: "<text>"" to out, the what and the text each cut short and their
// control characters escaped, so that the error line stays one short, printable line even when
// the what comes from GeographicLib and repeats the text.
void WriteError(OutputBuffer& out, std::string_view what, std::string_view text);

// Converts standard input to standard output, line by line; returns the exit status (0 every
// line converted, 1 some line failed or reading or writing failed). Problems with the streams
// themselves are reported on standard error.
int Run(LineReader& in, OutputBuffer& out, Converter& converter);

}  // namespace projkit::cli

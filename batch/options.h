// What a batch conversion does: the direction, how angles and numbers are read and written,
// the spheroid and zone, and whether the input is plain lines or a CSV file. One record for
// projkit-cli's options, the window's Convert file dialog and the web page, so that all of them
// convert a file alike.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/projection.h"
#include "point/angle_forms.h"
#include "point/rules.h"
#include "point/zone.h"

namespace projkit::batch {

enum class Direction {
    kForward,   // latitude/longitude to UTM
    kInverse,   // UTM to latitude/longitude
    kFindZone,  // latitude/longitude to zone text
};

inline constexpr SpheroidIndex kWgs84 = 6;

// Whether a conversion uses the exact engine unless asked otherwise: every front end's default
// (projkit-cli, the Convert file dialog, the web page) is this one.
inline constexpr bool kExactByDefault = true;

// Where an inverse point's hemisphere comes from (its false northing: 10000000 m south of the
// equator, 0 north of it).
enum class Hemisphere {
    kFromZone,    // the zone's band letter ("18T" north, "18G" south)
    kNorth,       // every point north (--hemisphere north): the zone may be a bare number
    kSouth,       // every point south (--hemisphere south)
    kFromColumn,  // a column of its own beside a zone number: N/S or north/south (CSV files)
};

// What the letter of a zone text means: files from some tools write "18N"/"18S" for the northern
// and southern hemisphere, where N and S are also the band letters of 0..8 N and 32..40 N.
enum class ZoneLetters {
    kBand,        // a latitude band, C..X ("18S" is 32..40 N)
    kHemisphere,  // N or S only, the hemisphere ("18S" is zone 18 south of the equator)
};

// Digits after the point that a precision may ask for; more would only print noise of a double.
inline constexpr int kMaxPrecision = 17;
// With MGRS forward, precision N gives 5 + N digits of each coordinate: 0 is 1 m, 6 is 1
// micrometre, the finest an MGRS reference has.
inline constexpr int kMaxMgrsPrecision = 6;

// Where the exact converters of one run record the datum operations their points used
// (batch/exact_converter.h), for the run's report.
class DatumLog;

struct Options {
    Direction direction = Direction::kForward;
    // How angle fields are read: decimal degrees ("34.2093"), deg,min,sec ("34,12,33.55"), or
    // any form people write ("40°26'46"N", "N 40 26.767"; kAny), where one field may also hold
    // the pair ("40.446, -79.982", "POINT (-79.982 40.446)").
    point::AngleForm angleInput = point::AngleForm::kDecimal;
    // How converted angles are written (the window's two forms, or with a hemisphere letter).
    point::AngleOutput angleOutput = point::AngleOutput::kDecimal;
    // WGS 84: coordinates in files come mostly from GPS receivers and web maps.
    SpheroidIndex spheroid = kWgs84;
    // A zone text such as "18S"; empty: each point's own zone (forward) or a zone with each
    // point (inverse: the first field of a line, or the zone column of a CSV file).
    std::string zone;
    int precision = -1;  // -1: the window's texts; otherwise fixed notation with this many digits
    Hemisphere hemisphere = Hemisphere::kFromZone;
    ZoneLetters zoneLetters = ZoneLetters::kBand;

    // CSV input: the first row is a header; the point's columns are found by their names (or
    // named in columns) and the output is every row with the new columns appended.
    bool csv = false;
    char delimiter = ',';
    // Numbers with a decimal comma ("40,446"), as European spreadsheets write them; the
    // delimiter then cannot be a comma.
    bool decimalComma = false;
    // The point's columns by header name, in reading order: latitude and longitude; X and Y;
    // ZONE, X and Y (inverse without a zone); or the MGRS reference. Empty: found by name.
    std::vector<std::string> columns;

    // Threads converting at once: 1 converts on the calling thread, 0 uses every core.
    int jobs = 1;

    // The engine: the exact transverse Mercator series on the spheroid's defining values, angles
    // in double precision (the default of every front end that converts files); or, false, the
    // window's engine and its numbers to the last digit (projkit-cli --legacy, the Convert file
    // dialog's "window's numbers").
    bool exact = kExactByDefault;
    // Deg,min,sec texts as the window writes them, seconds not carried ("34,11,60.0"), and
    // such texts read back: with the window's engine, wherever the window's numbers are asked
    // for (projkit-cli --legacy, Convert file's and the page's "window's numbers"); otherwise
    // seconds that round to 60 are carried into the minutes and degrees.
    bool windowTexts = false;
    bool standardZones = false;  // zones by the standard rules, UPS at the poles (WGS 84)
    bool mgrs = false;           // MGRS references in place of zone, X and Y (WGS 84)
    bool convergence = false;    // meridian convergence and point scale after each forward result

    // Datum shifts (the exact engine only): the datum of the input and of the output, each a
    // name or EPSG code that the other defaults to WGS 84 for; both empty: no shift. UTM on
    // either side is on its datum's own ellipsoid. allowBallpark takes operations that make no
    // real shift; datumLog, when set, collects the operations used.
    std::string fromDatum;
    std::string toDatum;
    bool allowBallpark = false;
    DatumLog* datumLog = nullptr;
};

// Whether the options ask for a datum shift.
inline bool ShiftsDatum(const Options& options) {
    return !options.fromDatum.empty() || !options.toDatum.empty();
}

// The window's two forms: angles read and written as deg,min,sec, or as decimal degrees; of the
// batch run's options or of anything that holds its angleInput and angleOutput (the file job's
// choices).
template <class Conversion>
void SetWindowAngles(Conversion& options, bool dms) {
    options.angleInput = dms ? point::AngleForm::kDms : point::AngleForm::kDecimal;
    options.angleOutput = dms ? point::AngleOutput::kDms : point::AngleOutput::kDecimal;
}

// Whether a plain line (or the one value of projkit-cli) holds the latitude and longitude in one
// field: in any form, forward or finding zones ("40.446, -79.982", "40°26'46"N 79°58'56"W"). A
// CSV file's pair column is found by its name or named alone in columns, in every form.
bool PairInOneField(const Options& options);

// Fields of one point: 2 (latitude and longitude, or X and Y with a zone), 3 (ZONE X Y), 4
// (ZONE HEMISPHERE X Y) or 1 (an MGRS reference).
std::size_t PointFieldCount(const Options& options);

// What is wrong with a set of options that cannot go together (such as the convergence with the
// window's engine, or a delimiter that is a quote); empty when they can. The message is a usage
// error.
std::string CheckOptions(const Options& options);

// How the zone texts of a conversion read (its --zone and the zones of its points): the wider
// reading of files, with the hemisphere fixed or not and the letters as bands or hemispheres.
// A hemisphere column gives each point's hemisphere apart (HemisphereOf).
point::ZoneReading ZoneReadingOf(const Options& options);
// Whether a hemisphere column follows the zone column among the point's fields.
bool HasHemisphereColumn(const Options& options);

// The words of --hemisphere: a hemisphere's letter or word ("n", "north"), or "column"; empty for
// any other text. WordOf gives the word for a choice ("north", "south", "column"), and an empty
// one for kFromZone, which the option leaves out.
std::optional<Hemisphere> HemisphereChoiceNamed(std::string_view text);
std::string_view WordOf(Hemisphere hemisphere);
// The fixed zone (--zone), read as ZoneReadingOf says; nothing for an empty zone or one that is
// not a zone (CheckOptions refuses that).
std::optional<point::Zone> FixedZoneOf(const Options& options);

// The point's column names as --columns gives them, "A,B": the names between the commas (none
// for an empty text).
std::vector<std::string> SplitColumnNames(std::string_view text);

}  // namespace projkit::batch

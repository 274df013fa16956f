/*
 * Turns text lines holding one point each into result lines: latitude and longitude to UTM grid
 * values, the reverse, or the point's zone. Run takes lines from a LineReader and copies blanks
 * and comments through. Other lines go to ConvertLine, which splits them, and ConvertFields, which
 * checks the field count and picks the single-precision engine or, when utm_ is set, the
 * double-precision exact routes. The engine's handlers share record_, the projection last set up
 * by UseZone, so the zone must be chosen before a point is projected. A refused point leaves an
 * ERROR text in place of its result and makes the exit status 1.
 */
#include "cli/converter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/number_text.h"
#include "engine/zone_finder.h"
#include "text/coordinate_text.h"
#include "text/number_scan.h"
#include "text/text_range.h"

namespace projkit::cli {

namespace {

// How much of an offending text an error line shows.
constexpr std::size_t kShownTextMax = 60;

// The exact mode's answer for a point, or grid values, too far from the central meridian.
constexpr const char* kBeyondExactRange =
    "more than 35 degrees from the central meridian, beyond the exact series' accuracy";
// How much of the reason: the tool's own reasons and GeographicLib's are shorter, but some of
// GeographicLib's repeat the text they refuse ("Encountered a non-digit in ..."), however long
// and whatever bytes it holds.
constexpr std::size_t kShownReasonMax = 120;

// Splits a line at blanks and tabs, and at single commas between fields (two-column CSV).
// Returns the count of fields (those beyond kMaxFields are counted, not kept), or sets error
// for an empty field between commas.
std::size_t SplitDecimalFields(std::string_view line, std::string_view* fields,
                               const char*& error) {
    std::size_t count = 0;
    std::size_t i = 0;
    const std::size_t size = line.size();
    while (i < size && IsBlank(line[i])) {
        ++i;
    }
    while (i < size) {
        const std::size_t start = i;
        while (i < size && !IsBlank(line[i]) && line[i] != ',') {
            ++i;
        }
        // The character here is neither a blank nor the end, so a field of no length means a comma
        // stands where a field should start, as in ",5" or at the second comma of "5,,6".
        if (i == start) {
            error = "empty field";
            return count;
        }
        // The views point into line, so they hold only as long as its text does.
        if (count < kMaxFields) {
            fields[count] = line.substr(start, i - start);
        }
        ++count;
        while (i < size && IsBlank(line[i])) {
            ++i;
        }
        // One comma is taken together with the blanks on either side, so "5 , 6" gives two fields,
        // just as "5,6" and "5 6" do.
        if (i < size && line[i] == ',') {
            ++i;
            while (i < size && IsBlank(line[i])) {
                ++i;
            }
            // A comma promises another field, so "5," is refused here; without this test the loop
            // would end and the line would pass as one field.
            if (i == size) {
                error = "empty field";
                return count;
            }
        }
    }
    return count;
}

// Splits a line at blanks and tabs, except where a comma next to the blanks keeps the parts of
// one deg,min,sec angle together ("34, 12, 33.55").
std::size_t SplitDmsFields(std::string_view line, std::string_view* fields) {
    // For "34, 12, 33.55 -77" the first field grows over "34," and "12," because each ends in a
    // comma, and closes after "33.55", where neither side of the blank has one. The second field
    // is "-77". Only blanks part two angles: with a comma between them they become one field,
    // which the count check then refuses.
    std::size_t count = 0;
    std::size_t i = 0;
    const std::size_t size = line.size();
    while (i < size && IsBlank(line[i])) {
        ++i;
    }
    while (i < size) {
        const std::size_t start = i;
        std::size_t end = i;
        for (;;) {
            while (i < size && !IsBlank(line[i])) {
                ++i;
            }
            end = i;
            while (i < size && IsBlank(line[i])) {
                ++i;
            }
            // Reading line[end - 1] is within bounds because each pass begins on a character that
            // is not blank, so the scan above has moved at least one place. Testing line[i] as
            // well keeps "34 ,12" together, where the comma comes after the blank.
            if (i < size && (line[end - 1] == ',' || line[i] == ',')) {
                continue;
            }
            break;
        }
        // The slice stops at end, not i, so the blanks skipped while looking for a comma stay out
        // of the field.
        if (count < kMaxFields) {
            fields[count] = line.substr(start, end - start);
        }
        ++count;
    }
    return count;
}

// A deg,min,sec angle: one to three comma-separated parts, each wholly a number.
bool IsDmsAngle(std::string_view text) {
    return ForEachDmsPart(text, [](int, std::string_view piece) {
        float value = 0.0f;
        return ReadWholeFloat(piece, value);
    });
}

const char* FieldCountError(Mode mode, bool fixedZone, bool mgrs) {
    switch (mode) {
        case Mode::kInverse:
            if (mgrs) {
                return "expected one MGRS reference";
            }
            return fixedZone ? "expected X and Y" : "expected ZONE X Y";
        case Mode::kForward:
        case Mode::kFindZone:
            break;
    }
    return "expected latitude and longitude";
}

}  // namespace

namespace {

// Appends at most `max` characters of text, its control characters escaped, and "..." when it
// was cut.
void AppendShown(OutputBuffer& out, std::string_view text, std::size_t max) {
    // The limit counts the bytes of the source, before escaping. An escaped byte prints as four
    // characters, so the text shown can be longer than max.
    const bool cut = text.size() > max;
    if (cut) {
        text = text.substr(0, max);
    }
    for (const char c : text) {
        // As a plain char, bytes from 0x80 up can be negative, and would then test as below 0x20
        // and be escaped. Unsigned, they pass through unchanged, so UTF-8 letters stay readable.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            // Four characters, such as \x1b, and the terminating null.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", u);
            out.Append(escaped);
        } else {
            out.Append(c);
        }
    }
    if (cut) {
        out.Append("...");
    }
}

}  // namespace

// Gives, for example, ERROR: latitude is not a number: "abc". It adds no line end: Run ends the
// line, as it does after a result.
void WriteError(OutputBuffer& out, std::string_view what, std::string_view text) {
    out.Append("ERROR: ");
    AppendShown(out, what, kShownReasonMax);
    out.Append(": \"");
    AppendShown(out, text, kShownTextMax);
    out.Append('"');
}

Converter::Converter(const Options& options)
    : mode_(options.mode),
      angleFormat_(options.dms ? kAngleDms : kAngleDecimal),
      precision_(options.precision),
      fixedZone_(!options.zone.empty()),
      pointFields_(PointFieldCount(options)),
      spheroid_(options.spheroid),
      standardZones_(options.standardZones),
      mgrs_(options.mgrs),
      convergence_(options.convergence) {
    // A zone is always set up, so that the record is defined before the first point.
    UseZone(fixedZone_ ? std::string_view(options.zone) : std::string_view("31N"));
    // The presence of utm_ is what later sends points to the exact routes. With no zone given,
    // fixedFrame_ is read from an empty text, but then it is not used for projecting: the routes
    // that need a frame read one for each point.
    if (options.exact) {
        utm_.emplace(MakeUtmProjection(spheroid_));
        fixedFrame_ = ReadZoneFrame(options.zone);
    }
}

// Setting up the projection is skipped while the zone text stays the same byte for byte, which
// spares the work for runs of points in one zone. Anything else that changed record_ without
// updating zone_ and zoneSize_ would break this shortcut.
void Converter::UseZone(std::string_view zone) {
    if (zone.size() == zoneSize_ && std::memcmp(zone.data(), zone_, zoneSize_) == 0) {
        return;
    }
    SetZoneText(record_, zone);
    SetupProjection(record_, spheroid_, kProjectionUtm);
    // A text longer than the store is cut, and its size then never equals zoneSize_, so such a
    // zone is set up again at each call and cannot be mistaken for another with the same
    // beginning.
    zoneSize_ = std::min(zone.size(), kZoneCapacity - 1);
    std::memcpy(zone_, zone.data(), zoneSize_);
}

// A negative precision_ means that no count of decimals was asked for. Like the other writers
// here, it returns the new end of the text, which the caller passes on to the next one.
char* Converter::WriteMetres(char* p, char* last, double metres) const {
    if (precision_ < 0) {
        return PutChars(p, last, metres, std::chars_format::general, 15);
    }
    return WriteFixed(p, last, metres, precision_);
}

char* Converter::WriteAngle(char* p, char* last, float angle) const {
    if (precision_ < 0) {
        return FormatCoordinateTo(p, last, angleFormat_, angle);
    }
    // Degrees, minutes and seconds need their own formatter even with a set precision, since
    // WriteFixed would write the angle as one decimal number.
    if (angleFormat_ == kAngleDms) {
        return FormatCoordinateTo(p, last, kAngleDms, angle, precision_);
    }
    return WriteFixed(p, last, angle, precision_);
}

// In the inverse direction the input is metres even when angles are in deg,min,sec form, so the
// form then affects only the output and the line is split at commas as usual.
bool Converter::ConvertLine(std::string_view line, OutputBuffer& out) {
    std::string_view fields[kMaxFields];
    std::size_t count = 0;
    const char* error = nullptr;
    // Zones and metres have no commas of their own; in deg,min,sec mode the angles do.
    if (angleFormat_ == kAngleDms && mode_ != Mode::kInverse) {
        count = SplitDmsFields(line, fields);
    } else {
        count = SplitDecimalFields(line, fields, error);
    }
    if (error != nullptr) {
        WriteError(out, error, line);
        return false;
    }
    // This has to come before ConvertFields, because fields holds no more than kMaxFields views
    // although count can be higher.
    if (count > kMaxFields) {
        WriteError(out, FieldCountError(mode_, fixedZone_, mgrs_), line);
        return false;
    }
    return ConvertFields(fields, count, out, line);
}

// The handlers index fields without checks of their own, so this comparison is what keeps them
// inside the array. A caller that has already split its line can start here; line serves only for
// error texts.
bool Converter::ConvertFields(const std::string_view* fields, std::size_t count, OutputBuffer& out,
                              std::string_view line) {
    if (count != pointFields_) {
        WriteError(out, FieldCountError(mode_, fixedZone_, mgrs_), line);
        return false;
    }
    if (utm_) {
        return mode_ == Mode::kInverse ? ExactInverse(fields, out, line)
                                       : ExactForward(fields, out, line);
    }
    switch (mode_) {
        case Mode::kForward:
            return Forward(fields, out);
        case Mode::kInverse:
            return Inverse(fields, out);
        case Mode::kFindZone:
            return FindZone(fields, out);
    }
    return false;
}

// Writes the error itself when it refuses a field, so callers just return false; writing another
// would put two errors on one output line.
bool Converter::ReadAngle(std::string_view field, const char* name, float& angle,
                          OutputBuffer& out) const {
    if (angleFormat_ == kAngleDms) {
        if (IsDmsAngle(field) && ParseAngle(kAngleDms, field, angle)) {
            return true;
        }
        WriteError(out, std::string(name) + " is not a deg,min,sec angle", field);
        return false;
    }
    if (ReadWholeFloat(field, angle)) {
        return true;
    }
    WriteError(out, std::string(name) + " is not a number", field);
    return false;
}

bool Converter::Forward(const std::string_view* fields, OutputBuffer& out) {
    float latitude = 0.0f;
    float longitude = 0.0f;
    // The second field is not read once the first has failed, so a line with two bad angles
    // reports only the latitude.
    if (!ReadAngle(fields[0], "latitude", latitude, out) ||
        !ReadAngle(fields[1], "longitude", longitude, out)) {
        return false;
    }
    char zone[kZoneTextCapacity];
    if (fixedZone_) {
        // Written as a negated range so that NaN is refused too: each comparison with NaN is
        // false, while a test for "below -90 or above 90" would let it through.
        if (!(latitude >= -90.0f && latitude <= 90.0f)) {
            WriteError(out, "latitude outside -90..90", fields[0]);
            return false;
        }
        if (!(longitude >= -180.0f && longitude <= 180.0f)) {
            WriteError(out, "longitude outside -180..180", fields[1]);
            return false;
        }
    } else {
        // Each point's own zone: only where the zone finder gives one. Beyond -80..84 it answers
        // band 'X', which the series would take for the northern hemisphere.
        if (!CheckZoneFinderRange(fields, latitude, longitude, out)) {
            return false;
        }
        FindUtmZone(zone, latitude, longitude);
        // Must come before LatLongToUtm, which works from record_; otherwise the point would be
        // projected in the zone of an earlier one.
        UseZone(zone);
    }
    double easting = 0.0;
    double northing = 0.0;
    LatLongToUtm(record_, latitude, longitude, easting, northing);
    // On the sphere a point 90 degrees from the central meridian has no grid position: the
    // series answers with infinity, which is no answer to write as one.
    if (!std::isfinite(easting) || !std::isfinite(northing)) {
        WriteError(out, "no finite UTM X/Y for this point in the zone", fields[1]);
        return false;
    }

    // Space is reserved only after the last check, so a refused point never leaves half a result
    // in front of its error.
    char* p = out.Reserve(kMaxResultSize);
    char* const last = p + kMaxResultSize;
    if (!fixedZone_) {
        p = PutText(p, last, zone);
        p = PutChar(p, last, ' ');
    }
    p = WriteMetres(p, last, easting);
    p = PutChar(p, last, ' ');
    p = WriteMetres(p, last, northing);
    out.Commit(p);
    return true;
}

// Shared by Forward and FindZone, so both accept the same points. The fields are passed only to
// quote the text as the user wrote it.
bool Converter::CheckZoneFinderRange(const std::string_view* fields, float latitude,
                                     float longitude, OutputBuffer& out) const {
    if (!IsValidLatitude(latitude)) {
        WriteError(out, "latitude outside -80..84, where UTM zones end", fields[0]);
        return false;
    }
    if (!IsValidLongitude(longitude)) {
        WriteError(out, "longitude outside -180..180", fields[1]);
        return false;
    }
    return true;
}

bool Converter::ReadMetres(std::string_view field, const char* name, double& metres,
                           OutputBuffer& out) const {
    if (!ReadWholeDouble(field, metres)) {
        WriteError(out, std::string(name) + " is not a number", field);
        return false;
    }
    // A field can be a well-formed number and still not be finite; stopping it here keeps infinity
    // and NaN out of the inverse series.
    if (!std::isfinite(metres)) {
        WriteError(out, std::string(name) + " is too large", field);
        return false;
    }
    return true;
}

// With a fixed zone the fields are X Y and first is 0; otherwise they are ZONE X Y and first is 1.
// Callers use first to quote the X field in later errors. The zone is only checked here: each
// caller sets up its own projection or frame from it.
bool Converter::ReadGridFields(const std::string_view* fields, std::size_t& first, double& easting,
                               double& northing, OutputBuffer& out) const {
    first = 0;
    if (!fixedZone_) {
        if (!IsValidZoneText(fields[0])) {
            WriteError(out, "not a zone", fields[0]);
            return false;
        }
        first = 1;
    }
    return ReadMetres(fields[first], "UTM X", easting, out) &&
           ReadMetres(fields[first + 1], "UTM Y", northing, out);
}

bool Converter::Inverse(const std::string_view* fields, OutputBuffer& out) {
    std::size_t first = 0;
    double easting = 0.0;
    double northing = 0.0;
    if (!ReadGridFields(fields, first, easting, northing, out)) {
        return false;
    }
    // Comes after all fields have been read, so a refused line does not change record_.
    if (!fixedZone_) {
        UseZone(fields[0]);
    }
    float latitude = 0.0f;
    float longitude = 0.0f;
    UtmToLatLong(record_, easting, northing, latitude, longitude);
    // Grid values far outside any zone make the series overflow to NaN or infinity.
    if (!std::isfinite(latitude) || !std::isfinite(longitude)) {
        WriteError(out, "no finite latitude/longitude for this UTM X/Y", fields[first]);
        return false;
    }

    char* p = out.Reserve(kMaxResultSize);
    char* const last = p + kMaxResultSize;
    p = WriteAngle(p, last, latitude);
    p = PutChar(p, last, ' ');
    p = WriteAngle(p, last, longitude);
    out.Commit(p);
    return true;
}

bool Converter::ReadExactAngleField(std::string_view field, const char* name, double& angle,
                                    OutputBuffer& out) const {
    const bool dms = angleFormat_ == kAngleDms;
    if (ReadExactAngle(field, dms, angle)) {
        return true;
    }
    WriteError(out, std::string(name) + (dms ? " is not a deg,min,sec angle" : " is not a number"),
               field);
    return false;
}

char* Converter::WriteGrid(char* p, char* last, const GridPoint& grid) const {
    p = WriteMetres(p, last, grid.easting);
    p = PutChar(p, last, ' ');
    return WriteMetres(p, last, grid.northing);
}

// Three routes, MGRS, standard zones and a zone frame, each fill grid, so that convergence and
// scale can be added in one place at the end.
bool Converter::ExactForward(const std::string_view* fields, OutputBuffer& out,
                             std::string_view line) {
    double latitude = 0.0;
    double longitude = 0.0;
    if (!ReadExactAngleField(fields[0], "latitude", latitude, out) ||
        !ReadExactAngleField(fields[1], "longitude", longitude, out)) {
        return false;
    }
    // True when each point takes its zone from the same finder as the default mode, which is why
    // the narrower -80..84 limit applies. The other routes take latitudes up to the poles at this
    // stage.
    const bool ownLegacyZone = !fixedZone_ && !standardZones_ && !mgrs_;
    if (ownLegacyZone) {
        if (!IsValidLatitude(latitude)) {
            WriteError(out, "latitude outside -80..84, where UTM zones end", fields[0]);
            return false;
        }
    } else if (!(latitude >= -90.0 && latitude <= 90.0)) {
        WriteError(out, "latitude outside -90..90", fields[0]);
        return false;
    }
    if (!IsValidLongitude(longitude)) {
        WriteError(out, "longitude outside -180..180", fields[1]);
        return false;
    }

    // Each route writes at p only after its last refusal, and the error exits return at once. Keep
    // that order: WriteError appends to the same buffer, so p must not be used after it.
    char* p = out.Reserve(kMaxExactResultSize);
    char* const last = p + kMaxExactResultSize;
    GridPoint grid{};
    if (mgrs_) {
        if (!MgrsForward(latitude, longitude, MgrsPrecision(precision_), mgrsText_, grid,
                         exactError_)) {
            WriteError(out, exactError_, line);
            return false;
        }
        p = PutText(p, last, mgrsText_);
    } else if (standardZones_) {
        StandardGridPoint point{};
        if (!StandardForward(latitude, longitude, point, exactError_)) {
            WriteError(out, exactError_, line);
            return false;
        }
        // Copied out for the convergence and scale below, which read grid whatever the route.
        grid = point.grid;
        p = WriteZoneHemisphere(p, last, point.zone, point.north);
        p = PutChar(p, last, ' ');
        p = WriteGrid(p, last, grid);
    } else {
        ZoneFrame frame = fixedFrame_;
        char zone[kZoneTextCapacity];
        if (ownLegacyZone) {
            FindUtmZone(zone, latitude, longitude);
            frame = ReadZoneFrame(zone);
        }
        // Checked before projecting, since the longitude is already known; ExactInverse can do
        // this only afterwards.
        if (!WithinExactRange(frame, longitude)) {
            WriteError(out, kBeyondExactRange, fields[1]);
            return false;
        }
        if (!UtmForward(*utm_, frame, latitude, longitude, grid)) {
            // 90 degrees from the central meridian on the equator: as in the default mode.
            WriteError(out, "no finite UTM X/Y for this point in the zone", fields[1]);
            return false;
        }
        if (ownLegacyZone) {
            p = PutText(p, last, zone);
            p = PutChar(p, last, ' ');
        }
        p = WriteGrid(p, last, grid);
    }
    if (convergence_) {
        // With -p N the convergence gets N + 5 decimals and the scale N + 7, as GeoConvert -c
        // writes them; without -p both have 15 significant digits.
        p = PutChar(p, last, ' ');
        // With precision 2 the convergence gets 7 decimals and the scale 9, each held to
        // kMaxPrecision at most.
        p = precision_ < 0
                ? PutChars(p, last, grid.convergence, std::chars_format::general, 15)
                : WriteFixed(p, last, grid.convergence, std::min(precision_ + 5, kMaxPrecision));
        p = PutChar(p, last, ' ');
        p = precision_ < 0
                ? PutChars(p, last, grid.scale, std::chars_format::general, 15)
                : WriteFixed(p, last, grid.scale, std::min(precision_ + 7, kMaxPrecision));
    }
    out.Commit(p);
    return true;
}

// Each route only has to fill latitude and longitude; the writing at the end is common to all
// three.
bool Converter::ExactInverse(const std::string_view* fields, OutputBuffer& out,
                             std::string_view line) {
    double latitude = 0.0;
    double longitude = 0.0;
    if (mgrs_) {
        if (!MgrsInverse(fields[0], mgrsText_, latitude, longitude, exactError_)) {
            WriteError(out, exactError_, fields[0]);
            return false;
        }
    } else if (standardZones_) {
        int zone = 0;
        bool north = true;
        if (!ReadZoneHemisphere(fields[0], zone, north)) {
            WriteError(out, "not a zone and hemisphere such as 18n, 01s or n", fields[0]);
            return false;
        }
        double easting = 0.0;
        double northing = 0.0;
        if (!ReadMetres(fields[1], "UTM X", easting, out) ||
            !ReadMetres(fields[2], "UTM Y", northing, out)) {
            return false;
        }
        if (!StandardInverse(zone, north, easting, northing, latitude, longitude, exactError_)) {
            WriteError(out, exactError_, line);
            return false;
        }
    } else {
        std::size_t first = 0;
        double easting = 0.0;
        double northing = 0.0;
        if (!ReadGridFields(fields, first, easting, northing, out)) {
            return false;
        }
        // ReadGridFields has already accepted fields[0] as a zone when none is fixed, so the frame
        // is read from a checked text.
        const ZoneFrame frame = fixedZone_ ? fixedFrame_ : ReadZoneFrame(fields[0]);
        if (!UtmInverse(*utm_, frame, easting, northing, latitude, longitude)) {
            WriteError(out, "no finite latitude/longitude for this UTM X/Y", fields[first]);
            return false;
        }
        // The distance from the central meridian is known only once the longitude has been
        // computed, so the result is tested here rather than the input.
        if (!WithinExactRange(frame, longitude)) {
            WriteError(out, kBeyondExactRange, fields[first]);
            return false;
        }
    }
    const bool dms = angleFormat_ == kAngleDms;
    char* p = out.Reserve(kMaxExactResultSize);
    char* const last = p + kMaxExactResultSize;
    p = WriteExactAngle(p, last, latitude, dms, precision_);
    p = PutChar(p, last, ' ');
    p = WriteExactAngle(p, last, longitude, dms, precision_);
    out.Commit(p);
    return true;
}

// Reads and checks the angles just as Forward does without a fixed zone, so both name the same
// zone for a point. No projection is set up, as only the zone's text is wanted.
bool Converter::FindZone(const std::string_view* fields, OutputBuffer& out) {
    float latitude = 0.0f;
    float longitude = 0.0f;
    if (!ReadAngle(fields[0], "latitude", latitude, out) ||
        !ReadAngle(fields[1], "longitude", longitude, out) ||
        !CheckZoneFinderRange(fields, latitude, longitude, out)) {
        return false;
    }
    char zone[kZoneTextCapacity];
    FindUtmZone(zone, latitude, longitude);
    out.Append(std::string_view(zone));
    return true;
}

namespace {

// An empty line counts as blank, since no character speaks against it.
bool IsBlankLine(std::string_view line) {
    for (const char c : line) {
        if (!IsScanSpace(c)) {
            return false;
        }
    }
    return true;
}

// Only the first character that is not a space decides, so a "#" after a point does not make the
// line a comment.
bool IsComment(std::string_view line) {
    for (const char c : line) {
        if (!IsScanSpace(c)) {
            return c == '#';
        }
    }
    return false;
}

// Goes to standard error because standard output carries the converted lines.
void ReportStreamError(const char* what, int errorNumber) {
    std::fprintf(stderr, "projkit-cli: %s: %s\n", what, std::strerror(errorNumber));
}

}  // namespace

// Each line read in gives one line out, be it a result, an error or a copy, so the output can be
// matched to the input by line number. A bad point does not stop the run; a failed read or write
// does.
int Run(LineReader& in, OutputBuffer& out, Converter& converter) {
    bool lineFailed = false;
    bool readFailed = false;
    for (bool more = true; more && !out.failed();) {
        switch (in.Next()) {
            case LineReader::Status::kLine: {
                const std::string_view line = in.text();
                if (IsBlankLine(line) || IsComment(line)) {
                    out.Append(line);
                } else if (!converter.ConvertLine(line, out)) {
                    lineFailed = true;
                }
                out.Append('\n');
                break;
            }
            case LineReader::Status::kLongLine: {
                // Longer than the whole buffer: no point is that long. A comment is copied
                // through piece by piece; anything else is an error, except a line of nothing
                // but blanks, which stays a blank line.
                const std::string_view head = in.text();
                // Judged by the first piece alone: if that is all blanks and a "#" comes later,
                // the line is reported as too long.
                if (IsComment(head)) {
                    out.Append(head);
                    readFailed =
                        !in.DrainLongLine([&](std::string_view piece) { out.Append(piece); });
                } else {
                    bool blank = IsBlankLine(head);
                    // Copied before draining, because head is a view of the reader's text and
                    // draining reads on. One character more than is shown, 61 for 60, lets
                    // WriteError see that the text was cut and add "...".
                    const std::string shown(head.substr(0, kShownTextMax + 1));
                    readFailed = !in.DrainLongLine(
                        [&](std::string_view piece) { blank = blank && IsBlankLine(piece); });
                    if (!blank) {
                        WriteError(out,
                                   "line longer than " + std::to_string(kDefaultBufferSize) +
                                       " characters",
                                   shown);
                        lineFailed = true;
                    }
                }
                out.Append('\n');
                more = !readFailed;
                break;
            }
            case LineReader::Status::kEnd:
                more = false;
                break;
            case LineReader::Status::kError:
                readFailed = true;
                more = false;
                break;
        }
    }
    // Flushed before failed() is tested, so that an error in writing the last of the output still
    // counts.
    out.Flush();
    if (readFailed) {
        ReportStreamError("reading standard input", in.errorNumber());
    }
    if (out.failed()) {
        ReportStreamError("writing standard output", out.errorNumber());
        return 1;
    }
    return lineFailed || readFailed ? 1 : 0;
}

}  // namespace projkit::cli

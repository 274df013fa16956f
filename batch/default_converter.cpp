/*
 * Converts one point from its text fields to result text: latitude and longitude to grid, grid to
 * latitude and longitude, or a position to its zone name. Convert picks the direction; the chosen
 * method reads the fields, puts projection_ into the right zone where it projects, and adds to the
 * Output only after the last check has passed. A refusal goes into the PointError with the text of
 * the field at fault. The projection and the MGRS buffers are kept from point to point, so threads
 * must not share a converter.
 */
#include "batch/default_converter.h"

#include <charconv>
#include <cmath>
#include <string>

#include "batch/number_text.h"
#include "engine/zone_finder.h"
#include "point/pair.h"
#include "text/coordinate_text.h"
#include "text/float_chars.h"
#include "text/text_range.h"

namespace projkit::batch {

namespace {

// Finds the text to show for a refused field. The index first is that of the first coordinate:
// with zone and hemisphere columns ahead it is 2, so kUtmY gives fields[3]; with a fixed zone it
// is 0 and kUtmY gives fields[1].
std::string_view FieldText(point::Field field, const std::string_view* fields, std::size_t first) {
    switch (field) {
        case point::Field::kZone:
            return fields[0];
        case point::Field::kLatitude:
        case point::Field::kUtmX:
            return fields[first];
        case point::Field::kLongitude:
        case point::Field::kUtmY:
            return fields[first + 1];
        case point::Field::kNone:
            break;
    }
    return {};
}

}  // namespace

bool Refuse(const point::Outcome& outcome, const std::string_view* fields, std::size_t first,
            PointError& error) {
    return error.Set(point::Describe(outcome),
                     FieldText(point::FieldOf(outcome.refusal), fields, first));
}

// Without a fixed zone, fixed is set to 31 N so that a projection can be built before the first
// point; UseZone changes it later. A zone that was given but cannot be read also gets 31 N, and
// the body then throws.
ZoneFields::ZoneFields(const Options& options)
    : fixedZone(!options.zone.empty()),
      fixed(FixedZoneOf(options).value_or(point::Zone{31, 'N'})),
      reading(ZoneReadingOf(options)),
      hemisphereColumn(HasHemisphereColumn(options)) {
    // A fixed zone was checked with the options (CheckOptions).
    if (fixedZone && !FixedZoneOf(options)) {
        throw std::invalid_argument(std::string(point::Words(point::Refusal::kNotAZone)));
    }
}

// Leaves first at the easting's index: 0 with a fixed zone, 1 after a zone column, 2 after zone
// and hemisphere. Inverse needs it afterwards to name the right field if the projection refuses
// the point.
bool ReadGridFields(const std::string_view* fields, const ZoneFields& zones, std::size_t& first,
                    point::Zone& zone, double& easting, double& northing, PointError& error) {
    first = 0;
    zone = zones.fixed;
    if (!zones.fixedZone) {
        point::ZoneReading reading = zones.reading;
        first = 1;
        if (zones.hemisphereColumn) {
            // The hemisphere is read before the zone because ReadZone takes it as part of reading;
            // the local copy keeps one row's hemisphere out of the next.
            if (const point::Refusal refusal = point::ReadHemisphere(fields[1], reading.hemisphere);
                refusal != point::Refusal::kNone) {
                return error.Set(std::string(point::Words(refusal)), fields[1]);
            }
            first = 2;
        }
        if (const point::Refusal refusal = point::ReadZone(fields[0], reading, zone);
            refusal != point::Refusal::kNone) {
            return Refuse(refusal, fields, first, error);
        }
    }
    point::Refusal refusal = point::ReadMetres(fields[first], point::GridAxis::kX, easting);
    if (refusal == point::Refusal::kNone) {
        refusal = point::ReadMetres(fields[first + 1], point::GridAxis::kY, northing);
    }
    return refusal == point::Refusal::kNone || Refuse(refusal, fields, first, error);
}

// A negative precision means none was asked for. Plain lines keep it, and WriteAngle applies its
// own defaults; CSV gets a number of decimals by angle form. So 3 stays 3 in both, while -1
// becomes kFileSecondsDecimals for CSV output in kDms.
int AnglePrecision(const Options& options) {
    if (options.precision >= 0 || !options.csv) {
        return options.precision;
    }
    switch (options.angleOutput) {
        case point::AngleOutput::kDms:
        case point::AngleOutput::kDmsHemisphere:
            return kFileSecondsDecimals;
        case point::AngleOutput::kDmHemisphere:
            return kFileMinutesDecimals;
        case point::AngleOutput::kDecimal:
        case point::AngleOutput::kDecimalHemisphere:
            break;
    }
    return kFileAngleDecimals;
}

// projection_ is built from zones_.fixed, so zones_ must be declared before it in the class:
// members are initialised in declaration order, whatever this list says. mgrs_ stays null unless
// options.mgrs is set, and Forward and Inverse take a non-null mgrs_ as the sign to use
// references.
DefaultConverter::DefaultConverter(const Options& options, const MgrsGrid* mgrs)
    : direction_(options.direction),
      angleForm_(options.angleInput),
      seconds_(options.windowTexts ? point::Seconds::kUpToSixty : point::Seconds::kBelowSixty),
      angleOutput_(options.angleOutput),
      precision_(options.precision),
      anglePrecision_(AnglePrecision(options)),
      fixedZone_(!options.zone.empty()),
      zones_(options),
      projection_(Engine::kLegacy, EngineSpheroidOf(options.spheroid), zones_.fixed),
      mgrs_(options.mgrs ? mgrs : nullptr) {
    if (options.mgrs && mgrs == nullptr) {
        throw std::invalid_argument("MGRS references are not built into this program");
    }
}

void DefaultConverter::UseZone(const point::Zone& zone) {
    const point::Zone& current = projection_.bandedZone();
    // A zone named by its hemisphere takes points across the equator that its band refuses.
    if (zone.number != current.number || zone.band != current.band ||
        zone.hemisphereNamed != current.hemisphereNamed) {
        projection_ = projection_.InZone(zone);
    }
}

char* DefaultConverter::WriteMetres(char* p, char* last, double metres) const {
    if (precision_ < 0) {
        return WriteGeneral(p, last, metres, 15);
    }
    return WriteFixed(p, last, metres, precision_);
}

// The other forms go to point::WriteAngle with the axis; plain decimal and DMS are written here
// without it. With no precision set, DMS gets one decimal and decimal degrees go to
// FormatCoordinateTo instead of WriteFixed.
char* DefaultConverter::WriteAngle(char* p, char* last, float angle, point::Axis axis) const {
    if (angleOutput_ != point::AngleOutput::kDecimal && angleOutput_ != point::AngleOutput::kDms) {
        return point::WriteAngle(p, last, angle, angleOutput_, axis, anglePrecision_);
    }
    if (angleOutput_ == point::AngleOutput::kDms) {
        const int decimals = anglePrecision_ < 0 ? 1 : anglePrecision_;
        return seconds_ == point::Seconds::kUpToSixty
                   ? FormatCoordinateTo(p, last, kAngleDms, angle, decimals)
                   : FormatCarriedCoordinateTo(p, last, kAngleDms, angle, decimals);
    }
    if (anglePrecision_ < 0) {
        return FormatCoordinateTo(p, last, kAngleDecimal, angle);
    }
    return WriteFixed(p, last, angle, anglePrecision_);
}

bool DefaultConverter::Convert(const std::string_view* fields, Output& out, PointError& error,
                               std::string_view) {
    if (pairField_ && direction_ != Direction::kInverse) [[unlikely]] {
        return ConvertPair(fields[0], out, error);
    }
    switch (direction_) {
        case Direction::kForward:
            return Forward(fields, out, error);
        case Direction::kInverse:
            return Inverse(fields, out, error);
        case Direction::kFindZone:
            return FindZone(fields, out, error);
    }
    return false;
}

// ReadLatLong tests pairField_ again and parses fields[0] alone; the second entry is there because
// FieldText looks up a refused longitude in fields[1].
bool DefaultConverter::ConvertPair(std::string_view pair, Output& out, PointError& error) {
    // A refusal of the pair's latitude or longitude shows the field that holds both.
    const std::string_view fields[2] = {pair, pair};
    return direction_ == Direction::kForward ? Forward(fields, out, error)
                                             : FindZone(fields, out, error);
}

bool DefaultConverter::ReadPairField(std::string_view pair, float& latitude, float& longitude,
                                     PointError& error) const {
    const point::Refusal refusal = point::ReadPair(pair, latitude, longitude);
    return refusal == point::Refusal::kNone ||
           error.Set(point::Describe(point::Outcome{refusal, {}, {}}), pair);
}

// Longitude is read only after a good latitude, so a point wrong in both reports its latitude.
// When this returns false, the outputs may be half filled and must not be used.
inline bool DefaultConverter::ReadLatLong(const std::string_view* fields, float& latitude,
                                          float& longitude, PointError& error) const {
    if (pairField_) [[unlikely]] {
        return ReadPairField(fields[0], latitude, longitude, error);
    }
    point::Refusal refusal =
        point::ReadAngle(fields[0], angleForm_, point::Axis::kLatitude, latitude, seconds_);
    if (refusal == point::Refusal::kNone) {
        refusal =
            point::ReadAngle(fields[1], angleForm_, point::Axis::kLongitude, longitude, seconds_);
    }
    return refusal == point::Refusal::kNone || Refuse(refusal, fields, 0, error);
}

bool DefaultConverter::Forward(const std::string_view* fields, Output& out, PointError& error) {
    float latitude = 0.0f;
    float longitude = 0.0f;
    if (!ReadLatLong(fields, latitude, longitude, error)) {
        return false;
    }
    // A fixed zone skips both steps: projection_ has been in it since construction, and only the
    // projection itself can still refuse the point.
    if (!fixedZone_) {
        // Each point's own zone: only where the zone finder gives one. Beyond -80..84 it answers
        // band 'X', which the series would take for the northern hemisphere.
        if (const point::Refusal refusal = point::CheckOwnZoneLatLong(latitude, longitude);
            refusal != point::Refusal::kNone) {
            return Refuse(refusal, fields, 0, error);
        }
        UseZone(point::FoundZone(latitude, longitude));
    }
    const Projection::GridAnswer grid = projection_.Forward(latitude, longitude);
    if (!grid.ok()) {
        return Refuse(grid.refusal(), fields, 0, error);
    }
    const double easting = grid.value().eastingMetres;
    const double northing = grid.value().northingMetres;
    const point::Zone& zone = projection_.bandedZone();

    // An MGRS answer is the reference alone, with no zone put in front. Write's error text is
    // reported against fields[0].
    if (mgrs_ != nullptr) {
        if (!mgrs_->Write(zone, easting, northing, latitude, precision_, mgrsText_, mgrsError_)) {
            return error.Set(mgrsError_, fields[0]);
        }
        out.Append(mgrsText_);
        return true;
    }
    // The text is written straight into the reserved room, and Commit(p) tells the output where it
    // ends. A zone found for the point goes first, since the metres cannot be placed without it.
    char* p = out.Reserve(kMaxResultSize);
    char* const last = p + kMaxResultSize;
    if (!fixedZone_) {
        p = PutText(p, last, zone.text().view());
        p = PutChar(p, last, ' ');
    }
    p = WriteMetres(p, last, easting);
    p = PutChar(p, last, ' ');
    p = WriteMetres(p, last, northing);
    out.Commit(p);
    return true;
}

bool DefaultConverter::Inverse(const std::string_view* fields, Output& out, PointError& error) {
    std::size_t first = 0;
    point::Zone zone = projection_.bandedZone();
    double easting = 0.0;
    double northing = 0.0;
    if (mgrs_ != nullptr) {
        if (!mgrs_->Read(fields[0], zone, easting, northing, mgrsError_)) {
            return error.Set(mgrsError_, fields[0]);
        }
    } else if (!ReadGridFields(fields, zones_, first, zone, easting, northing, error)) {
        return false;
    }
    // The same metres mean a different place in another zone, so the projection must change before
    // Inverse runs.
    UseZone(zone);
    const Projection::GeographicAnswer angles = projection_.Inverse(easting, northing);
    if (!angles.ok()) {
        // An MGRS row has its whole point in one field, so a refused northing must not go through
        // FieldText, which would read fields[1].
        if (mgrs_ != nullptr) {
            return error.Set(angles.Words(), fields[0]);
        }
        return Refuse(angles.refusal(), fields, first, error);
    }
    // The window's engine gives single-precision angles.
    const auto latitude = static_cast<float>(angles.value().latitudeDegrees);
    const auto longitude = static_cast<float>(angles.value().longitudeDegrees);

    char* p = out.Reserve(kMaxResultSize);
    char* const last = p + kMaxResultSize;
    p = WriteAngle(p, last, latitude, point::Axis::kLatitude);
    p = PutChar(p, last, ' ');
    p = WriteAngle(p, last, longitude, point::Axis::kLongitude);
    out.Commit(p);
    return true;
}

bool DefaultConverter::FindZone(const std::string_view* fields, Output& out, PointError& error) {
    float latitude = 0.0f;
    float longitude = 0.0f;
    if (!ReadLatLong(fields, latitude, longitude, error)) {
        return false;
    }
    if (const point::Refusal refusal = point::CheckOwnZoneLatLong(latitude, longitude);
        refusal != point::Refusal::kNone) {
        return Refuse(refusal, fields, 0, error);
    }
    char zone[kZoneTextCapacity];
    FindUtmZone(zone, latitude, longitude);
    // The view runs up to the terminating null, so FindUtmZone must end its text within
    // kZoneTextCapacity.
    out.Append(std::string_view(zone));
    return true;
}

}  // namespace projkit::batch

// The core's functions for the web page, as a WebAssembly module without JavaScript glue.
//
// Texts cross in one buffer (pk_io, UTF-8): the page writes a field's text there and passes its
// length; a function that makes a text writes it there and returns its length. Numbers cross as
// arguments and in pk_values. Nothing is kept between calls apart from the projections of the
// last pk_setup (the window's engine, which pk_to_grid and pk_to_angles use, as the window sets
// it up by its Convert, and the exact engine, which pk_exact_to_grid and pk_exact_to_angles use),
// and the last reading's or conversion's refusal, which pk_refusal_* describe.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "batch/exact_text.h"
#include "engine/projection.h"
#include "engine/zone_finder.h"
#include "point/angle_forms.h"
#include "point/form_names.h"
#include "point/pair.h"
#include "point/refusal.h"
#include "point/rules.h"
#include "point/zone.h"
#include "projkit/projection.h"
#include "text/coordinate_text.h"
#include "text/field_number.h"

#define PK_EXPORT extern "C" __attribute__((used, visibility("default")))

namespace projkit::web {
namespace {

constexpr std::size_t kIoSize = 4096;
char g_io[kIoSize];

constexpr int kValueCount = 4;
double g_values[kValueCount];
std::optional<projkit::Projection> g_legacy;  // the window's engine of the last pk_setup
std::optional<projkit::Projection> g_exact;   // the exact engine's, for a spheroid of the list
point::Outcome g_outcome{};                   // the last reading's or conversion's refusal

// The refusal of a reading, kept for pk_refusal_* with the zone of the last pk_setup; its code for
// the page.
int Refused(point::Refusal refusal) {
    g_outcome = point::Outcome{refusal, g_legacy ? g_legacy->bandedZone() : point::Zone{}, {}};
    return static_cast<int>(refusal);
}

// A conversion's answer: its values in pk_values, or its refusal kept for pk_refusal_*; 0 or
// the refusal's code.
int Answered(const projkit::Projection::GridAnswer& answer) {
    g_outcome = answer.refusal();
    g_values[0] = answer.value().eastingMetres;
    g_values[1] = answer.value().northingMetres;
    g_values[2] = answer.value().convergenceDegrees;
    g_values[3] = answer.value().scale;
    return static_cast<int>(g_outcome.refusal);
}

int Answered(const projkit::Projection::GeographicAnswer& answer) {
    g_outcome = answer.refusal();
    g_values[0] = answer.value().latitudeDegrees;
    g_values[1] = answer.value().longitudeDegrees;
    return static_cast<int>(g_outcome.refusal);
}

point::Axis AxisOf(int axis) {
    return axis == 0   ? point::Axis::kLatitude
           : axis == 1 ? point::Axis::kLongitude
                       : point::Axis::kAngle;
}

std::string_view Io(int length) {
    if (length < 0) {
        length = 0;
    }
    return std::string_view(g_io, std::min(static_cast<std::size_t>(length), kIoSize));
}

int Written(const char* end) {
    return static_cast<int>(end - g_io);
}

}  // namespace

// The text buffer and its size.
PK_EXPORT char* pk_io() {
    return g_io;
}
PK_EXPORT int pk_io_size() {
    return static_cast<int>(kIoSize);
}
// The numbers a function gives back (easting and northing, latitude and longitude, a value; the
// exact engine's convergence and scale after them).
PK_EXPORT double* pk_values() {
    return g_values;
}

// The list text of a spheroid, 0 to 7.
PK_EXPORT int pk_spheroid_name(int index) {
    if (index < 0 || index >= projkit::kSpheroidCount) {
        return 0;
    }
    const char* name = projkit::kSpheroidNames[index];
    const std::size_t length = std::strlen(name);
    std::memcpy(g_io, name, length);
    return static_cast<int>(length);
}

// The name of a form of angles (list 0: how they are read, projkit-cli's --angles; 1: how they
// are written, --angle-format) at index in the order of the core's codes; 0 past the list's end.
PK_EXPORT int pk_form_name(int list, int index) {
    const auto copy = [](const auto& names, int i) {
        if (i < 0 || static_cast<std::size_t>(i) >= std::size(names)) {
            return 0;
        }
        const std::string_view name = names[i];
        std::memcpy(g_io, name.data(), name.size());
        return static_cast<int>(name.size());
    };
    return list == 0 ? copy(projkit::point::kAngleFormNames, index)
                     : copy(projkit::point::kAngleOutputNames, index);
}

// The number check of a number field on the text in pk_io: 1 and the value in pk_values[0],
// or 0 for a text that is not a number.
PK_EXPORT int pk_field_number(int length) {
    double value = 0.0;
    if (!projkit::ParseFieldNumber(Io(length), value)) {
        return 0;
    }
    g_values[0] = value;
    return 1;
}

// The "%.*g" text of a number field's value.
PK_EXPORT int pk_format_number(double value, int precision) {
    return Written(projkit::FormatFieldNumberTo(g_io, g_io + kIoSize, value, precision));
}

// Whether the text in pk_io is a zone ("18S": 1..60 and a band letter C..X without I and O).
PK_EXPORT int pk_zone_ok(int length) {
    return projkit::point::ReadZone(Io(length)) ? 1 : 0;
}

// Reads an angle text in pk_io in an angle format: 1 and the angle (single precision) in
// pk_values[0], or 0 when the text gives no angle.
PK_EXPORT int pk_read_angle(int angleFormat, int length) {
    float angle = 0.0f;
    if (!projkit::ParseAngle(angleFormat, Io(length), angle)) {
        return 0;
    }
    g_values[0] = angle;
    return 1;
}

// The text of an angle in an angle format, as the window writes Lat and Long ("34,11,60.0"
// uncarried, as the window's numbers ask): the page writes the exact engine's angles otherwise.
PK_EXPORT int pk_format_angle(int angleFormat, float angle) {
    return Written(projkit::FormatCoordinateTo(g_io, g_io + kIoSize, angleFormat, angle));
}

// Sets both engines up for a spheroid (the list's position, -1 for none) and the zone text in
// pk_io, as Convert does: 1, or 0 for a text that is not a zone (the record is then unchanged).
// The zone is read as the window's field reads it.
PK_EXPORT int pk_setup(int spheroid, int zoneLength) {
    const std::optional<point::Zone> zone = point::ReadZone(Io(zoneLength));
    if (!zone) {
        return 0;
    }
    g_legacy.emplace(projkit::Engine::kLegacy, projkit::EngineSpheroidOf(spheroid), *zone);
    g_exact.reset();
    if (spheroid >= 0 && spheroid < projkit::kSpheroidCount) {
        g_exact.emplace(projkit::Engine::kExact, static_cast<projkit::SpheroidIndex>(spheroid),
                        *zone);
    }
    return 1;
}

// A zone text in pk_io as files hold it ("18S", "18 S", "018S"): 0 and its canonical text
// ("18S") in pk_io, or the refusal.
PK_EXPORT int pk_read_zone(int length) {
    point::Zone zone{};
    const point::Refusal refusal = point::ReadZone(Io(length), point::ZoneReading{}, zone);
    if (refusal != point::Refusal::kNone) {
        // The field takes no hemisphere apart from the zone: a zone text is what it needs.
        return Refused(point::Refusal::kNotAZone);
    }
    const std::string_view text = zone.text().view();
    std::memcpy(g_io, text.data(), text.size());
    g_values[0] = static_cast<double>(text.size());
    return 0;
}

// An angle text in pk_io in any form people write it (point/angle_forms.h) on an axis (0
// latitude, 1 longitude, 2 neither), read whole: 0 and the angle in pk_values[0] (in single
// precision as the window's engine reads it when single is 1), or the refusal. With dms 1 the
// window's deg,min,sec form ("34,12,33.55"), which the form writes, is read too; a text with a
// comma is then refused in that form's words.
PK_EXPORT int pk_read_any_angle(int axis, int single, int dms, int length) {
    const std::string_view text = Io(length);
    const auto read = [&](point::AngleForm form) {
        if (single == 1) {
            // The window's numbers: its own uncarried "34,11,60.0" reads back.
            float angle = 0.0f;
            const point::Refusal refusal =
                point::ReadAngle(text, form, AxisOf(axis), angle, point::Seconds::kUpToSixty);
            g_values[0] = angle;
            return refusal;
        }
        return point::ReadAngle(text, form, AxisOf(axis), g_values[0]);
    };
    const point::Refusal any = read(point::AngleForm::kAny);
    if (any == point::Refusal::kNone || dms != 1) {
        return Refused(any);
    }
    const point::Refusal commas = read(point::AngleForm::kDms);
    return Refused(
        commas == point::Refusal::kNone || text.find(',') != std::string_view::npos ? commas : any);
}

// A latitude and longitude in one text in pk_io (point/pair.h), "40.446, -79.982" or
// "51°28'40.1"N 0°00'05.3"W": 0 and the two texts' lengths in pk_values, the texts one after the
// other in pk_io, or the refusal.
PK_EXPORT int pk_split_pair(int length) {
    point::PairTexts texts{};
    const std::string copy(Io(length));
    const point::Refusal refusal = point::SplitPair(copy, texts);
    if (refusal != point::Refusal::kNone) {
        return Refused(refusal);
    }
    std::memcpy(g_io, texts.latitude.data(), texts.latitude.size());
    std::memcpy(g_io + texts.latitude.size(), texts.longitude.data(), texts.longitude.size());
    g_values[0] = static_cast<double>(texts.latitude.size());
    g_values[1] = static_cast<double>(texts.longitude.size());
    return 0;
}

// UTM X (axis 0) or UTM Y (1) in pk_io, wholly a finite number: 0 and the metres in
// pk_values[0], or the refusal.
PK_EXPORT int pk_read_metres(int axis, int length) {
    return Refused(point::ReadMetres(
        Io(length), axis == 0 ? point::GridAxis::kX : point::GridAxis::kY, g_values[0]));
}

// The exact engine in the zone of the last pk_setup: latitude and longitude (degrees, double
// precision) to easting, northing, convergence (degrees) and scale in pk_values: 0, or the
// refusal. The rules are the command line's for a zone given.
PK_EXPORT int pk_exact_to_grid(double latitude, double longitude) {
    if (!g_exact) {
        return Refused(point::Refusal::kNoZone);
    }
    return Answered(g_exact->Forward(latitude, longitude));
}

// The exact engine in the zone of the last pk_setup: easting and northing to latitude and
// longitude (degrees, double precision) in pk_values: 0, or the refusal.
PK_EXPORT int pk_exact_to_angles(double easting, double northing) {
    if (!g_exact) {
        return Refused(point::Refusal::kNoZone);
    }
    return Answered(g_exact->Inverse(easting, northing));
}

// The text of an exact angle (degrees): deg,min,sec when dms is 1, with `decimals` digits after
// the point (of the seconds, or of the degrees), carried so that no part reads 60.
PK_EXPORT int pk_format_exact_angle(int dms, double angle, int decimals) {
    return Written(
        projkit::batch::WriteExactAngle(g_io, g_io + kIoSize, angle, dms == 1, decimals));
}

// Latitude and longitude (degrees, single precision) to easting and northing in pk_values: 0,
// or the refusal (point/refusal.h) whose words pk_refusal_words gives.
PK_EXPORT int pk_to_grid(float latitude, float longitude) {
    if (!g_legacy) {
        return Refused(point::Refusal::kNoZone);
    }
    return Answered(g_legacy->Forward(latitude, longitude));
}

// Easting and northing to latitude and longitude (single precision) in pk_values: 0, or the
// refusal whose words pk_refusal_words gives.
PK_EXPORT int pk_to_angles(double easting, double northing) {
    if (!g_legacy) {
        return Refused(point::Refusal::kNoZone);
    }
    return Answered(g_legacy->Inverse(easting, northing));
}

// The words of the last conversion's refusal, in pk_io.
PK_EXPORT int pk_refusal_words() {
    const std::string words = projkit::point::Describe(g_outcome);
    const std::size_t length = std::min(words.size(), kIoSize);
    std::memcpy(g_io, words.data(), length);
    return static_cast<int>(length);
}

// The field the last refusal names: 0 none, 1 zone, 2 Lat, 3 Long, 4 UTM X, 5 UTM Y.
PK_EXPORT int pk_refusal_field() {
    return static_cast<int>(projkit::point::FieldOf(g_outcome.refusal));
}

// Whether the last refusal is of a number's range: 1 and the bounds in pk_values, else 0.
PK_EXPORT int pk_refusal_range() {
    projkit::point::Bounds bounds{};
    if (!projkit::point::RangeOf(g_outcome.refusal, bounds)) {
        return 0;
    }
    g_values[0] = bounds.lowest;
    g_values[1] = bounds.highest;
    return 1;
}

// The zone text of a place, in pk_io.
PK_EXPORT int pk_find_zone(float latitude, float longitude) {
    char zone[projkit::kZoneTextCapacity] = {};
    projkit::FindUtmZone(zone, latitude, longitude);
    const std::size_t length = std::strlen(zone);
    std::memcpy(g_io, zone, length);
    return static_cast<int>(length);
}

// The zone of a place read in double precision, as projkit-cli finds it: its text in pk_io
// and its length, or 0 and the refusal of a latitude or longitude outside the zones' ranges.
PK_EXPORT int pk_find_zone_of(double latitude, double longitude) {
    if (const point::Refusal refusal = point::CheckOwnZoneLatLong(latitude, longitude);
        refusal != point::Refusal::kNone) {
        Refused(refusal);
        return 0;
    }
    char zone[projkit::kZoneTextCapacity] = {};
    projkit::FindUtmZone(zone, latitude, longitude);
    const std::size_t length = std::strlen(zone);
    std::memcpy(g_io, zone, length);
    return static_cast<int>(length);
}

}  // namespace projkit::web

// The core's functions for the web page, as a WebAssembly module without JavaScript glue.
//
// Texts cross in one buffer (pk_io, UTF-8): the page writes a field's text there and passes its
// length; a function that makes a text writes it there and returns its length. Numbers cross as
// arguments and in pk_values. Nothing is kept between calls apart from the projection record of
// the last pk_setup, which pk_to_grid and pk_to_angles use, as the window's record is set up by
// its Convert, and the last conversion's refusal, which pk_refusal_* describe.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "engine/projection.h"
#include "engine/zone_finder.h"
#include "point/default_engine.h"
#include "point/refusal.h"
#include "point/zone.h"
#include "text/coordinate_text.h"
#include "text/field_number.h"

#define PK_EXPORT extern "C" __attribute__((used, visibility("default")))

namespace {

constexpr std::size_t kIoSize = 4096;
char g_io[kIoSize];
double g_values[2];
projkit::ProjectionParams g_record{};
projkit::point::Zone g_zone{};        // the zone of g_record
projkit::point::Outcome g_outcome{};  // the last conversion's refusal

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
// Two numbers a function gives back (easting and northing, latitude and longitude, a value).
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

// The text of an angle in an angle format, as the window writes Lat and Long but with its
// seconds carried ("34,12,0.0", not "34,11,60.0"), so that the form reads it back.
PK_EXPORT int pk_format_angle(int angleFormat, float angle) {
    return Written(projkit::FormatCarriedCoordinateTo(g_io, g_io + kIoSize, angleFormat, angle));
}

// Sets the record up for a spheroid (the list's position, -1 for none) and the zone text in
// pk_io, as Convert does: 1, or 0 for a text that is not a zone (the record is then unchanged).
PK_EXPORT int pk_setup(int spheroid, int zoneLength) {
    const std::optional<projkit::point::Zone> zone = projkit::point::ReadZone(Io(zoneLength));
    if (!zone) {
        return 0;
    }
    g_zone = *zone;
    projkit::SetZoneText(g_record, zone->text().view());
    projkit::SetupProjection(g_record, static_cast<projkit::SpheroidIndex>(spheroid),
                             projkit::kProjectionUtm);
    return 1;
}

// Latitude and longitude (degrees, single precision) to easting and northing in pk_values: 0,
// or the refusal (point/refusal.h) whose words pk_refusal_words gives.
PK_EXPORT int pk_to_grid(float latitude, float longitude) {
    g_outcome =
        projkit::point::ToGrid(g_record, g_zone, latitude, longitude, g_values[0], g_values[1]);
    return static_cast<int>(g_outcome.refusal);
}

// Easting and northing to latitude and longitude (single precision) in pk_values: 0, or the
// refusal whose words pk_refusal_words gives.
PK_EXPORT int pk_to_angles(double easting, double northing) {
    float latitude = 0.0f;
    float longitude = 0.0f;
    g_outcome = projkit::point::ToLatLong(g_record, g_zone, easting, northing, latitude, longitude);
    g_values[0] = latitude;
    g_values[1] = longitude;
    return static_cast<int>(g_outcome.refusal);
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

// The Find UTM dialog's range tests.
PK_EXPORT int pk_valid_latitude(float latitude) {
    return projkit::IsValidLatitude(latitude);
}
PK_EXPORT int pk_valid_longitude(float longitude) {
    return projkit::IsValidLongitude(longitude);
}

// The zone text of a place, in pk_io.
PK_EXPORT int pk_find_zone(float latitude, float longitude) {
    char zone[projkit::kZoneTextCapacity] = {};
    projkit::FindUtmZone(zone, latitude, longitude);
    const std::size_t length = std::strlen(zone);
    std::memcpy(g_io, zone, length);
    return static_cast<int>(length);
}

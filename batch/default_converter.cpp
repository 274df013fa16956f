#include "batch/default_converter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "batch/number_text.h"
#include "engine/zone_finder.h"
#include "text/coordinate_text.h"
#include "text/float_chars.h"
#include "text/text_range.h"

namespace projkit::batch {

namespace {

// A deg,min,sec angle: one to three comma-separated parts, each wholly a number.
bool IsDmsAngle(std::string_view text) {
    return ForEachDmsPart(text, [](int, std::string_view piece) {
        float value = 0.0f;
        return ReadWholeFloat(piece, value);
    });
}

}  // namespace

bool CheckZoneFinderRange(const std::string_view* fields, double latitude, double longitude,
                          PointError& error) {
    if (!IsValidLatitude(latitude)) {
        return error.Set("latitude outside -80..84, where UTM zones end", fields[0]);
    }
    if (!IsValidLongitude(longitude)) {
        return error.Set("longitude outside -180..180", fields[1]);
    }
    return true;
}

bool ReadMetres(std::string_view field, const char* name, double& metres, PointError& error) {
    if (!ReadWholeDouble(field, metres)) {
        return error.Set(std::string(name) + " is not a number", field);
    }
    if (!std::isfinite(metres)) {
        return error.Set(std::string(name) + " is too large", field);
    }
    return true;
}

bool ReadGridFields(const std::string_view* fields, bool fixedZone, std::size_t& first,
                    double& easting, double& northing, PointError& error) {
    first = 0;
    if (!fixedZone) {
        if (!IsValidZoneText(fields[0])) {
            return error.Set("not a zone", fields[0]);
        }
        first = 1;
    }
    return ReadMetres(fields[first], "UTM X", easting, error) &&
           ReadMetres(fields[first + 1], "UTM Y", northing, error);
}

DefaultConverter::DefaultConverter(const Options& options)
    : direction_(options.direction),
      angleFormat_(options.dms ? kAngleDms : kAngleDecimal),
      precision_(options.precision),
      fixedZone_(!options.zone.empty()),
      spheroid_(options.spheroid) {
    // A zone is always set up, so that the record is defined before the first point.
    UseZone(fixedZone_ ? std::string_view(options.zone) : std::string_view("31N"));
}

void DefaultConverter::UseZone(std::string_view zone) {
    if (zone.size() == zoneSize_ && std::memcmp(zone.data(), zone_, zoneSize_) == 0) {
        return;
    }
    SetZoneText(record_, zone);
    SetupProjection(record_, spheroid_, kProjectionUtm);
    zoneSize_ = std::min(zone.size(), kZoneCapacity - 1);
    std::memcpy(zone_, zone.data(), zoneSize_);
}

char* DefaultConverter::WriteMetres(char* p, char* last, double metres) const {
    if (precision_ < 0) {
        return WriteFloating(p, last, metres, std::chars_format::general, 15);
    }
    return WriteFixed(p, last, metres, precision_);
}

char* DefaultConverter::WriteAngle(char* p, char* last, float angle) const {
    if (precision_ < 0) {
        return FormatCoordinateTo(p, last, angleFormat_, angle);
    }
    if (angleFormat_ == kAngleDms) {
        return FormatCoordinateTo(p, last, kAngleDms, angle, precision_);
    }
    return WriteFixed(p, last, angle, precision_);
}

bool DefaultConverter::Convert(const std::string_view* fields, Output& out, PointError& error,
                               std::string_view) {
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

bool DefaultConverter::ReadAngle(std::string_view field, const char* name, float& angle,
                                 PointError& error) const {
    if (angleFormat_ == kAngleDms) {
        if (IsDmsAngle(field) && ParseAngle(kAngleDms, field, angle)) {
            return true;
        }
        return error.Set(std::string(name) + " is not a deg,min,sec angle", field);
    }
    if (ReadWholeFloat(field, angle)) {
        return true;
    }
    return error.Set(std::string(name) + " is not a number", field);
}

bool DefaultConverter::Forward(const std::string_view* fields, Output& out, PointError& error) {
    float latitude = 0.0f;
    float longitude = 0.0f;
    if (!ReadAngle(fields[0], "latitude", latitude, error) ||
        !ReadAngle(fields[1], "longitude", longitude, error)) {
        return false;
    }
    char zone[kZoneTextCapacity];
    if (fixedZone_) {
        if (!(latitude >= -90.0f && latitude <= 90.0f)) {
            return error.Set("latitude outside -90..90", fields[0]);
        }
        if (!(longitude >= -180.0f && longitude <= 180.0f)) {
            return error.Set("longitude outside -180..180", fields[1]);
        }
    } else {
        // Each point's own zone: only where the zone finder gives one. Beyond -80..84 it answers
        // band 'X', which the series would take for the northern hemisphere.
        if (!CheckZoneFinderRange(fields, latitude, longitude, error)) {
            return false;
        }
        FindUtmZone(zone, latitude, longitude);
        UseZone(zone);
    }
    double easting = 0.0;
    double northing = 0.0;
    LatLongToUtm(record_, latitude, longitude, easting, northing);
    // On the sphere a point 90 degrees from the central meridian has no grid position: the
    // series answers with infinity, which is no answer to write as one.
    if (!std::isfinite(easting) || !std::isfinite(northing)) {
        return error.Set("no finite UTM X/Y for this point in the zone", fields[1]);
    }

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

bool DefaultConverter::Inverse(const std::string_view* fields, Output& out, PointError& error) {
    std::size_t first = 0;
    double easting = 0.0;
    double northing = 0.0;
    if (!ReadGridFields(fields, fixedZone_, first, easting, northing, error)) {
        return false;
    }
    if (!fixedZone_) {
        UseZone(fields[0]);
    }
    float latitude = 0.0f;
    float longitude = 0.0f;
    UtmToLatLong(record_, easting, northing, latitude, longitude);
    // Grid values far outside any zone make the series overflow to NaN or infinity.
    if (!std::isfinite(latitude) || !std::isfinite(longitude)) {
        return error.Set("no finite latitude/longitude for this UTM X/Y", fields[first]);
    }

    char* p = out.Reserve(kMaxResultSize);
    char* const last = p + kMaxResultSize;
    p = WriteAngle(p, last, latitude);
    p = PutChar(p, last, ' ');
    p = WriteAngle(p, last, longitude);
    out.Commit(p);
    return true;
}

bool DefaultConverter::FindZone(const std::string_view* fields, Output& out, PointError& error) {
    float latitude = 0.0f;
    float longitude = 0.0f;
    if (!ReadAngle(fields[0], "latitude", latitude, error) ||
        !ReadAngle(fields[1], "longitude", longitude, error) ||
        !CheckZoneFinderRange(fields, latitude, longitude, error)) {
        return false;
    }
    char zone[kZoneTextCapacity];
    FindUtmZone(zone, latitude, longitude);
    out.Append(std::string_view(zone));
    return true;
}

}  // namespace projkit::batch

// projkit's engine for other programs: UTM on one spheroid and zone, as the window and
// projkit-cli --legacy compute it, to the last bit.
//
//     #include <projkit/utm.h>
//     const projkit::UtmProjection utm(projkit::kWgs84, "18T");
//     const projkit::GridMetres grid = utm.Forward(40.0f, -74.0f);  // 585360.4..., 4428236.1...
//     const projkit::LatLongDegrees back = utm.Inverse(grid.eastingMetres, grid.northingMetres);
//
// Angles cross this interface as single-precision degrees, as they cross into and out of the
// engine in the window: a latitude given as 34.123456789 is 34.12345504760742 to the formulas,
// and that rounding is part of the results. Lengths are metres, false easting and northing
// included. A UtmProjection is an immutable value: set up once, then any number of threads may
// call it at the same time. Nothing here keeps global state.
//
// The arithmetic is the engine's own (engine/projection.h, engine/zone_finder.h,
// text/coordinate_text.h, installed beside this header); this header only gives it a small
// face. For the exact engine's transverse Mercator see <projkit/exact.h>.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/projection.h"
#include "engine/zone_finder.h"
#include "point/refusal.h"
#include "point/spheroid_name.h"
#include "point/zone.h"
#include "text/coordinate_text.h"

namespace projkit {

// The spheroid list's positions (see kSpheroidNames for their texts).
inline constexpr SpheroidIndex kSphere = 0;  // the closed spherical formulas
inline constexpr SpheroidIndex kAiry1830 = 1;
inline constexpr SpheroidIndex kClarke1866 = 2;
inline constexpr SpheroidIndex kClarke1880 = 3;
inline constexpr SpheroidIndex kInternational1924 = 4;
inline constexpr SpheroidIndex kWgs72 = 5;
inline constexpr SpheroidIndex kWgs84 = 6;
inline constexpr SpheroidIndex kIDontCare = 7;  // the sphere's constants through the series

// A spheroid by its name or its position as one digit ("6"): the list's text or one of the usual
// spellings of the same spheroid ("WGS 84", "wgs84", "WGS-84", "Airy", "Hayford"), as
// point::ReadSpheroid reads it. Empty when there is no such spheroid.
inline std::optional<SpheroidIndex> SpheroidFromName(std::string_view text) {
    return point::ReadSpheroid(text);
}

struct GridMetres {
    double eastingMetres;   // false easting included
    double northingMetres;  // false northing included in the southern bands
};

struct LatLongDegrees {
    float latitudeDegrees;   // north positive
    float longitudeDegrees;  // east positive
};

// UTM in one zone of one spheroid: the window's Convert in either direction.
class UtmProjection {
  public:
    // A zone text is a zone number 1..60 and a band letter C..X without I and O, "18S", "5T";
    // bands below 'N' are southern (false northing 10000000 m). Throws std::invalid_argument for
    // a text that is not a zone ("", "S", "18 S", "18", "61T") or a spheroid outside 0..7.
    UtmProjection(SpheroidIndex spheroid, std::string_view zone) : record_{} {
        if (spheroid < 0 || spheroid >= kSpheroidCount) {
            throw std::invalid_argument("no spheroid " + std::to_string(spheroid) +
                                        " (the spheroids are 0..7)");
        }
        const std::optional<point::Zone> read = point::ReadZone(zone);
        if (!read) {
            throw std::invalid_argument(std::string(point::Words(point::Refusal::kNotAZone)) +
                                        ": \"" + std::string(zone) + "\"");
        }
        // The record keeps the zone's text for zone(); it is set up from the number.
        SetZoneText(record_, read->text().view());
        SetupUtm(record_, spheroid, read->number, read->southern());
    }

    SpheroidIndex spheroid() const noexcept { return record_.spheroid; }
    std::string_view zone() const noexcept { return record_.zone; }
    double centralMeridianDegrees() const noexcept { return RadToDeg(record_.centralMeridian); }
    bool southern() const noexcept { return record_.falseNorthing != 0.0; }

    // Latitude and longitude to easting and northing. Nothing is range-checked: the formulas
    // take any angle, and on the sphere a point on the equator 90 degrees from the central
    // meridian gives an infinite easting.
    GridMetres Forward(float latitudeDegrees, float longitudeDegrees) const noexcept {
        GridMetres grid{};
        LatLongToUtm(record_, latitudeDegrees, longitudeDegrees, grid.eastingMetres,
                     grid.northingMetres);
        return grid;
    }

    // Easting and northing to latitude and longitude. The longitude is not brought into
    // -180..180; grid values far outside any zone give NaN or infinity.
    LatLongDegrees Inverse(double eastingMetres, double northingMetres) const noexcept {
        LatLongDegrees point{};
        UtmToLatLong(record_, eastingMetres, northingMetres, point.latitudeDegrees,
                     point.longitudeDegrees);
        return point;
    }

    // The engine's record, for the functions of engine/projection.h.
    const ProjectionParams& record() const noexcept { return record_; }

  private:
    ProjectionParams record_;
};

// Room for any zone text, terminator included.
struct ZoneText {
    char text[kZoneTextCapacity];
    std::string_view view() const noexcept { return text; }
};

// The UTM zone of a place ("18T"), where the zone finder gives one: latitudes -80..84 and
// longitudes -180..180 (180 itself is zone 60). Empty outside that range or for NaN.
inline std::optional<ZoneText> FindZone(float latitudeDegrees, float longitudeDegrees) {
    if (!IsValidLatitude(latitudeDegrees) || !IsValidLongitude(longitudeDegrees)) {
        return std::nullopt;
    }
    ZoneText zone{};
    FindUtmZone(zone.text, latitudeDegrees, longitudeDegrees);
    return zone;
}

// A zone text's zone number, band letter and hemisphere ("18T": 18, 'T', northern; "5c": 5, 'C',
// southern). Empty for a text that is not a zone (point::ReadZone: "18", "0.5N", "99Z").
struct ZoneParts {
    int number;
    char band;  // upper case
    bool southern;
};

inline std::optional<ZoneParts> SplitZone(std::string_view zone) noexcept {
    const std::optional<point::Zone> read = point::ReadZone(zone);
    if (!read) {
        return std::nullopt;
    }
    return ZoneParts{read->number, read->band, read->southern()};
}

// The EPSG code of WGS 84's UTM zone of a zone text: 32600 + number in the north, 32700 +
// number in the south ("18T" 32618, "18G" 32718). The code names WGS 84: on another spheroid the
// same zone has no such code. Empty where SplitZone is.
inline std::optional<int> UtmEpsgCode(std::string_view zone) noexcept {
    const std::optional<ZoneParts> parts = SplitZone(zone);
    if (!parts) {
        return std::nullopt;
    }
    return (parts->southern ? 32700 : 32600) + parts->number;
}

// A zone text for a zone number 1..60 and a hemisphere, for callers that know no band: "18N" in
// the north, "18M" in the south (the bands either side of the equator; a projection takes only
// the hemisphere from the band). Empty for a number outside 1..60.
inline std::optional<ZoneText> ZoneTextOf(int number, bool southern) noexcept {
    if (number < point::kFirstZone || number > point::kLastZone) {
        return std::nullopt;
    }
    ZoneText zone{};
    const point::Zone::Text text = point::Zone{number, southern ? 'M' : 'N'}.text();
    std::copy_n(text.chars, sizeof text.chars, zone.text);
    return zone;
}

}  // namespace projkit

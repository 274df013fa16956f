#include "cli/exact_converter.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "batch/default_converter.h"
#include "batch/number_text.h"
#include "engine/zone_finder.h"
#include "text/text_range.h"

namespace projkit::cli {

namespace {

// The exact mode's answer for a point, or grid values, too far from the central meridian.
constexpr const char* kBeyondExactRange =
    "more than 35 degrees from the central meridian, beyond the exact series' accuracy";

}  // namespace

ExactConverter::ExactConverter(const batch::Options& options)
    : direction_(options.direction),
      dms_(options.dms),
      precision_(options.precision),
      fixedZone_(!options.zone.empty()),
      standardZones_(options.standardZones),
      mgrs_(options.mgrs),
      convergence_(options.convergence),
      utm_(MakeUtmProjection(options.spheroid)),
      fixedFrame_(ReadZoneFrame(options.zone)) {}

bool ExactConverter::Convert(const std::string_view* fields, batch::Output& out,
                             batch::PointError& error, std::string_view line) {
    return direction_ == batch::Direction::kInverse ? Inverse(fields, out, error, line)
                                                    : Forward(fields, out, error, line);
}

char* ExactConverter::WriteMetres(char* p, char* last, double metres) const {
    if (precision_ < 0) {
        return PutChars(p, last, metres, std::chars_format::general, 15);
    }
    return batch::WriteFixed(p, last, metres, precision_);
}

char* ExactConverter::WriteGrid(char* p, char* last, const GridPoint& grid) const {
    p = WriteMetres(p, last, grid.easting);
    p = PutChar(p, last, ' ');
    return WriteMetres(p, last, grid.northing);
}

bool ExactConverter::ReadAngle(std::string_view field, const char* name, double& angle,
                               batch::PointError& error) const {
    if (ReadExactAngle(field, dms_, angle)) {
        return true;
    }
    return error.Set(
        std::string(name) + (dms_ ? " is not a deg,min,sec angle" : " is not a number"), field);
}

bool ExactConverter::Forward(const std::string_view* fields, batch::Output& out,
                             batch::PointError& error, std::string_view line) {
    double latitude = 0.0;
    double longitude = 0.0;
    if (!ReadAngle(fields[0], "latitude", latitude, error) ||
        !ReadAngle(fields[1], "longitude", longitude, error)) {
        return false;
    }
    const bool ownZone = !fixedZone_ && !standardZones_ && !mgrs_;
    if (ownZone) {
        if (!IsValidLatitude(latitude)) {
            return error.Set("latitude outside -80..84, where UTM zones end", fields[0]);
        }
    } else if (!(latitude >= -90.0 && latitude <= 90.0)) {
        return error.Set("latitude outside -90..90", fields[0]);
    }
    if (!IsValidLongitude(longitude)) {
        return error.Set("longitude outside -180..180", fields[1]);
    }

    // Nothing is committed until the point has converted.
    char* const first = out.Reserve(kMaxExactResultSize);
    char* p = first;
    char* const last = p + kMaxExactResultSize;
    GridPoint grid{};
    if (mgrs_) {
        if (!MgrsForward(latitude, longitude, MgrsPrecision(precision_), mgrsText_, grid,
                         exactError_)) {
            return error.Set(exactError_, line);
        }
        p = PutText(p, last, mgrsText_);
    } else if (standardZones_) {
        StandardGridPoint point{};
        if (!StandardForward(latitude, longitude, point, exactError_)) {
            return error.Set(exactError_, line);
        }
        grid = point.grid;
        p = WriteZoneHemisphere(p, last, point.zone, point.north);
        p = PutChar(p, last, ' ');
        p = WriteGrid(p, last, grid);
    } else {
        ZoneFrame frame = fixedFrame_;
        char zone[kZoneTextCapacity];
        if (ownZone) {
            FindUtmZone(zone, latitude, longitude);
            frame = ReadZoneFrame(zone);
        }
        if (!WithinExactRange(frame, longitude)) {
            return error.Set(kBeyondExactRange, fields[1]);
        }
        if (!UtmForward(utm_, frame, latitude, longitude, grid)) {
            // 90 degrees from the central meridian on the equator: as in the default mode.
            return error.Set("no finite UTM X/Y for this point in the zone", fields[1]);
        }
        if (ownZone) {
            p = PutText(p, last, zone);
            p = PutChar(p, last, ' ');
        }
        p = WriteGrid(p, last, grid);
    }
    if (convergence_) {
        // With -p N the convergence gets N + 5 decimals and the scale N + 7, as GeoConvert -c
        // writes them; without -p both have 15 significant digits.
        p = PutChar(p, last, ' ');
        p = precision_ < 0 ? PutChars(p, last, grid.convergence, std::chars_format::general, 15)
                           : batch::WriteFixed(p, last, grid.convergence,
                                               std::min(precision_ + 5, batch::kMaxPrecision));
        p = PutChar(p, last, ' ');
        p = precision_ < 0 ? PutChars(p, last, grid.scale, std::chars_format::general, 15)
                           : batch::WriteFixed(p, last, grid.scale,
                                               std::min(precision_ + 7, batch::kMaxPrecision));
    }
    out.Commit(p);
    return true;
}

bool ExactConverter::Inverse(const std::string_view* fields, batch::Output& out,
                             batch::PointError& error, std::string_view line) {
    double latitude = 0.0;
    double longitude = 0.0;
    if (mgrs_) {
        if (!MgrsInverse(fields[0], mgrsText_, latitude, longitude, exactError_)) {
            return error.Set(exactError_, fields[0]);
        }
    } else if (standardZones_) {
        int zone = 0;
        bool north = true;
        if (!ReadZoneHemisphere(fields[0], zone, north)) {
            return error.Set("not a zone and hemisphere such as 18n, 01s or n", fields[0]);
        }
        double easting = 0.0;
        double northing = 0.0;
        if (!batch::ReadMetres(fields[1], "UTM X", easting, error) ||
            !batch::ReadMetres(fields[2], "UTM Y", northing, error)) {
            return false;
        }
        if (!StandardInverse(zone, north, easting, northing, latitude, longitude, exactError_)) {
            return error.Set(exactError_, line);
        }
    } else {
        std::size_t first = 0;
        double easting = 0.0;
        double northing = 0.0;
        if (!batch::ReadGridFields(fields, fixedZone_, first, easting, northing, error)) {
            return false;
        }
        const ZoneFrame frame = fixedZone_ ? fixedFrame_ : ReadZoneFrame(fields[0]);
        if (!UtmInverse(utm_, frame, easting, northing, latitude, longitude)) {
            return error.Set("no finite latitude/longitude for this UTM X/Y", fields[first]);
        }
        if (!WithinExactRange(frame, longitude)) {
            return error.Set(kBeyondExactRange, fields[first]);
        }
    }
    char* p = out.Reserve(kMaxExactResultSize);
    char* const last = p + kMaxExactResultSize;
    p = WriteExactAngle(p, last, latitude, dms_, precision_);
    p = PutChar(p, last, ' ');
    p = WriteExactAngle(p, last, longitude, dms_, precision_);
    out.Commit(p);
    return true;
}

}  // namespace projkit::cli

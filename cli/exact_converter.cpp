/*
 * Turns the fields of one input line into one output text, forward or inverse, by one of three
 * routes: MGRS references, the standard zones, or UTM in a fixed zone or the line's own. Convert
 * picks the direction; Forward and Inverse read and check the fields, convert, write into reserved
 * room and commit it, while a failure leaves through the point's error with nothing committed.
 * MGRS is tested before the standard zones, so it wins when both are set. The line's projection
 * and the MGRS and error texts are kept between calls, so one converter must not serve two threads
 * at once.
 */
#include "cli/exact_converter.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "batch/default_converter.h"
#include "batch/number_text.h"
#include "cli/exact_text.h"
#include "engine/zone_finder.h"
#include "text/text_range.h"

namespace projkit::cli {

namespace {

// The zone of the series when the lines carry their own zones; each line's zone replaces it.
constexpr std::string_view kAnyZone = "31N";

}  // namespace

// Without a fixed zone, utm_ is only the series that InZone derives each line's projection from;
// the MGRS and standard zone routes do not use it. lineUtm_ is copied from utm_, so utm_ has to be
// declared ahead of it in the class.
ExactConverter::ExactConverter(const batch::Options& options)
    : direction_(options.direction),
      dms_(options.dms),
      precision_(options.precision),
      fixedZone_(!options.zone.empty()),
      standardZones_(options.standardZones),
      mgrs_(options.mgrs),
      convergence_(options.convergence),
      utm_(options.spheroid, options.zone.empty() ? kAnyZone : std::string_view(options.zone)),
      lineUtm_(utm_) {}

const exact::UtmProjection& ExactConverter::InZone(std::string_view zone) {
    // A line in the same zone as the one before reuses lineUtm_. The comparison is by text, so
    // "18T" after "18S" derives it again although the central meridian is the same. The reference
    // returned changes its content at the next call with another zone.
    if (zone != lineZone_) {
        lineUtm_ = utm_.InZone(zone);
        lineZone_.assign(zone);
    }
    return lineUtm_;
}

bool ExactConverter::Convert(const std::string_view* fields, batch::Output& out,
                             batch::PointError& error, std::string_view line) {
    return direction_ == batch::Direction::kInverse ? Inverse(fields, out, error, line)
                                                    : Forward(fields, out, error, line);
}

char* ExactConverter::WriteMetres(char* p, char* last, double metres) const {
    // A negative precision_ stands for no -p: 500000.0 is then written as 500000, with -p 3 as
    // 500000.000.
    if (precision_ < 0) {
        return PutChars(p, last, metres, std::chars_format::general, 15);
    }
    return batch::WriteFixed(p, last, metres, precision_);
}

char* ExactConverter::WriteGrid(char* p, char* last, const exact::GridPoint& grid) const {
    p = WriteMetres(p, last, grid.eastingMetres);
    p = PutChar(p, last, ' ');
    return WriteMetres(p, last, grid.northingMetres);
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
    // The test stops at the first field that cannot be read, so with two bad fields the latitude
    // is the one reported.
    if (!ReadAngle(fields[0], "latitude", latitude, error) ||
        !ReadAngle(fields[1], "longitude", longitude, error)) {
        return false;
    }
    // The narrower latitude range applies only where the zone must be found from the point, as no
    // UTM zone can be found beyond it. Latitude 85 is refused here but passes the check below when
    // a zone is fixed.
    const bool ownZone = !fixedZone_ && !standardZones_ && !mgrs_;
    if (ownZone) {
        if (!IsValidLatitude(latitude)) {
            return error.Set("latitude outside -80..84, where UTM zones end", fields[0]);
        }
    } else if (!(latitude >= -90.0 && latitude <= 90.0)) {
        // The negated range test also catches NaN, which fails both comparisons; testing for below
        // -90 or above 90 would let it through.
        return error.Set("latitude outside -90..90", fields[0]);
    }
    if (!IsValidLongitude(longitude)) {
        return error.Set("longitude outside -180..180", fields[1]);
    }

    // Nothing is committed until the point has converted.
    char* const first = out.Reserve(kMaxExactResultSize);
    char* p = first;
    char* const last = p + kMaxExactResultSize;
    exact::GridPoint grid{};
    if (mgrs_) {
        exact::StandardGridPoint point{};
        if (!exact::MgrsForward(latitude, longitude, MgrsPrecision(precision_), mgrsText_, point,
                                &exactError_)) {
            return error.Set(exactError_, line);
        }
        grid = point.grid;
        p = PutText(p, last, mgrsText_);
    } else if (standardZones_) {
        exact::StandardGridPoint point{};
        if (!exact::StandardForward(latitude, longitude, point, &exactError_)) {
            return error.Set(exactError_, line);
        }
        grid = point.grid;
        char zoneText[3];  // "18n", "01s", "n"
        // zoneText has no room for a terminating zero after "18n", and UPS fills just one
        // character, so the copy has to stop at the returned end.
        const char* const zoneEnd = exact::WriteZoneHemisphere(zoneText, point.zone, point.north);
        for (const char* c = zoneText; c != zoneEnd; ++c) {
            p = PutChar(p, last, *c);
        }
        p = PutChar(p, last, ' ');
        p = WriteGrid(p, last, grid);
    } else {
        char zone[kZoneTextCapacity];
        if (ownZone) {
            FindUtmZone(zone, latitude, longitude);
        }
        // zone is filled only when ownZone is set, so each use of it, here and in the output
        // below, depends on that flag.
        const exact::UtmProjection& utm = ownZone ? InZone(zone) : utm_;
        const exact::Outcome outcome = utm.Forward(latitude, longitude, grid);
        if (outcome == exact::Outcome::kNoFiniteResult) {
            // 90 degrees from the central meridian on the equator: as in the default mode.
            return error.Set("no finite UTM X/Y for this point in the zone", fields[1]);
        }
        if (outcome != exact::Outcome::kOk) {
            return error.Set(exact::Describe(outcome), fields[1]);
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
        // For example, -p 3 gives 8 decimals of convergence and 10 of scale; with a large -p both
        // stop at kMaxPrecision.
        p = precision_ < 0
                ? PutChars(p, last, grid.convergenceDegrees, std::chars_format::general, 15)
                : batch::WriteFixed(p, last, grid.convergenceDegrees,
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
    exact::LatLongDegrees point{};
    if (mgrs_) {
        if (!exact::MgrsInverse(fields[0], point, &exactError_)) {
            return error.Set(exactError_, fields[0]);
        }
    } else if (standardZones_) {
        int zone = 0;
        bool north = true;
        if (!exact::ReadZoneHemisphere(fields[0], zone, north)) {
            return error.Set("not a zone and hemisphere such as 18n, 01s or n", fields[0]);
        }
        double easting = 0.0;
        double northing = 0.0;
        if (!batch::ReadMetres(fields[1], "UTM X", easting, error) ||
            !batch::ReadMetres(fields[2], "UTM Y", northing, error)) {
            return false;
        }
        if (!exact::StandardInverse(zone, north, easting, northing, point, &exactError_)) {
            return error.Set(exactError_, line);
        }
    } else {
        std::size_t first = 0;
        double easting = 0.0;
        double northing = 0.0;
        // Without a fixed zone, fields[0] is the zone text and the numbers follow it. first tells
        // the errors below which field to quote.
        if (!batch::ReadGridFields(fields, fixedZone_, first, easting, northing, error)) {
            return false;
        }
        const exact::UtmProjection& utm = fixedZone_ ? utm_ : InZone(fields[0]);
        const exact::Outcome outcome = utm.Inverse(easting, northing, point);
        if (outcome == exact::Outcome::kNoFiniteResult) {
            return error.Set("no finite latitude/longitude for this UTM X/Y", fields[first]);
        }
        if (outcome != exact::Outcome::kOk) {
            return error.Set(exact::Describe(outcome), fields[first]);
        }
    }
    // Room is taken only once the point has converted, as no step after this one can refuse it.
    char* p = out.Reserve(kMaxExactResultSize);
    char* const last = p + kMaxExactResultSize;
    p = WriteExactAngle(p, last, point.latitudeDegrees, dms_, precision_);
    p = PutChar(p, last, ' ');
    p = WriteExactAngle(p, last, point.longitudeDegrees, dms_, precision_);
    out.Commit(p);
    return true;
}

}  // namespace projkit::cli

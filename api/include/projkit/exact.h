// projkit's exact mode for other programs: UTM with the exact engine's transverse Mercator
// (engine/exact_tm.h), as `projkit-cli --exact` computes it, to the last bit.
//
//     #include <projkit/exact.h>
//     const projkit::exact::UtmProjection utm(projkit::kWgs84, "18T");
//     projkit::exact::GridPoint grid{};
//     if (utm.Forward(40.0, -74.0, grid) == projkit::exact::Outcome::kOk) { ... }
//
// Method: the Krüger series to sixth order in the third flattening (ExactTransverseMercator, in
// the core), scale 0.9996, false easting 500000 m, on each spheroid's defining values
// (kEllipsoidDefinitions) rather than the rounded constants of the default mode. Angles are
// double precision. About 5 nm within 35 degrees of the central meridian; further out there is
// no result (kMaxDegreesFromCentralMeridian), since the series degrades and then diverges.
//
// A zone text is read as the default mode reads it: "18S" is zone 18 (central meridian -75),
// band S, northern; a band below 'N' adds the false northing 10000000 m. The standard zones
// (Norway and Svalbard, UPS beyond 84N and 80S) and MGRS are GeographicLib's UTMUPS and MGRS, on
// WGS 84 only.
//
// Objects are immutable and safe to share between threads; nothing keeps global state. Linking:
// UtmProjection, the definitions and the zone, EPSG and MGRS texts (ReadZoneHemisphere,
// WriteZoneHemisphere, StandardEpsgCode, CompactMgrs) are in projkit::core (`pkg-config
// projkit`), without GeographicLib; the standard zones and MGRS need projkit::exact (CMake) or
// `pkg-config projkit-exact`, which bring GeographicLib. Refusals are worded by the point
// service's table (point/refusal.h), as every front end words them.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/projection.h"
#include "engine/spheroid_definitions.h"
#include "point/zone.h"

namespace projkit::exact {

// The spheroids' defining values live in the core (engine/spheroid_definitions.h), where the
// legacy engine's 1 m check reads them too; named here as this library has always named them.
using projkit::EllipsoidDefinition;
using projkit::Flattening;
using projkit::kEllipsoidDefinitions;

inline constexpr double kUtmScale = 0.9996;
inline constexpr double kUtmFalseEastingMetres = 500000.0;
inline constexpr double kUtmSouthernFalseNorthingMetres = 10000000.0;
inline constexpr double kMaxDegreesFromCentralMeridian = 35.0;
// The standard zones are 1..60, and this for UPS.
inline constexpr int kUpsZone = 0;

// Grid coordinates of a point with the projection's convergence and scale there.
struct GridPoint {
    double eastingMetres;       // false easting included
    double northingMetres;      // false northing included
    double convergenceDegrees;  // the bearing of grid north, clockwise from true north
    double scale;               // the point scale factor
};

struct LatLongDegrees {
    double latitudeDegrees;
    double longitudeDegrees;  // -180..180
};

// What a conversion in one zone gave.
enum class Outcome {
    kOk,
    kBeyondRange,     // more than kMaxDegreesFromCentralMeridian from the central meridian
    kNoFiniteResult,  // on the sphere's equator 90 degrees out, or grid values far out
};

// The reason for an outcome in a few words ("" for kOk).
const char* Describe(Outcome outcome) noexcept;

// UTM in one zone text of one spheroid.
class UtmProjection {
  public:
    // Throws std::invalid_argument for a text that is not a zone or a spheroid outside 0..7.
    UtmProjection(SpheroidIndex spheroid, std::string_view zone);
    // UTM on an ellipsoid outside the list (a datum's own, projkit/datum.h): its semi-major axis
    // and flattening; spheroid() is then -1. Throws std::invalid_argument as above.
    UtmProjection(double semiMajorMetres, double flattening, std::string_view zone);
    // The same with a zone already read (point::ReadZone): its number and hemisphere are taken,
    // not its text. Throws std::invalid_argument for a number outside 1..60.
    UtmProjection(SpheroidIndex spheroid, const point::Zone& zone);
    UtmProjection(double semiMajorMetres, double flattening, const point::Zone& zone);

    // The same spheroid in another zone. It shares this projection's series, so it costs no more
    // than reading the zone text (a converter whose points each carry their zone uses it).
    // Throws std::invalid_argument for a text that is not a zone.
    UtmProjection InZone(std::string_view zone) const;
    UtmProjection InZone(const point::Zone& zone) const;

    SpheroidIndex spheroid() const noexcept { return spheroid_; }
    double centralMeridianDegrees() const noexcept { return centralMeridianDegrees_; }
    double falseNorthingMetres() const noexcept { return falseNorthingMetres_; }

    // Whether a longitude (degrees, any turn) lies within kMaxDegreesFromCentralMeridian of the
    // zone's central meridian.
    bool WithinRange(double longitudeDegrees) const noexcept;

    // Latitude and longitude to the grid; the grid is unspecified unless kOk. Angles are not
    // range-checked beyond the distance from the central meridian.
    Outcome Forward(double latitudeDegrees, double longitudeDegrees,
                    GridPoint& grid) const noexcept;

    // Easting and northing to latitude and longitude; the point is unspecified unless kOk.
    Outcome Inverse(double eastingMetres, double northingMetres,
                    LatLongDegrees& point) const noexcept;

    // The same over n points of arrays, each point's outcome in outcomes[i]. They run on the
    // transverse Mercator's batch forms (four points at a time on AVX2 where the build and the
    // processor have it), whose values may differ from the one-point calls' in the last place
    // (docs/exact-kernel.md); a point's values do not depend on where in the arrays it stands.
    // convergence and scale may be null when they are not wanted; the inverse gives neither.
    void ForwardBatch(std::size_t n, const double* latitudeDegrees, const double* longitudeDegrees,
                      double* eastingMetres, double* northingMetres, double* convergenceDegrees,
                      double* scale, Outcome* outcomes) const noexcept;
    void InverseBatch(std::size_t n, const double* eastingMetres, const double* northingMetres,
                      double* latitudeDegrees, double* longitudeDegrees,
                      Outcome* outcomes) const noexcept;

  private:
    void UseZone(std::string_view zone);
    void UseZone(int zone, bool southern);

    struct Series;  // the exact engine's transverse Mercator on this spheroid
    static std::shared_ptr<const Series> SeriesOf(SpheroidIndex spheroid);
    static std::shared_ptr<const Series> SeriesOf(double semiMajorMetres, double flattening);
    std::shared_ptr<const Series> series_;
    SpheroidIndex spheroid_;
    double centralMeridianDegrees_;
    double falseNorthingMetres_;
};

// A point in the standard zones: zone 1..60, or 0 for UPS.
struct StandardGridPoint {
    int zone;
    bool north;
    GridPoint grid;
};

// WGS 84 latitude (-90..90) and longitude (-180..180) to the standard zone's UTM or UPS
// coordinates. False with the reason in error (when given) otherwise.
bool StandardForward(double latitudeDegrees, double longitudeDegrees, StandardGridPoint& point,
                     std::string* error = nullptr);

// UTM or UPS coordinates in a given zone (0 for UPS) and hemisphere to latitude and longitude.
// The coordinates must lie in the zone's range (UTM eastings 0..1000 km, for example).
bool StandardInverse(int zone, bool north, double eastingMetres, double northingMetres,
                     LatLongDegrees& point, std::string* error = nullptr);

// A zone and hemisphere as GeoConvert writes them: "18n", "01s", or "n" and "s" for UPS. The
// hemisphere letter is lower case only: in a zone text "18S" is band S, north of the equator, so
// the upper-case form is refused rather than read either way.
bool ReadZoneHemisphere(std::string_view text, int& zone, bool& north) noexcept;

// Writes "18n", "01s", "n" or "s" (at most 3 characters) and returns the end.
char* WriteZoneHemisphere(char* first, int zone, bool north) noexcept;

// The EPSG code of a standard zone (0 for UPS) and hemisphere on WGS 84: 326xx / 327xx for UTM,
// 32661 / 32761 for UPS North / South. 0 for a zone outside 0..60.
int StandardEpsgCode(int zone, bool north) noexcept;

// WGS 84 latitude and longitude to the MGRS reference of the standard zone, truncated (as MGRS
// references are) to `digits` digits of each coordinate (0..11; 5 is 1 m, 11 is 1 µm).
bool MgrsForward(double latitudeDegrees, double longitudeDegrees, int digits,
                 std::string& reference, std::string* error = nullptr);

// The same, with the standard zone's coordinates of the point itself (the reference is
// truncated; these are not), its convergence and scale.
bool MgrsForward(double latitudeDegrees, double longitudeDegrees, int digits,
                 std::string& reference, StandardGridPoint& point, std::string* error = nullptr);

// An MGRS reference to the latitude and longitude of the centre of its square. A grid zone alone
// ("18T") names no point and is refused.
// Blanks between its groups are read ("18T WL 84514 03918"); a blank among the digits must
// split them in halves.
bool MgrsInverse(std::string_view reference, LatLongDegrees& point, std::string* error = nullptr);

// An MGRS reference without the blanks people put between its groups: "18T WL 84514 03918" is
// "18TWL8451403918". False when a blank splits the digits other than in halves ("18TWL 8451
// 403918"), which would read as another point.
bool CompactMgrs(std::string_view reference, std::string& compact);

// The MGRS reference of UTM coordinates in a zone (1..60) and hemisphere, such as the default
// engine's grid gives them; the latitude names the band. `digits` as MgrsForward's.
bool MgrsFromUtm(int zone, bool north, double eastingMetres, double northingMetres,
                 double latitudeDegrees, int digits, std::string& reference,
                 std::string* error = nullptr);

// An MGRS reference of a UTM zone to its zone number, band letter (upper case), hemisphere and
// the UTM coordinates of the centre of its square. Polar (UPS) references and a grid zone alone
// are refused.
bool MgrsToUtm(std::string_view reference, int& zone, char& band, bool& north,
               double& eastingMetres, double& northingMetres, std::string* error = nullptr);

}  // namespace projkit::exact

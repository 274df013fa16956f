// Datum shifts for other programs and for projkit's front ends: latitude and longitude on one
// datum to latitude and longitude on another, through PROJ (its database and the grids that are
// installed; never the network). UTM stays projkit's own: a front end projects the shifted
// angles with the exact engine on the target datum's ellipsoid (Ellipsoid()).
//
//     #include <projkit/datum.h>
//     projkit::datum::Shift shift("NAD27", "WGS 84");      // throws std::invalid_argument
//     double lat = 40.0, lon = -100.0;
//     const projkit::datum::PointResult r = shift.Apply(lat, lon);
//     if (r.status == projkit::datum::Status::kOk) {
//         const projkit::datum::Operation& op = shift.Operations()[r.operation];
//         // op.name, op.code, op.accuracyMetres
//     }
//
// Each point gets the operation PROJ suggests for its place (the best one whose area holds it,
// as cs2cs chooses); an operation that is only a ballpark (no datum shift at all) or whose
// accuracy is unknown is refused unless allowBallpark is set. A Shift holds a PROJ context of its
// own: make one per thread, once, and convert many points with it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace projkit::datum {

// A datum people know by name, with the geographic CRS it stands for.
struct KnownDatum {
    const char* name;  // "NAD27", "Pulkovo 1942"
    int epsg;          // the geographic CRS: 4267
};

// The names ResolveDatum knows, in the order a listing shows them.
const std::vector<KnownDatum>& KnownDatums();

// A datum as a user gives it: a known name (any case; blanks, '-' and '_' ignored: "wgs84",
// "pulkovo_1942"), "EPSG:4267" or a bare code "4267". The CRS text for PROJ ("EPSG:4267") and
// the name to show, or false with the reason in error.
struct DatumRef {
    std::string crs;   // "EPSG:4267"
    std::string name;  // "NAD27", or the CRS's own name for a code
};
bool ResolveDatum(std::string_view text, DatumRef& datum, std::string* error = nullptr);

// A datum's description for a listing: its CRS's name and area of use from PROJ's database.
struct DatumInfo {
    std::string name;
    std::string crs;
    std::string crsName;  // as PROJ's database names it
    std::string area;     // the area of use
};
std::vector<DatumInfo> ListDatums();

struct Ellipsoid {
    double semiMajorMetres;
    double flattening;
};

// One of the operations a shift may use.
struct Operation {
    std::string name;          // "NAD27 to WGS 84 (4)"
    std::string code;          // "EPSG:1173", or empty for an operation PROJ put together
    double accuracyMetres;     // the stated accuracy; negative when unknown
    bool ballpark;             // no real datum shift: errors of tens to hundreds of metres
    std::string area;          // its area of use
    std::string missingGrids;  // grids of better operations here that are not installed
    // "EPSG:1173 NAD27 to WGS 84 (4), accuracy 10 m"
    std::string Describe() const;
};

enum class Status {
    kOk,
    kNotANumber,       // a latitude or longitude that is not finite
    kOutsideDatum,     // outside the source datum's area of use
    kBallpark,         // the only operation here is a ballpark one (allowBallpark unset)
    kUnknownAccuracy,  // the operation here states no accuracy (allowBallpark unset)
    kNoOperation,      // no operation covers the point
    kFailed,           // the operation gave no result (outside its grid, for one)
};

struct PointResult {
    Status status;
    int operation;  // index into Operations(), or -1
};

struct Options {
    // Use a ballpark operation, or one of unknown accuracy, where nothing better covers the
    // point: no datum shift is made there, and results can be off by a hundred metres and more.
    bool allowBallpark = false;
};

class Shift {
  public:
    // Throws std::invalid_argument with the reason for a datum that is not known or not a
    // geographic CRS, or std::runtime_error when PROJ cannot be set up.
    Shift(std::string_view from, std::string_view to, const Options& options = {});
    ~Shift();
    Shift(Shift&&) noexcept;
    Shift& operator=(Shift&&) noexcept;

    const DatumRef& From() const noexcept;
    const DatumRef& To() const noexcept;
    Ellipsoid FromEllipsoid() const noexcept;
    Ellipsoid ToEllipsoid() const noexcept;
    // True when the two datums are the same CRS: points pass unchanged, with no operation.
    bool Identity() const noexcept;
    // The operations the points may get (those whose grids are installed), best first.
    const std::vector<Operation>& Operations() const noexcept;

    // One point in degrees, shifted in place (unchanged unless kOk).
    PointResult Apply(double& latitude, double& longitude);
    // Many points in place, in batches per operation; results[i] for point i.
    void Apply(double* latitudes, double* longitudes, std::size_t count, PointResult* results);

    // The reason for a status in a few words (about a line), for the point as it was given,
    // with allowHint naming how a ballpark operation is allowed in the caller's own terms
    // ("--allow-ballpark"); a grid that would serve the point but is not installed is named.
    std::string Explain(const PointResult& result, double latitude, double longitude,
                        std::string_view allowHint) const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace projkit::datum

#include "engine/spheroid_definitions.h"

namespace projkit {

namespace {

// The sphere rows keep the legacy engine's radius: no geodetic body defines this sphere, and the
// exact projection changes the formulas, not the figure the user chose.
constexpr double kSphereRadius = 6367444.5;

}  // namespace

// The one table of defining values: projkit-cli --exact, the Python module and the legacy
// engine's 1 m check all read it, so all of them give the same bits.
const EllipsoidDefinition kEllipsoidDefinitions[kSpheroidCount] = {
    {"Just use sphere", kSphereRadius, 0.0, 0.0, "the default mode's sphere radius"},
    {"Ariy 1830", 6377563.396, 299.3249646, 0.0, "EPSG ellipsoid 7001, Airy 1830"},
    {"Clarke 1866", 6378206.4, 0.0, 6356583.8, "EPSG ellipsoid 7008, defined by a and b"},
    {"Clarke 1880", 6378249.145, 293.465, 0.0, "EPSG ellipsoid 7012, Clarke 1880 (RGS)"},
    {"International 1924", 6378388.0, 297.0, 0.0, "EPSG ellipsoid 7022"},
    {"WGS 72", 6378135.0, 298.26, 0.0, "EPSG ellipsoid 7043"},
    {"WGS 84", 6378137.0, 298.257223563, 0.0, "EPSG ellipsoid 7030"},
    {"I don't care", kSphereRadius, 0.0, 0.0, "the default mode's sphere radius"},
};

double Flattening(const EllipsoidDefinition& definition) noexcept {
    if (definition.inverseFlattening != 0.0) {
        return 1.0 / definition.inverseFlattening;
    }
    if (definition.semiMinorMetres != 0.0) {
        return (definition.semiMajorMetres - definition.semiMinorMetres) /
               definition.semiMajorMetres;
    }
    return 0.0;
}

}  // namespace projkit

// Reads tests/data/exact_points.tsv, the points with the exact engine's results that every front
// end's default is checked against.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tests/data/table.h"

#ifndef PROJKIT_EXACT_POINTS_PATH
#error "the test target defines PROJKIT_EXACT_POINTS_PATH"
#endif

namespace projkit::testing {

// The table's tolerances: metres of easting and northing, degrees of the angles (the convergence
// included) and the scale.
inline constexpr double kExactMetres = 1e-6;
inline constexpr double kExactDegrees = 1e-9;

struct ExactPoint {
    std::string name;
    std::string spheroid;  // the index, as projkit-cli's -e takes it
    std::string zone;
    bool ownZone;  // zone is the point's own zone
    std::string lat;
    std::string lon;
    double latitude;
    double longitude;
    double easting;
    double northing;
    double convergence;
    double scale;

    std::string TestName() const { return TestNameOf(name); }
};

inline void PrintTo(const ExactPoint& row, std::ostream* out) {
    *out << row.name;
}

inline std::vector<ExactPoint> LoadExactPoints() {
    std::vector<ExactPoint> rows;
    for (const std::vector<std::string>& f : ReadTable(PROJKIT_EXACT_POINTS_PATH, 10)) {
        rows.push_back({f[0], f[1], f[2], f[3] == "1", f[4], f[5], std::stod(f[4]), std::stod(f[5]),
                        std::stod(f[6]), std::stod(f[7]), std::stod(f[8]), std::stod(f[9])});
    }
    return rows;
}

}  // namespace projkit::testing

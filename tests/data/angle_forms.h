// Reads tests/data/angle_forms.tsv, the table of angles as people write them that every front
// end reads alike.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tests/data/table.h"

#ifndef PROJKIT_ANGLE_FORMS_PATH
#error "the test target defines PROJKIT_ANGLE_FORMS_PATH"
#endif

namespace projkit::testing {

struct AngleFormCase {
    std::string name;
    std::string axis;  // latitude, longitude, pair
    std::string text;
    std::string form;    // decimal, dms; "-" for a refusal
    std::string plain;   // the same angle (or pair) in the plain form
    std::string expect;  // "ok" or the refusal's words (a part of them)

    bool ok() const { return expect == "ok"; }
};

inline void PrintTo(const AngleFormCase& row, std::ostream* out) {
    *out << row.name;
}

inline std::vector<AngleFormCase> LoadAngleForms() {
    std::vector<AngleFormCase> rows;
    for (const std::vector<std::string>& f : ReadTable(PROJKIT_ANGLE_FORMS_PATH, 6)) {
        rows.push_back({f[0], f[1], f[2], f[3], f[4], f[5]});
    }
    return rows;
}

}  // namespace projkit::testing

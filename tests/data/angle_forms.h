// Reads tests/data/angle_forms.tsv, the table of angles as people write them that every front
// end reads alike.
#pragma once

#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/data/point_cases.h"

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
    std::ifstream file(PROJKIT_ANGLE_FORMS_PATH);
    if (!file) {
        throw std::runtime_error("cannot read " PROJKIT_ANGLE_FORMS_PATH);
    }
    std::vector<AngleFormCase> rows;
    std::string line;
    bool header = true;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (header) {
            header = false;
            continue;
        }
        const std::vector<std::string> f = SplitTabs(line);
        if (f.size() != 6) {
            throw std::runtime_error("angle_forms.tsv: not 6 columns: " + line);
        }
        rows.push_back({f[0], f[1], f[2], f[3], f[4], f[5]});
    }
    return rows;
}

}  // namespace projkit::testing

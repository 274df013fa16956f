// Reads tests/data/point_cases.tsv, the table of points that every front end answers alike.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/data/table.h"

#ifndef PROJKIT_POINT_CASES_PATH
#error "the test target defines PROJKIT_POINT_CASES_PATH"
#endif

namespace projkit::testing {

struct PointCase {
    std::string name;
    std::string direction;  // forward, inverse, find-zone
    std::string form;       // decimal, dms
    std::string zone;       // "-" for each point's own zone
    std::string a;
    std::string b;
    std::string expect;  // "ok:<output>" or the refusal's words
    std::string window;  // the window's prompt, or "-"

    bool ok() const { return expect.rfind("ok:", 0) == 0; }
    std::string Result() const { return expect.substr(3); }
    bool IsZoneRefusal() const { return expect.rfind("not a zone", 0) == 0; }
    std::string TestName() const { return TestNameOf(name); }
};

inline void PrintTo(const PointCase& row, std::ostream* out) {
    *out << row.name;
}

inline std::vector<PointCase> LoadPointCases() {
    std::vector<PointCase> rows;
    for (const std::vector<std::string>& f : ReadTable(PROJKIT_POINT_CASES_PATH, 8)) {
        rows.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]});
    }
    return rows;
}

// The rows a front end reads, for a table of its own.
template <class Keep>
std::vector<PointCase> LoadPointCases(Keep keep) {
    std::vector<PointCase> kept;
    for (PointCase& row : LoadPointCases()) {
        if (keep(row)) {
            kept.push_back(std::move(row));
        }
    }
    return kept;
}

}  // namespace projkit::testing

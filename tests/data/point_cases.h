// Reads tests/data/point_cases.tsv, the table of points that every front end answers alike.
#pragma once

#include <cctype>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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
    // The name as a test's name: letters and digits, the rest as '_'.
    std::string TestName() const {
        std::string out;
        for (const char c : name) {
            out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return out;
    }
};

inline void PrintTo(const PointCase& row, std::ostream* out) {
    *out << row.name;
}

inline std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
        if (tab == std::string::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

inline std::vector<PointCase> LoadPointCases() {
    std::ifstream file(PROJKIT_POINT_CASES_PATH);
    if (!file) {
        throw std::runtime_error("cannot read " + std::string(PROJKIT_POINT_CASES_PATH));
    }
    std::vector<PointCase> rows;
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
        if (f.size() != 8) {
            throw std::runtime_error("point_cases.tsv: 8 columns expected: " + line);
        }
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

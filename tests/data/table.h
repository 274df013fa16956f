// The tab-separated tables of tests/data that several front ends' tests read alike: lines
// starting with '#' and empty lines are skipped, the first other line is the header.
#pragma once

#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace projkit::testing {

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

// Where a table is read: its path in the checkout, or the file of the same name in
// PROJKIT_TEST_DATA_DIR where tests/core/run_unprivileged has copied the tables for a user who
// cannot enter the checkout.
inline std::string TablePath(const std::string& path) {
    const char* const staged = std::getenv("PROJKIT_TEST_DATA_DIR");
    if (staged == nullptr || *staged == '\0') {
        return path;
    }
    return std::string(staged) + "/" + path.substr(path.find_last_of('/') + 1);
}

// The rows of the table at path below its header, each of exactly `columns` fields.
inline std::vector<std::vector<std::string>> ReadTable(const std::string& tablePath,
                                                       std::size_t columns) {
    const std::string path = TablePath(tablePath);
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    std::vector<std::vector<std::string>> rows;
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
        std::vector<std::string> fields = SplitTabs(line);
        if (fields.size() != columns) {
            throw std::runtime_error(path + ": " + std::to_string(columns) +
                                     " columns expected: " + line);
        }
        rows.push_back(std::move(fields));
    }
    return rows;
}

// A row's name as a test's name: letters and digits, the rest as '_'.
inline std::string TestNameOf(const std::string& name) {
    std::string out;
    for (const char c : name) {
        out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return out;
}

}  // namespace projkit::testing

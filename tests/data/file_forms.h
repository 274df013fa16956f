// Reads tests/data/file_forms.tsv, the table of files as people's programs write them and what
// a conversion makes of each.
#pragma once

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/data/table.h"

#ifndef PROJKIT_FILE_FORMS_PATH
#error "the test target defines PROJKIT_FILE_FORMS_PATH"
#endif

namespace projkit::testing {

// The table's escapes undone: \n \r \t \\ and \xHH.
inline std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        if (next == 'n') {
            out += '\n';
        } else if (next == 'r') {
            out += '\r';
        } else if (next == 't') {
            out += '\t';
        } else if (next == 'x' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += next;
        }
    }
    return out;
}

struct FileFormCase {
    std::string name;
    // projkit-cli's options as given on its command line ("--hemisphere=column"), unescaped.
    std::vector<std::string> options;
    std::string input;
    enum class Expect { kOut, kRows, kUsage } expect = Expect::kOut;
    std::string text;  // the whole output, or the usage message (or its start)

    // The value of an option given as "--name=value", or "" (and has false) without one.
    std::string Value(const std::string& option, bool* has = nullptr) const {
        for (const std::string& word : options) {
            if (word.rfind(option + "=", 0) == 0) {
                if (has != nullptr) {
                    *has = true;
                }
                return word.substr(option.size() + 1);
            }
            if (word == option && has != nullptr) {
                *has = true;
            }
        }
        return {};
    }
    bool Has(const std::string& option) const {
        bool has = false;
        Value(option, &has);
        return has;
    }
    std::string TestName() const { return TestNameOf(name); }
};

inline void PrintTo(const FileFormCase& row, std::ostream* out) {
    *out << row.name;
}

inline std::vector<FileFormCase> LoadFileForms() {
    std::vector<FileFormCase> rows;
    for (const std::vector<std::string>& f : ReadTable(PROJKIT_FILE_FORMS_PATH, 4)) {
        FileFormCase row;
        row.name = f[0];
        if (f[1] != "-") {
            for (std::size_t start = 0;;) {
                const std::size_t blank = f[1].find(' ', start);
                row.options.push_back(Unescape(f[1].substr(start, blank - start)));
                if (blank == std::string::npos) {
                    break;
                }
                start = blank + 1;
            }
        }
        row.input = Unescape(f[2]);
        const std::size_t colon = f[3].find(':');
        const std::string kind = f[3].substr(0, colon);
        row.text = Unescape(f[3].substr(colon + 1));
        if (kind == "out") {
            row.expect = FileFormCase::Expect::kOut;
        } else if (kind == "rows") {
            row.expect = FileFormCase::Expect::kRows;
        } else if (kind == "usage") {
            row.expect = FileFormCase::Expect::kUsage;
        } else {
            throw std::runtime_error("file_forms.tsv: out:, rows: or usage: expected: " + f[3]);
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace projkit::testing

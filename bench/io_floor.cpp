// The floor of projkit-cli's cost: the same large-block reading and writing of the same numbers,
// two per line, read with from_chars and written with to_chars in fixed notation, with no
// conversion in between. The command line's overhead over a bare copy of numbers is measured
// against this.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "cli/line_io.h"

int main(int argc, char** argv) {
    const int decimals = argc > 1 ? std::atoi(argv[1]) : 3;
    projkit::cli::LineReader in(STDIN_FILENO);
    projkit::cli::OutputBuffer out(STDOUT_FILENO);
    while (in.Next() == projkit::cli::LineReader::Status::kLine) {
        const std::string_view line = in.text();
        const char* first = line.data();
        const char* last = first + line.size();
        double values[2] = {0.0, 0.0};
        for (double& value : values) {
            while (first < last && (*first == ' ' || *first == '\t')) {
                ++first;
            }
            first = std::from_chars(first, last, value).ptr;
        }
        char* p = out.Reserve(128);
        p = std::to_chars(p, p + 60, values[0], std::chars_format::fixed, decimals).ptr;
        *p++ = ' ';
        p = std::to_chars(p, p + 60, values[1], std::chars_format::fixed, decimals).ptr;
        *p++ = '\n';
        out.Commit(p);
    }
    out.Flush();
    return out.failed() ? 1 : 0;
}

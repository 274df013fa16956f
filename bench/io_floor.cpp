// The floor of projkit-cli's cost: the tool's own run (batch/run.h: the same reading of lines,
// the same splitting into fields, the same whole-field number reading and fast fixed-notation
// writing, the same output) with a converter that converts nothing: each point's two numbers
// are read and written back with N decimals. projkit-cli's time over this is the cost of the
// maths alone.
//
// Usage: projkit-io-floor N [--csv]   (reads standard input, writes standard output)
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "batch/number_text.h"
#include "batch/run.h"

namespace {

using namespace projkit::batch;

class FloorConverter {
  public:
    explicit FloorConverter(const Options& options) : decimals_(options.precision) {}
    void SetPairField(bool) {}  // two numbers a line, always

    bool Convert(const std::string_view* fields, Output& out, PointError& error, std::string_view) {
        double a = 0.0;
        double b = 0.0;
        if (!ReadWholeDouble(fields[0], a) || !ReadWholeDouble(fields[1], b)) {
            return error.Set("not a number", fields[0]);
        }
        char* p = out.Reserve(1024);
        p = WriteFixed(p, p + 400, a, decimals_);
        *p++ = ' ';
        p = WriteFixed(p, p + 400, b, decimals_);
        out.Commit(p);
        return true;
    }

  private:
    int decimals_;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    options.zone = "18N";  // two result fields, as with -z
    options.precision = argc > 1 ? std::atoi(argv[1]) : 3;
    options.csv = argc > 2 && std::strcmp(argv[2], "--csv") == 0;
    FdSource in(STDIN_FILENO);
    FdSink out(STDOUT_FILENO);
    Runner<FloorConverter> runner(options, out, {}, Limits{});
    runner.Pull(in);
    return runner.Finish().exitStatus;
}

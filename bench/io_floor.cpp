// The floor of projkit-cli's cost: the tool's own run (batch/run.h: the same reading of lines,
// the same splitting into fields, the same output, on one thread or on every core) with a
// converter that converts nothing. Each point's two numbers are read and written with the very
// functions the tool uses in that direction:
// - forward: two angles read as the default mode reads them (point::ReadAngle, single
//   precision), written as it writes metres (WriteFixed of a double; with N -1, 15 significant
//   digits);
// - inverse: two grid values read as it reads them (point::ReadMetres), written as it writes
//   angles (WriteFixed of a float; with N -1, FormatCoordinateTo's 6 significant digits).
// The numbers are scaled by a power of ten on the way, so that the texts written are as long as
// the tool's (metres of 6 and 7 digits forward, angles of 1 to 3 digits inverse). projkit-cli's
// time over this is the cost of the engine and of the checks around it.
//
// Usage: projkit-io-floor forward|inverse N [--csv] [-j JOBS]
//   (reads standard input, writes standard output; JOBS as projkit-cli's -j, default 1)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "batch/number_text.h"
#include "batch/run.h"
#include "point/rules.h"
#include "text/coordinate_text.h"
#include "text/float_chars.h"

namespace {

using namespace projkit;
using namespace projkit::batch;

class FloorConverter {
  public:
    explicit FloorConverter(const Options& options)
        : inverse_(options.direction == Direction::kInverse), decimals_(options.precision) {}
    void SetPairField(bool) {}  // two numbers a line, always

    bool Convert(const std::string_view* fields, Output& out, PointError& error, std::string_view) {
        char* p = out.Reserve(1024);
        char* const last = p + 1024;
        if (inverse_) {
            double x = 0.0;
            double y = 0.0;
            if (point::ReadMetres(fields[0], point::GridAxis::kX, x) != point::Refusal::kNone ||
                point::ReadMetres(fields[1], point::GridAxis::kY, y) != point::Refusal::kNone) {
                return error.Set("not a number", fields[0]);
            }
            p = WriteAngle(p, last, static_cast<float>(y * 1e-5));
            *p++ = ' ';
            p = WriteAngle(p, last, static_cast<float>(x * -1e-4));
        } else {
            float latitude = 0.0f;
            float longitude = 0.0f;
            if (point::ReadAngle(fields[0], point::AngleForm::kDecimal, point::Axis::kLatitude,
                                 latitude) != point::Refusal::kNone ||
                point::ReadAngle(fields[1], point::AngleForm::kDecimal, point::Axis::kLongitude,
                                 longitude) != point::Refusal::kNone) {
                return error.Set("not a number", fields[0]);
            }
            p = WriteMetres(p, last, static_cast<double>(longitude) * -1e4);
            *p++ = ' ';
            p = WriteMetres(p, last, static_cast<double>(latitude) * 1e5);
        }
        out.Commit(p);
        return true;
    }

  private:
    char* WriteMetres(char* p, char* last, double metres) const {
        return decimals_ < 0 ? WriteFloating(p, last, metres, std::chars_format::general, 15)
                             : WriteFixed(p, last, metres, decimals_);
    }
    char* WriteAngle(char* p, char* last, float angle) const {
        return decimals_ < 0 ? FormatCoordinateTo(p, last, kAngleDecimal, angle)
                             : WriteFixed(p, last, angle, decimals_);
    }

    bool inverse_;
    int decimals_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 ||
        (std::strcmp(argv[1], "forward") != 0 && std::strcmp(argv[1], "inverse") != 0)) {
        std::fputs("usage: projkit-io-floor forward|inverse N [--csv] [-j JOBS]\n", stderr);
        return 2;
    }
    Options options;
    options.zone = "18N";  // two result fields, as with -z
    options.direction =
        std::strcmp(argv[1], "inverse") == 0 ? Direction::kInverse : Direction::kForward;
    options.precision = std::atoi(argv[2]);
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--csv") == 0) {
            options.csv = true;
        } else if (std::strcmp(argv[i], "-j") == 0 && i + 1 < argc) {
            options.jobs = std::atoi(argv[++i]);
        }
    }
    FdSource in(STDIN_FILENO);
    FdSink out(STDOUT_FILENO);
    Runner<FloorConverter> runner(options, out, {}, Limits{});
    runner.Pull(in);
    return runner.Finish().exitStatus;
}

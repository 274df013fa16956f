// The page's file conversion: projkit-cli --csv's own batch conversion (batch/), fed in the
// pieces the page's worker reads from the file. The answers collect in a buffer that the worker
// empties after each piece.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "batch/byte_stream.h"
#include "batch/convert_stream.h"
#include "batch/exact_converter.h"
#include "batch/header.h"
#include "batch/options.h"
#include "batch/run.h"

#define PK_EXPORT extern "C" __attribute__((used, visibility("default")))

extern "C" char* pk_io();
extern "C" int pk_io_size();

namespace projkit::web {
namespace {

class BufferSink : public batch::ByteSink {
  public:
    bool Write(const char* data, std::size_t size) override {
        text.append(data, size);
        return true;
    }
    std::string text;
};

struct Run {
    BufferSink sink;
    std::unique_ptr<batch::StreamConverter> converter;               // the window's engine
    std::unique_ptr<batch::Runner<batch::ExactConverter>> exactRun;  // the exact engine
    batch::Result result;
    std::string usageError;

    bool Going() const { return converter || exactRun; }
    bool Feed(std::string_view bytes) {
        return exactRun ? exactRun->Feed(bytes) : converter->Feed(bytes);
    }
    batch::Result Finish() {
        batch::Result done = exactRun ? exactRun->Finish() : converter->Finish();
        converter.reset();
        exactRun.reset();
        return done;
    }
};

std::unique_ptr<Run> g_run;
std::vector<char> g_input;

// The file's own forms (pk_csv_forms), taken by the next pk_csv_start.
struct FileForms {
    bool decimalComma = false;
    batch::Hemisphere hemisphere = batch::Hemisphere::kFromZone;
    batch::ZoneLetters zoneLetters = batch::ZoneLetters::kBand;
    bool exact = true;
    bool convergence = false;
};
FileForms g_forms;

int PutText(std::string_view text) {
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(pk_io_size()));
    std::memcpy(pk_io(), text.data(), length);
    return static_cast<int>(length);
}

}  // namespace

// How the next conversion reads the file's numbers and zones (projkit-cli --decimal-comma,
// --hemisphere, --zone-letters): decimalComma 1 for numbers such as 40,446; hemisphere 0 from
// the zone's band letter, 1 north, 2 south, 3 a hemisphere column after the zone column;
// zoneLetters 0 band letters, 1 N and S as hemispheres. Called before pk_csv_start.
PK_EXPORT void pk_csv_forms(int decimalComma, int hemisphere, int zoneLetters) {
    g_forms.decimalComma = decimalComma == 1;
    g_forms.hemisphere = hemisphere == 1   ? batch::Hemisphere::kNorth
                         : hemisphere == 2 ? batch::Hemisphere::kSouth
                         : hemisphere == 3 ? batch::Hemisphere::kFromColumn
                                           : batch::Hemisphere::kFromZone;
    g_forms.zoneLetters =
        zoneLetters == 1 ? batch::ZoneLetters::kHemisphere : batch::ZoneLetters::kBand;
}

// The engine of the next conversion: exact 1 for the exact engine (with convergence 1, the
// meridian convergence and point scale after each forward result), 0 for the window's engine
// (projkit-cli --legacy). Called before pk_csv_start; the exact engine until then.
PK_EXPORT void pk_csv_engine(int exact, int convergence) {
    g_forms.exact = exact == 1;
    g_forms.convergence = g_forms.exact && convergence == 1;
}

// Starts a conversion: direction 0 latitude/longitude to UTM, 1 UTM to latitude/longitude, 2
// the zone of each latitude/longitude (projkit-cli --find-zone); angles as deg,min,sec when
// dms is 1; precision -1 for the default (metres as the window writes them, angles with 7
// decimals), else digits after the point (projkit-cli -p); the delimiter's character code
// (projkit-cli --delimiter); angleInput -1 for the form dms names, else 0 decimal, 1 deg,min,sec,
// 2 any form people write (projkit-cli --angles); angleOutput -1 for the form dms names, else
// a point::AngleOutput (projkit-cli --angle-format). pk_io holds the zone text (empty for each
// point's own) followed by the point's column names as projkit-cli --columns takes them (empty:
// found by name). Returns 0 when the options cannot go together (pk_csv_finish then gives the
// reason).
PK_EXPORT int pk_csv_start(int direction, int dms, int spheroid, int zoneLength, int precision,
                           int delimiter, int columnsLength, int angleInput, int angleOutput) {
    g_run = std::make_unique<Run>();
    batch::Options options;
    options.csv = true;
    options.direction = direction == 0   ? batch::Direction::kForward
                        : direction == 2 ? batch::Direction::kFindZone
                                         : batch::Direction::kInverse;
    batch::SetWindowAngles(options, dms == 1);
    if (angleInput >= 0 && angleInput <= static_cast<int>(projkit::point::AngleForm::kAny)) {
        options.angleInput = static_cast<projkit::point::AngleForm>(angleInput);
    }
    if (angleOutput >= 0 &&
        angleOutput <= static_cast<int>(projkit::point::AngleOutput::kDmHemisphere)) {
        options.angleOutput = static_cast<projkit::point::AngleOutput>(angleOutput);
    }
    options.spheroid = static_cast<projkit::SpheroidIndex>(spheroid);
    const std::size_t ioSize = static_cast<std::size_t>(pk_io_size());
    const std::size_t zoneSize =
        std::min(static_cast<std::size_t>(std::max(zoneLength, 0)), ioSize);
    const std::size_t columnsSize =
        std::min(static_cast<std::size_t>(std::max(columnsLength, 0)), ioSize - zoneSize);
    options.zone.assign(pk_io(), zoneSize);
    options.columns = batch::SplitColumnNames(std::string_view(pk_io() + zoneSize, columnsSize));
    options.precision = precision;
    options.delimiter = static_cast<char>(delimiter);
    options.decimalComma = g_forms.decimalComma;
    options.hemisphere = g_forms.hemisphere;
    options.zoneLetters = g_forms.zoneLetters;
    options.exact = g_forms.exact;
    options.windowTexts = !g_forms.exact;
    options.convergence = g_forms.convergence;
    options.jobs = 1;
    g_run->usageError = batch::CheckOptions(options);
    if (!g_run->usageError.empty()) {
        return 0;
    }
    if (options.exact) {
        g_run->exactRun = std::make_unique<batch::Runner<batch::ExactConverter>>(
            options, g_run->sink, batch::ProgressCallback{}, batch::Limits{});
    } else {
        g_run->converter = std::make_unique<batch::StreamConverter>(options, g_run->sink);
    }
    return 1;
}

// Room for the next piece of the file, of size bytes.
PK_EXPORT char* pk_csv_input(int size) {
    g_input.resize(static_cast<std::size_t>(std::max(size, 0)));
    return g_input.data();
}

// Converts the piece in the input room; 0 once the run has stopped.
PK_EXPORT int pk_csv_feed(int size) {
    if (!g_run || !g_run->Going()) {
        return 0;
    }
    const std::size_t length =
        std::min(static_cast<std::size_t>(std::max(size, 0)), g_input.size());
    return g_run->Feed(std::string_view(g_input.data(), length)) ? 1 : 0;
}

// The answers written so far, and their emptying.
PK_EXPORT const char* pk_csv_output() {
    return g_run ? g_run->sink.text.data() : nullptr;
}
PK_EXPORT int pk_csv_output_size() {
    return g_run ? static_cast<int>(g_run->sink.text.size()) : 0;
}
PK_EXPORT void pk_csv_output_clear() {
    if (g_run) {
        g_run->sink.text.clear();
    }
}

// Ends the run; returns the length of the usage error put in pk_io, 0 when there is none.
PK_EXPORT int pk_csv_finish() {
    if (!g_run) {
        return 0;
    }
    if (g_run->Going()) {
        g_run->result = g_run->Finish();
        if (g_run->result.exitStatus == batch::kExitUsage) {
            g_run->usageError = g_run->result.usageError;
        }
    }
    std::vector<char>().swap(g_input);
    return PutText(g_run->usageError);
}

// Rows converted, and of those the rows that failed, in the last run.
PK_EXPORT double pk_csv_rows() {
    return g_run ? static_cast<double>(g_run->result.rows) : 0.0;
}
PK_EXPORT double pk_csv_failed_rows() {
    return g_run ? static_cast<double>(g_run->result.failedRows) : 0.0;
}

// The delimiter of the file whose first line (its header) is in pk_io, for a chosen delimiter's
// character code: the chosen one when the header holds it, else the one it is separated by.
PK_EXPORT int pk_csv_header_delimiter(int length, int delimiter) {
    const std::size_t size = std::min(static_cast<std::size_t>(std::max(length, 0)),
                                      static_cast<std::size_t>(pk_io_size()));
    return static_cast<unsigned char>(
        batch::HeaderDelimiter(std::string_view(pk_io(), size), static_cast<char>(delimiter)));
}

}  // namespace projkit::web

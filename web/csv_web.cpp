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
#include "batch/options.h"

#define PK_EXPORT extern "C" __attribute__((used, visibility("default")))

extern "C" char* pk_io();
extern "C" int pk_io_size();

namespace {

namespace batch = projkit::batch;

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
    std::unique_ptr<batch::StreamConverter> converter;
    batch::Result result;
    std::string usageError;
};

std::unique_ptr<Run> g_run;
std::vector<char> g_input;

int PutText(std::string_view text) {
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(pk_io_size()));
    std::memcpy(pk_io(), text.data(), length);
    return static_cast<int>(length);
}

}  // namespace

// Starts a conversion: direction 0 latitude/longitude to UTM, 1 UTM to latitude/longitude, 2
// the zone of each latitude/longitude (projkit-cli --find-zone); angles as deg,min,sec when
// dms is 1; precision -1 for the default (metres as the window writes them, angles with 7
// decimals), else digits after the point (projkit-cli -p); the delimiter's character code
// (projkit-cli --delimiter). pk_io holds the zone text (empty for each point's own) followed by the
// point's column names as projkit-cli --columns takes them (empty: found by name). Returns 0 when
// the options cannot go together (pk_csv_finish then gives the reason).
PK_EXPORT int pk_csv_start(int direction, int dms, int spheroid, int zoneLength, int precision,
                           int delimiter, int columnsLength) {
    g_run = std::make_unique<Run>();
    batch::Options options;
    options.csv = true;
    options.direction = direction == 0   ? batch::Direction::kForward
                        : direction == 2 ? batch::Direction::kFindZone
                                         : batch::Direction::kInverse;
    batch::SetWindowAngles(options, dms == 1);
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
    options.jobs = 1;
    g_run->usageError = batch::CheckOptions(options);
    if (!g_run->usageError.empty()) {
        return 0;
    }
    g_run->converter = std::make_unique<batch::StreamConverter>(options, g_run->sink);
    return 1;
}

// Room for the next piece of the file, of size bytes.
PK_EXPORT char* pk_csv_input(int size) {
    g_input.resize(static_cast<std::size_t>(std::max(size, 0)));
    return g_input.data();
}

// Converts the piece in the input room; 0 once the run has stopped.
PK_EXPORT int pk_csv_feed(int size) {
    if (!g_run || !g_run->converter) {
        return 0;
    }
    const std::size_t length =
        std::min(static_cast<std::size_t>(std::max(size, 0)), g_input.size());
    return g_run->converter->Feed(std::string_view(g_input.data(), length)) ? 1 : 0;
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
    if (g_run->converter) {
        g_run->result = g_run->converter->Finish();
        g_run->converter.reset();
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

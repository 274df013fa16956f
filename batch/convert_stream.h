// Converting a whole stream of points: plain lines (one point a line, as projkit-cli reads
// standard input) or a CSV file with a header. The one implementation behind projkit-cli, the
// window's Convert file dialog and the web page, so that their output is byte for byte the same.
//
//   batch::Options options;                    // forward, WGS 84, each point's own zone
//   options.csv = true;
//   batch::FdSource in(STDIN_FILENO);
//   batch::FdSink out(STDOUT_FILENO);
//   const batch::Result result = batch::ConvertStream(options, in, out, [](const batch::Progress&
//   p) {
//       return !cancelRequested;                // false stops the run
//   });
//   return result.exitStatus;                  // 0, 1 (some row failed), 2 (usage error)
//
// Plain lines: each input line gives one output line, the point's result or
// `ERROR: <what>: "<text>"`; blank lines and lines starting with '#' are copied through.
//
// CSV: the header and every row are written as they came, with the new columns (AddedColumns)
// appended; a row that fails gets empty new columns and its reason in the last column, "error".
// A header without the point's columns is a usage error (exit status 2, Result::usageError,
// nothing written). Empty lines are copied through; rows end with '\n' on output.
//
// Both engines are here (Options::exact: the exact engine by default, or the window's numbers),
// without Qt or GeographicLib; the standard zones and MGRS references are GeographicLib's, in
// ConvertAnyStream of batch/exact_stream.h (projkit_batch_exact), and refused here as a usage
// error.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "batch/byte_stream.h"
#include "batch/header.h"
#include "batch/options.h"

namespace projkit::batch {

// Exit statuses of a conversion, as projkit-cli returns them.
inline constexpr int kExitConverted = 0;   // every point converted
inline constexpr int kExitSomeFailed = 1;  // some row failed, or reading or writing failed
inline constexpr int kExitUsage = 2;       // options or header unusable; nothing converted

// Rows of input (lines, or CSV rows after the header; blank and comment lines included)
// between two calls of the progress callback, at most.
inline constexpr std::uint64_t kProgressRows = 4096;

struct Progress {
    std::uint64_t rows = 0;        // rows whose output is written
    std::uint64_t failedRows = 0;  // of those, rows that failed
    std::uint64_t bytesRead = 0;   // bytes taken from the source so far
};

// Called on the calling thread at least every kProgressRows rows (with worker threads: after
// each chunk of Limits::chunk bytes, a few thousand rows of usual lengths) and once at the end;
// returning false cancels the run (what is written so far stays written, ending at a row).
using ProgressCallback = std::function<bool(const Progress&)>;

struct Result {
    int exitStatus = kExitConverted;
    std::uint64_t rows = 0;
    std::uint64_t failedRows = 0;
    std::uint64_t bytesRead = 0;
    bool cancelled = false;  // the progress callback stopped the run
    std::string usageError;  // with kExitUsage: the reason, one line, without a program name
    int readError = 0;       // errno of a failed read, else 0
    int writeError = 0;      // errno of a failed write, else 0
};

// Reads the source to its end and writes the answers to the sink.
Result ConvertStream(const Options& options, ByteSource& source, ByteSink& sink,
                     const ProgressCallback& progress = {});

// The same for input that arrives in pieces pushed by the caller (a web page's chunks): Feed
// each piece in order, then Finish once. The output goes to the sink as it is ready.
class StreamConverter {
  public:
    StreamConverter(const Options& options, ByteSink& sink, ProgressCallback progress = {});
    ~StreamConverter();
    StreamConverter(const StreamConverter&) = delete;
    StreamConverter& operator=(const StreamConverter&) = delete;

    // False once the run has stopped (usage error, failed write, cancelled): Finish then says why.
    bool Feed(std::string_view bytes);
    Result Finish();

    class Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

// Internal room, for tests: the longest line or row held whole (a longer one is an error row),
// the size of the pieces handed to worker threads, and how much input is converted on the
// calling thread before worker threads start (Options::jobs above 1 or 0): a single point or a
// short pipe never pays for starting them. Defaults: 1 MiB, 64 KiB and 256 KiB.
struct Limits {
    std::size_t recordMax = std::size_t{1} << 20;
    std::size_t chunk = std::size_t{64} << 10;
    std::size_t threadsAfter = std::size_t{256} << 10;
};
Result ConvertStream(const Options& options, ByteSource& source, ByteSink& sink,
                     const ProgressCallback& progress, const Limits& limits);

}  // namespace projkit::batch

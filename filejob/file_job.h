// The conversion of a whole table file from the window: one job, run on a thread of its own,
// that the window watches and can stop.
//
// Nothing is lost: the input is only ever opened for reading; the output is written to a
// temporary file in the target's folder (QSaveFile: on Linux an unnamed file, so that not even
// a crash leaves a piece of it behind) and takes the target's name only when the whole input
// was converted, read unchanged and written to disk. A stop, a full disk or an input that
// changed while it was read discard the temporary file and leave the target as it was.
//
// The rows are converted by the same code as `projkit-cli --csv` with the same options, so the
// two give the same file, byte for byte.
#pragma once

#include "batch/options.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace projkit::batch {
class ByteSource;
class ByteSink;
struct Result;
}  // namespace projkit::batch

namespace projkit::filejob {

// The conversion is the batch run's, with projkit-cli's options for --csv (batch::Options): what
// is the job's own is only its two files.

// The options of a file's conversion before anything is chosen: every core converting (the output
// does not depend on their count).
batch::Options FileOptions();

// The options as a file job runs them: the input is always a CSV file, and the window's engine
// writes and reads the window's texts, as projkit-cli --legacy does.
batch::Options JobOptions(batch::Options options);

// Whether a conversion goes from UTM back to latitude and longitude.
inline bool Inverse(const batch::Options& options) {
    return options.direction == batch::Direction::kInverse;
}

// The arguments projkit-cli takes for the same conversion, `--csv` first (without -j: the
// output is the same for every count of threads).
QStringList CommandLineArguments(const batch::Options& options);

// The output a conversion gets when the user names none: the input's name with "-utm" (to UTM)
// or "-latlon" (to latitude and longitude) before its extension, in the same folder.
QString DefaultOutput(const QString& input, bool inverse);

// Why input cannot be converted into output, or empty when it can: the output is the input
// itself (also through another name for the same file), or its folder does not exist or cannot
// be written.
QString CheckFiles(const QString& input, const QString& output);

// What a job has done so far; read from any thread.
struct Progress {
    std::uint64_t rows = 0;        // data rows converted (the header not counted)
    std::uint64_t failed = 0;      // of which failed (their error column says why)
    std::uint64_t bytesRead = 0;   // of the input
    std::uint64_t totalBytes = 0;  // the input's size when the job started
    std::chrono::steady_clock::duration elapsed{};
};

struct Result {
    enum class Outcome { Converted, Stopped, Failed };
    Outcome outcome = Outcome::Failed;
    Progress progress;
    QString message;  // Failed: what went wrong, for the user
};

// "2 of 3 rows converted, 1 failed: see the error column.", or "3 rows converted." with none.
QString Summary(const Progress& progress);
// Whole numbers with a comma every three digits, whatever the locale: the program's texts are
// English.
QString Grouped(std::uint64_t number);

class Job {
  public:
    Job(QString input, QString output, const batch::Options& options);
    // Stops a running job and waits for it: its output is discarded.
    ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // Runs the job on a thread of its own; finished is called on that thread, last, with the
    // result.
    void Start(std::function<void(const Result&)> finished);
    // Runs the job on the calling thread and returns its result.
    Result Run();
    // Asks the job to stop; it does within one piece of input (a fraction of a millisecond's
    // work), discarding its output.
    void Stop() { stop_.store(true, std::memory_order_relaxed); }
    bool Running() const { return running_.load(std::memory_order_acquire); }
    // Called on the job's thread after each piece of input is converted (set before Start).
    void SetPieceObserver(std::function<void()> observer) { pieceObserver_ = std::move(observer); }
    Progress Snapshot() const;

  private:
    Result Convert();
    // The batch conversion of source into sink, its counts kept for Snapshot; grew is set when
    // more than size bytes were read (the input is being written to).
    projkit::batch::Result RunBatch(projkit::batch::ByteSource& source,
                                    projkit::batch::ByteSink& sink, std::uint64_t size, bool& grew);
    Result Finish(Result::Outcome outcome, QString message = {});

    const QString input_;
    const QString output_;
    const batch::Options options_;  // as JobOptions gives them
    std::atomic<bool> stop_{false};
    std::atomic<bool> running_{false};
    std::atomic<std::uint64_t> rows_{0};
    std::atomic<std::uint64_t> failed_{0};
    std::atomic<std::uint64_t> bytesRead_{0};
    std::atomic<std::uint64_t> totalBytes_{0};
    std::atomic<std::int64_t> startedAt_{0};  // steady_clock ticks
    std::atomic<std::int64_t> endedAt_{0};    // 0 while running
    std::function<void()> pieceObserver_;
    std::thread thread_;
};

}  // namespace projkit::filejob

/*
 * Converts one coordinate file into another on a worker thread or the caller's own, and either
 * replaces the output whole or leaves it alone. Start and Run both lead to Convert, which opens
 * the input, streams it through RunBatch into a save file, lets RunEnding judge the result, and
 * commits only if the input is still the file it was at the start. The counters and times are
 * atomics, so Snapshot can be called from another thread while the conversion runs. Beside the job
 * stand helpers that set up its options, spell them as a command line, propose and check the
 * output path, and word the summary.
 */
#include "filejob/file_job.h"

#include "batch/byte_stream.h"
#include "batch/convert_stream.h"
#include "filejob/descriptor.h"
#include "point/form_names.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace projkit::filejob {

namespace {

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// A word of projkit-cli's options, as the core's tables hold it.
QString Word(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Raw ticks of the steady clock, so that a time fits in an atomic and setting the system clock
// does not disturb the elapsed time. Snapshot reads 0 as "not set".
std::int64_t Now() {
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

// What identifies the content of a file for as long as nobody writes to it.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    // Size and time reveal writing in place; device and inode reveal another file put under the
    // same name. The time is compared to the nanosecond, as an edit may keep the size and fall in
    // the same second.
    bool operator==(const Identity& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

Identity IdentityOf(const struct stat& info) {
    return {info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

QString ChangedWhileRead(const QString& input) {
    return QStringLiteral(
               "%1 changed while it was read. Nothing was written: convert it again once nothing "
               "else writes to it.")
        .arg(Native(input));
}

// The batch conversion's output into the save file.
class SaveFileSink : public projkit::batch::ByteSink {
  public:
    // Holds a reference, so the save file must outlive the sink.
    explicit SaveFileSink(QSaveFile& file) : file_(file) {}
    bool Write(const char* data, std::size_t size) override {
        // A short write counts as a failure too. The flag is never cleared, so every later Write
        // also returns false.
        if (file_.write(data, static_cast<qint64>(size)) != static_cast<qint64>(size)) {
            failed_ = true;
        }
        return !failed_;
    }
    // QSaveFile says why in its errorString, not as an errno.
    bool Failed() const { return failed_; }

  private:
    QSaveFile& file_;
    bool failed_ = false;
};

// How a run of input into output ended: Converted when it went through, otherwise a stop or the
// failure and its words (writeFailed and writeError are the output's).
std::pair<Result::Outcome, QString> RunEnding(const projkit::batch::Result& run, bool grew,
                                              bool writeFailed, const QString& writeError,
                                              const QString& input, const QString& output) {
    // This comes before the test for a stop: a grown input ends the run through the same false
    // return from the progress callback as a user's stop, and would otherwise be reported as one.
    if (grew) {
        return {Result::Outcome::Failed, ChangedWhileRead(input)};
    }
    if (run.cancelled) {
        return {Result::Outcome::Stopped, {}};
    }
    if (run.exitStatus == projkit::batch::kExitUsage) {
        return {
            Result::Outcome::Failed,
            QStringLiteral("%1: %2.").arg(Native(input), QString::fromStdString(run.usageError))};
    }
    if (run.readError != 0) {
        return {Result::Outcome::Failed,
                QStringLiteral("%1 cannot be read: %2. Nothing was written.")
                    .arg(Native(input), ErrnoText(run.readError))};
    }
    // Either side may have noticed the failure, the batch run or the sink; the words come from the
    // save file in both cases.
    if (run.writeError != 0 || writeFailed) {
        return {Result::Outcome::Failed,
                QStringLiteral("%1 cannot be written: %2. Nothing was written.")
                    .arg(Native(output), writeError)};
    }
    return {Result::Outcome::Converted, {}};
}

}  // namespace

batch::Options FileOptions() {
    batch::Options options;
    options.csv = true;
    options.jobs = 0;
    return options;
}

// Sets what a file job requires whatever the caller passed: CSV, and window texts exactly when the
// legacy engine is used. Applying it twice changes nothing.
batch::Options JobOptions(batch::Options options) {
    options.csv = true;
    options.windowTexts = !options.exact;
    return options;
}

// Options at their defaults are mostly left out, to keep the line short. The arguments are
// separate list entries without shell quoting.
QStringList CommandLineArguments(const batch::Options& options) {
    QStringList arguments{QStringLiteral("--csv"), QStringLiteral("-e"),
                          QString::number(options.spheroid)};
    if (Inverse(options)) {
        arguments << QStringLiteral("-i");
    }
    using projkit::point::AngleForm;
    using projkit::point::AngleOutput;
    // The short -d covers degrees, minutes and seconds both ways. Any other mix that is not
    // decimal both ways names both forms.
    if (options.angleInput == AngleForm::kDms && options.angleOutput == AngleOutput::kDms) {
        arguments << QStringLiteral("-d");
    } else if (options.angleInput != AngleForm::kDecimal ||
               options.angleOutput != AngleOutput::kDecimal) {
        arguments << QStringLiteral("--angles") << Word(projkit::point::NameOf(options.angleInput))
                  << QStringLiteral("--angle-format")
                  << Word(projkit::point::NameOf(options.angleOutput));
    }
    if (!options.zone.empty()) {
        arguments << QStringLiteral("-z") << QString::fromStdString(options.zone);
    }
    if (const std::string_view word = projkit::batch::WordOf(options.hemisphere); !word.empty()) {
        arguments << QStringLiteral("--hemisphere") << Word(word);
    }
    if (options.zoneLetters == projkit::batch::ZoneLetters::kHemisphere) {
        arguments << QStringLiteral("--zone-letters") << QStringLiteral("hemisphere");
    }
    if (options.delimiter != ',') {
        arguments << QStringLiteral("--delimiter") << QString(QLatin1Char(options.delimiter));
    }
    if (options.decimalComma) {
        arguments << QStringLiteral("--decimal-comma");
    }
    if (!options.exact) {
        arguments << QStringLiteral("--legacy");
    }
    if (options.convergence) {
        arguments << QStringLiteral("--convergence");
    }
    if (!options.columns.empty()) {
        QStringList names;
        for (const std::string& name : options.columns) {
            names << QString::fromStdString(name);
        }
        arguments << QStringLiteral("--columns") << names.join(QLatin1Char(','));
    }
    return arguments;
}

// The tag goes before the last extension: "data/points.csv" becomes "data/points-utm.csv", and
// "a.tar.gz" becomes "a.tar-utm.gz".
QString DefaultOutput(const QString& input, bool inverse) {
    const QString name = QFileInfo(input).fileName();
    const QString tag = inverse ? QStringLiteral("-latlon") : QStringLiteral("-utm");
    // The extension is what follows the last dot, unless that dot starts the name (".csv" is
    // a name, not an extension).
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at position 0 or no dot at all puts the tag at the end: ".csv" becomes ".csv-utm".
    const QString outputName = dot > 0 ? name.left(dot) + tag + name.mid(dot) : name + tag;
    // The folder stays as the user wrote it.
    return input.left(input.size() - name.size()) + outputName;
}

// Returns the first problem in words, or an empty string. It looks at the paths at this moment
// only, so Convert still handles failures of its own.
QString CheckFiles(const QString& input, const QString& output) {
    const QFileInfo out(output);
    std::error_code error;
    const std::filesystem::path inputPath(QFile::encodeName(input).toStdString());
    const std::filesystem::path outputPath(QFile::encodeName(output).toStdString());
    // Compares the files themselves, not the spelling of the paths, so a symbolic or hard link to
    // the input is caught. An output that does not exist yet is not equivalent and goes on to the
    // next checks.
    if (std::filesystem::equivalent(inputPath, outputPath, error) && !error) {
        return QStringLiteral(
            "The output file is the input file itself. Choose another output file: the input "
            "is only ever read.");
    }
    if (out.isDir()) {
        return QStringLiteral("%1 is a folder. Choose a file name for the output.")
            .arg(Native(output));
    }
    const QString folder = out.absolutePath();
    const QByteArray folderPath = QFile::encodeName(folder);
    struct stat info {};
    if (::stat(folderPath.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return QStringLiteral("The output folder %1 does not exist.").arg(Native(folder));
    }
    // The folder's rights count because the save file is created there and then renamed: that
    // takes both write and search permission.
    if (::access(folderPath.constData(), W_OK | X_OK) != 0) {
        return QStringLiteral("The output folder %1 cannot be written: %2.")
            .arg(Native(folder), ErrnoText(errno));
    }
    return {};
}

QString Grouped(std::uint64_t number) {
    QString digits = QString::number(number);
    // Works from the right so that earlier insertions do not shift later positions: 1234567 gets a
    // comma at 4, then at 1, giving 1,234,567. Up to three digits the loop does not run.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) {
        digits.insert(i, QLatin1Char(','));
    }
    return digits;
}

QString Summary(const Progress& progress) {
    const QString rows = progress.rows == 1 ? QStringLiteral("1 row")
                                            : Grouped(progress.rows) + QStringLiteral(" rows");
    if (progress.failed == 0) {
        return rows + QStringLiteral(" converted.");
    }
    // The failed rows are among the rows counted: the converted ones are the others.
    const std::uint64_t failed = std::min(progress.failed, progress.rows);
    // With 1200 rows and 3 failed: "1,197 of 1,200 rows converted, 3 failed". The cap above keeps
    // the unsigned subtraction from wrapping when the two counters were read at slightly different
    // moments.
    return QStringLiteral("%1 of %2 converted, %3 failed: see the error column.")
        .arg(Grouped(progress.rows - failed), rows, Grouped(failed));
}

Job::Job(QString input, QString output, const batch::Options& options)
    : input_(std::move(input)), output_(std::move(output)), options_(JobOptions(options)) {}

// Destroying a std::thread that is still joinable ends the program, so the worker is asked to stop
// and then waited for. The wait can last until the next progress call. The job must not be
// destroyed from the finished callback, which runs on the thread being joined.
Job::~Job() {
    Stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

// Call it once per job: assigning over a joinable thread ends the program. The callback runs on
// the worker thread, after Finish has already cleared running_.
void Job::Start(std::function<void(const Result&)> finished) {
    // Set before the thread exists, so the job counts as running as soon as Start returns.
    running_.store(true, std::memory_order_release);
    startedAt_.store(Now());
    thread_ = std::thread([this, finished = std::move(finished)] {
        const Result result = Convert();
        if (finished) {
            finished(result);
        }
    });
}

// The same job on the caller's thread, returning its result directly.
Result Job::Run() {
    running_.store(true, std::memory_order_release);
    startedAt_.store(Now());
    return Convert();
}

// Each counter is loaded on its own, so a snapshot taken during a run may mix two neighbouring
// updates.
Progress Job::Snapshot() const {
    Progress progress;
    progress.rows = rows_.load(std::memory_order_relaxed);
    progress.failed = failed_.load(std::memory_order_relaxed);
    progress.bytesRead = bytesRead_.load(std::memory_order_relaxed);
    progress.totalBytes = totalBytes_.load(std::memory_order_relaxed);
    const std::int64_t started = startedAt_.load();
    const std::int64_t ended = endedAt_.load();
    // Before the start, elapsed keeps its default. Once an end time is stored the value stands
    // still.
    if (started != 0) {
        progress.elapsed =
            std::chrono::steady_clock::duration((ended != 0 ? ended : Now()) - started);
    }
    return progress;
}

// Convert ends through here on every path. The end time is stored before the snapshot, so the
// result carries the final duration, and running_ is cleared last, so that a thread seeing it
// false with an acquire load also sees the final counters.
Result Job::Finish(Result::Outcome outcome, QString message) {
    endedAt_.store(Now());
    Result result;
    result.outcome = outcome;
    result.message = std::move(message);
    result.progress = Snapshot();
    running_.store(false, std::memory_order_release);
    return result;
}

// Feeds the batch progress into the atomics and turns a stop request or a growing input into a
// false return. The caller must set grew to false beforehand, as it is only ever set to true here.
projkit::batch::Result Job::RunBatch(projkit::batch::ByteSource& source,
                                     projkit::batch::ByteSink& sink, std::uint64_t size,
                                     bool& grew) {
    const projkit::batch::Result run = projkit::batch::ConvertStream(
        options_, source, sink, [&](const projkit::batch::Progress& progress) {
            rows_.store(progress.rows, std::memory_order_relaxed);
            failed_.store(progress.failedRows, std::memory_order_relaxed);
            bytesRead_.store(progress.bytesRead, std::memory_order_relaxed);
            // More than the file held at the start: it is being written to; no need to read on.
            if (progress.bytesRead > size) {
                // Recorded separately because the false return alone does not tell growth from a
                // stop.
                grew = true;
                return false;
            }
            if (pieceObserver_) {
                pieceObserver_();
            }
            // Read after the observer has run, so a stop requested from within it takes effect at
            // this same piece.
            return !stop_.load(std::memory_order_relaxed);
        });
    // The totals of the finished run replace the last reported values, so the result does not
    // depend on when the callback last ran.
    rows_.store(run.rows, std::memory_order_relaxed);
    failed_.store(run.failedRows, std::memory_order_relaxed);
    bytesRead_.store(run.bytesRead, std::memory_order_relaxed);
    return run;
}

Result Job::Convert() {
    const QByteArray inputPath = QFile::encodeName(input_);
    // O_NONBLOCK keeps the open from hanging on a named pipe that has no writer; the check for a
    // regular file then turns such a pipe away.
    Descriptor fd(::open(inputPath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat before {};
    // Asks the open descriptor, not the path, so the size and identity belong to the very file
    // that is read.
    if (fd.Get() < 0 || ::fstat(fd.Get(), &before) != 0) {
        return Finish(
            Result::Outcome::Failed,
            QStringLiteral("%1 cannot be read: %2.").arg(Native(input_), ErrnoText(errno)));
    }
    if (!S_ISREG(before.st_mode)) {
        return Finish(Result::Outcome::Failed,
                      QStringLiteral("%1 is not a file.").arg(Native(input_)));
    }
    // The size at the start is the yardstick for the whole job: reading more means growth, and
    // reading less is caught after the run.
    const auto size = static_cast<std::uint64_t>(before.st_size);
    totalBytes_.store(size);

    // The whole output goes to a file without a name in the target's folder, which takes the
    // target's name at commit(); without a commit it vanishes.
    QSaveFile output(output_);
    if (!output.open(QIODevice::WriteOnly)) {
        return Finish(Result::Outcome::Failed,
                      QStringLiteral("%1 cannot be written: %2. Nothing was written.")
                          .arg(Native(output_), output.errorString()));
    }
    // Every ending between here and the commit goes through this, so the target keeps its old
    // content.
    const auto discard = [&](Result::Outcome outcome, QString message = {}) {
        output.cancelWriting();
        return Finish(outcome, std::move(message));
    };

    projkit::batch::FdSource source(fd.Get());
    SaveFileSink sink(output);
    bool grew = false;
    const projkit::batch::Result run = RunBatch(source, sink, size, grew);
    if (auto [outcome, message] =
            RunEnding(run, grew, sink.Failed(), output.errorString(), input_, output_);
        outcome != Result::Outcome::Converted) {
        return discard(outcome, std::move(message));
    }

    // The input must be what it was when the job began: same file, size and time, all of it
    // read. Otherwise the output mixes two versions of it.
    struct stat after {};
    struct stat byName {};
    // The descriptor shows writing to the opened file, and the path shows whether another file has
    // taken its name meanwhile. The byte count catches a run that ended short of the starting
    // size.
    if (::fstat(fd.Get(), &after) != 0 || ::stat(inputPath.constData(), &byName) != 0 ||
        !(IdentityOf(before) == IdentityOf(after)) || !(IdentityOf(after) == IdentityOf(byName)) ||
        run.bytesRead != size) {
        return discard(Result::Outcome::Failed, ChangedWhileRead(input_));
    }
    // A stop may arrive after the last progress call, when no callback is left to notice it. This
    // is the last point where it still prevents the replacement.
    if (stop_.load(std::memory_order_relaxed)) {
        return discard(Result::Outcome::Stopped);
    }
    // commit() flushes, syncs to the disk and renames; a full disk shows here at the latest.
    if (!output.commit()) {
        // No cancelWriting here: a failed commit already drops the temporary file and leaves the
        // target as it was.
        return Finish(Result::Outcome::Failed,
                      QStringLiteral("%1 cannot be written: %2. Nothing was written.")
                          .arg(Native(output_), output.errorString()));
    }
    return Finish(Result::Outcome::Converted);
}

}  // namespace projkit::filejob

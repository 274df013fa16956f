// The run of a batch conversion. StreamRun (run.cpp) is the part that knows no converter: it
// reads the input in large pieces, cuts them at record ends and writes the answers, calling the
// progress callback as it goes. Runner, a template over a mode's converter (no virtual call per
// point), converts the whole records, on the calling thread or on worker threads with the output
// put back in input order.
//
// Memory stays bounded whatever the input: one buffer of Limits::recordMax bytes for the input,
// and with worker threads at most two chunks in flight per thread. A line or row longer than
// recordMax is not held whole: its beginning decides what happens, and the rest is copied
// through (a comment, a CSV row) or dropped (a line, which is then an error line).
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "batch/byte_stream.h"
#include "batch/convert_stream.h"
#include "batch/header.h"
#include "batch/line_fields.h"
#include "batch/number_text.h"
#include "batch/options.h"
#include "batch/output.h"
#include "csv/csv.h"
#include "point/decimal_comma.h"

namespace projkit::batch {

// What the rows of a run look like, the same for every thread.
struct RowLayout {
    bool csv = false;
    char delimiter = ',';
    bool dmsSplit = false;
    // The latitude and longitude in one field: a plain line's whole text (any form), or a
    // CSV file's pair column.
    bool pairField = false;
    bool decimalComma = false;  // CSV: the point's numbers read and written with a comma
    std::size_t pointFields = 2;
    const char* fieldCountError = "";
    // CSV: the point's columns, the count of the header's columns, and of the result's.
    std::vector<std::size_t> point;
    std::size_t headerFields = 0;
    std::size_t resultFields = 0;

    explicit RowLayout(const Options& options)
        : csv(options.csv),
          delimiter(options.delimiter),
          dmsSplit(SplitsDmsAngles(options)),
          pairField(!options.csv && PairInOneField(options)),
          decimalComma(options.decimalComma),
          pointFields(pairField ? 1 : PointFieldCount(options)),
          fieldCountError(FieldCountError(options)),
          resultFields(AddedColumns(options).size() - 1) {}
};

struct RowCounts {
    std::uint64_t rows = 0;
    std::uint64_t failed = 0;
};

// One thread's converter and scratch room.
template <class Converter>
struct Worker {
    explicit Worker(const Options& options) : converter(options) {}
    Converter converter;
    PointError error;
    Output result;
    Output reason;
    std::vector<std::string_view> fields;
    std::string scratch;
    std::string decimalPoint[kMaxFields];  // the point's fields with decimal points
};

// One plain line (without its line end) and its '\n'; false when it failed.
template <class Converter>
bool ConvertPlainLine(Worker<Converter>& w, const RowLayout& layout, std::string_view line,
                      Output& out) {
    bool ok = true;
    if (IsBlankLine(line) || IsCommentLine(line)) {
        out.Append(line);
    } else {
        std::string_view fields[kMaxFields];
        const char* error = nullptr;
        std::size_t count = 1;
        if (layout.pairField) {
            fields[0] = line;  // the pair reader takes any blanks around it
        } else if (layout.pointFields == 1) {
            // A point of one field (an MGRS reference) is the whole line, blanks between its
            // groups and all ("18T WL 84514 03918").
            fields[0] = TrimBlanks(line);
        } else {
            count = SplitLine(line, layout.dmsSplit, fields, error);
        }
        if (error != nullptr) {
            WriteError(out, error, line);
            ok = false;
        } else if (count != layout.pointFields) {
            WriteError(out, layout.fieldCountError, line);
            ok = false;
        } else if (!w.converter.Convert(fields, out, w.error, line)) {
            WriteError(out, w.error.what, w.error.text);
            ok = false;
        }
    }
    out.Append('\n');
    return ok;
}

// The empty new columns and the reason of a CSV row that failed.
template <class Converter>
void WriteCsvFailure(Worker<Converter>& w, const RowLayout& layout, std::string_view what,
                     std::string_view text, Output& out) {
    for (std::size_t i = 0; i <= layout.resultFields; ++i) {
        out.Append(layout.delimiter);
    }
    w.reason.Clear();
    WriteReason(w.reason, what, text);
    WriteCsvField(out, w.reason.view(), layout.delimiter);
}

// One CSV row (its bytes without the line end, and its fields as read into w.fields) and its
// '\n'; false when it failed. An empty line stays an empty line.
template <class Converter>
bool ConvertCsvRow(Worker<Converter>& w, const RowLayout& layout, std::string_view record,
                   csv::RecordStatus status, Output& out) {
    if (record.empty()) {
        out.Append('\n');
        return true;
    }
    const char delimiter = layout.delimiter;
    bool ok = false;
    if (status != csv::RecordStatus::kOk) {
        // As it came, like every other row: its bytes are the user's, and rewriting them from
        // fields read by a guess ("40°26'46"N" as "40°26'46""N") would change them.
        out.Append(record);
        WriteCsvFailure(w, layout, csv::RecordStatusText(status), record, out);
    } else if (w.fields.size() != layout.headerFields) {
        out.Append(record);
        WriteCsvFailure(w, layout,
                        "row has " + std::to_string(w.fields.size()) + " fields, the header " +
                            std::to_string(layout.headerFields),
                        record, out);
    } else {
        std::string_view given[kMaxFields];
        std::string_view point[kMaxFields];
        point::Refusal ambiguity = point::Refusal::kNone;
        std::size_t ambiguous = 0;
        for (std::size_t k = 0; k < layout.point.size(); ++k) {
            given[k] = TrimBlanks(w.fields[layout.point[k]]);
            point[k] = given[k];
            if (layout.decimalComma) {
                if (ambiguity == point::Refusal::kNone) {
                    ambiguity = point::CommaNumberAmbiguity(given[k]);
                    ambiguous = k;
                }
                point[k] = point::WithDecimalPoint(given[k], w.decimalPoint[k]);
            }
        }
        w.result.Clear();
        out.Append(record);
        if (ambiguity != point::Refusal::kNone) {
            WriteCsvFailure(w, layout, point::Words(ambiguity), given[ambiguous], out);
        } else if (w.converter.Convert(point, w.result, w.error, record)) {
            ok = true;
            if (layout.decimalComma) {
                point::WithDecimalComma(w.result.data(), w.result.data() + w.result.size());
            }
            // The result's fields are separated by single blanks; none holds one.
            const std::string_view result = w.result.view();
            // Numbers and zones: the blanks become delimiters, and nothing needs quotes.
            const std::size_t mark = out.size();
            char* p = out.Reserve(result.size() + 2);
            *p++ = delimiter;
            bool quote = false;
            for (const char c : result) {
                quote = quote || c == delimiter || c == '"' || c == '\n' || c == '\r';
                *p++ = c == ' ' ? delimiter : c;
            }
            *p++ = delimiter;  // the empty error column
            out.Commit(p);
            if (quote) {
                // A field holds the delimiter (a deg,min,sec angle among commas): field by
                // field, quoted where needed.
                out.Truncate(mark);
                std::string_view rest = result;
                for (;;) {
                    const std::size_t blank = rest.find(' ');
                    out.Append(delimiter);
                    WriteCsvField(out, rest.substr(0, blank), delimiter);
                    if (blank == std::string_view::npos) {
                        break;
                    }
                    rest.remove_prefix(blank + 1);
                }
                out.Append(delimiter);  // the empty error column
            }
        } else {
            // A refusal shows the field as the file holds it, with its comma.
            for (std::size_t k = 0; k < layout.point.size(); ++k) {
                if (w.error.text.data() == point[k].data() && point[k].data() != given[k].data()) {
                    w.error.text = given[k];
                }
            }
            WriteCsvFailure(w, layout, w.error.what, w.error.text, out);
        }
    }
    out.Append('\n');
    return ok;
}

// Converts the whole records at the start of text, which starts at a record's start; at the end
// of the input (atEnd) also the last one without its line end. onRows(counts) is called after
// every kProgressRows rows; when it returns false the conversion stops there. Returns the count
// of bytes whose rows were converted.
template <class Converter, class OnRows>
std::size_t ConvertRecords(Worker<Converter>& w, const RowLayout& layout, std::string_view text,
                           bool atEnd, Output& out, RowCounts& counts, OnRows&& onRows) {
    w.converter.SetPairField(layout.pairField);
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t begin = 0;
    std::uint64_t sinceCall = 0;
    while (begin < size) {
        std::size_t end = std::string_view::npos;
        csv::RecordStatus status = csv::RecordStatus::kOk;
        if (layout.csv) {
            status =
                csv::ParseRecord(text.substr(begin), layout.delimiter, w.fields, w.scratch, end);
            if (end != std::string_view::npos) {
                end += begin;
            }
        } else if (const void* nl = std::memchr(data + begin, '\n', size - begin)) {
            end = static_cast<std::size_t>(static_cast<const char*>(nl) - data);
        }
        if (end == std::string_view::npos) {
            if (!atEnd) {
                break;  // the rest of this record is still to come
            }
            end = size;
        }
        std::size_t stop = end;
        if (stop > begin && data[stop - 1] == '\r') {
            --stop;
        }
        const std::string_view record(data + begin, stop - begin);
        const bool ok = layout.csv ? ConvertCsvRow(w, layout, record, status, out)
                                   : ConvertPlainLine(w, layout, record, out);
        ++counts.rows;
        counts.failed += ok ? 0 : 1;
        begin = end + 1;
        if (++sinceCall == kProgressRows) {
            sinceCall = 0;
            if (!onRows(counts)) {
                break;
            }
        }
    }
    return std::min(begin, size);
}

// Worker threads converting chunks; the answers are taken back in the order of submission.
template <class Converter>
class ChunkPool {
  public:
    struct Job {
        std::string input;
        Output output;
        RowCounts counts;
        bool done = false;
    };

    ChunkPool(int threads, const Options& options, const RowLayout& layout) : layout_(layout) {
        for (int i = 0; i < threads; ++i) {
            workers_.push_back(std::make_unique<Worker<Converter>>(options));
        }
        for (int i = 0; i < threads; ++i) {
            threads_.emplace_back([this, i] { Work(*workers_[static_cast<std::size_t>(i)]); });
        }
    }
    ~ChunkPool() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }
    ChunkPool(const ChunkPool&) = delete;
    ChunkPool& operator=(const ChunkPool&) = delete;

    std::unique_ptr<Job> TakeFreeJob() {
        if (free_.empty()) {
            return std::make_unique<Job>();
        }
        std::unique_ptr<Job> job = std::move(free_.back());
        free_.pop_back();
        return job;
    }
    void Submit(std::unique_ptr<Job> job) {
        job->output.Clear();
        job->counts = {};
        job->done = false;
        Job* raw = job.get();
        inFlight_.push_back(std::move(job));
        {
            const std::lock_guard lock(mutex_);
            pending_.push_back(raw);
        }
        wake_.notify_one();
    }
    std::size_t inFlight() const { return inFlight_.size(); }
    bool OldestDone() {
        const std::lock_guard lock(mutex_);
        return !inFlight_.empty() && inFlight_.front()->done;
    }
    // Waits for the oldest job in flight and hands it back.
    std::unique_ptr<Job> WaitOldest() {
        std::unique_lock lock(mutex_);
        Job* const oldest = inFlight_.front().get();
        done_.wait(lock, [oldest] { return oldest->done; });
        lock.unlock();
        std::unique_ptr<Job> job = std::move(inFlight_.front());
        inFlight_.pop_front();
        return job;
    }
    void Release(std::unique_ptr<Job> job) { free_.push_back(std::move(job)); }

  private:
    void Work(Worker<Converter>& worker) {
        for (;;) {
            Job* job = nullptr;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !pending_.empty(); });
                if (pending_.empty()) {
                    return;
                }
                job = pending_.front();
                pending_.pop_front();
            }
            ConvertRecords(worker, layout_, job->input, true, job->output, job->counts,
                           [](RowCounts&) { return true; });
            {
                const std::lock_guard lock(mutex_);
                job->done = true;
            }
            done_.notify_all();
        }
    }

    const RowLayout& layout_;
    std::vector<std::unique_ptr<Worker<Converter>>> workers_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Job*> pending_;                   // guarded by mutex_
    bool stop_ = false;                          // guarded by mutex_
    std::deque<std::unique_ptr<Job>> inFlight_;  // the calling thread's, in input order
    std::vector<std::unique_ptr<Job>> free_;
};

// The threads that `jobs` asks for: 0 is every core.
int ThreadsFor(int jobs);

// The run of a stream whatever its converter: large reads into one buffer, the header of a CSV
// file, records cut at their ends, lines and rows longer than the buffer, the output and its
// flushing, the counts and the progress callback. What converts the whole records (on this
// thread, or handed to worker threads) is the converter's own (Runner below): one virtual call
// per piece of input, none per point.
class StreamRun {
  public:
    StreamRun(const Options& options, ByteSink& sink, ProgressCallback progress,
              const Limits& limits);
    virtual ~StreamRun();
    StreamRun(const StreamRun&) = delete;
    StreamRun& operator=(const StreamRun&) = delete;

    // Reads the whole source.
    void Pull(ByteSource& source);
    // Takes a piece of input pushed by the caller.
    bool Feed(std::string_view bytes);
    Result Finish();

  protected:
    // Converts the whole records at the start of the buffer (all of it at the input's end) on
    // this thread; returns the bytes taken.
    virtual std::size_t ConvertHere(bool atEnd) = 0;
    // Hands whole records to the worker threads.
    virtual void Dispatch(std::string_view chunk) = 0;
    // Writes every chunk in flight, in order.
    virtual void Drain() = 0;
    // Ends the worker threads.
    virtual void ReleaseThreads() = 0;

    void AddRows(std::uint64_t rows, std::uint64_t failed);
    bool ReportProgress();
    void FlushOut();
    void WriteFailed();

    static constexpr std::size_t kFlushSize = std::size_t{1} << 20;

    const Options options_;
    RowLayout layout_;
    ByteSink& sink_;
    ProgressCallback progress_;
    Limits limits_;
    int threads_;
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = 0;
    bool stopped_ = false;
    Output out_;

  private:
    enum class LongKind { kNone, kComment, kBlank, kLine, kCsvRow };

    void Process(bool atEnd);
    // Finds the last record end among the bytes not yet scanned.
    void ScanNew();
    void Consume(std::size_t n);
    // The header row of a CSV file: false while more input is needed.
    bool TakeHeader(bool atEnd);
    bool Usage(std::string message);
    bool CallProgress();
    // A line or row longer than the buffer: its beginning is all the buffer holds.
    void StartLong();
    // Takes the rest of a long line or row: false while more input is needed.
    bool DrainLong(bool atEnd);
    void TakeLongPiece(std::string_view piece);
    void FinishLong(bool atInputEnd);
    // Old Mac line ends: an input whose first LineEndLook() bytes (all of it, when shorter)
    // hold no '\n' and a '\r' followed by another of those bytes has its '\r's read as '\n's.
    // TakeLineEnds takes the bytes read into [from, size_) (and makes their '\r's '\n's once
    // decided), DecideLineEnds decides once those bytes are in or the input has ended.
    void TakeLineEnds(std::size_t from);
    void DecideLineEnds(bool atEnd);
    std::size_t LineEndLook() const;
    static constexpr std::size_t kLineEndLook = std::size_t{64} << 10;
    // Refuses an input in UTF-16 or UTF-32 before anything is read from it: false while more
    // input is needed to tell.
    bool CheckEncoding(bool atEnd);

    enum class LineEnds { kUndecided, kNewline, kCarriageReturn };
    LineEnds lineEnds_ = LineEnds::kUndecided;
    bool loneReturn_ = false;
    bool encodingChecked_ = false;
    std::uint64_t longRow_ =
        0;  // the row number of a long CSV row, counted from 1 after the header
    csv::RecordScanner scanner_;
    std::size_t capacity_;
    std::size_t scanned_ = 0;                       // [0, scanned_) is scanned for record ends
    std::size_t lastEnd_ = std::string_view::npos;  // the last record end found
    bool headerDone_ = true;
    bool finished_ = false;
    LongKind longKind_ = LongKind::kNone;
    std::string longShown_;
    Output longReason_;
    RowCounts counts_;
    Result result_;
};

// The run over one mode's converter: its records converted on this thread or on worker threads.
template <class Converter>
class Runner : public StreamRun {
  public:
    Runner(const Options& options, ByteSink& sink, ProgressCallback progress, const Limits& limits)
        : StreamRun(options, sink, std::move(progress), limits), worker_(options) {}

  private:
    std::size_t ConvertHere(bool atEnd) override {
        RowCounts counts;
        const std::size_t done =
            ConvertRecords(worker_, layout_, std::string_view(buffer_.get(), size_), atEnd, out_,
                           counts, [&](RowCounts& c) {
                               AddRows(c.rows, c.failed);
                               c = {};
                               return progress_ ? ReportProgress() : true;
                           });
        AddRows(counts.rows, counts.failed);
        if (out_.size() >= kFlushSize) {
            FlushOut();
        }
        return done;
    }

    // Hands whole records to the worker threads.
    void Dispatch(std::string_view chunk) override {
        if (!pool_) {
            pool_ = std::make_unique<ChunkPool<Converter>>(threads_, options_, layout_);
        }
        auto job = pool_->TakeFreeJob();
        job->input.assign(chunk);
        pool_->Submit(std::move(job));
        while (!stopped_ && (pool_->inFlight() > static_cast<std::size_t>(2 * threads_) ||
                             pool_->OldestDone())) {
            WriteJob(pool_->WaitOldest());
        }
    }

    void WriteJob(std::unique_ptr<typename ChunkPool<Converter>::Job> job) {
        FlushOut();
        if (!stopped_) {
            if (sink_.Write(job->output.view().data(), job->output.size())) {
                AddRows(job->counts.rows, job->counts.failed);
            } else {
                WriteFailed();
            }
        }
        pool_->Release(std::move(job));
        if (progress_ && !stopped_) {
            ReportProgress();
        }
    }

    // Writes every job in flight, in order.
    void Drain() override {
        while (pool_ && pool_->inFlight() > 0) {
            WriteJob(pool_->WaitOldest());
        }
    }

    void ReleaseThreads() override { pool_.reset(); }

    Worker<Converter> worker_;
    std::unique_ptr<ChunkPool<Converter>> pool_;
};

}  // namespace projkit::batch

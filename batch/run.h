// The run of a batch conversion. StreamRun (run.cpp) is the part that knows no converter: it
// reads the input in large pieces, cuts them at record ends and writes the answers, calling the
// progress callback as it goes. Runner, a template over a mode's converter (no virtual call per
// point), converts the whole records (row_convert.h), on the calling thread or on worker threads
// (chunk_pool.h) with the output put back in input order.
//
// Memory stays bounded whatever the input: one buffer of Limits::recordMax bytes for the input,
// and with worker threads at most two chunks in flight per thread. A line or row longer than
// recordMax is not held whole: its beginning decides what happens, and the rest is copied
// through (a comment, a CSV row) or dropped (a line, which is then an error line).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "batch/byte_stream.h"
#include "batch/chunk_pool.h"
#include "batch/convert_stream.h"
#include "batch/options.h"
#include "batch/output.h"
#include "batch/row_convert.h"
#include "csv/csv.h"

namespace projkit::batch {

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

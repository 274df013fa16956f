#include "batch/run.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

#include "batch/encoding.h"
#include "batch/header.h"

namespace projkit::batch {

StreamRun::StreamRun(const Options& options, ByteSink& sink, ProgressCallback progress,
                     const Limits& limits)
    : options_(options),
      layout_(options),
      sink_(sink),
      progress_(std::move(progress)),
      limits_{limits.recordMax, std::max<std::size_t>(limits.chunk, 1), limits.threadsAfter},
      threads_(ThreadsFor(options.jobs)),
      buffer_(new char[std::max<std::size_t>(limits.recordMax, 2)]),
      scanner_(options.delimiter),
      capacity_(std::max<std::size_t>(limits.recordMax, 2)) {
    result_.usageError = CheckOptions(options);
    if (!result_.usageError.empty()) {
        result_.exitStatus = kExitUsage;
        stopped_ = true;
    }
    headerDone_ = !options.csv;
}

StreamRun::~StreamRun() = default;

int ThreadsFor(int jobs) {
    if (jobs > 0) {
        return jobs;
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

void StreamRun::Pull(ByteSource& source) {
    const std::size_t readMax = threads_ > 1 ? limits_.chunk : capacity_;
    while (!stopped_) {
        if (source.WouldWait()) {
            // Everything answered so far goes out before the wait: a person typing points
            // sees each answer.
            Drain();
            FlushOut();
        }
        const std::size_t room = std::min(capacity_ - size_, readMax);
        const std::size_t n = source.Read(buffer_.get() + size_, room);
        if (n == 0) {
            result_.readError = source.error();
            // After a failed read the last line may be cut short: only whole lines count.
            Process(result_.readError == 0);
            return;
        }
        size_ += n;
        result_.bytesRead += n;
        TakeLineEnds(size_ - n);
        Process(false);
    }
}

bool StreamRun::Feed(std::string_view bytes) {
    const std::size_t readMax = threads_ > 1 ? limits_.chunk : capacity_;
    while (!bytes.empty() && !stopped_) {
        const std::size_t n = std::min({capacity_ - size_, readMax, bytes.size()});
        std::memcpy(buffer_.get() + size_, bytes.data(), n);
        size_ += n;
        result_.bytesRead += n;
        TakeLineEnds(size_ - n);
        bytes.remove_prefix(n);
        Process(false);
    }
    return !stopped_;
}

Result StreamRun::Finish() {
    if (!finished_) {
        finished_ = true;
        if (!stopped_) {
            Process(true);
        }
        Drain();
        FlushOut();
        ReleaseThreads();
        result_.rows = counts_.rows;
        result_.failedRows = counts_.failed;
        if (result_.exitStatus != kExitUsage &&
            (counts_.failed > 0 || result_.readError != 0 || result_.writeError != 0)) {
            result_.exitStatus = kExitSomeFailed;
        }
        if (progress_ && result_.exitStatus != kExitUsage && !result_.cancelled) {
            CallProgress();
        }
    }
    return result_;
}

void StreamRun::TakeLineEnds(std::size_t from) {
    char* const bytes = buffer_.get();
    if (lineEnds_ == LineEnds::kCarriageReturn) {
        std::replace(bytes + from, bytes + size_, '\r', '\n');
        return;
    }
    if (lineEnds_ != LineEnds::kUndecided) {
        return;
    }
    // Until the decision no record has ended, so the buffer holds the input from its start:
    // only its first LineEndLook() bytes count, however the input arrives in pieces. From the
    // byte before, which may be a '\r' whose next byte has just come.
    const std::size_t look = std::min(size_, LineEndLook());
    for (std::size_t i = from > 0 ? from - 1 : 0; i < look; ++i) {
        if (bytes[i] == '\n') {
            lineEnds_ = LineEnds::kNewline;
            return;
        }
        loneReturn_ = loneReturn_ || (bytes[i] == '\r' && i + 1 < look);
    }
}

std::size_t StreamRun::LineEndLook() const {
    return std::min(capacity_, kLineEndLook);
}

void StreamRun::DecideLineEnds(bool atEnd) {
    if (lineEnds_ != LineEnds::kUndecided) {
        return;
    }
    // A file of old Mac line ends has lone '\r's and no '\n' in the whole of its start; one
    // '\r' inside a line of a file with '\n' ends is a character of that line.
    const bool seenEnough = atEnd || size_ >= LineEndLook();
    if (!seenEnough) {
        return;
    }
    if (!loneReturn_ || longKind_ != LongKind::kNone) {
        lineEnds_ = LineEnds::kNewline;
        return;
    }
    lineEnds_ = LineEnds::kCarriageReturn;
    // No record has ended yet: what was scanned is scanned again with its new line ends.
    std::replace(buffer_.get(), buffer_.get() + size_, '\r', '\n');
    scanned_ = 0;
    lastEnd_ = std::string_view::npos;
    scanner_.Reset();
}

bool StreamRun::CheckEncoding(bool atEnd) {
    // A buffer smaller than that (only tests make one) tells from what it holds.
    if (size_ < std::min(kEncodingBytes, capacity_) && !atEnd) {
        return false;
    }
    encodingChecked_ = true;
    const std::string encoding = ForeignEncoding(std::string_view(buffer_.get(), size_));
    if (!encoding.empty()) {
        return Usage("the input is " + encoding + " text, not UTF-8: convert it first, e.g. " +
                     "iconv -f " + encoding + " -t UTF-8");
    }
    return true;
}

void StreamRun::Process(bool atEnd) {
    if (!encodingChecked_ && !CheckEncoding(atEnd)) {
        return;
    }
    DecideLineEnds(atEnd);
    while (!stopped_) {
        if (longKind_ != LongKind::kNone) {
            if (!DrainLong(atEnd)) {
                return;
            }
            continue;
        }
        if (!headerDone_) {
            if (!TakeHeader(atEnd)) {
                return;
            }
            continue;
        }
        if (threads_ <= 1 || result_.bytesRead <= limits_.threadsAfter) {
            // On this thread: whole records straight from the buffer, with no scan first. The
            // first bytes of any input go this way: the threads start only for input longer
            // than Limits::threadsAfter, and the output of both ways joins in order.
            const std::size_t done = ConvertHere(atEnd);
            if (done > 0) {
                Consume(done);
                continue;
            }
            if (size_ == capacity_) {
                StartLong();
                continue;
            }
            return;
        }
        ScanNew();
        std::size_t whole = lastEnd_ == std::string_view::npos ? 0 : lastEnd_ + 1;
        if (atEnd) {
            whole = size_;
        }
        if (whole > 0) {
            Dispatch(std::string_view(buffer_.get(), whole));
            Consume(whole);
            continue;
        }
        if (size_ == capacity_) {
            StartLong();
            continue;
        }
        return;
    }
}

void StreamRun::ScanNew() {
    if (scanned_ >= size_) {
        return;
    }
    const std::string_view fresh(buffer_.get() + scanned_, size_ - scanned_);
    std::size_t found = std::string_view::npos;
    if (layout_.csv) {
        found = scanner_.FindLastEnd(fresh);
    } else {
        found = fresh.rfind('\n');
    }
    if (found != std::string_view::npos) {
        lastEnd_ = scanned_ + found;
    }
    scanned_ = size_;
}

void StreamRun::Consume(std::size_t n) {
    std::memmove(buffer_.get(), buffer_.get() + n, size_ - n);
    size_ -= n;
    scanned_ = scanned_ > n ? scanned_ - n : 0;
    lastEnd_ = (lastEnd_ != std::string_view::npos && lastEnd_ >= n) ? lastEnd_ - n
                                                                     : std::string_view::npos;
}

bool StreamRun::TakeHeader(bool atEnd) {
    if (size_ == 0 && atEnd) {
        headerDone_ = true;  // an empty file: nothing to convert
        return true;
    }
    csv::RecordScanner scanner(layout_.delimiter);
    std::size_t end = scanner.FindEnd(std::string_view(buffer_.get(), size_));
    if (end == std::string_view::npos) {
        if (size_ == capacity_) {
            return Usage("header row longer than " + std::to_string(capacity_) + " characters");
        }
        if (!atEnd) {
            return false;
        }
        if (scanner.inQuotes()) {
            // The whole file would be its header: its columns cannot be told, nor its rows.
            return Usage("the header row opens a quote that is never closed");
        }
        end = size_;
    }
    std::size_t stop = end;
    if (stop > 0 && buffer_[stop - 1] == '\r') {
        --stop;
    }
    const std::string_view header(buffer_.get(), stop);
    const HeaderColumns columns = AnalyseHeader(header, options_);
    if (!columns.ok) {
        return Usage(columns.error);
    }
    layout_.point = columns.point;
    layout_.pairField = options_.direction != Direction::kInverse && columns.point.size() == 1;
    layout_.headerFields = columns.names.size();
    out_.Append(header);
    for (const std::string& name : columns.added) {
        out_.Append(layout_.delimiter);
        WriteCsvField(out_, name, layout_.delimiter);
    }
    out_.Append('\n');
    headerDone_ = true;
    Consume(std::min(end + 1, size_));
    return true;
}

bool StreamRun::Usage(std::string message) {
    result_.usageError = std::move(message);
    result_.exitStatus = kExitUsage;
    stopped_ = true;
    out_.Clear();
    return false;
}

void StreamRun::AddRows(std::uint64_t rows, std::uint64_t failed) {
    counts_.rows += rows;
    counts_.failed += failed;
}

bool StreamRun::ReportProgress() {
    FlushOut();
    if (stopped_) {
        return false;
    }
    if (!CallProgress()) {
        result_.cancelled = true;
        stopped_ = true;
        return false;
    }
    return true;
}

bool StreamRun::CallProgress() {
    Progress progress;
    progress.rows = counts_.rows;
    progress.failedRows = counts_.failed;
    progress.bytesRead = result_.bytesRead;
    return progress_(progress);
}

void StreamRun::FlushOut() {
    if (out_.size() == 0) {
        return;
    }
    if (!stopped_ || result_.cancelled) {
        if (!sink_.Write(out_.view().data(), out_.size())) {
            WriteFailed();
        }
    }
    out_.Clear();
}

void StreamRun::WriteFailed() {
    result_.writeError = sink_.error() != 0 ? sink_.error() : 5;  // EIO when unsaid
    stopped_ = true;
}

void StreamRun::StartLong() {
    Drain();
    if (layout_.csv) {
        // Where the scan stands at the end of the buffer: inside quotes or not.
        scanner_.Reset();
        scanner_.FindEnd(std::string_view(buffer_.get(), size_));
    }
    std::size_t stop = size_;
    if (buffer_[stop - 1] == '\r') {
        --stop;  // may be the start of the line's "\r\n", decided when more comes
    }
    const std::string_view head(buffer_.get(), stop);
    if (layout_.csv) {
        longKind_ = LongKind::kCsvRow;
        longRow_ = counts_.rows + 1;
        longShown_.assign(head.substr(0, kShownTextMax + 1));
        out_.Append(head);
    } else if (IsCommentLine(head)) {
        longKind_ = LongKind::kComment;
        out_.Append(head);
    } else if (IsBlankLine(head)) {
        longKind_ = LongKind::kBlank;
        longShown_.assign(head.substr(0, kShownTextMax + 1));
    } else {
        longKind_ = LongKind::kLine;
        longShown_.assign(head.substr(0, kShownTextMax + 1));
    }
    Consume(stop);
    scanned_ = size_;
}

bool StreamRun::DrainLong(bool atEnd) {
    const std::string_view held(buffer_.get(), size_);
    std::size_t end = std::string_view::npos;
    if (scanned_ < size_) {
        const std::string_view fresh = held.substr(scanned_);
        const std::size_t found = layout_.csv ? scanner_.FindEnd(fresh) : fresh.find('\n');
        if (found != std::string_view::npos) {
            end = scanned_ + found;
        }
    }
    if (end == std::string_view::npos && !atEnd) {
        // All but a '\r' at the very end, which may start the "\r\n".
        std::size_t piece = size_;
        if (piece > 0 && held[piece - 1] == '\r') {
            --piece;
        }
        TakeLongPiece(held.substr(0, piece));
        Consume(piece);
        scanned_ = size_;
        return false;
    }
    const std::size_t stop = end == std::string_view::npos ? size_ : end;
    std::size_t piece = stop;
    if (piece > 0 && held[piece - 1] == '\r') {
        --piece;
    }
    TakeLongPiece(held.substr(0, piece));
    FinishLong(end == std::string_view::npos);
    Consume(std::min(stop + 1, size_));
    scanned_ = 0;
    if (layout_.csv) {
        scanner_.Reset();
    }
    return true;
}

void StreamRun::TakeLongPiece(std::string_view piece) {
    switch (longKind_) {
        case LongKind::kComment:
        case LongKind::kCsvRow:
            out_.Append(piece);
            break;
        case LongKind::kBlank:
            if (!IsBlankLine(piece)) {
                longKind_ = LongKind::kLine;
            }
            break;
        case LongKind::kLine:
        case LongKind::kNone:
            break;
    }
    if (out_.size() >= kFlushSize) {
        FlushOut();
    }
}

void StreamRun::FinishLong(bool atInputEnd) {
    bool failed = false;
    const std::string what = "line longer than " + std::to_string(capacity_) + " characters";
    switch (longKind_) {
        case LongKind::kComment:
        case LongKind::kBlank:
        case LongKind::kNone:
            break;
        case LongKind::kLine:
            WriteError(out_, what, longShown_);
            failed = true;
            break;
        case LongKind::kCsvRow:
            if (atInputEnd && scanner_.inQuotes()) {
                out_.Append('"');  // closes the quote left open, so that the file stays CSV
            }
            longReason_.Clear();
            for (std::size_t i = 0; i <= layout_.resultFields; ++i) {
                out_.Append(layout_.delimiter);
            }
            if (atInputEnd && scanner_.inQuotes()) {
                // A quote opened and never closed took every row after it into this one: the
                // quote, not the length, is what to mend.
                WriteReason(longReason_,
                            "a quote opened in row " + std::to_string(longRow_) +
                                " after the header is never closed: the rest of the file "
                                "was read into this row",
                            longShown_);
            } else {
                WriteReason(longReason_,
                            "row longer than " + std::to_string(capacity_) + " characters",
                            longShown_);
            }
            WriteCsvField(out_, longReason_.view(), layout_.delimiter);
            failed = true;
            break;
    }
    out_.Append('\n');
    longKind_ = LongKind::kNone;
    AddRows(1, failed ? 1 : 0);
    if (progress_) {
        ReportProgress();
    }
}

}  // namespace projkit::batch

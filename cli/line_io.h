// Large-block reading of lines and buffered writing, for a filter that may see millions of lines.
//
// Lines are handed out as views into one fixed buffer, so reading costs no allocation per line
// and memory stays the same whatever the size of the input. A line longer than the buffer is not
// held whole: the reader says so, shows its beginning, and the caller either drops or copies
// the rest piece by piece.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace projkit::cli {

inline constexpr std::size_t kDefaultBufferSize = std::size_t{1} << 20;

class LineReader {
  public:
    enum class Status {
        kLine,      // a whole line: text() without its '\n' and without a '\r' just before it
        kLongLine,  // longer than the buffer: text() is its beginning; call DrainLongLine next
        kEnd,       // end of input
        kError,     // the read failed; errorNumber() says why
    };

    explicit LineReader(int fd, std::size_t bufferSize = kDefaultBufferSize);

    // Called before each read that may wait for input, so that what is already answered goes
    // out first: a person typing points, or a slow producer upstream, sees each answer without
    // waiting for the buffer to fill. Costs one write per buffer of input otherwise.
    void FlushBeforeRead(std::function<void()> flush) { flushBeforeRead_ = std::move(flush); }

    Status Next();
    // The line that Next found; valid until the next call of Next or DrainLongLine.
    std::string_view text() const { return text_; }
    int errorNumber() const { return errorNumber_; }

    // Consumes the rest of a long line up to and including its '\n'. Each further piece of it is
    // handed to sink (a '\r' right before the '\n', or at the end of the input, is not); pass a
    // sink that ignores its argument to drop the rest. Returns false when the read failed.
    template <typename Sink>
    bool DrainLongLine(Sink&& sink);

  private:
    // Reads more input behind what is held; false at end of input or on error.
    bool Fill();

    int fd_;
    std::function<void()> flushBeforeRead_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;    // first character not yet handed out
    std::size_t end_ = 0;      // one past the last character read
    std::size_t scanned_ = 0;  // [begin_, scanned_) is known to hold no '\n'
    bool atEnd_ = false;
    int errorNumber_ = 0;
    std::string_view text_;
};

class OutputBuffer {
  public:
    explicit OutputBuffer(int fd, std::size_t bufferSize = kDefaultBufferSize);
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    // Room for at least n characters at cursor(); n must not exceed the buffer size.
    char* Reserve(std::size_t n) {
        if (static_cast<std::size_t>(limit_ - cursor_) < n) {
            Flush();
        }
        return cursor_;
    }
    // Marks the characters up to end (from a pointer that Reserve gave) as written.
    void Commit(char* end) { cursor_ = end; }

    void Append(std::string_view text);
    void Append(char c) {
        *Reserve(1) = c;
        ++cursor_;
    }

    // Writes out what is buffered. After a failed write everything later is dropped and
    // failed() stays true; errorNumber() says why.
    void Flush();
    bool failed() const { return errorNumber_ != 0; }
    int errorNumber() const { return errorNumber_; }

  private:
    void WriteAll(const char* data, std::size_t size);

    int fd_;
    std::vector<char> buffer_;
    char* cursor_;
    char* limit_;
    int errorNumber_ = 0;
};

template <typename Sink>
bool LineReader::DrainLongLine(Sink&& sink) {
    // A '\r' at the end of one piece belongs to the line unless the '\n' follows it at once.
    bool heldReturn = false;
    for (;;) {
        const char* data = buffer_.data() + begin_;
        const std::size_t size = end_ - begin_;
        const void* newline = size == 0 ? nullptr : std::memchr(data, '\n', size);
        std::size_t pieceEnd = newline ? static_cast<const char*>(newline) - data : size;
        std::size_t pieceSize = pieceEnd;
        if (newline && pieceSize > 0 && data[pieceSize - 1] == '\r') {
            --pieceSize;
        }
        if (heldReturn && !(newline && pieceEnd == 0)) {
            sink(std::string_view("\r", 1));
        }
        heldReturn = false;
        if (!newline && pieceSize > 0 && data[pieceSize - 1] == '\r') {
            --pieceSize;
            heldReturn = true;
        }
        if (pieceSize > 0) {
            sink(std::string_view(data, pieceSize));
        }
        if (newline) {
            begin_ += pieceEnd + 1;
            scanned_ = begin_;
            return true;
        }
        begin_ = end_;
        scanned_ = end_;
        if (!Fill()) {
            // A '\r' held back is the last character of the input, which ends the line as a
            // '\n' would, so it is dropped as at the end of a line that fits the buffer.
            return errorNumber_ == 0;
        }
    }
}

}  // namespace projkit::cli

/*
 * Reads lines from and writes text to file descriptors through fixed buffers. Next hands out a
 * view into the reader's buffer, which the following call may overwrite, since Fill moves the
 * unread bytes to the front. The reader keeps begin_ <= scanned_ <= end_: the line's start, the
 * part already searched for '\n', and the end of the data. A failed read or write is remembered in
 * errorNumber_.
 */
#include "cli/line_io.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace projkit::cli {

LineReader::LineReader(int fd, std::size_t bufferSize) : fd_(fd), buffer_(bufferSize) {}

LineReader::Status LineReader::Next() {
    for (;;) {
        const char* data = buffer_.data();
        const void* newline = nullptr;
        // Only bytes not yet searched are scanned, so a line arriving in many small reads is not
        // searched from its start each time.
        if (scanned_ < end_) {
            newline = std::memchr(data + scanned_, '\n', end_ - scanned_);
        }
        if (newline != nullptr) {
            const std::size_t at = static_cast<const char*>(newline) - data;
            std::size_t stop = at;
            if (stop > begin_ && data[stop - 1] == '\r') {
                --stop;
            }
            text_ = std::string_view(data + begin_, stop - begin_);
            begin_ = at + 1;
            scanned_ = begin_;
            return Status::kLine;
        }
        scanned_ = end_;
        if (atEnd_) {
            // A read error comes before the leftover bytes, so a line cut short by it is not
            // passed off as a whole last line.
            if (errorNumber_ != 0) {
                return Status::kError;
            }
            if (begin_ == end_) {
                return Status::kEnd;
            }
            // The last line had no '\n'.
            std::size_t stop = end_;
            if (data[stop - 1] == '\r') {
                --stop;
            }
            text_ = std::string_view(data + begin_, stop - begin_);
            begin_ = end_;
            return Status::kLine;
        }
        if (begin_ == 0 && end_ == buffer_.size()) {
            // The buffer is full of one line. A '\r' at its very end may be the start of the
            // line's "\r\n" end, so it stays behind for DrainLongLine to decide.
            std::size_t stop = end_;
            if (data[stop - 1] == '\r') {
                --stop;
            }
            text_ = std::string_view(data, stop);
            begin_ = stop;
            scanned_ = end_;
            return Status::kLongLine;
        }
        if (!Fill() && errorNumber_ != 0) {
            return Status::kError;
        }
    }
}

bool LineReader::Fill() {
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        scanned_ -= begin_;
        begin_ = 0;
    }
    if (flushBeforeRead_) {
        flushBeforeRead_();
    }
    for (;;) {
        // There is room here: Next returns kLongLine for a full buffer that starts at 0, and
        // otherwise the move above has freed some. A read of size 0 would look like the end of
        // input.
        const ssize_t n = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        if (n > 0) {
            end_ += static_cast<std::size_t>(n);
            return true;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            errorNumber_ = errno;
        }
        atEnd_ = true;
        return false;
    }
}

OutputBuffer::OutputBuffer(int fd, std::size_t bufferSize)
    : fd_(fd),
      buffer_(bufferSize),
      cursor_(buffer_.data()),
      limit_(buffer_.data() + buffer_.size()) {}

void OutputBuffer::Append(std::string_view text) {
    if (text.size() <= static_cast<std::size_t>(limit_ - cursor_)) {
        std::memcpy(cursor_, text.data(), text.size());
        cursor_ += text.size();
        return;
    }
    // Earlier text goes out first, which keeps the order even when a text larger than the buffer
    // is written directly.
    Flush();
    if (text.size() <= buffer_.size()) {
        std::memcpy(cursor_, text.data(), text.size());
        cursor_ += text.size();
    } else {
        WriteAll(text.data(), text.size());
    }
}

void OutputBuffer::Flush() {
    WriteAll(buffer_.data(), static_cast<std::size_t>(cursor_ - buffer_.data()));
    cursor_ = buffer_.data();
}

void OutputBuffer::WriteAll(const char* data, std::size_t size) {
    // A short write goes on with the rest and EINTR is retried. After any other error this writes
    // nothing more, and Flush still empties the buffer.
    while (size > 0 && errorNumber_ == 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno != EINTR) {
                errorNumber_ = errno;
            }
            continue;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

}  // namespace projkit::cli

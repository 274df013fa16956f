/*
 * Moves bytes between a batch conversion and POSIX descriptors or memory, behind Read and Write
 * calls that hide interrupted system calls and short writes. A failed descriptor call leaves its
 * errno in error_.
 */
#include "batch/byte_stream.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace projkit::batch {

std::size_t FdSource::Read(char* data, std::size_t capacity) {
    for (;;) {
        const ssize_t n = ::read(fd_, data, capacity);
        if (n >= 0) {
            return static_cast<std::size_t>(n);
        }
        // A signal that arrives before any byte is read is no failure, so the loop tries again;
        // returning 0 would look like the end of the input.
        if (errno != EINTR) {
            error_ = errno;
            return 0;
        }
    }
}

bool FdSource::WouldWait() const {
    pollfd descriptor{};
    descriptor.fd = fd_;
    descriptor.events = POLLIN;
    // Ready to read (or at its end, or failed: the read says so at once) means no wait.
    return ::poll(&descriptor, 1, 0) == 0;
}

bool FdSink::Write(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error_ = errno;
            return false;
        }
        // A pipe may take fewer bytes than offered: of 100 with 60 taken, the loop goes on with
        // the last 40.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::size_t StringSource::Read(char* data, std::size_t capacity) {
    const std::size_t n = std::min({capacity, piece_, text_.size()});
    if (n > 0) {
        std::memcpy(data, text_.data(), n);
        text_.remove_prefix(n);
    }
    return n;
}

}  // namespace projkit::batch

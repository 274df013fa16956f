// What the file job's two readers share: an open file descriptor closed at the end of its
// scope, and the words for an errno value.
#pragma once

#include <QString>

#include <cstring>

#include <unistd.h>

namespace projkit::filejob {

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

  private:
    int fd_;
};

inline QString ErrnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace projkit::filejob

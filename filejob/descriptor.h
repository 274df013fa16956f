// What the file job's two readers share: an open file descriptor closed at the end of its
// scope, and the words for an errno value.
#pragma once

#include <QString>

#include <cstring>

#include <unistd.h>

namespace projkit::filejob {

class Descriptor {
  public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

  private:
    int m_fd;
};

inline QString ErrnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace projkit::filejob

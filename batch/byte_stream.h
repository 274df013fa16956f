// Where a batch conversion reads its bytes and writes its answers: a file descriptor, a string,
// or anything a front end wraps (a Qt file in a worker thread, chunks a web page hands over).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace projkit::batch {

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Reads up to capacity bytes into data; returns the count, 0 at the end of the input or
    // when the read failed (error() then says why, as an errno value).
    virtual std::size_t Read(char* data, std::size_t capacity) = 0;
    virtual int error() const { return 0; }
    // Whether the next Read would wait for more input (a person typing, a slow producer):
    // answers already converted are then written out first. Sources that never wait say false.
    virtual bool WouldWait() const { return false; }
};

class ByteSink {
  public:
    virtual ~ByteSink() = default;
    // Writes all of data; false when that failed (error() then says why, as an errno value).
    // After a failure the conversion stops.
    virtual bool Write(const char* data, std::size_t size) = 0;
    virtual int error() const { return 0; }
};

// A POSIX file descriptor, such as standard input.
class FdSource : public ByteSource {
  public:
    explicit FdSource(int fd) : fd_(fd) {}
    std::size_t Read(char* data, std::size_t capacity) override;
    int error() const override { return error_; }
    bool WouldWait() const override;

  private:
    int fd_;
    int error_ = 0;
};

class FdSink : public ByteSink {
  public:
    explicit FdSink(int fd) : fd_(fd) {}
    bool Write(const char* data, std::size_t size) override;
    int error() const override { return error_; }

  private:
    int fd_;
    int error_ = 0;
};

// Bytes held in memory, read in pieces of at most `piece` bytes (to show that a record may
// arrive in any number of pieces).
class StringSource : public ByteSource {
  public:
    explicit StringSource(std::string_view text, std::size_t piece = std::string_view::npos)
        : text_(text), piece_(piece == 0 ? 1 : piece) {}
    std::size_t Read(char* data, std::size_t capacity) override;

  private:
    std::string_view text_;
    std::size_t piece_;
};

class StringSink : public ByteSink {
  public:
    bool Write(const char* data, std::size_t size) override {
        text.append(data, size);
        return true;
    }
    std::string text;
};

}  // namespace projkit::batch

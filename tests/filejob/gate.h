// A gate for a file job's piece observer: the job's thread stops at Wait() after its first piece
// of input until the test opens the gate, so that a test can act while a conversion is under way
// (stop it, change its input) without racing it.
#pragma once

#include <condition_variable>
#include <mutex>

namespace projkit::testing_support {

class Gate {
  public:
    // On the job's thread: says it has arrived, then waits until the gate is open.
    void Wait() {
        std::unique_lock lock(mutex_);
        arrived_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    // Whether the job has arrived (for a test that polls from the event loop).
    bool Arrived() {
        std::lock_guard lock(mutex_);
        return arrived_;
    }
    // Blocks the test until the job has arrived.
    void AwaitArrival() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return arrived_; });
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool arrived_ = false;
    bool open_ = false;
};

}  // namespace projkit::testing_support

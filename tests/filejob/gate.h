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
        std::unique_lock lock(m_mutex);
        m_arrived = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    // Whether the job has arrived (for a test that polls from the event loop).
    bool Arrived() {
        std::lock_guard lock(m_mutex);
        return m_arrived;
    }
    // Blocks the test until the job has arrived.
    void AwaitArrival() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_arrived; });
    }
    void Open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_arrived = false;
    bool m_open = false;
};

}  // namespace projkit::testing_support

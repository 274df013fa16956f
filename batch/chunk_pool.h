// The worker threads of a run: chunks of whole records converted on other threads, their
// answers taken back in the order the chunks were handed in.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "batch/options.h"
#include "batch/output.h"
#include "batch/row_convert.h"

namespace projkit::batch {

// Worker threads converting chunks; the answers are taken back in the order of submission.
template <class Converter>
class ChunkPool {
  public:
    // One chunk on its way through the pool: the caller fills input, a worker writes output and
    // counts, then sets done under mutex_. Until done is seen under that lock, the caller must
    // leave the job alone.
    struct Job {
        std::string input;
        Output output;
        RowCounts counts;
        bool done = false;
    };

    // All workers exist before the first thread starts, since the threads index workers_ and a
    // later push_back could move its storage. The layout is kept by reference and must outlive the
    // pool.
    ChunkPool(int threads, const Options& options, const RowLayout& layout) : layout_(layout) {
        for (int i = 0; i < threads; ++i) {
            workers_.push_back(std::make_unique<Worker<Converter>>(options));
        }
        for (int i = 0; i < threads; ++i) {
            threads_.emplace_back([this, i] { Work(*workers_[static_cast<std::size_t>(i)]); });
        }
    }
    // Threads leave only when pending_ is empty, so jobs already queued are still converted before
    // the joins return. The jobs live in inFlight_, which is destroyed after that.
    ~ChunkPool() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }
    ChunkPool(const ChunkPool&) = delete;
    ChunkPool& operator=(const ChunkPool&) = delete;

    std::unique_ptr<Job> TakeFreeJob() {
        if (free_.empty()) {
            return std::make_unique<Job>();
        }
        std::unique_ptr<Job> job = std::move(free_.back());
        free_.pop_back();
        return job;
    }
    // The old answers and done are reset before the job is queued, as a worker may take it at
    // once. Moving the unique_ptr into inFlight_ does not move the Job, so the raw pointer stays
    // good.
    void Submit(std::unique_ptr<Job> job) {
        job->output.Clear();
        job->counts = {};
        job->done = false;
        Job* raw = job.get();
        inFlight_.push_back(std::move(job));
        {
            const std::lock_guard lock(mutex_);
            pending_.push_back(raw);
        }
        wake_.notify_one();
    }
    std::size_t inFlight() const { return inFlight_.size(); }
    bool OldestDone() {
        const std::lock_guard lock(mutex_);
        return !inFlight_.empty() && inFlight_.front()->done;
    }
    // Waits for the oldest job in flight and hands it back.
    std::unique_ptr<Job> WaitOldest() {
        // At least one job must be in flight, or front() has nothing to refer to. If the second
        // job finishes first, the wait wakes, finds the oldest not done and sleeps again, which
        // keeps the answers in input order.
        std::unique_lock lock(mutex_);
        Job* const oldest = inFlight_.front().get();
        done_.wait(lock, [oldest] { return oldest->done; });
        lock.unlock();
        std::unique_ptr<Job> job = std::move(inFlight_.front());
        inFlight_.pop_front();
        return job;
    }
    void Release(std::unique_ptr<Job> job) { free_.push_back(std::move(job)); }

  private:
    void Work(Worker<Converter>& worker) {
        for (;;) {
            Job* job = nullptr;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !pending_.empty(); });
                if (pending_.empty()) {
                    return;
                }
                job = pending_.front();
                pending_.pop_front();
            }
            // Conversion runs without the lock, so that workers can convert different chunks at
            // the same time, each with its own Worker.
            ConvertRecords(worker, layout_, job->input, true, job->output, job->counts,
                           [](RowCounts&) { return true; });
            {
                const std::lock_guard lock(mutex_);
                job->done = true;
            }
            done_.notify_all();
        }
    }

    const RowLayout& layout_;
    std::vector<std::unique_ptr<Worker<Converter>>> workers_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Job*> pending_;                   // guarded by mutex_
    bool stop_ = false;                          // guarded by mutex_
    std::deque<std::unique_ptr<Job>> inFlight_;  // the calling thread's, in input order
    std::vector<std::unique_ptr<Job>> free_;
};
}  // namespace projkit::batch

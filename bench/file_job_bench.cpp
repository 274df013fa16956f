// The Convert file dialog's worker without the window, for scripts/bench-file: converts a table
// file as the dialog does (filejob::Job on a thread of its own, its output beside the target
// and renamed over it at the end) while the calling thread reads its progress as the dialog's
// timer does, and says how often the progress moved.
//
//   projkit-bench-filejob [-e S] [-z ZONE] [-i] [-j N] [--poll MS] [--stop-after MS] INPUT OUTPUT
//
// --poll 0 reads no progress (the cost of watching is the difference). Prints one line:
//   rows=<n> failed=<n> seconds=<s> polls=<n> updates=<n> updates_per_second=<x> longest_gap_ms=<x>
// where an update is a poll that saw more rows done than the one before. --stop-after asks the
// job to stop after that long, as Cancel does, and prints instead how long it took to stop:
//   stopped_after_ms=<x> rows=<n> output_left=<yes|no>
#include "filejob/file_job.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

int main(int argc, char** argv) {
    projkit::batch::Options choices = projkit::filejob::FileOptions();
    choices.spheroid = 6;
    int pollMs = 50;  // the dialog's timer
    int stopAfterMs = 0;
    int at = 1;
    for (; at + 1 < argc; ++at) {
        const std::string flag = argv[at];
        if (flag == "-e") {
            choices.spheroid = std::atoi(argv[++at]);
        } else if (flag == "-z") {
            choices.zone = argv[++at];
        } else if (flag == "-j") {
            choices.jobs = std::atoi(argv[++at]);
        } else if (flag == "--poll") {
            pollMs = std::atoi(argv[++at]);
        } else if (flag == "--stop-after") {
            stopAfterMs = std::atoi(argv[++at]);
        } else if (flag == "-i") {
            choices.direction = projkit::batch::Direction::kInverse;
        } else {
            break;
        }
    }
    if (argc - at != 2) {
        std::fprintf(stderr,
                     "usage: projkit-bench-filejob [-e S] [-z ZONE] [-i] [-j N] [--poll MS] "
                     "[--stop-after MS] INPUT OUTPUT\n");
        return 2;
    }
    projkit::filejob::Job job(QString::fromLocal8Bit(argv[at]),
                              QString::fromLocal8Bit(argv[at + 1]), choices);
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    projkit::filejob::Result result;
    const auto start = std::chrono::steady_clock::now();
    job.Start([&](const projkit::filejob::Result& r) {
        std::lock_guard lock(mutex);
        result = r;
        done = true;
        ended.notify_all();
    });

    long polls = 0;
    long updates = 0;
    std::uint64_t lastRows = 0;
    auto lastUpdate = start;
    double longestGapMs = 0.0;
    std::unique_lock lock(mutex);
    if (stopAfterMs > 0) {
        ended.wait_for(lock, std::chrono::milliseconds(stopAfterMs), [&] { return done; });
        const auto asked = std::chrono::steady_clock::now();
        job.Stop();
        ended.wait(lock, [&] { return done; });
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked)
                .count();
        std::FILE* file = std::fopen(argv[at + 1], "rb");
        const bool left = file != nullptr;
        if (file != nullptr) {
            std::fclose(file);
        }
        std::printf(
            "stopped_after_ms=%.1f rows=%llu outcome=%s output_left=%s\n", ms,
            static_cast<unsigned long long>(result.progress.rows),
            result.outcome == projkit::filejob::Result::Outcome::Stopped ? "stopped" : "ended",
            left ? "yes" : "no");
        return 0;
    }
    while (!done) {
        if (pollMs <= 0) {
            ended.wait(lock, [&] { return done; });
            break;
        }
        ended.wait_for(lock, std::chrono::milliseconds(pollMs), [&] { return done; });
        if (done) {
            break;
        }
        ++polls;
        const projkit::filejob::Progress progress = job.Snapshot();
        const auto now = std::chrono::steady_clock::now();
        if (progress.rows > lastRows) {
            ++updates;
            const double gap = std::chrono::duration<double, std::milli>(now - lastUpdate).count();
            longestGapMs = gap > longestGapMs ? gap : longestGapMs;
            lastRows = progress.rows;
            lastUpdate = now;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result.outcome != projkit::filejob::Result::Outcome::Converted) {
        std::fprintf(stderr, "projkit-bench-filejob: %s\n", qPrintable(result.message));
        return 1;
    }
    std::printf(
        "rows=%llu failed=%llu seconds=%.3f polls=%ld updates=%ld updates_per_second=%.1f "
        "longest_gap_ms=%.0f\n",
        static_cast<unsigned long long>(result.progress.rows),
        static_cast<unsigned long long>(result.progress.failed), seconds, polls, updates,
        seconds > 0 ? static_cast<double>(updates) / seconds : 0.0, longestGapMs);
    return 0;
}

#include "dialogs/startup_trace.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace projkit::dialogs {

namespace {

long long Nanoseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The monotonic clock, and the processor time the process has taken so far (all its threads).
void PrintClock(const char* what) {
    std::printf("%s %lld %lld\n", what, Nanoseconds(CLOCK_MONOTONIC),
                Nanoseconds(CLOCK_PROCESS_CPUTIME_ID));
    std::fflush(stdout);
}

}  // namespace

bool StartupTrace::Enabled() {
    return qEnvironmentVariableIsSet("PROJKIT_STARTUP_TRACE");
}

StartupTrace::StartupTrace(QWidget* window) {
    if (!Enabled() || window == nullptr) {
        return;
    }
    window_ = window;
    window->installEventFilter(this);
}

StartupTrace::~StartupTrace() {
    if (window_ != nullptr) {
        PrintClock("closed");
    }
}

bool StartupTrace::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        // The window and its controls paint in one pass; the clock is read once it is over.
        QTimer::singleShot(0, this, [this] {
            PrintClock("first-paint");
            window_->close();
        });
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace projkit::dialogs

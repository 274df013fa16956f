// The window's start-up trace, for `make bench` (scripts/bench-startup). With the environment
// variable PROJKIT_STARTUP_TRACE set, the program prints on standard output, in nanoseconds of
// the monotonic clock (CLOCK_MONOTONIC, the clock a bench can read before it starts the
// program),
//
//   first-paint <ns> <cpu ns>   once the first paint of its window is done,
//   closed <ns> <cpu ns>        once the window has closed, just before the program ends,
//
// each with the processor time the process has taken so far (CLOCK_PROCESS_CPUTIME_ID, all
// threads), the steadier measure on a machine shared with other work,
//
// and in between asks the window to close, as a close box or a session's end does (so the
// program saves its settings and ends the usual way). Without the variable it does nothing.
// The bench's floor program, a bare QDialog, carries the same trace.
#pragma once

#include <QObject>

class QWidget;

namespace projkit::dialogs {

class StartupTrace : public QObject {
  public:
    // Watches window, when the variable is set.
    explicit StartupTrace(QWidget* window);
    // Prints "closed" when tracing.
    ~StartupTrace() override;
    StartupTrace(const StartupTrace&) = delete;
    StartupTrace& operator=(const StartupTrace&) = delete;

    static bool Enabled();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window_ = nullptr;
    bool painted_ = false;
};

}  // namespace projkit::dialogs

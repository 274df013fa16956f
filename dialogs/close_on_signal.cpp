#include "dialogs/close_on_signal.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <iterator>

namespace projkit::dialogs {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler only writes one byte; the event loop reads it and does the work.
int g_pipe[2] = {-1, -1};
// What each signal did before, given back when the watch ends.
struct sigaction g_previous[std::size(kSignals)];
bool g_watched[std::size(kSignals)] = {};

extern "C" void OnTerminationSignal(int signalNumber) {
    const int savedErrno = errno;
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

CloseOnSignal::CloseOnSignal(QWidget* mainWindow) : mainWindow_(mainWindow) {
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { OnRequest(); });

    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // The first request asks the window to close; the handler is then gone, so a second one
    // ends the program even while the window refuses to close.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigset_t watched;
    sigemptyset(&watched);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        // A signal the program was started to ignore (Ctrl+C for a job started in the
        // background, say) stays ignored.
        g_watched[i] = sigaction(kSignals[i], nullptr, &g_previous[i]) == 0 &&
                       g_previous[i].sa_handler != SIG_IGN &&
                       sigaction(kSignals[i], &action, nullptr) == 0;
        if (g_watched[i]) {
            sigaddset(&watched, kSignals[i]);
        }
    }
    pthread_sigmask(SIG_UNBLOCK, &watched, nullptr);
}

CloseOnSignal::~CloseOnSignal() {
    if (g_pipe[0] < 0) {
        return;
    }
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (g_watched[i]) {
            sigaction(kSignals[i], &g_previous[i], nullptr);
            g_watched[i] = false;
        }
    }
    delete notifier_;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void CloseOnSignal::OnRequest() {
    char bytes[16];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
    CloseTopWindow();
}

void CloseOnSignal::CloseTopWindow() {
    if (mainWindow_ == nullptr) {
        return;
    }
    QWidget* top = QApplication::activePopupWidget();
    if (top == nullptr) {
        top = QApplication::activeModalWidget();
    }
    if (top == nullptr || top == mainWindow_) {
        mainWindow_->setProperty(kRequestProperty, true);
        mainWindow_->close();
        return;
    }
    top->close();
    // A window that will not close ends the chain here rather than being asked forever.
    if (!top->isVisible()) {
        QTimer::singleShot(0, this, [this] { CloseTopWindow(); });
    }
}

}  // namespace projkit::dialogs

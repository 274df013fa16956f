#include "dialogs/close_on_signal.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler only writes one byte; the event loop reads it and does the work.
int g_pipe[2] = {-1, -1};

extern "C" void OnTerminationSignal(int signalNumber) {
    const int savedErrno = errno;
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

CloseOnSignal::CloseOnSignal(QWidget* mainWindow) : m_mainWindow(mainWindow) {
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { OnRequest(); });

    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // The first request asks the window to close; the handler is then gone, so a second one
    // ends the program even while the window refuses to close.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigset_t watched;
    sigemptyset(&watched);
    for (const int signalNumber : kSignals) {
        sigaction(signalNumber, &action, nullptr);
        sigaddset(&watched, signalNumber);
    }
    pthread_sigmask(SIG_UNBLOCK, &watched, nullptr);
}

CloseOnSignal::~CloseOnSignal() {
    if (g_pipe[0] < 0) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : kSignals) {
        sigaction(signalNumber, &action, nullptr);
    }
    delete m_notifier;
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
    if (m_mainWindow == nullptr) {
        return;
    }
    QWidget* top = QApplication::activePopupWidget();
    if (top == nullptr) {
        top = QApplication::activeModalWidget();
    }
    if (top == nullptr || top == m_mainWindow) {
        m_mainWindow->close();
        return;
    }
    top->close();
    // A window that will not close ends the chain here rather than being asked forever.
    if (!top->isVisible()) {
        QTimer::singleShot(0, this, [this] { CloseTopWindow(); });
    }
}

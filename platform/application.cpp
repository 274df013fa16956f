/*
 * Keeps the one application object that AfxGetApp and AfxGetMainWnd hand out, and drives the
 * program's life. Run creates the QApplication, RunInstance installs the object as an event filter
 * and calls InitInstance, and the event loop follows only if that returns true. During the loop
 * the filter turns F1 into OnHelp.
 */
#include "platform/application.h"

#include "platform/message_box.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QUrl>
#include <QWidget>

namespace projkit::platform {

namespace {
CWinApp* g_application = nullptr;
}  // namespace

CWinApp::CWinApp() {
    g_application = this;
}

CWinApp::~CWinApp() {
    // An object that is no longer the registered one leaves the registration alone.
    if (g_application == this) {
        g_application = nullptr;
    }
}

int CWinApp::Run(int& argc, char** argv) {
    QApplication application(argc, argv);
    const int status = RunInstance();
    // Cleared once the instance has ended, so AfxGetMainWnd gives null from here on.
    m_pMainWnd = nullptr;
    return status;
}

int CWinApp::RunInstance() {
    // The flag keeps a second RunInstance from installing the filter again.
    if (!m_filterInstalled && qApp != nullptr) {
        qApp->installEventFilter(this);
        m_filterInstalled = true;
    }
    if (!InitInstance()) {
        return 0;
    }
    return QApplication::exec();
}

bool CWinApp::InitInstance() {
    return false;
}

QString CWinApp::HelpFilePath() const {
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    return executable.dir().filePath(ApplicationTitle() + QStringLiteral(".HLP"));
}

void CWinApp::OnHelp() {
    const QString path = HelpFilePath();
    if (QFileInfo::exists(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        return;
    }
    ShowMessage(QStringLiteral("Help is not available: the help file %1 was not found.")
                    .arg(QDir::toNativeSeparators(path)));
}

bool CWinApp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const Qt::KeyboardModifiers chords =
            Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
        // Shift, Ctrl or Alt with F1 passes through as an ordinary key; other modifiers, such as
        // the keypad's, are ignored.
        if (key->key() == Qt::Key_F1 && (key->modifiers() & chords) == 0) {
            OnHelp();
            // True ends the event here, so the control it was meant for does not see the key.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

CWinApp* AfxGetApp() {
    return g_application;
}

QWidget* AfxGetMainWnd() {
    return g_application != nullptr ? g_application->m_pMainWnd : nullptr;
}

}  // namespace projkit::platform

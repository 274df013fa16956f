/*
 * Runs the converter window as a modal dialog inside InitInstance and answers F1 with the help
 * page. The window lives on that routine's stack, so the main window pointer is valid only while
 * it runs. Command line arguments are reduced to one start file, which is queued before the modal
 * loop and handled within it. Help requests share one opener, created at the first use and
 * released once the window has closed.
 */
#include "dialogs/converter_app.h"

#include "dialogs/close_on_signal.h"
#include "dialogs/converter_dlg.h"
#include "dialogs/startup_trace.h"
#include "platform/message_box.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

namespace projkit::dialogs {

CConverterApp::CConverterApp() = default;

CConverterApp::~CConverterApp() = default;

bool CConverterApp::InitInstance() {
    CConverterDlg dialog;
    m_pMainWnd = &dialog;
    const QString startFile = StartFile(QCoreApplication::arguments());
    if (!startFile.isEmpty()) {
        // Once the window is up: the file dialog runs a loop of its own above it.
        QTimer::singleShot(0, &dialog, [&dialog, startFile] { dialog.OnConvertFile(startFile); });
    }
    {
        // The inner block ends both helpers before the dialog they point to is destroyed.
        const CloseOnSignal closeOnSignal(&dialog);
        const StartupTrace trace(&dialog);  // PROJKIT_STARTUP_TRACE, for make bench
        dialog.DoModal();
    }
    // The main window is gone with this routine, and a help page still being opened is let go
    // while the application still exists.
    m_pMainWnd = nullptr;
    m_helpOpener.reset();
    return false;
}

QString CConverterApp::StartFile(const QStringList& arguments) {
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Only the first "--" is a marker: "-- -a.csv" yields "-a.csv", and a second "--" would be
        // taken as a file name. Before it, a lone "-" is skipped like an option.
        if (!optionsEnded && argument == QStringLiteral("--")) {
            optionsEnded = true;
        } else if (optionsEnded || !argument.startsWith(QLatin1Char('-'))) {
            return argument;
        }
    }
    return {};
}

QString CConverterApp::HelpPagePath() const {
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return HelpPagePathFor(program.absolutePath(), platform::ApplicationTitle());
}

QString CConverterApp::HelpPagePathFor(const QString& programDir, const QString& name) {
    const QString fileName = name + QStringLiteral(".html");
    const QDir dir(programDir);
    const QString beside = dir.filePath(fileName);
    if (QFileInfo(beside).isFile()) {
        return beside;
    }
    // Returned without checking that it exists; OnHelp does that. From /usr/bin,
    // "../share/doc/projkit" gives /usr/share/doc/projkit/<name>.html.
    return QDir::cleanPath(dir.filePath(QStringLiteral(PROJKIT_DOC_FROM_PROGRAM "/") + fileName));
}

void CConverterApp::OnHelp() {
    const QString page = HelpPagePath();
    const QString shown = QDir::toNativeSeparators(page);
    if (!QFileInfo(page).isFile()) {
        platform::ShowMessage(
            QStringLiteral("Help is not available: the help page %1 was not found.").arg(shown));
        return;
    }
    // The callback holds its own copy of the path, because the answer can come after this routine
    // has returned.
    HelpOpener().Open(QUrl::fromLocalFile(page).toString(), [shown](link::OpenCode code) {
        if (code != link::OpenCode::Opened) {
            platform::ShowMessage(QStringLiteral("Unable to open the help page %1:\n\n%2")
                                      .arg(shown, link::OpenErrorText(code)));
        }
    });
}

link::Opener& CConverterApp::HelpOpener() {
    if (!m_helpOpener) {
        m_helpOpener = std::make_unique<link::Opener>();
    }
    return *m_helpOpener;
}

}  // namespace projkit::dialogs

#include "dialogs/converter_app.h"

#include "dialogs/close_on_signal.h"
#include "dialogs/converter_dlg.h"
#include "link/open_address.h"
#include "platform/message_box.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

CConverterApp::CConverterApp()
    : m_opener([](const QString& address) {
          return weblink::OpenAddress(address, weblink::OpenEnvironment::System());
      }) {}

CConverterApp::~CConverterApp() = default;

bool CConverterApp::InitInstance() {
    CConverterDlg dialog;
    m_pMainWnd = &dialog;
    {
        const CloseOnSignal closeOnSignal(&dialog);
        dialog.DoModal();
    }
    // The main window is gone with this routine.
    m_pMainWnd = nullptr;
    return false;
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
    const int code = m_opener(QUrl::fromLocalFile(page).toString());
    if (!weblink::Succeeded(code)) {
        platform::ShowMessage(QStringLiteral("Unable to open the help page %1:\n\n%2")
                                  .arg(shown, weblink::OpenErrorText(code)));
    }
}

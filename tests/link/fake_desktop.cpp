#include "fake_desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void WriteFile(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qFatal("cannot write %s", qPrintable(path));
    }
    file.write(text.toUtf8());
}

}  // namespace

FakeDesktop::FakeDesktop() {
    for (const char* folder : {"bin", "home", "data/applications", "system/applications", "log"}) {
        QDir().mkpath(Path(QString::fromLatin1(folder)));
    }
}

weblink::OpenEnvironment FakeDesktop::Environment() const {
    weblink::OpenEnvironment environment;
    environment.variables.insert(QStringLiteral("PATH"), Path(QStringLiteral("bin")));
    environment.variables.insert(QStringLiteral("HOME"), Path(QStringLiteral("home")));
    environment.variables.insert(QStringLiteral("XDG_DATA_HOME"), Path(QStringLiteral("data")));
    environment.variables.insert(QStringLiteral("XDG_DATA_DIRS"), Path(QStringLiteral("system")));
    environment.variables.insert(QStringLiteral("FAKE_LOG"), Path(QStringLiteral("log")));
    return environment;
}

void FakeDesktop::AddScript(const QString& name, const QString& body, bool executable) {
    const QString path = Path(QStringLiteral("bin/") + name);
    WriteFile(path, QStringLiteral("#!/bin/sh\n") + body + QLatin1Char('\n'));
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable) {
        permissions |= QFile::ExeOwner;
    }
    QFile::setPermissions(path, permissions);
}

void FakeDesktop::AddRecorder(const QString& name, int exitStatus) {
    // The record appears whole (renamed into place), because a browser is not waited for.
    AddScript(name, QStringLiteral("printf '%s\\n' \"$#\" \"$@\" > \"$FAKE_LOG/%1.part\"\n"
                                   "/bin/mv \"$FAKE_LOG/%1.part\" \"$FAKE_LOG/%1\"\n"
                                   "exit %2")
                        .arg(name)
                        .arg(exitStatus));
}

void FakeDesktop::AddBrowserSetting(const QString& desktopId) {
    AddScript(QStringLiteral("xdg-settings"),
              QStringLiteral("[ \"$1 $2\" = 'get default-web-browser' ] || exit 1\n"
                             "printf '%s\\n' '%1'")
                  .arg(desktopId));
}

void FakeDesktop::AddEntry(const QString& relativePath, const QString& exec, Where where) {
    const QString base = where == Where::User ? QStringLiteral("data/applications/")
                                              : QStringLiteral("system/applications/");
    WriteFile(Path(base + relativePath), QStringLiteral("[Desktop Entry]\n"
                                                        "Type=Application\n"
                                                        "Name=Fake Browser\n"
                                                        "Exec=%1\n")
                                             .arg(exec));
}

QString FakeDesktop::Path(const QString& relative) const {
    return m_root.filePath(relative);
}

bool FakeDesktop::HasRun(const QString& name) const {
    return QFileInfo::exists(Path(QStringLiteral("log/") + name));
}

QStringList FakeDesktop::ArgumentsOf(const QString& name) const {
    QFile file(Path(QStringLiteral("log/") + name));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    lines.removeLast();  // after the final line break
    if (lines.isEmpty() || lines.front().toInt() != lines.size() - 1) {
        return {QStringLiteral("<record broken>")};
    }
    lines.removeFirst();
    return lines;
}

#include "fake_desktop.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace projkit::link {

namespace {

// Truncating lets a second script of the same name replace the first. A failed open ends the test
// program at once.
void WriteFile(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qFatal("cannot write %s", qPrintable(path));
    }
    file.write(text.toUtf8());
}

// A missing file reads as empty, which the callers take as no runs, no arguments or no such
// process.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

FakeDesktop::FakeDesktop() {
    for (const char* folder : {"bin", "log"}) {
        QDir().mkpath(Path(QString::fromLatin1(folder)));
    }
}

QProcessEnvironment FakeDesktop::Environment() const {
    // Starts empty rather than as a copy of this process's environment, so the machine's PATH and
    // BROWSER do not get in.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), Path(QStringLiteral("bin")));
    environment.insert(QStringLiteral("FAKE_LOG"), Path(QStringLiteral("log")));
    // An empty but non-null browser is still passed on, as an empty BROWSER.
    if (!browser_.isNull()) {
        environment.insert(QStringLiteral("BROWSER"), browser_);
    }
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

// Called with a and b, the program adds a line to its .runs file and records "2", "a" and "b", a
// line each. The run is counted before the record appears.
void FakeDesktop::AddRecorder(const QString& name, int exitStatus) {
    // The record appears whole (renamed into place), because a browser is not waited for.
    AddScript(name, QStringLiteral("echo >> \"$FAKE_LOG/%1.runs\"\n"
                                   "printf '%s\\n' \"$#\" \"$@\" > \"$FAKE_LOG/%1.part\"\n"
                                   "/bin/mv \"$FAKE_LOG/%1.part\" \"$FAKE_LOG/%1\"\n"
                                   "exit %2")
                        .arg(name)
                        .arg(exitStatus));
}

// `exec` keeps the shell's process id, so the id written is that of the sleep.
void FakeDesktop::AddSlowOpener() {
    AddScript(QStringLiteral("xdg-open"),
              QStringLiteral("echo >> \"$FAKE_LOG/xdg-open.runs\"\n"
                             "echo $$ > \"$FAKE_LOG/xdg-open.part\"\n"
                             "/bin/mv \"$FAKE_LOG/xdg-open.part\" \"$FAKE_LOG/xdg-open.pid\"\n"
                             "exec /bin/sleep 30"));
}

pid_t FakeDesktop::SlowOpenerId() const {
    const QString file = Path(QStringLiteral("log/xdg-open.pid"));
    if (!QTest::qWaitFor([&] { return QFileInfo::exists(file); }, 20000)) {
        return 0;
    }
    return static_cast<pid_t>(ReadFile(file).trimmed().toLongLong());
}

QString FakeDesktop::Path(const QString& relative) const {
    return root_.filePath(relative);
}

bool FakeDesktop::HasRun(const QString& name) const {
    return QFileInfo::exists(Path(QStringLiteral("log/") + name));
}

int FakeDesktop::Runs(const QString& name) const {
    return static_cast<int>(
        ReadFile(Path(QStringLiteral("log/") + name + QStringLiteral(".runs"))).count('\n'));
}

// "2\na\nb\n" gives {a, b}. An argument with a line break in it makes more lines than the count
// says and is reported as broken. A run without arguments gives an empty list, just like no run;
// HasRun tells them apart.
QStringList FakeDesktop::ArgumentsOf(const QString& name) const {
    const QByteArray record = ReadFile(Path(QStringLiteral("log/") + name));
    if (record.isEmpty()) {
        return {};
    }
    QStringList lines = QString::fromUtf8(record).split(QLatin1Char('\n'));
    lines.removeLast();  // after the final line break
    if (lines.isEmpty() || lines.front().toInt() != lines.size() - 1) {
        return {QStringLiteral("<record broken>")};
    }
    lines.removeFirst();
    return lines;
}

bool IsChildOfThisProcess(pid_t pid) {
    // /proc/<pid>/stat: pid (name) state ppid ...; the name may hold blanks and parentheses.
    const QByteArray stat = ReadFile(QStringLiteral("/proc/%1/stat").arg(pid));
    // In "42 (a) b) S 7 ..." the last parenthesis ends the name; two characters on, the fields are
    // "S" and "7", the parent.
    const qsizetype end = stat.lastIndexOf(')');
    if (end < 0) {
        return false;  // gone: reaped, by this process or by another after it was let go
    }
    const QList<QByteArray> fields = stat.mid(end + 2).split(' ');
    return fields.size() > 1 && fields[1].toLongLong() == getpid();
}

}  // namespace projkit::link

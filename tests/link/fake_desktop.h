// A desktop in a temporary directory for the link tests: fake programs on PATH that record the
// arguments they were given, and desktop entries in fake XDG data directories.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "link/program_start.h"

class FakeDesktop {
  public:
    FakeDesktop();

    // PATH, HOME, XDG_DATA_HOME and XDG_DATA_DIRS point into the temporary directory, and
    // FAKE_LOG at the folder where the fake programs record their arguments.
    weblink::OpenEnvironment Environment() const;

    // A program on PATH whose body is the given shell text.
    void AddScript(const QString& name, const QString& body, bool executable = true);
    // A program on PATH that records its arguments and exits with the status.
    void AddRecorder(const QString& name, int exitStatus = 0);
    // xdg-settings, answering "get default-web-browser" with the id.
    void AddBrowserSetting(const QString& desktopId);
    // A desktop entry below data (the user's data directory) or system (the first of
    // XDG_DATA_DIRS), at a path relative to its applications folder.
    enum class Where { User, System };
    void AddEntry(const QString& relativePath, const QString& exec, Where where = Where::User);

    // Where the temporary desktop lives.
    QString Path(const QString& relative) const;
    // Whether the recorder has run, and the arguments it was given.
    bool HasRun(const QString& name) const;
    QStringList ArgumentsOf(const QString& name) const;

  private:
    QTemporaryDir m_root;
};

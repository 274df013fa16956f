// A desktop in a temporary directory for the opener's tests: stand-in programs on a PATH of their
// own (the machine's programs, /usr/bin with its real browser among them, are never on it) that
// record the arguments they were given.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/types.h>

namespace projkit::link {

class FakeDesktop {
  public:
    FakeDesktop();

    // PATH is the desktop's bin folder alone, FAKE_LOG the folder where the stand-ins record
    // what they were given, BROWSER as set by SetBrowser (unset by default).
    QProcessEnvironment Environment() const;
    void SetBrowser(const QString& browser) { browser_ = browser; }

    // A program on PATH whose body is the given shell text. Its shell finds no other program on
    // PATH: commands are named by their full path (/bin/sleep).
    void AddScript(const QString& name, const QString& body, bool executable = true);
    // A program on PATH that records its arguments and exits with the status.
    void AddRecorder(const QString& name, int exitStatus = 0);
    // xdg-open that writes its process id to FAKE_LOG/xdg-open.pid and then sleeps for 30 s,
    // as an opener does that starts a browser in the foreground.
    void AddSlowOpener();
    // The process id of the slow opener once it runs, waiting for it; 0 when it never ran.
    pid_t SlowOpenerId() const;

    // Where the temporary desktop lives.
    QString Path(const QString& relative) const;
    // Whether a recorder has run, how many times, and the arguments it was last given.
    bool HasRun(const QString& name) const;
    int Runs(const QString& name) const;
    QStringList ArgumentsOf(const QString& name) const;

  private:
    QTemporaryDir root_;
    QString browser_;
};

// Whether the process is a child of this one (running, or ended and not reaped: a zombie).
bool IsChildOfThisProcess(pid_t pid);

}  // namespace projkit::link

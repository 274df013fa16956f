// Starting programs for the link label: always from an argument vector with execve, never
// through a shell, so no text handed over as an argument can turn into a command. Failures come
// back as the errno of the failed step, so callers can say precisely what went wrong.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace weblink {

// Where the programs run and how long the label waits for them. Tests point PATH and the XDG
// variables at a temporary directory; the program uses the process's own environment.
struct OpenEnvironment {
    // Handed to every started program, and searched for PATH, HOME and the XDG variables.
    QProcessEnvironment variables;
    // How long a program that should finish quickly (the opener, the default-browser queries)
    // may run before the label stops waiting, in milliseconds. The label's window cannot react
    // while it waits, so this bounds the freeze.
    int waitMilliseconds = 10000;

    // The environment of this process, with the default wait.
    static OpenEnvironment System();
};

// The file that a program name refers to: a name with a slash is taken as it is; a plain name
// is searched in the directories of PATH, preferring an executable file to one that is not.
// Empty when no such file exists.
QString FindProgram(const QString& name, const OpenEnvironment& environment);

// What became of a program that was started and waited for.
struct RunResult {
    enum class State {
        NotStarted,    // startError says why
        Exited,        // exitStatus holds its exit status
        Signalled,     // ended by a signal
        StillRunning,  // still running when the wait ended; left to run
    };
    State state = State::NotStarted;
    int startError = 0;  // errno of the failed start, when NotStarted
    int exitStatus = 0;
    QByteArray output;  // what it wrote to its standard output, when asked for
};

// Starts program (a path, see FindProgram) with the arguments and waits for it to end, at most
// environment.waitMilliseconds. With captureOutput its standard output is collected, and a
// program still running at the end of the wait is stopped; without it, such a program is left
// running (it may be the one showing the page) and is reaped by a later call.
RunResult RunProgram(const QString& program, const QStringList& arguments,
                     const OpenEnvironment& environment, bool captureOutput);

// Starts program with the arguments as a process of its own session, not a child of this one,
// and returns as soon as it runs: 0 when it was started, otherwise the errno of the failed step.
int StartDetached(const QString& program, const QStringList& arguments,
                  const OpenEnvironment& environment);

}  // namespace weblink

#include "link/program_start.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

namespace weblink {

namespace {

// The most of a query's output that is kept; a desktop file id is far shorter.
constexpr qsizetype kMaxOutput = 64 * 1024;

// Openers left running when the wait ended. They are our children, so they are reaped here once
// they have ended rather than left as zombies.
std::vector<pid_t>& LeftRunning() {
    static std::vector<pid_t> pids;
    return pids;
}

void ReapLeftRunning() {
    std::erase_if(LeftRunning(), [](pid_t pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) != 0;  // ended (pid) or no longer ours (-1)
    });
}

void WaitUntilEnded(pid_t pid, int* status) {
    while (waitpid(pid, status, 0) < 0 && errno == EINTR) {
    }
}

// A null-terminated vector of C strings, built before fork because the child may only call
// async-signal-safe functions.
class CStringVector {
  public:
    explicit CStringVector(std::vector<std::string> texts) : m_texts(std::move(texts)) {
        for (std::string& text : m_texts) {
            m_pointers.push_back(text.data());
        }
        m_pointers.push_back(nullptr);
    }
    CStringVector(const CStringVector&) = delete;
    CStringVector& operator=(const CStringVector&) = delete;

    char* const* Get() const { return m_pointers.data(); }

  private:
    std::vector<std::string> m_texts;
    std::vector<char*> m_pointers;
};

std::vector<std::string> ArgumentTexts(const QString& program, const QStringList& arguments) {
    std::vector<std::string> texts;
    texts.push_back(QFile::encodeName(QFileInfo(program).fileName()).toStdString());
    for (const QString& argument : arguments) {
        texts.push_back(argument.toLocal8Bit().toStdString());
    }
    return texts;
}

std::vector<std::string> EnvironmentTexts(const OpenEnvironment& environment) {
    std::vector<std::string> texts;
    for (const QString& entry : environment.variables.toStringList()) {
        texts.push_back(entry.toLocal8Bit().toStdString());
    }
    return texts;
}

// Everything a child needs, prepared in the parent.
struct ChildSetup {
    std::string path;
    CStringVector argv;
    CStringVector envp;
    int errorFd = -1;   // write end of the pipe that carries a failed step's errno
    int stdinFd = -1;   // becomes standard input
    int stdoutFd = -1;  // becomes standard output, when >= 0
    int stderrFd = -1;  // becomes standard error, when >= 0
};

// Async-signal-safe: dup2 onto target, keeping the descriptor open across exec.
void MoveTo(int fd, int target) {
    if (fd < 0) {
        return;
    }
    if (fd == target) {
        fcntl(fd, F_SETFD, 0);
    } else {
        dup2(fd, target);
    }
}

[[noreturn]] void ReportAndExit(int errorFd, int error) {
    if (write(errorFd, &error, sizeof error) < 0) {
        // Nothing else can be told from here.
    }
    _exit(127);
}

// Runs in the child after fork: only async-signal-safe calls from here on.
[[noreturn]] void ExecChild(const ChildSetup& setup) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    MoveTo(setup.stdinFd, STDIN_FILENO);
    MoveTo(setup.stdoutFd, STDOUT_FILENO);
    MoveTo(setup.stderrFd, STDERR_FILENO);
    execve(setup.path.c_str(), setup.argv.Get(), setup.envp.Get());
    ReportAndExit(setup.errorFd, errno);
}

// The errno a child reported, or 0 when the pipe closed without one (the exec succeeded).
int ReadStartError(int fd) {
    int error = 0;
    ssize_t count = 0;
    do {
        count = read(fd, &error, sizeof error);
    } while (count < 0 && errno == EINTR);
    return count == static_cast<ssize_t>(sizeof error) ? error : 0;
}

void CloseIfOpen(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

// Reads what is available without blocking; returns false at end of file or on an error.
bool ReadAvailable(int fd, QByteArray& output) {
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count > 0) {
            const qsizetype room = kMaxOutput - output.size();
            output.append(buffer, std::min<qsizetype>(count, std::max<qsizetype>(room, 0)));
            continue;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        return count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

}  // namespace

OpenEnvironment OpenEnvironment::System() {
    return OpenEnvironment{QProcessEnvironment::systemEnvironment()};
}

QString FindProgram(const QString& name, const OpenEnvironment& environment) {
    if (name.isEmpty()) {
        return {};
    }
    if (name.contains(QLatin1Char('/'))) {
        return name;
    }
    // The search path execvp uses when PATH is unset.
    const QString path =
        environment.variables.value(QStringLiteral("PATH"), QStringLiteral("/bin:/usr/bin"));
    QString notExecutable;
    for (const QString& directory : path.split(QLatin1Char(':'))) {
        // An empty entry would mean the current directory, which is never searched here.
        if (directory.isEmpty()) {
            continue;
        }
        const QString candidate = directory + QLatin1Char('/') + name;
        const QFileInfo info(candidate);
        if (!info.exists() || info.isDir()) {
            continue;
        }
        if (access(QFile::encodeName(candidate).constData(), X_OK) == 0) {
            return candidate;
        }
        if (notExecutable.isEmpty()) {
            notExecutable = candidate;
        }
    }
    return notExecutable;
}

RunResult RunProgram(const QString& program, const QStringList& arguments,
                     const OpenEnvironment& environment, bool captureOutput) {
    ReapLeftRunning();
    RunResult result;
    ChildSetup setup{QFile::encodeName(program).toStdString(),
                     CStringVector(ArgumentTexts(program, arguments)),
                     CStringVector(EnvironmentTexts(environment))};

    int errorPipe[2] = {-1, -1};
    int outputPipe[2] = {-1, -1};
    if (pipe2(errorPipe, O_CLOEXEC) != 0 || (captureOutput && pipe2(outputPipe, O_CLOEXEC) != 0)) {
        result.startError = errno;
        CloseIfOpen(errorPipe[0]);
        CloseIfOpen(errorPipe[1]);
        return result;
    }
    int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    setup.errorFd = errorPipe[1];
    setup.stdinFd = devNull;
    setup.stdoutFd = outputPipe[1];
    // A query's complaints are of no use to the user; an opener's go where ours go.
    setup.stderrFd = captureOutput ? devNull : -1;

    const pid_t pid = fork();
    if (pid == 0) {
        ExecChild(setup);
    }
    const int forkError = errno;
    CloseIfOpen(errorPipe[1]);
    CloseIfOpen(outputPipe[1]);
    CloseIfOpen(devNull);
    if (pid < 0) {
        CloseIfOpen(errorPipe[0]);
        CloseIfOpen(outputPipe[0]);
        result.startError = forkError;
        return result;
    }
    const int startError = ReadStartError(errorPipe[0]);
    CloseIfOpen(errorPipe[0]);
    if (startError != 0) {
        int status = 0;
        WaitUntilEnded(pid, &status);
        CloseIfOpen(outputPipe[0]);
        result.startError = startError;
        return result;
    }

    if (outputPipe[0] >= 0) {
        fcntl(outputPipe[0], F_SETFL, O_NONBLOCK);
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(std::max(environment.waitMilliseconds, 0));
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) {
            if (outputPipe[0] >= 0) {
                ReadAvailable(outputPipe[0], result.output);
            }
            if (WIFEXITED(status)) {
                result.state = RunResult::State::Exited;
                result.exitStatus = WEXITSTATUS(status);
            } else {
                result.state = RunResult::State::Signalled;
            }
            break;
        }
        if (ended < 0 && errno != EINTR) {
            // Reaped elsewhere: it ran, and how it ended is not known.
            result.state = RunResult::State::StillRunning;
            break;
        }
        const auto remaining =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (remaining.count() <= 0) {
            result.state = RunResult::State::StillRunning;
            if (captureOutput) {
                kill(pid, SIGKILL);
                WaitUntilEnded(pid, &status);
            } else {
                LeftRunning().push_back(pid);
            }
            break;
        }
        // The child's end is not signalled on a descriptor, so look again after a short pause;
        // output that arrives meanwhile wakes the poll early.
        const int pause = static_cast<int>(std::min<long long>(remaining.count(), 5));
        pollfd watched{outputPipe[0], POLLIN, 0};
        poll(&watched, outputPipe[0] >= 0 ? 1 : 0, pause);
        if (outputPipe[0] >= 0 && (watched.revents & (POLLIN | POLLHUP)) != 0 &&
            !ReadAvailable(outputPipe[0], result.output)) {
            CloseIfOpen(outputPipe[0]);
        }
    }
    CloseIfOpen(outputPipe[0]);
    return result;
}

int StartDetached(const QString& program, const QStringList& arguments,
                  const OpenEnvironment& environment) {
    ReapLeftRunning();
    ChildSetup setup{QFile::encodeName(program).toStdString(),
                     CStringVector(ArgumentTexts(program, arguments)),
                     CStringVector(EnvironmentTexts(environment))};
    int errorPipe[2] = {-1, -1};
    if (pipe2(errorPipe, O_CLOEXEC) != 0) {
        return errno;
    }
    int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    setup.errorFd = errorPipe[1];
    setup.stdinFd = devNull;

    // Fork twice: the middle process ends at once, so the started program belongs to no one
    // here and leaves no zombie behind when it ends. The second fork is _Fork, which runs no
    // fork handlers and so is safe in the child of a process with threads.
    const pid_t middle = fork();
    if (middle == 0) {
        const pid_t started = _Fork();
        if (started == 0) {
            setsid();
            ExecChild(setup);
        }
        if (started < 0) {
            ReportAndExit(setup.errorFd, errno);
        }
        _exit(0);
    }
    const int forkError = errno;
    CloseIfOpen(errorPipe[1]);
    CloseIfOpen(devNull);
    if (middle < 0) {
        CloseIfOpen(errorPipe[0]);
        return forkError;
    }
    int status = 0;
    WaitUntilEnded(middle, &status);
    // The pipe closes when the program has been executed, or carries the errno of the failure.
    const int startError = ReadStartError(errorPipe[0]);
    CloseIfOpen(errorPipe[0]);
    return startError;
}

}  // namespace weblink

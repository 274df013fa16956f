/*
 * Runs a program as a child process with pipes on its standard streams, and hands back what it
 * wrote and how it exited. Spawn makes the pipes and starts the child, leaving the caller the
 * write end of its input and the read ends of its output and errors. RunProgram then moves all
 * three streams in one poll loop, while FirstAnswerWhileInputOpen sends one piece of input and
 * waits for a line with the input still open. Both close their pipe ends before Wait collects the
 * child.
 */
#include "run_cli.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

extern char** environ;

namespace projkit::cli::testing {

namespace {

struct Pipe {
    int read = -1;
    int write = -1;
};

Pipe MakePipe() {
    int fds[2];
    // Close-on-exec leaves the child only the copies made by dup2. If it inherited the write end
    // of its own input, it would never see that input end.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe2 failed");
    }
    return {fds[0], fds[1]};
}

// Sets the descriptor to -1, so a second call does nothing and the poll loop can tell which pipes
// are still open.
void CloseFd(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

struct Process {
    pid_t pid = 0;
    Pipe in;
    Pipe out;
    Pipe err;
};

Process Spawn(const char* program, const std::vector<std::string>& args, const char* stdoutPath) {
    // Writing to a program that has already exited must fail with EPIPE, not kill the test.
    signal(SIGPIPE, SIG_IGN);

    Process process;
    Pipe& in = process.in;
    Pipe& out = process.out;
    Pipe& err = process.err;
    in = MakePipe();
    out = MakePipe();
    err = MakePipe();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO);
    if (stdoutPath != nullptr) {
        // Without O_CREAT the path must already exist. Nothing then writes to the out pipe, so its
        // reader sees the end at once.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutPath, O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
    }
    posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    // An ignored signal stays ignored across exec, so SIGPIPE is put back to its default for the
    // child.
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> argv0 = {program};
    argv0.insert(argv0.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argv0) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    const int spawned =
        posix_spawn(&process.pid, program, &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent must drop its copies of the child's ends: while it held out.write or err.write,
    // reading those pipes would never reach the end.
    CloseFd(in.read);
    CloseFd(out.write);
    CloseFd(err.write);
    if (spawned != 0) {
        CloseFd(in.write);
        CloseFd(out.read);
        CloseFd(err.read);
        throw std::runtime_error(std::string("cannot start ") + program);
    }

    return process;
}

// Gives the exit code, or -1 for a child ended by a signal.
int Wait(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string FirstAnswerWhileInputOpen(const std::vector<std::string>& args, std::string_view line,
                                      int timeoutMs) {
    Process process = Spawn(PROJKIT_CLI_PATH, args, nullptr);
    std::string answer;
    if (write(process.in.write, line.data(), line.size()) == static_cast<ssize_t>(line.size())) {
        char buffer[256];
        pollfd fd{process.out.read, POLLIN, 0};
        // The timeout applies to each wait, not to the whole answer. On a timeout or end of
        // output, the text so far is returned, perhaps empty.
        while (answer.find('\n') == std::string::npos && poll(&fd, 1, timeoutMs) > 0) {
            const ssize_t n = read(process.out.read, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            answer.append(buffer, static_cast<std::size_t>(n));
        }
    }
    CloseFd(process.in.write);
    CloseFd(process.out.read);
    CloseFd(process.err.read);
    Wait(process.pid);
    return answer;
}

CliRun RunCli(const std::vector<std::string>& args, std::string_view input,
              const char* stdoutPath) {
    return RunProgram(PROJKIT_CLI_PATH, args, input, stdoutPath);
}

CliRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                  std::string_view input, const char* stdoutPath) {
    Process process = Spawn(program.c_str(), args, stdoutPath);
    pid_t pid = process.pid;
    Pipe& in = process.in;
    Pipe& out = process.out;
    Pipe& err = process.err;
    // A blocking write of a large input could stall against a child that is itself blocked on a
    // full output pipe.
    fcntl(in.write, F_SETFL, O_NONBLOCK);
    std::size_t written = 0;
    if (input.empty()) {
        CloseFd(in.write);
    }
    CliRun run;
    char buffer[65536];
    while (out.read >= 0 || err.read >= 0) {
        pollfd fds[3];
        nfds_t count = 0;
        const auto watch = [&](int fd, short events) {
            if (fd >= 0) {
                fds[count++] = {fd, events, 0};
            }
        };
        watch(out.read, POLLIN);
        watch(err.read, POLLIN);
        watch(in.write, POLLOUT);
        if (poll(fds, count, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (nfds_t i = 0; i < count; ++i) {
            if (fds[i].revents == 0) {
                continue;
            }
            const int fd = fds[i].fd;
            if (fd == in.write) {
                const ssize_t n = write(fd, input.data() + written, input.size() - written);
                if (n > 0) {
                    written += static_cast<std::size_t>(n);
                }
                // A full pipe keeps the input open for the next round: if 65536 of 100000 bytes
                // went through, the next write offers the remaining 34464. Other errors, such as
                // EPIPE from a child that stopped reading, end the input early.
                if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) {
                    CloseFd(in.write);
                }
                continue;
            }
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n > 0) {
                (fd == out.read ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                CloseFd(fd == out.read ? out.read : err.read);
            }
        }
    }
    // The child may close its outputs with input left over; closing here keeps Wait from hanging
    // on a child still reading.
    CloseFd(in.write);
    run.status = Wait(pid);
    return run;
}

}  // namespace projkit::cli::testing

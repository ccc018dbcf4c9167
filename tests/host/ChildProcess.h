#pragma once

// A program run as a child of the test, its standard output on a pipe to the test. The child
// is bound to the test program's life (PR_SET_PDEATHSIG), so a test program that crashes or
// is killed takes it along; the object kills and reaps a child that is still running.

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/zj_Deadline.h"

// In a child between fork and exec: ask for SIGKILL when the test program ends, however it
// ends. If it has already gone (the parent changed before the request took hold), end now.
inline void zj_dieWithParent(pid_t parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
}

class ChildProcess {
public:
    // Where the child's standard error goes.
    enum class Errors { Discarded, OnOutput };

    // Runs `argv[0]` (a path, or a name looked up in PATH) with the arguments `argv` and this
    // process's environment, in which each "NAME=value" of `settings` replaces the variable of
    // that name or is added.
    ChildProcess(std::vector<std::string> argv, const std::vector<std::string>& settings, Errors errors) {
        int pipeEnds[2];
        if (argv.empty() || ::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
        // Everything is made before the fork: the child only execs.
        std::vector<std::string> variables;
        for (char** e = environ; *e; ++e) {
            const bool replaced = std::any_of(settings.begin(), settings.end(), [&](const std::string& s) {
                const std::size_t nameEnd = s.find('=') + 1;
                return std::strncmp(*e, s.c_str(), nameEnd) == 0;
            });
            if (!replaced) variables.push_back(*e);
        }
        variables.insert(variables.end(), settings.begin(), settings.end());
        std::vector<char*> envp, args;
        for (std::string& v : variables) envp.push_back(&v[0]);
        envp.push_back(nullptr);
        for (std::string& a : argv) args.push_back(&a[0]);
        args.push_back(nullptr);
        const pid_t parent = ::getpid();
        pid = ::fork();
        if (pid == 0) {
            zj_dieWithParent(parent);
            ::dup2(pipeEnds[1], 1);
            if (errors == Errors::OnOutput) {
                ::dup2(pipeEnds[1], 2);
            } else {
                const int quiet = ::open("/dev/null", O_WRONLY);
                if (quiet >= 0) ::dup2(quiet, 2);
            }
            ::execvpe(args[0], args.data(), envp.data());
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        if (pid < 0) {
            ::close(pipeEnds[0]);
            return;
        }
        output = pipeEnds[0];
    }
    ~ChildProcess() {
        end(SIGKILL);
        if (output >= 0) ::close(output);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid > 0 && output >= 0; }
    pid_t id() const { return pid; }

    // Waits up to `timeoutMs` for output and appends what has come to `into`; false on time-out
    // or once the output has ended.
    bool read(std::string& into, int timeoutMs) {
        pollfd p{output, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return false;
        char chunk[4096];
        const ssize_t n = ::read(output, chunk, sizeof chunk);
        if (n <= 0) return false;
        into.append(chunk, std::size_t(n));
        return true;
    }

    bool isRunning() {
        if (exited || pid <= 0) return false;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        // ECHILD: something else reaped it (a test that reaps every child it inherits).
        if (done == pid || (done < 0 && errno == ECHILD)) exited = true;
        return !exited;
    }

    // Waits for the exit; the wait status, or -1 on time-out.
    int waitExit(int timeoutMs = 10000) {
        return zj_waitUntil([&] { return !isRunning(); }, timeoutMs, 5) ? status : -1;
    }
    // The wait status of a child that has ended (0 when something else reaped it).
    int exitStatus() const { return status; }

    // Sends `signal` to a child that is still running and waits for it to end.
    void end(int signal) {
        if (pid <= 0 || exited) return;
        ::kill(pid, signal);
        ::waitpid(pid, &status, 0);
        exited = true;
    }

private:
    pid_t pid = -1;
    int output = -1;
    bool exited = false;
    int status = 0;
};

#pragma once

// Pieces of the host program's end-to-end tests: a private Xvfb, the host as a child process with
// its standard output on a pipe, an X connection that finds, closes and types into the host's
// window, and the check that the host, not some other program, listens on the game port.
// Children are bound to the test program's life (PR_SET_PDEATHSIG), so a test program that
// crashes or is killed takes its host and its X server with it.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// Last: Xlib's macros (None, True, Status) would clash with headers included after it.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

// In a child between fork and exec: ask for SIGKILL when the test program ends, however it
// ends. If it has already gone (the parent changed before the request took hold), end now.
inline void zj_dieWithParent(pid_t parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
}

using Clock = std::chrono::steady_clock;

inline const std::string kHostPath = std::string(ZJ_BINARY_DIR) + "/zj-host";

inline double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// A private Xvfb server on a free display number, ended with the object.
class PrivateXServer {
public:
    PrivateXServer() {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return;
        const std::string fd = std::to_string(pipeEnds[1]);
        const pid_t parent = ::getpid();
        pid = ::fork();
        if (pid == 0) {
            zj_dieWithParent(parent);
            ::close(pipeEnds[0]);
            const int quiet = ::open("/dev/null", O_WRONLY);
            if (quiet >= 0) {
                ::dup2(quiet, 1);
                ::dup2(quiet, 2);
            }
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        // Xvfb writes its display number once it accepts clients.
        std::string number;
        const auto deadline = Clock::now() + std::chrono::seconds(15);
        while (pid > 0 && Clock::now() < deadline && number.find('\n') == std::string::npos) {
            pollfd p{pipeEnds[0], POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char chunk[32];
            const ssize_t n = ::read(pipeEnds[0], chunk, sizeof chunk);
            if (n <= 0) break;
            number.append(chunk, std::size_t(n));
        }
        ::close(pipeEnds[0]);
        if (number.find('\n') != std::string::npos) name = ":" + number.substr(0, number.find('\n'));
    }
    ~PrivateXServer() {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    // The display name (":5"), empty when the server did not start.
    const std::string& display() const { return name; }

private:
    pid_t pid = -1;
    std::string name;
};

// The host program as a child process on the given display, its standard output on a pipe.
class HostProcess {
public:
    explicit HostProcess(const std::string& display) {
        int pipeEnds[2];
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
        // The environment is made before the fork: the child only execs.
        std::vector<std::string> variables;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "DISPLAY=", 8) != 0) variables.push_back(*e);
        variables.push_back("DISPLAY=" + display);
        std::vector<char*> envp;
        for (std::string& v : variables) envp.push_back(&v[0]);
        envp.push_back(nullptr);
        const pid_t parent = ::getpid();
        pid = ::fork();
        if (pid == 0) {
            zj_dieWithParent(parent);
            ::dup2(pipeEnds[1], 1);
            const int quiet = ::open("/dev/null", O_WRONLY);
            if (quiet >= 0) ::dup2(quiet, 2);
            ::execle(kHostPath.c_str(), kHostPath.c_str(), static_cast<char*>(nullptr), envp.data());
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        output = pipeEnds[0];
    }
    ~HostProcess() {
        if (pid > 0 && !exited) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (output >= 0) ::close(output);
    }

    bool started() const { return pid > 0 && output >= 0; }
    pid_t id() const { return pid; }

    // The next whole line of the host's output (without its line feed); false on time-out
    // or end of output.
    bool nextLine(std::string& line, int timeoutMs = 10000) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const std::size_t end = pending.find('\n');
            if (end != std::string::npos) {
                line = pending.substr(0, end);
                pending.erase(0, end + 1);
                return true;
            }
            const int left =
                int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
            if (left <= 0) return false;
            pollfd p{output, POLLIN, 0};
            if (::poll(&p, 1, left) <= 0) continue;
            char chunk[256];
            const ssize_t n = ::read(output, chunk, sizeof chunk);
            if (n <= 0) return false;
            pending.append(chunk, std::size_t(n));
        }
    }

    // Skips lines until one equals `wanted`.
    bool waitForLine(const std::string& wanted, int timeoutMs = 10000) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        std::string line;
        while (Clock::now() < deadline) {
            if (!nextLine(line, int(std::max(1.0, -msSince(deadline))))) return false;
            if (line == wanted) return true;
        }
        return false;
    }

    bool isRunning() {
        if (exited) return false;
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            exited = true;
            exitStatus = status;
        }
        return !exited;
    }

    // Waits for the exit; the wait status, or -1 on time-out.
    int waitExit(int timeoutMs = 10000) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (isRunning()) {
            if (Clock::now() > deadline) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return exitStatus;
    }

private:
    pid_t pid = -1;
    int output = -1;
    std::string pending;
    bool exited = false;
    int exitStatus = 0;
};

// A connection to one X display, with the host's window found by its title and process id.
class XSession {
public:
    // A busy X server may refuse a connection for a moment, so opening is retried.
    explicit XSession(const std::string& name) {
        if (name.empty()) return;
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (!(display = ::XOpenDisplay(name.c_str())) && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~XSession() {
        if (display) ::XCloseDisplay(display);
    }
    bool isOpen() const { return display != nullptr; }

    // The window titled `title` of process `pid`, searched depth-first below the root; 0 if none.
    Window find(const char* title, pid_t pid, int timeoutMs = 10000) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Clock::now() < deadline) {
            const Window w = search(DefaultRootWindow(display), title, pid, 0);
            if (w) return w;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return 0;
    }

    // Asks the window to close as a window manager would (WM_DELETE_WINDOW).
    void requestClose(Window w) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = w;
        event.xclient.message_type = ::XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(::XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        ::XSendEvent(display, w, False, NoEventMask, &event);
        ::XFlush(display);
    }

    // Presses or releases a key through XTest, loaded at run time; false without XTest.
    bool fakeKey(KeySym key, bool down) {
        using FakeKey = int (*)(::Display*, unsigned, int, unsigned long);
        static void* library = ::dlopen("libXtst.so.6", RTLD_NOW);
        if (!library) return false;
        const auto fake = reinterpret_cast<FakeKey>(::dlsym(library, "XTestFakeKeyEvent"));
        if (!fake) return false;
        fake(display, ::XKeysymToKeycode(display, key), down ? True : False, CurrentTime);
        ::XFlush(display);
        return true;
    }

private:
    // The window's _NET_WM_PID, or -1 when it has none.
    long ownerOf(Window w) {
        const Atom property = ::XInternAtom(display, "_NET_WM_PID", False);
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        long owner = -1;
        if (::XGetWindowProperty(display, w, property, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                                 &after, &data) == Success &&
            data) {
            if (format == 32 && count == 1) owner = *reinterpret_cast<long*>(data);
            ::XFree(data);
        }
        return owner;
    }

    Window search(Window at, const char* title, pid_t pid, int depth) {
        char* name = nullptr;
        if (::XFetchName(display, at, &name) && name) {
            const bool match = std::strcmp(name, title) == 0;
            ::XFree(name);
            if (match && ownerOf(at) == long(pid)) return at;
        }
        if (depth > 3) return 0;
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        if (!::XQueryTree(display, at, &root, &parent, &children, &count)) return 0;
        Window found = 0;
        for (unsigned i = 0; i < count && !found; ++i) found = search(children[i], title, pid, depth + 1);
        if (children) ::XFree(children);
        return found;
    }

    ::Display* display = nullptr;
};

// Whether process `pid` holds a socket listening on TCP `port` (IPv4 or IPv6, any address):
// the listening sockets' inodes come from /proc/net/tcp{,6}, the process's from its fd links.
inline bool zj_processListensOn(pid_t pid, int port) {
    std::vector<std::string> inodes;
    char wantedPort[8];
    std::snprintf(wantedPort, sizeof wantedPort, "%04X", port);
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line);  // column titles
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >>
                inode;
            const std::size_t colon = local.rfind(':');
            if (colon != std::string::npos && local.substr(colon + 1) == wantedPort && state == "0A")
                inodes.push_back("socket:[" + inode + "]");
        }
    }
    if (inodes.empty()) return false;
    const std::string fdDir = "/proc/" + std::to_string(pid) + "/fd";
    DIR* dir = ::opendir(fdDir.c_str());
    if (!dir) return false;
    bool found = false;
    while (dirent* entry = ::readdir(dir)) {
        char target[64] = {};
        const std::string link = fdDir + "/" + entry->d_name;
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        if (n > 0 &&
            std::find(inodes.begin(), inodes.end(), std::string(target, std::size_t(n))) != inodes.end()) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// Waits until the host listens on `port` itself. Returns an empty string then; otherwise what
// went wrong: the port taken by another program (the host reported a socket error), the host
// gone, or the time-out. Lines the host prints meanwhile are consumed.
inline std::string zj_waitUntilHostListens(HostProcess& host, int port, int timeoutMs = 10000) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (zj_processListensOn(host.id(), port)) return std::string();
        std::string line;
        if (host.nextLine(line, 20)) {
            if (line.compare(0, 7, "error :") == 0)
                return "port " + std::to_string(port) + " is taken by another program: the host " +
                       "could not listen on it (it said \"" + line + "\"); end that program and run " +
                       "the test again";
            continue;
        }
        if (!host.isRunning()) return "the host ended before it listened on port " + std::to_string(port);
        if (Clock::now() > deadline)
            return "the host did not listen on port " + std::to_string(port) + " within " +
                   std::to_string(timeoutMs) + " ms";
    }
}

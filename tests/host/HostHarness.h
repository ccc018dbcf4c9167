#pragma once

// Pieces of the host program's end-to-end tests: a private Xvfb, the host as a child process with
// its standard output on a pipe, an X connection that finds, closes and types into the host's
// window, and the check that the host, not some other program, listens on the game port.
// Children are bound to the test program's life (see ChildProcess.h), so a test program that
// crashes or is killed takes its host and its X server with it.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/host/ChildProcess.h"
#include "tests/zj_Deadline.h"
#include "tests/host/TcpTable.h"

// Last: Xlib's macros (None, True, Status) would clash with headers included after it.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

inline const std::string kHostPath = std::string(ZJ_BINARY_DIR) + "/zj-host";

inline double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// A private Xvfb server on a free display number, ended with the object.
class PrivateXServer : public ChildProcess {
public:
    // Xvfb writes its display number to its standard output once it accepts clients.
    PrivateXServer()
        : ChildProcess({"Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {},
                       Errors::Discarded) {
        std::string number;
        const auto deadline = Clock::now() + std::chrono::seconds(15);
        while (started() && number.find('\n') == std::string::npos) {
            const int left = zj_msLeft(deadline);
            if (left <= 0 || !read(number, left)) break;
        }
        if (number.find('\n') != std::string::npos) name = ":" + number.substr(0, number.find('\n'));
    }
    // A terminated Xvfb removes its lock file and socket; a killed one would leave them.
    ~PrivateXServer() { end(SIGTERM); }

    // The display name (":5"), empty when the server did not start.
    const std::string& display() const { return name; }

private:
    std::string name;
};

// The host program as a child process on the given display, its standard output on a pipe.
class HostProcess : public ChildProcess {
public:
    explicit HostProcess(const std::string& display)
        : ChildProcess({kHostPath}, {"DISPLAY=" + display}, Errors::Discarded) {}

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
            const int left = zj_msLeft(deadline);
            if (left <= 0 || !read(pending, left)) return false;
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

private:
    std::string pending;
};

// A connection to one X display, with the host's window found by its title and process id.
class XSession {
public:
    // A busy X server may refuse a connection for a moment, so opening is retried.
    explicit XSession(const std::string& name) {
        if (name.empty()) return;
        zj_waitUntil([&] { return (display = ::XOpenDisplay(name.c_str())) != nullptr; }, 5000, 50);
    }
    ~XSession() {
        if (display) ::XCloseDisplay(display);
    }
    bool isOpen() const { return display != nullptr; }

    // The window titled `title` of process `pid`, searched depth-first below the root; 0 if none.
    Window find(const char* title, pid_t pid, int timeoutMs = 10000) {
        Window w = 0;
        zj_waitUntil([&] { return (w = search(DefaultRootWindow(display), title, pid, 0)) != 0; }, timeoutMs,
                     20);
        return w;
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

    // Waits until the contents of window `w` (its subwindows' included) have changed `draws`
    // times after the call, as they do on every frame the host draws; the count seen by the
    // deadline, or -1 without the X Damage extension (loaded at run time, as XTest is). A
    // window that has gone, with the host that drew it, counts no more changes.
    int countDraws(Window w, int draws, int timeoutMs = 5000) {
        using QueryExtension = int (*)(::Display*, int*, int*);
        using Create = XID (*)(::Display*, Drawable, int);
        using Subtract = void (*)(::Display*, XID, XID, XID);
        using Destroy = void (*)(::Display*, XID);
        static void* library = ::dlopen("libXdamage.so.1", RTLD_NOW);
        if (!library) return -1;
        const auto query = reinterpret_cast<QueryExtension>(::dlsym(library, "XDamageQueryExtension"));
        const auto create = reinterpret_cast<Create>(::dlsym(library, "XDamageCreate"));
        const auto subtract = reinterpret_cast<Subtract>(::dlsym(library, "XDamageSubtract"));
        const auto destroy = reinterpret_cast<Destroy>(::dlsym(library, "XDamageDestroy"));
        int eventBase = 0, errorBase = 0;
        if (!query || !create || !subtract || !destroy || !query(display, &eventBase, &errorBase)) return -1;
        // Xlib's default handler would end the test program over a window that has gone.
        const XErrorHandler previous = ::XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
        ::XSync(display, True);  // drops older events: only changes after this call count
        // "Non-empty" level: one notification, then none until the damage is subtracted again,
        // so a burst of drawing in one frame counts once.
        const int reportNonEmpty = 3;
        const int damageNotify = eventBase + 0;
        const XID damage = create(display, w, reportNonEmpty);
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        int seen = 0;
        while (seen < draws) {
            while (seen < draws && ::XPending(display)) {
                XEvent event;
                ::XNextEvent(display, &event);
                if (event.type != damageNotify) continue;
                ++seen;
                subtract(display, damage, 0, 0);
            }
            if (seen < draws && !zj_waitReadable(ConnectionNumber(display), deadline)) break;
        }
        destroy(display, damage);
        ::XSync(display, True);
        ::XSetErrorHandler(previous);
        return seen;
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
    for (const TcpSocketRow& row : zj_tcpSockets())
        if (row.localPort == port && row.state == ZJ_TCP_LISTEN)
            inodes.push_back("socket:[" + row.inode + "]");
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

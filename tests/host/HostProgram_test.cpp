// End-to-end tests of the zj-host program: it is started as a child process on the game port
// (ZJ_TEST_USES_GAME_PORT: CTest runs no two such programs at once), its standard output read
// through a pipe, a remote player played by a TCP client, the host's keys pressed through
// XTest and its window closed through the window manager protocol. Each test gives the host
// its own Xvfb server, so faked keys and closed windows never reach another test's windows.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/CGameServer.h"
#include "host/PlayerRecord.h"
#include "tests/host/TestClient.h"

// Last: Xlib's macros (None, True, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

using Clock = std::chrono::steady_clock;

const std::string kHostPath = std::string(ZJ_BINARY_DIR) + "/zj-host";

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// A private Xvfb server on a free display number, ended with the object.
class PrivateXServer {
public:
    PrivateXServer() {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return;
        const std::string fd = std::to_string(pipeEnds[1]);
        pid = ::fork();
        if (pid == 0) {
            ::close(pipeEnds[0]);
            const int quiet = ::open("/dev/null", O_WRONLY);
            if (quiet >= 0) {
                ::dup2(quiet, 1);
                ::dup2(quiet, 2);
            }
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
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
        pid = ::fork();
        if (pid == 0) {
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
            const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     deadline - Clock::now()).count());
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
        if (::XGetWindowProperty(display, w, property, 0, 1, False, XA_CARDINAL, &type, &format,
                                 &count, &after, &data) == Success && data) {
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

// Reads the host's messages: replies ("PK_S2C_" + count + records) and "YEAH!__" answers.
struct ReplyReader {
    explicit ReplyReader(TestClient& c) : client(c) {}

    // The next reply's records, counting any "YEAH!__" seen before it; false on time-out.
    bool nextReply(std::vector<PlayerRecord>& records, int timeoutMs = 3000) {
        char tag[TAG_SIZE];
        for (;;) {
            if (!client.receive(tag, TAG_SIZE, timeoutMs)) return false;
            if (zj_isTag(tag, TAG_YEAH)) {
                ++yeahCount;
                continue;
            }
            if (!zj_isTag(tag, TAG_SERVER_REPLY)) return false;
            std::uint8_t count = 0;
            if (!client.receive(&count, 1, timeoutMs)) return false;
            records.assign(count, PlayerRecord());
            if (count && !client.receive(records.data(), count * RECORD_SIZE, timeoutMs)) return false;
            arrival = Clock::now();
            return true;
        }
    }

    TestClient& client;
    int yeahCount = 0;
    Clock::time_point arrival;
};

std::string bytesOf(const PlayerRecord& r) {
    return std::string(reinterpret_cast<const char*>(&r), RECORD_SIZE);
}

// A host with its window found and a client connected; every test ends by closing the
// window and expecting exit status 0.
class HostProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::access(kHostPath.c_str(), X_OK) != 0) GTEST_SKIP() << "zj-host is not built";
        server = std::make_unique<PrivateXServer>();
        if (server->display().empty()) GTEST_SKIP() << "Xvfb could not be started";
        display = std::make_unique<XSession>(server->display());
        ASSERT_TRUE(display->isOpen());
        host = std::make_unique<HostProcess>(server->display());
        ASSERT_TRUE(host->started());
        std::string first;
        ASSERT_TRUE(host->nextLine(first));
        ASSERT_EQ(first, "24");   // the record size comes before any server line
        window = display->find("Host", host->id());
        ASSERT_NE(window, 0u);
    }

    void connect() {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < deadline) {
            client = std::make_unique<TestClient>(GAME_PORT);
            if (client->isOpen()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_TRUE(client && client->isOpen());
        ASSERT_TRUE(host->waitForLine("accepted!"));
        reader = std::make_unique<ReplyReader>(*client);
    }

    void closeWindowAndExpectCleanExit() {
        ASSERT_TRUE(host->isRunning());
        display->requestClose(window);
        const int status = host->waitExit();
        ASSERT_NE(status, -1) << "the host did not end after its window was closed";
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    PlayerRecord record(float x, float z, std::uint8_t jump, std::uint8_t mark) {
        PlayerRecord r;
        r.moveX = x;
        r.moveZ = z;
        r.jump = jump;
        for (int i = 0; i < 15; ++i) r.opaque[i] = std::uint8_t(mark + i);
        return r;
    }

    bool sendRecord(const PlayerRecord& r) {
        return client->send(tagBytes("PK_C2S_") + bytesOf(r));
    }

    // Destroyed in reverse: client, host, X connection, X server.
    std::unique_ptr<PrivateXServer> server;
    std::unique_ptr<XSession> display;
    Window window = 0;
    std::unique_ptr<HostProcess> host;
    std::unique_ptr<TestClient> client;
    std::unique_ptr<ReplyReader> reader;
};

}  // namespace

TEST_F(HostProgramTest, RepliesEveryFrameEchoingTheRemoteRecord) {
    connect();
    std::vector<PlayerRecord> records;
    ASSERT_TRUE(reader->nextReply(records));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(bytesOf(records[0]), std::string(RECORD_SIZE, '\0'));   // nothing received yet

    // Frame spacing: the host paces frames 15 ms apart from pacing end to pacing end.
    std::vector<double> gaps;
    Clock::time_point last = reader->arrival;
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(reader->nextReply(records));
        gaps.push_back(std::chrono::duration<double, std::milli>(reader->arrival - last).count());
        last = reader->arrival;
    }
    std::sort(gaps.begin(), gaps.end());
    double total = 0;
    for (double g : gaps) total += g;
    // Seen from the client, each gap also carries the delivery jitter of its two replies, so
    // a single gap (and under load even the median) can be short while the pacing is right;
    // the mean over many frames cannot. The upper bound only says that frames keep flowing
    // (a sanitizer build draws slowly).
    EXPECT_GE(total / gaps.size(), 14.5);
    EXPECT_LT(gaps[gaps.size() / 2], 40.0);

    // The remote record comes back byte for byte, the host's record has zeros after byte 8.
    const PlayerRecord sent = record(0.25f, -0.5f, 0, 0x41);
    ASSERT_TRUE(sendRecord(sent));
    bool echoed = false;
    for (int i = 0; i < 20 && !echoed; ++i) {
        ASSERT_TRUE(reader->nextReply(records));
        echoed = bytesOf(records[0]) == bytesOf(sent);
    }
    EXPECT_TRUE(echoed);
    EXPECT_EQ(bytesOf(records[1]).substr(9), std::string(15, '\0'));

    ASSERT_TRUE(client->send(tagBytes("READY?_")));
    for (int i = 0; i < 10 && reader->yeahCount == 0; ++i) ASSERT_TRUE(reader->nextReply(records));
    EXPECT_EQ(reader->yeahCount, 1);

    closeWindowAndExpectCleanExit();
}

TEST_F(HostProgramTest, ByeAndDisconnectLeaveTheHostRunning) {
    connect();
    std::vector<PlayerRecord> records;
    ASSERT_TRUE(reader->nextReply(records));
    ASSERT_TRUE(client->send(tagBytes("BYE!___")));
    ASSERT_TRUE(host->waitForLine("shutdown."));
    EXPECT_TRUE(client->waitEndOfStream());
    client->close();
    ASSERT_TRUE(host->waitForLine("disconnect."));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(host->isRunning());
    closeWindowAndExpectCleanExit();
}

TEST_F(HostProgramTest, HostKeysShowInTheHostRecord) {
    connect();
    if (!display->fakeKey(XK_Left, true)) GTEST_SKIP() << "XTest is not available";
    display->fakeKey(XK_Up, true);
    display->fakeKey(XK_x, true);
    std::vector<PlayerRecord> records;
    bool seen = false;
    for (int i = 0; i < 100 && !seen; ++i) {
        ASSERT_TRUE(reader->nextReply(records));
        seen = records[1].moveX == -1.0f && records[1].moveZ == -1.0f && records[1].jump == 1;
    }
    display->fakeKey(XK_x, false);
    display->fakeKey(XK_Up, false);
    display->fakeKey(XK_Left, false);
    EXPECT_TRUE(seen);
    bool released = false;
    for (int i = 0; i < 100 && !released; ++i) {
        ASSERT_TRUE(reader->nextReply(records));
        released = records[1].moveX == 0.0f && records[1].moveZ == 0.0f && records[1].jump == 0;
    }
    EXPECT_TRUE(released);
    closeWindowAndExpectCleanExit();
}

TEST_F(HostProgramTest, GarbageAndAStalledRecordDoNotStopTheFrames) {
    connect();
    std::vector<PlayerRecord> records;
    ASSERT_TRUE(reader->nextReply(records));   // the first draw has happened
    std::string garbage;
    std::uint32_t seed = 12345;
    for (int i = 0; i < 4000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        garbage += char(seed >> 24);
    }
    ASSERT_TRUE(client->send(garbage));   // read as 500 unknown tags
    ASSERT_TRUE(client->send(tagBytes("PK_C2S_") + std::string(10, '\x01')));   // stops mid-record
    // The slot spends about half a second on the unknown tags, then waits for the rest of
    // the record; the frames and replies go on all the while.
    const auto start = Clock::now();
    int replies = 0;
    while (msSince(start) < 1000) {
        if (!reader->nextReply(records, 1000)) {
            ADD_FAILURE() << "no reply after " << msSince(start) << " ms, " << replies << " replies";
            break;
        }
        ++replies;
    }
    EXPECT_GE(replies, 20);
    EXPECT_TRUE(host->isRunning());
    closeWindowAndExpectCleanExit();
}

TEST_F(HostProgramTest, ResetConnectionIsADisconnect) {
    connect();
    std::vector<PlayerRecord> records;
    ASSERT_TRUE(reader->nextReply(records));
    ASSERT_TRUE(client->send(tagBytes("PK_C2S_") + std::string(5, '\x02')));
    client->reset();
    ASSERT_TRUE(host->waitForLine("disconnect."));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(host->isRunning());
    closeWindowAndExpectCleanExit();
}

TEST_F(HostProgramTest, ClosingTheWindowBeforeAnyClientEndsCleanly) {
    closeWindowAndExpectCleanExit();
}

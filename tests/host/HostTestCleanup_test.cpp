// Runs the host program's end-to-end test program (host_HostProgram_test) as a child, the way
// CTest does, in two situations it must come through: port 22222 held by another program, and
// the test program killed while its host runs. This program makes itself a child subreaper, so
// whatever the child leaves behind is handed to it, where the test sees it (and then ends it).
// It holds the game port itself: ZJ_TEST_USES_GAME_PORT.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/CGameServer.h"
#include "tests/host/ChildProcess.h"
#include "tests/zj_Deadline.h"
#include "tests/host/TestClient.h"

namespace {

const std::string kHostTests = std::string(ZJ_BINARY_DIR) + "/host_HostProgram_test";

struct Process {
    pid_t pid;
    std::string name;  // the command name from /proc/<pid>/stat
};

// The processes whose parent is `parent`, read from /proc.
std::vector<Process> childrenOf(pid_t parent) {
    std::vector<Process> found;
    DIR* proc = ::opendir("/proc");
    if (!proc) return found;
    while (dirent* entry = ::readdir(proc)) {
        const pid_t pid = pid_t(std::atoi(entry->d_name));
        if (pid <= 0) continue;
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string stat;
        if (!std::getline(in, stat)) continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const std::size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        char state = 0;
        int ppid = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) != 2) continue;
        if (ppid == parent && state != 'Z') found.push_back({pid, stat.substr(open + 1, close - open - 1)});
    }
    ::closedir(proc);
    return found;
}

std::string describe(const std::vector<Process>& processes) {
    std::string text;
    for (const Process& p : processes) text += " " + p.name + "(" + std::to_string(p.pid) + ")";
    return text;
}

// The child test program with its standard output and error on one pipe.
class TestProgram : public ChildProcess {
public:
    explicit TestProgram(const std::vector<std::string>& arguments)
        : ChildProcess(withProgram(arguments), {}, Errors::OnOutput) {}

    // Reads the output until the program ends; the wait status, or -1 when it runs past the
    // deadline. The pipe may stay open in a leftover grandchild, so the end is judged by
    // waitpid, not by the end of the output.
    int waitEnd(int timeoutMs) {
        const bool ended = zj_waitUntil(
            [&] {
                drain();
                return !isRunning();
            },
            timeoutMs, 20);
        drain();
        return ended ? exitStatus() : -1;
    }

    const std::string& outputText() {
        drain();
        return text;
    }

private:
    static std::vector<std::string> withProgram(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), kHostTests);
        return arguments;
    }
    // Takes what the program has written so far, without waiting.
    void drain() {
        while (read(text, 0)) {}
    }

    std::string text;
};

class HostTestCleanup : public ::testing::Test {
protected:
    void SetUp() override {
        if (::access(kHostTests.c_str(), X_OK) != 0) GTEST_SKIP() << "host_HostProgram_test is not built";
        ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0) << std::strerror(errno);
    }

    // Ends whatever is left, so this test leaves nothing running either.
    void TearDown() override {
        for (const Process& p : childrenOf(::getpid())) ::kill(p.pid, SIGKILL);
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {}
    }

    // Waits until no process is left under this one; the ones still there at the deadline.
    std::vector<Process> leftoversAfter(int timeoutMs) {
        std::vector<Process> left;
        zj_waitUntil(
            [&] {
                while (::waitpid(-1, nullptr, WNOHANG) > 0) {}
                left = childrenOf(::getpid());
                return left.empty();
            },
            timeoutMs, 20);
        return left;
    }
};

// A listener on the game port, as a host started by hand would hold it.
class PortHolder {
public:
    PortHolder() {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        const sockaddr_in address = zj_ipv4Address(INADDR_ANY, GAME_PORT);
        bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                ::listen(fd, 8) == 0;
    }
    ~PortHolder() { ::close(fd); }
    bool holds() const { return bound; }

private:
    int fd = -1;
    bool bound = false;
};

}  // namespace

TEST_F(HostTestCleanup, PortHeldByAnotherProgramFailsSayingSo) {
    PortHolder stranger;
    ASSERT_TRUE(stranger.holds()) << "port " << GAME_PORT << " is taken by another program";
    TestProgram program({"--gtest_filter=HostProgramTest.RepliesEveryFrameEchoingTheRemoteRecord"});
    ASSERT_TRUE(program.started());
    const int status = program.waitEnd(120000);
    ASSERT_NE(status, -1) << "the test program did not end:\n" << program.outputText();
    if (program.outputText().find("Xvfb could not be started") != std::string::npos)
        GTEST_SKIP() << "Xvfb could not be started";
    // A failure, not a crash, and one that names the cause.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << ":\n" << program.outputText();
    EXPECT_EQ(WEXITSTATUS(status), 1) << program.outputText();
    EXPECT_NE(program.outputText().find("port 22222 is taken by another program"), std::string::npos)
        << program.outputText();
    const std::vector<Process> left = leftoversAfter(10000);
    EXPECT_TRUE(left.empty()) << "left running:" << describe(left);
}

TEST_F(HostTestCleanup, KilledTestProgramTakesItsHostAndXServerAlong) {
    // Repeated, so that a host is running whenever this test looks.
    TestProgram program(
        {"--gtest_filter=HostProgramTest.RepliesEveryFrameEchoingTheRemoteRecord", "--gtest_repeat=20"});
    ASSERT_TRUE(program.started());
    bool hostUp = false, serverUp = false;
    zj_waitUntil(
        [&] {
            hostUp = serverUp = false;
            for (const Process& p : childrenOf(program.id())) {
                hostUp = hostUp || p.name == "zj-host";
                serverUp = serverUp || p.name == "Xvfb";
            }
            return hostUp && serverUp;
        },
        60000, 10);
    if (!serverUp && program.outputText().find("Xvfb could not be started") != std::string::npos)
        GTEST_SKIP() << "Xvfb could not be started";
    ASSERT_TRUE(hostUp && serverUp) << "the test program did not start its host and X server:\n"
                                    << program.outputText();
    program.end(SIGKILL);
    const std::vector<Process> left = leftoversAfter(10000);
    EXPECT_TRUE(left.empty()) << "left running:" << describe(left);
}

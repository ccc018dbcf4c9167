#include "platform/zj_Socket.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "tests/zj_Deadline.h"

namespace {

// A connected pair of stream sockets; both ends close with the object.
struct SocketPair {
    SocketPair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, end), 0); }
    ~SocketPair() {
        for (int& e : end)
            if (e >= 0) ::close(e);
    }
    void close(int i) {
        ::close(end[i]);
        end[i] = -1;
    }
    int end[2] = {-1, -1};
};

// Waits until thread `tid` of this process sits in system call `number` (its
// /proc/self/task/<tid>/syscall starts with the number), so a test acts on a call that is
// really blocked instead of guessing with a sleep. False at the deadline.
bool waitUntilBlockedIn(const std::atomic<pid_t>& tid, long number, int timeoutMs = 10000) {
    return zj_waitUntil(
        [&] {
            if (tid.load() <= 0) return false;
            std::ifstream in("/proc/self/task/" + std::to_string(tid.load()) + "/syscall");
            long current = -1;
            return in >> current && current == number;
        },
        timeoutMs);
}

std::atomic<int> signalsSeen{0};
void countSignal(int) { ++signalsSeen; }

// Installs a SIGUSR1 handler without SA_RESTART, so blocked calls see EINTR.
struct InterruptingSignal {
    InterruptingSignal() {
        struct sigaction action {};
        action.sa_handler = countSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        ::sigaction(SIGUSR1, &action, &previous);
    }
    ~InterruptingSignal() { ::sigaction(SIGUSR1, &previous, nullptr); }
    struct sigaction previous {};
};

// Signals thread `target` (kernel id `tid`) five times while it is blocked in system call
// `number`, as a profiler or debugger might: each signal goes to a call that is really
// blocked, and the next waits until the handler has run and the call is blocked again.
// Stops early once `done` is set, that is when the call has returned.
void pester(pthread_t target, const std::atomic<pid_t>& tid, long number, const std::atomic<bool>& done) {
    for (int i = 0; i < 5 && !done.load(); ++i) {
        if (!waitUntilBlockedIn(tid, number)) return;
        const int before = signalsSeen.load();
        ::pthread_kill(target, SIGUSR1);
        if (!zj_waitUntil([&] { return signalsSeen.load() > before; })) return;
    }
}

// The blocked call of thread `target` survives signals: the handler runs, and the call
// blocks again instead of returning.
void expectBlockedCallOutlastsSignals(pthread_t target, const std::atomic<pid_t>& tid, long number,
                                      const std::atomic<bool>& done) {
    EXPECT_TRUE(waitUntilBlockedIn(tid, number));
    const int before = signalsSeen.load();
    pester(target, tid, number, done);
    EXPECT_GT(signalsSeen.load(), before);
    EXPECT_TRUE(waitUntilBlockedIn(tid, number));
    EXPECT_FALSE(done.load());
}

}  // namespace

TEST(ZjSocket, ReceiveInterruptedBySignalIsResumed) {
    InterruptingSignal handler;
    SocketPair pair;
    std::atomic<bool> done{false};
    int result = 0;
    int code = 0;
    char got[4] = {};
    std::atomic<pid_t> tid{0};
    std::thread reader([&] {
        tid = pid_t(::syscall(SYS_gettid));
        result = zj_recv(pair.end[0], got, sizeof got, 0);
        code = errno;
        done = true;
    });
    // Signals that arrive inside the blocked call interrupt it; afterwards it must block again.
    expectBlockedCallOutlastsSignals(reader.native_handle(), tid, SYS_recvfrom, done);
    ASSERT_EQ(::write(pair.end[1], "ping", 4), 4);
    reader.join();
    EXPECT_EQ(result, 4) << "errno " << code;
    EXPECT_EQ(std::string(got, 4), "ping");
}

TEST(ZjSocket, AcceptInterruptedBySignalIsResumed) {
    InterruptingSignal handler;
    const zj_Socket listener = zj_socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_NE(listener, ZJ_INVALID_SOCKET);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(zj_bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(zj_listen(listener, 4), 0);
    int size = sizeof address;
    ASSERT_EQ(zj_getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);

    std::atomic<bool> done{false};
    std::atomic<pid_t> tid{0};
    zj_Socket accepted = ZJ_INVALID_SOCKET;
    std::thread acceptor([&] {
        tid = pid_t(::syscall(SYS_gettid));
        sockaddr_in peer{};
        int peerSize = sizeof peer;
        accepted = zj_accept(listener, reinterpret_cast<sockaddr*>(&peer), &peerSize);
        done = true;
    });
    expectBlockedCallOutlastsSignals(acceptor.native_handle(), tid, SYS_accept4, done);
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    acceptor.join();
    EXPECT_NE(accepted, ZJ_INVALID_SOCKET);
    if (accepted != ZJ_INVALID_SOCKET) zj_closesocket(accepted);
    ::close(client);
    zj_closesocket(listener);
}

TEST(ZjSocket, ShutdownOfListenerWakesPendingAccept) {
    const zj_Socket listener = zj_socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(zj_bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(zj_listen(listener, 4), 0);
    std::atomic<bool> done{false};
    std::atomic<pid_t> tid{0};
    zj_Socket accepted = 0;
    std::thread acceptor([&] {
        tid = pid_t(::syscall(SYS_gettid));
        accepted = zj_accept(listener, nullptr, nullptr);
        done = true;
    });
    // The shutdown must wake an accept that is already waiting, not one yet to begin.
    EXPECT_TRUE(waitUntilBlockedIn(tid, SYS_accept4)) << "the acceptor never blocked in accept";
    EXPECT_FALSE(done.load());
    zj_shutdown(listener, ZJ_SD_BOTH);
    acceptor.join();
    EXPECT_EQ(accepted, ZJ_INVALID_SOCKET);
    zj_closesocket(listener);
}

TEST(ZjSocket, SendToClosedPeerFailsWithoutSignal) {
    // SIGPIPE would end the test program; the failure must come back as a result instead.
    SocketPair pair;
    pair.close(1);
    EXPECT_EQ(zj_send(pair.end[0], "x", 1, 0), -1);
    EXPECT_EQ(zj_socketError(), EPIPE);
    EXPECT_FALSE(zj_sendAll(pair.end[0], "abc", 3, 100));
}

TEST(ZjSocket, SendAllGivesUpWhenThePeerStopsReading) {
    SocketPair pair;
    const int small = 4096;
    ::setsockopt(pair.end[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    const std::vector<char> big(4 << 20, 'x');
    const auto start = Clock::now();
    EXPECT_FALSE(zj_sendAll(pair.end[0], big.data(), big.size(), 200));
    EXPECT_EQ(zj_socketError(), ETIMEDOUT);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    EXPECT_GE(ms, 190.0);
    EXPECT_LT(ms, 2000.0);
}

TEST(ZjSocket, SendAllAndReceiveAllMoveWholeBuffersInPieces) {
    SocketPair pair;
    std::string message(100000, '\0');
    for (std::size_t i = 0; i < message.size(); ++i) message[i] = char(i * 7);
    std::string got(message.size(), '\0');
    bool received = false;
    std::thread reader([&] { received = zj_recvAll(pair.end[1], &got[0], got.size()); });
    EXPECT_TRUE(zj_sendAll(pair.end[0], message.data(), message.size(), 1000));
    reader.join();
    EXPECT_TRUE(received);
    EXPECT_EQ(got, message);
}

TEST(ZjSocket, ReceiveAllFailsWhenPeerClosesMidway) {
    SocketPair pair;
    ASSERT_EQ(::write(pair.end[1], "half", 4), 4);
    pair.close(1);
    char buffer[8];
    EXPECT_FALSE(zj_recvAll(pair.end[0], buffer, sizeof buffer));
}

TEST(ZjSocket, BadSizesAreRefused) {
    SocketPair pair;
    int size = -1;
    sockaddr_in address{};
    EXPECT_EQ(zj_accept(pair.end[0], reinterpret_cast<sockaddr*>(&address), &size), -1);
    EXPECT_EQ(zj_bind(pair.end[0], reinterpret_cast<sockaddr*>(&address), -1), -1);
    EXPECT_EQ(zj_setsockopt(pair.end[0], SOL_SOCKET, SO_REUSEADDR, &size, -4), -1);
    EXPECT_EQ(zj_socketError(), EINVAL);
}

#pragma once

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/zj_Deadline.h"
#include "tests/host/TcpTable.h"

// An IPv4 socket address; `address` in host byte order (INADDR_LOOPBACK, INADDR_ANY).
inline sockaddr_in zj_ipv4Address(std::uint32_t address, int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(std::uint16_t(port));
    a.sin_addr.s_addr = htonl(address);
    return a;
}

// A plain blocking TCP client on loopback, as a remote player would be. Every read has a
// deadline, so a test fails instead of hanging when the host stays silent.
class TestClient {
public:
    // `receiveBuffer` > 0 shrinks the socket's receive buffer before connecting, so a client
    // that never reads fills up quickly.
    explicit TestClient(int port, int receiveBuffer = 0) {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return;
        if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        const sockaddr_in address = zj_ipv4Address(INADDR_LOOPBACK, port);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) close();
    }
    ~TestClient() { close(); }
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    bool isOpen() const { return fd >= 0; }

    bool send(const void* data, std::size_t size) {
        const char* at = static_cast<const char*>(data);
        while (size > 0) {
            const ssize_t n = ::send(fd, at, size, MSG_NOSIGNAL);
            if (n <= 0) return false;
            at += n;
            size -= std::size_t(n);
        }
        return true;
    }
    bool send(const std::string& bytes) { return send(bytes.data(), bytes.size()); }

    // Reads exactly `size` bytes before the deadline; false on time-out, close or failure.
    bool receive(void* buffer, std::size_t size, int timeoutMs = 5000) {
        char* at = static_cast<char*>(buffer);
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (size > 0) {
            if (!zj_waitReadable(fd, deadline)) return false;
            const ssize_t n = ::recv(fd, at, size, 0);
            if (n <= 0) return false;
            at += n;
            size -= std::size_t(n);
        }
        return true;
    }

    // Bytes that arrive within `timeoutMs` (up to `max`): empty when nothing came.
    std::string receiveAny(std::size_t max, int timeoutMs) {
        std::string got(max, '\0');
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return std::string();
        const ssize_t n = ::recv(fd, &got[0], max, MSG_DONTWAIT);
        return n > 0 ? got.substr(0, std::size_t(n)) : std::string();
    }

    // Whether bytes are waiting to be read now.
    bool hasPending() const {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
    }

    // Whether the host closes its sending side (we read end-of-stream) before the deadline.
    // Bytes that arrive first are skipped.
    bool waitEndOfStream(int timeoutMs = 5000) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        char skip[512];
        for (;;) {
            if (!zj_waitReadable(fd, deadline)) return false;
            const ssize_t n = ::recv(fd, skip, sizeof skip, 0);
            if (n == 0) return true;
            if (n < 0) return errno == ECONNRESET;
        }
    }

    // Waits until the program at the other end has read every byte sent so far: its side has
    // acknowledged them all and holds none unread. Lets a test act at a known point of the
    // peer's reading (after a partial record, say) instead of sleeping and hoping.
    bool waitUntilPeerHasRead(int timeoutMs = 5000) const {
        sockaddr_in local{}, remote{};
        socklen_t size = sizeof local;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0) return false;
        size = sizeof remote;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &size) != 0) return false;
        const int ours = ntohs(local.sin_port), theirs = ntohs(remote.sin_port);
        return zj_waitUntil(
            [&] {
                bool acknowledged = false, read = false;
                for (const TcpSocketRow& row : zj_tcpSockets()) {
                    if (row.state != ZJ_TCP_ESTABLISHED) continue;
                    if (row.localPort == ours && row.remotePort == theirs) acknowledged = row.sendQueue == 0;
                    if (row.localPort == theirs && row.remotePort == ours) read = row.receiveQueue == 0;
                }
                return acknowledged && read;
            },
            timeoutMs);
    }

    // Closes with a reset (RST) instead of an orderly end.
    void reset() {
        if (fd < 0) return;
        linger hard{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        close();
    }

    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

private:
    int fd = -1;
};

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
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(std::uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) close();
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
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (size > 0) {
            const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     deadline - std::chrono::steady_clock::now())
                                     .count());
            if (left <= 0) return false;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, left) <= 0) continue;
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
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        char skip[512];
        for (;;) {
            const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     deadline - std::chrono::steady_clock::now())
                                     .count());
            if (left <= 0) return false;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, left) <= 0) continue;
            const ssize_t n = ::recv(fd, skip, sizeof skip, 0);
            if (n == 0) return true;
            if (n < 0) return errno == ECONNRESET;
        }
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

// The eight bytes of a tag given as its seven letters plus the zero byte.
inline std::string tagBytes(const char* letters) { return std::string(letters, 7) + '\0'; }

/*
 * Maps the host's socket calls onto POSIX, making new and accepted sockets close-on-exec and
 * checking int sizes before they become socklen_t. zj_recvAll and zj_sendAll build whole-message
 * transfers on the single calls, the latter sending without blocking and waiting with poll under a
 * time-out.
 */
#include "platform/zj_Socket.h"

#include <cerrno>
#include <chrono>

#include <poll.h>
#include <unistd.h>

bool zj_socketStartup() { return true; }

void zj_socketCleanup() {}

int zj_socketError() { return errno; }

zj_Socket zj_socket(int family, int type, int protocol) {
    // Close-on-exec, so a program the host might start never inherits the game's sockets.
    return ::socket(family, type | SOCK_CLOEXEC, protocol);
}

int zj_setsockopt(zj_Socket s, int level, int name, const void* value, int valueSize) {
    // A negative size would become a huge unsigned socklen_t, so it is refused with EINVAL, as the
    // system reports a bad argument.
    if (valueSize < 0) {
        errno = EINVAL;
        return -1;
    }
    return ::setsockopt(s, level, name, value, socklen_t(valueSize));
}

int zj_bind(zj_Socket s, const sockaddr* address, int addressSize) {
    if (addressSize < 0) {
        errno = EINVAL;
        return -1;
    }
    return ::bind(s, address, socklen_t(addressSize));
}

int zj_listen(zj_Socket s, int backlog) { return ::listen(s, backlog); }

int zj_getsockname(zj_Socket s, sockaddr* address, int* addressSize) {
    // The size is written back only on success, leaving the caller's value as it was on failure.
    if (!addressSize || *addressSize < 0) {
        errno = EINVAL;
        return -1;
    }
    socklen_t size = socklen_t(*addressSize);
    const int result = ::getsockname(s, address, &size);
    if (result == 0) *addressSize = int(size);
    return result;
}

zj_Socket zj_accept(zj_Socket s, sockaddr* address, int* addressSize) {
    socklen_t size = 0;
    if (addressSize) {
        if (*addressSize < 0) {
            errno = EINVAL;
            return -1;
        }
        size = socklen_t(*addressSize);
    }
    for (;;) {
        const int client = ::accept4(s, address, addressSize ? &size : nullptr, SOCK_CLOEXEC);
        if (client < 0 && errno == EINTR) continue;
        // On success the real address length goes back to the caller; an IPv4 peer accepted into a
        // 16-byte buffer gives 16.
        if (client >= 0 && addressSize) *addressSize = int(size);
        return client;
    }
}

int zj_recv(zj_Socket s, void* buffer, std::size_t size, int flags) {
    for (;;) {
        const ssize_t n = ::recv(s, buffer, size, flags);
        if (n < 0 && errno == EINTR) continue;
        return int(n);
    }
}

int zj_send(zj_Socket s, const void* data, std::size_t size, int flags) {
    for (;;) {
        const ssize_t n = ::send(s, data, size, flags | MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        return int(n);
    }
}

int zj_shutdown(zj_Socket s, int how) {
    // Any value other than receive or send, ZJ_SD_BOTH included, shuts both directions.
    int posixHow = SHUT_RDWR;
    if (how == ZJ_SD_RECEIVE)
        posixHow = SHUT_RD;
    else if (how == ZJ_SD_SEND)
        posixHow = SHUT_WR;
    return ::shutdown(s, posixHow);
}

int zj_closesocket(zj_Socket s) {
    // A close interrupted by a signal has still released the descriptor on Linux: retrying
    // could close a descriptor another thread has just been given.
    return ::close(s);
}

bool zj_recvAll(zj_Socket s, void* buffer, std::size_t size) {
    char* at = static_cast<char*>(buffer);
    while (size > 0) {
        const int n = zj_recv(s, at, size, 0);
        // Zero means the peer closed mid-message, so a record cut short is reported as failure
        // rather than returned partly filled.
        if (n <= 0) return false;
        at += n;
        size -= std::size_t(n);
    }
    return true;
}

bool zj_sendAll(zj_Socket s, const void* data, std::size_t size, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const char* at = static_cast<const char*>(data);
    // The time-out counts from the last progress, not from the start, so a slow but steady peer is
    // not cut off.
    Clock::time_point lastProgress = Clock::now();
    while (size > 0) {
        // MSG_DONTWAIT keeps each send from blocking, so any wait is bounded by the poll below.
        const int n = zj_send(s, at, size, MSG_DONTWAIT);
        if (n > 0) {
            at += n;
            size -= std::size_t(n);
            lastProgress = Clock::now();
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        // The peer's window is full: wait for room, but only as long as the time-out allows.
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastProgress).count();
        if (waited >= timeoutMs) {
            errno = ETIMEDOUT;
            return false;
        }
        pollfd p{s, POLLOUT, 0};
        // Waits only the time left: with a 1000 ms time-out and 300 ms already waited, poll gets
        // 700.
        const int ready = ::poll(&p, 1, int(timeoutMs - waited));
        // A poll time-out or interruption loops back to the send, where the elapsed-time check
        // ends it.
        if (ready < 0 && errno != EINTR) return false;
    }
    return true;
}

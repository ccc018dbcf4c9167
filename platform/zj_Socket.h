#pragma once

#include <cstddef>
#include <utility>

#include <netinet/in.h>
#include <sys/socket.h>

// The few socket calls the game host makes, over POSIX sockets. Each takes a handle and
// gives -1 on failure, the failure code then fetched with zj_socketError. No call raises
// SIGPIPE, and a call interrupted by a signal is resumed rather than reported as a failure.

using zj_Socket = int;
constexpr zj_Socket ZJ_INVALID_SOCKET = -1;

// Directions for zj_shutdown.
enum zj_ShutdownHow { ZJ_SD_RECEIVE = 0, ZJ_SD_SEND = 1, ZJ_SD_BOTH = 2 };

// Process-wide start and end of the socket layer. POSIX needs no set-up, so start-up
// always succeeds; the pair is kept so the server's lifecycle reads the same everywhere.
bool zj_socketStartup();
void zj_socketCleanup();

// The code of the last failed socket call on this thread (an errno value).
int zj_socketError();

zj_Socket zj_socket(int family, int type, int protocol);
int zj_setsockopt(zj_Socket s, int level, int name, const void* value, int valueSize);
int zj_bind(zj_Socket s, const sockaddr* address, int addressSize);
int zj_listen(zj_Socket s, int backlog);
int zj_getsockname(zj_Socket s, sockaddr* address, int* addressSize);

// Waits for one connection. EINTR is retried; `addressSize` is in/out as with accept.
zj_Socket zj_accept(zj_Socket s, sockaddr* address, int* addressSize);

// One receive: the byte count, 0 when the peer has closed, -1 on failure. EINTR is retried.
int zj_recv(zj_Socket s, void* buffer, std::size_t size, int flags);

// One send: the byte count or -1. Never raises SIGPIPE (MSG_NOSIGNAL is always added).
int zj_send(zj_Socket s, const void* data, std::size_t size, int flags);

int zj_shutdown(zj_Socket s, int how);
int zj_closesocket(zj_Socket s);

// Owns one socket and closes it when destroyed or given another; move-only. Holding
// ZJ_INVALID_SOCKET it owns nothing.
class zj_OwnedSocket {
public:
    zj_OwnedSocket() = default;
    explicit zj_OwnedSocket(zj_Socket s) : socket(s) {}
    ~zj_OwnedSocket() { reset(); }
    zj_OwnedSocket(zj_OwnedSocket&& other) noexcept : socket(other.release()) {}
    zj_OwnedSocket& operator=(zj_OwnedSocket&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    zj_OwnedSocket(const zj_OwnedSocket&) = delete;
    zj_OwnedSocket& operator=(const zj_OwnedSocket&) = delete;

    zj_Socket get() const { return socket; }
    bool valid() const { return socket != ZJ_INVALID_SOCKET; }
    // Closes the socket held, if any, and takes s.
    void reset(zj_Socket s = ZJ_INVALID_SOCKET) {
        const zj_Socket old = std::exchange(socket, s);
        if (old != ZJ_INVALID_SOCKET) zj_closesocket(old);
    }
    // Gives the socket up without closing it.
    zj_Socket release() { return std::exchange(socket, ZJ_INVALID_SOCKET); }

private:
    zj_Socket socket = ZJ_INVALID_SOCKET;
};

// Receives exactly `size` bytes, looping over partial receives. Returns false when the peer
// closed before all bytes arrived or the receive failed (zj_socketError tells which code).
bool zj_recvAll(zj_Socket s, void* buffer, std::size_t size);

// Sends the whole buffer, looping over partial sends. Returns false when the send fails or
// no byte could be sent for `timeoutMs` (the code is then ETIMEDOUT); the caller then treats
// the connection as ended, since part of the message may already be on the wire.
bool zj_sendAll(zj_Socket s, const void* data, std::size_t size, int timeoutMs);

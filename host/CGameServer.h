#pragma once

#include "host/CPlayerThread.h"
#include "platform/zj_Socket.h"

constexpr int GAME_PORT = 22222;
constexpr int LISTEN_BACKLOG = 256;
constexpr int PLAYER_SLOT_COUNT = 4;

// The game's TCP server: one listening socket shared by four player slots. Only slot 0 is
// ever started by the host; the others are built, handed the socket and ended at shutdown.
// Failures print one console line ("error : bind(98)") with the socket layer's code.
class CGameServer {
public:
    CGameServer() = default;
    // Shuts down first when that has not happened, so no slot thread outlives the server.
    ~CGameServer();
    CGameServer(const CGameServer&) = delete;
    CGameServer& operator=(const CGameServer&) = delete;

    // Starts the socket layer and makes the listening socket; true at once when done before.
    bool Init();

    // Binds to `port` on every IPv4 address and listens. 0 on success, 1 listen failed,
    // 2 bind failed (also for a port outside 0..65535), 3 not initialised (nothing done).
    // Port 0 picks a free port; GetListenPort tells which.
    int Listen(int port);

    // The slot of that index (0 to 3), or null for another index.
    CPlayerThread* GetPlayerThread(int index);

    // The port the listening socket is bound to, or -1 when it is not bound.
    int GetListenPort() const;

    // Asks every slot to end, wakes slot threads blocked in accept or receive, waits for
    // them, and closes the listening socket. A second call does nothing more.
    void Shutdown();

private:
    bool socketLayerStarted = false;
    zj_OwnedSocket listenSocket;
    sockaddr_in bindAddress{};
    int reuseAddrValue = 1;
    bool initialized = false;
    CPlayerThread players[PLAYER_SLOT_COUNT];
};

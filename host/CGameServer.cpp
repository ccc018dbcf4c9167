/*
 * Owns the listening socket and its slots: Init starts the socket layer and makes the socket,
 * Listen binds it and hands it to every slot, and Shutdown ends, wakes and joins the slots before
 * closing the socket. The destructor calls Shutdown when anything is still open or started.
 */
#include "host/CGameServer.h"

#include <arpa/inet.h>
#include <cerrno>

#include "host/HostConsole.h"

CGameServer::~CGameServer() {
    bool running = listenSocket.valid();
    // Shutdown runs when the socket is still open or any slot reports that it has started.
    for (CPlayerThread& p : players) running = running || p.IsStarted();
    if (running) Shutdown();
    if (initialized && socketLayerStarted) zj_socketCleanup();
}

bool CGameServer::Init() {
    if (initialized) return true;
    if (!socketLayerStarted) {
        if (!zj_socketStartup()) return false;
        socketLayerStarted = true;
    }
    listenSocket.reset(zj_socket(AF_INET, SOCK_STREAM, 0));
    if (!listenSocket.valid()) {
        zj_hostPrint("error : socket(%d)\n", zj_socketError());
        return false;
    }
    initialized = true;
    return true;
}

int CGameServer::Listen(int port) {
    if (!initialized) return 3;
    // Out-of-range ports are refused before the 16-bit cast, which would otherwise wrap 65536 to
    // 0.
    if (port < 0 || port > 65535) {
        zj_hostPrint("error : bind(%d)\n", EINVAL);
        return 2;
    }
    bindAddress = sockaddr_in{};
    bindAddress.sin_family = AF_INET;
    bindAddress.sin_port = htons(static_cast<std::uint16_t>(port));
    bindAddress.sin_addr.s_addr = htonl(INADDR_ANY);
    // The result is ignored; SO_REUSEADDR lets a restarted server bind while old connections
    // linger in TIME_WAIT.
    zj_setsockopt(listenSocket.get(), SOL_SOCKET, SO_REUSEADDR, &reuseAddrValue, int(sizeof reuseAddrValue));
    if (zj_bind(listenSocket.get(), reinterpret_cast<const sockaddr*>(&bindAddress),
                int(sizeof bindAddress)) != 0) {
        zj_hostPrint("error : bind(%d)\n", zj_socketError());
        return 2;
    }
    if (zj_listen(listenSocket.get(), LISTEN_BACKLOG) != 0) {
        zj_hostPrint("error : listen(%d)\n", zj_socketError());
        return 1;
    }
    // Slots get the socket only after listen succeeds, so a failed Listen leaves them without one.
    for (CPlayerThread& p : players) p.SetListenSocket(listenSocket.get());
    return 0;
}

CPlayerThread* CGameServer::GetPlayerThread(int index) {
    if (index < 0 || index >= PLAYER_SLOT_COUNT) return nullptr;
    return &players[index];
}

int CGameServer::GetListenPort() const {
    if (!listenSocket.valid()) return -1;
    sockaddr_in bound{};
    int size = int(sizeof bound);
    if (zj_getsockname(listenSocket.get(), reinterpret_cast<sockaddr*>(&bound), &size) != 0) return -1;
    const int port = ntohs(bound.sin_port);
    // A port of 0 means the socket is not bound.
    return port == 0 ? -1 : port;
}

void CGameServer::Shutdown() {
    for (CPlayerThread& p : players) p.End();
    for (CPlayerThread& p : players) p.SetListenSocket(ZJ_INVALID_SOCKET);
    // Both directions: on Linux only a shutdown of the listening socket wakes a pending
    // accept (closing it does not). The descriptor stays open until the slots are joined,
    // so a slot that is just entering accept cannot meet a reused descriptor number.
    if (listenSocket.valid()) zj_shutdown(listenSocket.get(), ZJ_SD_BOTH);
    // Only started slots have a thread; WakeReceive comes before Join so that a slot blocked in
    // receive can return.
    for (CPlayerThread& p : players) {
        if (!p.IsStarted()) continue;
        p.WakeReceive();
        p.Join();
    }
    // The socket is closed only now, after every slot has been joined.
    listenSocket.reset();
}

#include "host/CPlayerThread.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include <netinet/tcp.h>

#include "host/HostConsole.h"
#include "platform/zj_Clock.h"

namespace {
// Holds `sharedLock` for one record-queue access.
struct SharedLockGuard {
    SharedLockGuard() { VantrelThread::Lock(); }
    ~SharedLockGuard() { VantrelThread::Unlock(); }
    SharedLockGuard(const SharedLockGuard&) = delete;
    SharedLockGuard& operator=(const SharedLockGuard&) = delete;
};
}  // namespace

CPlayerThread::~CPlayerThread() {
    if (!IsStarted()) return;
    if (!IsEndRequested()) End();
    WakeReceive();
    Join();
}

bool CPlayerThread::PopRecord(PlayerRecord& record) {
    SharedLockGuard guard;
    if (recordQueue.empty()) return false;
    record = recordQueue.front();
    recordQueue.pop_front();
    return true;
}

bool CPlayerThread::HasQueuedMoreThanOne() {
    SharedLockGuard guard;
    return recordQueue.size() > 1;
}

bool CPlayerThread::SendReply(const std::vector<PlayerRecord>& records) {
    if (records.size() > 255) return false;
    std::uint8_t message[TAG_SIZE + 1 + 255 * RECORD_SIZE];
    std::memcpy(message, TAG_SERVER_REPLY, TAG_SIZE);
    message[TAG_SIZE] = std::uint8_t(records.size());
    std::size_t size = TAG_SIZE + 1;
    for (const PlayerRecord& r : records) {
        std::memcpy(message + size, &r, RECORD_SIZE);
        size += RECORD_SIZE;
    }

    std::lock_guard<std::mutex> guard(sendLock);
    if (!clientSocket.valid() || sendClosed) return false;
    if (zj_sendAll(clientSocket.get(), message, size, SEND_TIMEOUT_MS)) return true;
    // Part of the reply may be on the wire, so the stream is out of step: end the connection.
    // The shutdown wakes the slot's receive, which then closes the socket.
    sendClosed = true;
    zj_shutdown(clientSocket.get(), ZJ_SD_BOTH);
    return false;
}

void CPlayerThread::WakeReceive() {
    std::lock_guard<std::mutex> guard(sendLock);
    if (!clientSocket.valid()) return;
    sendClosed = true;
    zj_shutdown(clientSocket.get(), ZJ_SD_BOTH);
}

void CPlayerThread::Main() {
    Accept();
    ReceiveLoop();
    // A loop left on an end request still holds its client.
    CloseClient();
}

void CPlayerThread::Accept() {
    clientAddressLength = int(sizeof clientAddress);
    zj_OwnedSocket client(
        zj_accept(listenSocket.load(), reinterpret_cast<sockaddr*>(&clientAddress), &clientAddressLength));
    if (!client.valid()) {
        const int code = zj_socketError();
        // Shutdown makes a pending accept fail on purpose; that is no error to report.
        if (!IsEndRequested()) zj_hostPrint("error : accept(%d)\n", code);
        connected.store(false);
        return;
    }
    // Small replies every frame would otherwise meet Nagle's algorithm and the peer's delayed
    // acknowledgements and leave in bursts.
    const int noDelay = 1;
    zj_setsockopt(client.get(), IPPROTO_TCP, TCP_NODELAY, &noDelay, int(sizeof noDelay));
    {
        std::lock_guard<std::mutex> guard(sendLock);
        clientSocket = std::move(client);
        sendClosed = false;
    }
    zj_hostPrint("accepted!\n");
    connected.store(true);
}

void CPlayerThread::ReceiveLoop() {
    char tag[TAG_SIZE] = {};
    for (;;) {
        if (IsEndRequested()) return;
        zj_sleep(1);
        if (!zj_recvAll(clientSocket.get(), tag, TAG_SIZE)) break;

        if (zj_isTag(tag, TAG_READY)) {
            const int code = SendMessage(TAG_YEAH, TAG_SIZE);
            if (code != 0) {
                zj_hostPrint("error : send(%d)\n", code);
                CloseClient();
                return;
            }
        } else if (zj_isTag(tag, TAG_BYE)) {
            zj_hostPrint("shutdown.\n");
            // The client has finished sending; we stop sending too but keep reading until
            // it closes.
            std::lock_guard<std::mutex> guard(sendLock);
            zj_shutdown(clientSocket.get(), ZJ_SD_SEND);
            sendClosed = true;
        } else if (zj_isTag(tag, TAG_CLIENT_RECORD)) {
            PlayerRecord record;
            if (!zj_recvAll(clientSocket.get(), &record, RECORD_SIZE)) break;
            QueueRecord(record);
        }
        // Any other eight bytes are ignored.
    }
    // The peer closed, reset or failed. A receive broken by an end request is no news.
    if (!IsEndRequested()) zj_hostPrint("disconnect.\n");
    CloseClient();
}

void CPlayerThread::CloseClient() {
    {
        std::lock_guard<std::mutex> guard(sendLock);
        clientSocket.reset();
        sendClosed = true;
    }
    connected.store(false);
}

int CPlayerThread::SendMessage(const void* data, std::size_t size) {
    std::lock_guard<std::mutex> guard(sendLock);
    // Sending on a connection whose sending side is shut fails as the socket would.
    if (!clientSocket.valid() || sendClosed) return EPIPE;
    if (zj_sendAll(clientSocket.get(), data, size, SEND_TIMEOUT_MS)) return 0;
    sendClosed = true;
    return zj_socketError();
}

void CPlayerThread::QueueRecord(const PlayerRecord& record) {
    SharedLockGuard guard;
    recordQueue.push_back(record);
    if (recordQueue.size() > MAX_QUEUED_RECORDS) recordQueue.pop_front();
}

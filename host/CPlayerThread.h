#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

#include "host/PlayerRecord.h"
#include "host/VantrelThread.h"
#include "platform/zj_Socket.h"

// One player slot: its thread accepts one client on the shared listening socket, then reads
// the client's tags and queues every received record. The main thread drains the queue once
// per frame and sends the reply.
//
// Threads: the queue is touched only under `sharedLock`. Every send, and the close of
// `clientSocket`, happens under the slot's own send lock, so a "YEAH!__" answer and a whole
// reply never interleave and the main thread never sends on a closed or reused socket. Only
// the slot's thread closes `clientSocket`; the main thread ends a connection by shutting it
// down, which wakes the thread's receive.
class CPlayerThread : public VantrelThread {
public:
    // Most records kept while nobody drains the queue; beyond it the oldest are dropped, so a
    // flooding peer cannot grow the host's memory without end.
    static constexpr std::size_t MAX_QUEUED_RECORDS = 4096;
    // A send that makes no progress for this long ends the connection (the peer stopped reading).
    static constexpr int SEND_TIMEOUT_MS = 1000;

    CPlayerThread() = default;
    // Ends, wakes and joins a thread that still runs, so it never touches a destroyed slot.
    // A thread blocked in accept is woken only by the listening socket's owner (the server).
    ~CPlayerThread() override;

    // The listening socket to accept on (the server passes -1 at shutdown).
    void SetListenSocket(zj_Socket s) { listenSocket.store(s); }

    bool IsConnected() const { return connected.load(); }

    // Appends a record under `sharedLock`, dropping the oldest beyond MAX_QUEUED_RECORDS. The
    // slot's thread does this for every record it receives.
    void QueueRecord(const PlayerRecord& record);

    // Takes the oldest queued record into `record`; false (and `record` unchanged) when empty.
    bool PopRecord(PlayerRecord& record);
    bool HasQueuedMoreThanOne();

    // Sends "PK_S2C_", a count byte and the records, as one unit. Sends nothing and returns
    // false when no client is connected, the connection has ended, the client has said
    // "BYE!___" (our sending side is shut), or there are more than 255 records. A send that
    // fails or stalls ends the connection.
    bool SendReply(const std::vector<PlayerRecord>& records);

    // Unblocks the thread's receive by shutting the client socket down in both directions.
    // Used at shutdown, after End.
    void WakeReceive();

protected:
    void Main() override;

private:
    void Accept();
    void ReceiveLoop();
    // Ends the connection from the slot's thread: closes the socket and clears `connected`.
    void CloseClient();
    // Sends one message whole under the send lock: 0, or the failure code when it could not
    // go out (after which nothing more is sent on this connection).
    int SendMessage(const void* data, std::size_t size);

    sockaddr_in clientAddress{};
    int clientAddressLength = 16;
    std::atomic<zj_Socket> listenSocket{ZJ_INVALID_SOCKET};
    // Written only by the slot's thread, under sendLock; the main thread reads it under sendLock.
    zj_OwnedSocket clientSocket;
    std::atomic<bool> connected{false};
    std::deque<PlayerRecord> recordQueue;

    std::mutex sendLock;
    bool sendClosed = false;  // under sendLock: no more sends on this connection
};

// Fuzz harness: the player thread's tag and record stream. Each input is what one client
// sends on its connection before it closes its sending side; the thread reads it from a real
// loopback connection (an ephemeral port, never the game's), answers "READY?_" tags and
// queues records. The harness parses the same bytes the way the protocol says and checks
// that the answers on the wire and the queued records are exactly those.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "host/CPlayerThread.h"
#include "host/PlayerRecord.h"
#include "platform/zj_Socket.h"

namespace {

struct Listener {
    zj_Socket socket = ZJ_INVALID_SOCKET;
    sockaddr_in address{};
    Listener() {
        socket = zj_socket(AF_INET, SOCK_STREAM, 0);
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        int size = int(sizeof address);
        if (socket == ZJ_INVALID_SOCKET ||
            zj_bind(socket, reinterpret_cast<sockaddr*>(&address), size) != 0 || zj_listen(socket, 4) != 0 ||
            zj_getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            std::abort();
    }
};

// What the protocol makes of the bytes: the answers owed and the records queued. Parsing
// stops where the thread stops: at a tag or record cut short, or at a "READY?_" after
// "BYE!___" (the answer cannot go out, so the connection ends).
struct Expected {
    std::size_t answers = 0;
    std::deque<PlayerRecord> records;
};

Expected parse(const std::uint8_t* data, std::size_t size) {
    Expected e;
    bool bye = false;
    std::size_t at = 0;
    while (size - at >= TAG_SIZE) {
        const std::uint8_t* tag = data + at;
        at += TAG_SIZE;
        if (zj_isTag(tag, TAG_READY)) {
            if (bye) break;
            ++e.answers;
        } else if (zj_isTag(tag, TAG_BYE)) {
            bye = true;
        } else if (zj_isTag(tag, TAG_CLIENT_RECORD)) {
            if (size - at < RECORD_SIZE) break;
            PlayerRecord r;
            std::memcpy(&r, data + at, RECORD_SIZE);
            at += RECORD_SIZE;
            e.records.push_back(r);
            if (e.records.size() > CPlayerThread::MAX_QUEUED_RECORDS) e.records.pop_front();
        }
    }
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Listener listener;
    const Expected expected = parse(data, size);

    std::vector<std::uint8_t> received;
    {
        CPlayerThread slot;
        slot.SetListenSocket(listener.socket);
        slot.Start();
        const int client = ::socket(AF_INET, SOCK_STREAM, 0);
        if (client < 0 || ::connect(client, reinterpret_cast<const sockaddr*>(&listener.address),
                                    sizeof listener.address) != 0)
            std::abort();
        // The thread may end the connection before it has read everything; what it did not
        // read is lost, as with any peer.
        for (std::size_t sent = 0; sent < size;) {
            const ssize_t n = ::send(client, data + sent, size - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            sent += std::size_t(n);
        }
        ::shutdown(client, SHUT_WR);
        // The thread closes its end once the stream is over, which ends this loop.
        std::uint8_t chunk[4096];
        for (;;) {
            const ssize_t n = ::recv(client, chunk, sizeof chunk, 0);
            if (n < 0 && errno == EINTR) continue;  // libFuzzer's timer signal
            if (n <= 0) break;
            received.insert(received.end(), chunk, chunk + n);
        }
        ::close(client);
        // The end of the answers comes at "BYE!___" (the thread shuts its sending side) or
        // when the thread closes; records may still follow the first, so the queue is read
        // only once the thread has ended by itself.
        while (!slot.IsFinished()) std::this_thread::yield();

        if (received.size() != expected.answers * TAG_SIZE) std::abort();
        for (std::size_t i = 0; i < expected.answers; ++i)
            if (!zj_isTag(received.data() + i * TAG_SIZE, TAG_YEAH)) std::abort();
        PlayerRecord r;
        for (const PlayerRecord& want : expected.records)
            if (!slot.PopRecord(r) || std::memcmp(&r, &want, RECORD_SIZE) != 0) std::abort();
        if (slot.PopRecord(r)) std::abort();
    }  // the slot joins its thread here
    return 0;
}

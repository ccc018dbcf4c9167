// End-to-end tests of the zj-host program: it is started as a child process on the game port
// (ZJ_TEST_USES_GAME_PORT: CTest runs no two such programs at once), its standard output read
// through a pipe, a remote player played by a TCP client, the host's keys pressed through
// XTest and its window closed through the window manager protocol. Each test gives the host
// its own Xvfb server, so faked keys and closed windows never reach another test's windows.

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/CGameServer.h"
#include "host/PlayerRecord.h"
#include "tests/host/Messages.h"
#include "tests/host/TestClient.h"
// Last: it includes Xlib, whose macros would clash with the headers above.
#include "tests/host/HostHarness.h"

namespace {

// Reads the host's messages: replies ("PK_S2C_" + count + records) and "YEAH!__" answers.
struct ReplyReader {
    explicit ReplyReader(TestClient& c) : client(c) {}

    // The next reply's records, counting any "YEAH!__" seen before it; false on time-out.
    bool nextReply(std::vector<PlayerRecord>& records, int timeoutMs = 3000) {
        char tag[TAG_SIZE];
        for (;;) {
            if (!client.receive(tag, TAG_SIZE, timeoutMs)) return false;
            if (zj_isTag(tag, TAG_YEAH)) {
                ++yeahCount;
                continue;
            }
            if (!zj_isTag(tag, TAG_SERVER_REPLY)) return false;
            std::uint8_t count = 0;
            if (!client.receive(&count, 1, timeoutMs)) return false;
            records.assign(count, PlayerRecord());
            if (count && !client.receive(records.data(), count * RECORD_SIZE, timeoutMs)) return false;
            arrival = Clock::now();
            return true;
        }
    }

    TestClient& client;
    int yeahCount = 0;
    Clock::time_point arrival;
};

// A host with its window found and a client connected; every test ends by closing the
// window and expecting exit status 0.
class HostProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::access(kHostPath.c_str(), X_OK) != 0) GTEST_SKIP() << "zj-host is not built";
        server = std::make_unique<PrivateXServer>();
        if (server->display().empty()) GTEST_SKIP() << "Xvfb could not be started";
        display = std::make_unique<XSession>(server->display());
        ASSERT_TRUE(display->isOpen());
        host = std::make_unique<HostProcess>(server->display());
        ASSERT_TRUE(host->started());
        std::string first;
        ASSERT_TRUE(host->nextLine(first));
        ASSERT_EQ(first, "24");  // the record size comes before any server line
        window = display->find("Host", host->id());
        ASSERT_NE(window, 0u);
        // Another program on the port would take our client's connection.
        const std::string problem = zj_waitUntilHostListens(*host, GAME_PORT);
        ASSERT_TRUE(problem.empty()) << problem;
    }

    // Connects the remote player; call through ASSERT_NO_FATAL_FAILURE, as the test cannot go
    // on without a reader.
    void connect() {
        zj_waitUntil(
            [&] {
                client = std::make_unique<TestClient>(GAME_PORT);
                return client->isOpen();
            },
            10000, 20);
        ASSERT_TRUE(client && client->isOpen());
        ASSERT_TRUE(host->waitForLine("accepted!"));
        reader = std::make_unique<ReplyReader>(*client);
    }

    void closeWindowAndExpectCleanExit() {
        ASSERT_TRUE(host->isRunning());
        display->requestClose(window);
        const int status = host->waitExit();
        ASSERT_NE(status, -1) << "the host did not end after its window was closed";
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    // Once the player has gone: the host says "disconnect.", goes on drawing frames and does
    // not end, and still ends cleanly when its window is closed. Where the X Damage extension
    // is missing the frames cannot be watched, and the host not ending within 300 ms stands in.
    void expectDisconnectLeavesTheHostRunning() {
        ASSERT_TRUE(host->waitForLine("disconnect."));
        const int kDraws = 10;
        const int draws = display->countDraws(window, kDraws);
        if (draws < 0)
            EXPECT_EQ(host->waitExit(300), -1) << "the host ended after the player left";
        else
            EXPECT_EQ(draws, kDraws) << "the host stopped drawing after the player left";
        EXPECT_TRUE(host->isRunning());
        ASSERT_NO_FATAL_FAILURE(closeWindowAndExpectCleanExit());
    }

    // Destroyed in reverse: client, host, X connection, X server.
    std::unique_ptr<PrivateXServer> server;
    std::unique_ptr<XSession> display;
    Window window = 0;
    std::unique_ptr<HostProcess> host;
    std::unique_ptr<TestClient> client;
    std::unique_ptr<ReplyReader> reader;
};

}  // namespace

TEST_F(HostProgramTest, RepliesEveryFrameEchoingTheRemoteRecord) {
    ASSERT_NO_FATAL_FAILURE(connect());
    std::vector<PlayerRecord> records;
    ASSERT_TRUE(reader->nextReply(records));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(recordBytes(records[0]), std::string(RECORD_SIZE, '\0'));  // nothing received yet

    // Frame spacing: the host paces frames at least 15 ms apart (on its millisecond clock).
    // Replies that piled up while the test was busy arrive back to back, so they are drained
    // first; every reply not yet there at `start` is sent after it, so kFrames of them take at
    // least kFrames - 2 whole periods (less 1 ms for the clock's rounding) however late they
    // come. A loaded machine only makes this longer; pacing figures live in bench/.
    Clock::time_point start;
    for (;;) {
        start = Clock::now();
        if (!reader->client.hasPending()) break;
        ASSERT_TRUE(reader->nextReply(records));
    }
    const int kFrames = 40;
    for (int i = 0; i < kFrames; ++i) ASSERT_TRUE(reader->nextReply(records));
    const double spanMs = std::chrono::duration<double, std::milli>(reader->arrival - start).count();
    EXPECT_GE(spanMs, (kFrames - 2) * 15.0 - 1.0);

    // The remote record comes back byte for byte, the host's record has zeros after byte 8.
    const PlayerRecord sent = makeRecord(0.25f, -0.5f, 0, 0x41);
    ASSERT_TRUE(client->send(clientRecordMessage(sent)));
    bool echoed = false;
    for (int i = 0; i < 20 && !echoed; ++i) {
        ASSERT_TRUE(reader->nextReply(records));
        echoed = recordBytes(records[0]) == recordBytes(sent);
    }
    EXPECT_TRUE(echoed);
    EXPECT_EQ(recordBytes(records[1]).substr(9), std::string(15, '\0'));

    ASSERT_TRUE(client->send(tagBytes("READY?_")));
    for (int i = 0; i < 10 && reader->yeahCount == 0; ++i) ASSERT_TRUE(reader->nextReply(records));
    EXPECT_EQ(reader->yeahCount, 1);

    ASSERT_NO_FATAL_FAILURE(closeWindowAndExpectCleanExit());
}

TEST_F(HostProgramTest, ByeAndDisconnectLeaveTheHostRunning) {
    ASSERT_NO_FATAL_FAILURE(connect());
    std::vector<PlayerRecord> records;
    ASSERT_TRUE(reader->nextReply(records));
    ASSERT_TRUE(client->send(tagBytes("BYE!___")));
    ASSERT_TRUE(host->waitForLine("shutdown."));
    EXPECT_TRUE(client->waitEndOfStream());
    client->close();
    ASSERT_NO_FATAL_FAILURE(expectDisconnectLeavesTheHostRunning());
}

TEST_F(HostProgramTest, HostKeysShowInTheHostRecord) {
    ASSERT_NO_FATAL_FAILURE(connect());
    if (!display->fakeKey(XK_Left, true)) GTEST_SKIP() << "XTest is not available";
    display->fakeKey(XK_Up, true);
    display->fakeKey(XK_x, true);
    std::vector<PlayerRecord> records;
    bool seen = false;
    for (int i = 0; i < 100 && !seen; ++i) {
        ASSERT_TRUE(reader->nextReply(records));
        seen = records[1].moveX == -1.0f && records[1].moveZ == -1.0f && records[1].jump == 1;
    }
    display->fakeKey(XK_x, false);
    display->fakeKey(XK_Up, false);
    display->fakeKey(XK_Left, false);
    EXPECT_TRUE(seen);
    bool released = false;
    for (int i = 0; i < 100 && !released; ++i) {
        ASSERT_TRUE(reader->nextReply(records));
        released = records[1].moveX == 0.0f && records[1].moveZ == 0.0f && records[1].jump == 0;
    }
    EXPECT_TRUE(released);
    ASSERT_NO_FATAL_FAILURE(closeWindowAndExpectCleanExit());
}

TEST_F(HostProgramTest, GarbageAndAStalledRecordDoNotStopTheFrames) {
    ASSERT_NO_FATAL_FAILURE(connect());
    std::vector<PlayerRecord> records;
    ASSERT_TRUE(reader->nextReply(records));  // the first draw has happened
    std::string garbage;
    std::uint32_t seed = 12345;
    for (int i = 0; i < 4000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        garbage += char(seed >> 24);
    }
    ASSERT_TRUE(client->send(garbage));                                        // read as 500 unknown tags
    ASSERT_TRUE(client->send(tagBytes("PK_C2S_") + std::string(10, '\x01')));  // stops mid-record
    // The slot spends about half a second on the unknown tags, then waits for the rest of
    // the record; the frames and replies go on all the while.
    const auto start = Clock::now();
    int replies = 0;
    while (msSince(start) < 1000) {
        if (!reader->nextReply(records, 1000)) {
            ADD_FAILURE() << "no reply after " << msSince(start) << " ms, " << replies << " replies";
            break;
        }
        ++replies;
    }
    EXPECT_GE(replies, 20);
    EXPECT_TRUE(host->isRunning());
    ASSERT_NO_FATAL_FAILURE(closeWindowAndExpectCleanExit());
}

TEST_F(HostProgramTest, ResetConnectionIsADisconnect) {
    ASSERT_NO_FATAL_FAILURE(connect());
    std::vector<PlayerRecord> records;
    ASSERT_TRUE(reader->nextReply(records));
    ASSERT_TRUE(client->send(tagBytes("PK_C2S_") + std::string(5, '\x02')));
    client->reset();
    ASSERT_NO_FATAL_FAILURE(expectDisconnectLeavesTheHostRunning());
}

TEST_F(HostProgramTest, ClosingTheWindowBeforeAnyClientEndsCleanly) {
    ASSERT_NO_FATAL_FAILURE(closeWindowAndExpectCleanExit());
}

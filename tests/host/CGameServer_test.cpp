/*
 * Tests CGameServer over real TCP connections, with standard output and standard error captured so
 * each test can compare the exact lines the slot threads print. The fixture calls Init, then
 * Listen on port 0, then starts slot 0, in that order. connectClient attaches a TestClient, and
 * the tests exchange 8-byte tags and records with the slot. They then check what the slot queues
 * (PopRecord), what it sends (SendReply) and what it prints. The free-standing tests cover
 * destruction, Listen errors, a repeated Init and a slot that has no listening socket.
 */
#include "host/CGameServer.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <gtest/gtest.h>

#include "tests/host/ConsoleCapture.h"
#include "tests/host/Messages.h"
#include "tests/host/TestClient.h"

namespace {

// Slot threads write this line to standard error as they end. Tests compare err.text() with it
// exactly, so two ends would show as the line twice.
const std::string kEndLine = "VantrelThread::End()開始\n";

// A server listening on a free port with slot 0 started, the console captured, and a
// connected client once connectClient has run.
class GameServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Port 0 lets the system choose a free port, and GetListenPort reports the one chosen. The
        // slot is started only after listening, so its accept has a socket to wait on.
        ASSERT_TRUE(server.Init());
        ASSERT_EQ(server.Listen(0), 0);
        port = server.GetListenPort();
        ASSERT_GT(port, 0);
        slot = server.GetPlayerThread(0);
        ASSERT_NE(slot, nullptr);
        slot->Start();
    }
    // Some tests have already shut the server down; ShutdownWakesABlockedReceiveSilently shows a
    // second Shutdown does nothing more.
    void TearDown() override { server.Shutdown(); }

    // The test whose client never reads passes 4096 here; every other test uses the default.
    void connectClient(int receiveBuffer = 0) {
        client = std::make_unique<TestClient>(port, receiveBuffer);
        ASSERT_TRUE(client->isOpen());
        ASSERT_TRUE(zj_waitUntil([&] { return slot->IsConnected(); }));
        // Waiting for both the connection and the "accepted!" line gives later out.text()
        // comparisons a known starting point.
        ASSERT_TRUE(out.waitFor("accepted!\n"));
    }

    // Sends "READY?_" and waits for its answer; the slot handles tags in order, so everything
    // sent before has been handled once the answer is back.
    void roundTrip() {
        ASSERT_TRUE(client->send(tagBytes("READY?_")));
        char answer[TAG_SIZE];
        ASSERT_TRUE(client->receive(answer, TAG_SIZE, 15000));
        ASSERT_EQ(std::string(answer, TAG_SIZE), tagBytes("YEAH!__"));
    }

    std::vector<PlayerRecord> popAll() {
        std::vector<PlayerRecord> all;
        PlayerRecord r;
        while (slot->PopRecord(r)) all.push_back(r);
        return all;
    }

    // Declared before server, so the captures outlive it and still collect what the threads print
    // while the server is destroyed.
    ConsoleCapture out{1};
    ConsoleCapture err{2};
    CGameServer server;
    CPlayerThread* slot = nullptr;
    int port = -1;
    // Declared last, so the client is closed before the server is destroyed.
    std::unique_ptr<TestClient> client;
};

}  // namespace

TEST_F(GameServerTest, ReadyIsAnsweredWithExactlyTheEightBytesOfYeah) {
    connectClient();
    ASSERT_TRUE(client->send(tagBytes("READY?_")));
    char answer[TAG_SIZE];
    ASSERT_TRUE(client->receive(answer, TAG_SIZE));
    // The explicit length keeps the trailing zero byte; building the string from the literal alone
    // would stop at that zero and give seven bytes.
    EXPECT_EQ(std::string(answer, TAG_SIZE), std::string("YEAH!__\0", 8));
    // 100 ms of silence shows that nothing follows the eight-byte answer.
    EXPECT_EQ(client->receiveAny(64, 100), "");
    EXPECT_EQ(out.text(), "accepted!\n");
}

TEST_F(GameServerTest, RecordSentInSeveralSegmentsIsQueuedWhole) {
    connectClient();
    const std::string bytes = clientRecordMessage(makeRecord(0.5f, -0.25f, 1, 0xA0));
    // Split inside the tag and twice inside the record; the client sends without delay, and
    // each piece has been read by the slot before the next goes out, so the slot really meets
    // a tag and a record that are not whole yet.
    const std::size_t cuts[] = {0, 5, 13, 21, bytes.size()};
    // The record is 24 bytes, so the whole message is 32 bytes and the pieces are 5, 8, 8 and 11
    // bytes long. The first cut falls inside the tag; cuts 13 and 21 fall at record offsets 5 and
    // 13.
    for (int i = 0; i + 1 < 5; ++i) {
        ASSERT_TRUE(client->send(bytes.substr(cuts[i], cuts[i + 1] - cuts[i])));
        ASSERT_TRUE(client->waitUntilPeerHasRead());
    }
    PlayerRecord got;
    ASSERT_TRUE(zj_waitUntil([&] { return slot->PopRecord(got); }));
    // Dropping the first TAG_SIZE bytes leaves only the record bytes to compare.
    EXPECT_EQ(recordBytes(got), bytes.substr(TAG_SIZE));
    EXPECT_FALSE(slot->PopRecord(got));
}

TEST_F(GameServerTest, UnknownAndZerolessTagsAreIgnored) {
    connectClient();
    // The tag ends in a zero byte but names no known message.
    ASSERT_TRUE(client->send(std::string("HELLO!_\0", 8)));
    ASSERT_TRUE(client->send(std::string("READY?__", 8)));  // no zero byte: matches nothing
    ASSERT_TRUE(client->send(std::string("PK_C2S_!", 8)));  // likewise, so no record follows
    // An all-zero tag is ignored like the others. Had any of these been taken as a record tag, the
    // next 24 bytes would have been consumed, and the record sent after them would arrive shifted.
    ASSERT_TRUE(client->send(std::string("\0\0\0\0\0\0\0\0", 8)));
    EXPECT_EQ(client->receiveAny(64, 100), "");
    roundTrip();
    EXPECT_EQ(client->receiveAny(64, 50), "");
    EXPECT_TRUE(popAll().empty());

    // The stream is still in step: the next record arrives normally.
    const PlayerRecord r = makeRecord(1, 0, 0, 7);
    ASSERT_TRUE(client->send(clientRecordMessage(r)));
    roundTrip();
    const std::vector<PlayerRecord> all = popAll();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(recordBytes(all[0]), recordBytes(r));
    EXPECT_TRUE(slot->IsConnected());
}

// The reply has an 8-byte tag, a count byte at offset 8, and then each 24-byte record from offset
// 9: 8 + 1 + 2 × 24 = 57.
TEST_F(GameServerTest, ReplyIsFiftySevenBytesWithBothRecordsVerbatim) {
    connectClient();
    const PlayerRecord remote = makeRecord(-1000.0f, 3.5f, 0xFF, 0x10);
    PlayerRecord host;
    host.moveX = -1;
    host.moveZ = 1;
    host.jump = 1;
    ASSERT_TRUE(slot->SendReply({remote, host}));
    char reply[57];
    ASSERT_TRUE(client->receive(reply, sizeof reply));
    const std::string got(reply, sizeof reply);
    EXPECT_EQ(got.substr(0, 8), std::string("PK_S2C_\0", 8));
    EXPECT_EQ(got[8], '\x02');
    EXPECT_EQ(got.substr(9, 24), recordBytes(remote));
    EXPECT_EQ(got.substr(33, 24), recordBytes(host));
    // Only three fields of the default host record were set, so the test expects record bytes 9 to
    // 23 (reply offsets 42 to 56) to be zero.
    EXPECT_EQ(got.substr(33 + 9, 15), std::string(15, '\0'));
    EXPECT_EQ(client->receiveAny(64, 50), "");

    // A count that does not fit the count byte is refused outright.
    EXPECT_FALSE(slot->SendReply(std::vector<PlayerRecord>(256)));
    EXPECT_EQ(client->receiveAny(64, 50), "");
}

TEST_F(GameServerTest, PopTakesOldestAndMoreThanOneCountsTheQueue) {
    connectClient();
    PlayerRecord r = makeRecord(42, 42, 0, 0);
    EXPECT_FALSE(slot->PopRecord(r));
    EXPECT_EQ(r.moveX, 42);  // unchanged on an empty queue
    EXPECT_FALSE(slot->HasQueuedMoreThanOne());

    // Records with moveX 1, 2 and 3 are sent. HasQueuedMoreThanOne is expected true while three or
    // two remain and false with one.
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(client->send(clientRecordMessage(makeRecord(float(i), 0, 0, 0))));
    roundTrip();
    EXPECT_TRUE(slot->HasQueuedMoreThanOne());
    ASSERT_TRUE(slot->PopRecord(r));
    EXPECT_EQ(r.moveX, 1);
    EXPECT_TRUE(slot->HasQueuedMoreThanOne());
    ASSERT_TRUE(slot->PopRecord(r));
    EXPECT_EQ(r.moveX, 2);
    EXPECT_FALSE(slot->HasQueuedMoreThanOne());
    ASSERT_TRUE(slot->PopRecord(r));
    EXPECT_EQ(r.moveX, 3);
    EXPECT_FALSE(slot->PopRecord(r));
    EXPECT_EQ(r.moveX, 3);
}

TEST_F(GameServerTest, FloodedQueueKeepsOnlyTheNewestRecords) {
    connectClient();
    // The burst is 100 records larger than the queue. The oldest 100 are expected to be dropped,
    // so the first record kept has moveX 100 and the last has sent − 1.
    const int sent = int(CPlayerThread::MAX_QUEUED_RECORDS) + 100;
    std::string burst;
    for (int i = 0; i < sent; ++i) burst += clientRecordMessage(makeRecord(float(i), 0, 0, 0));
    ASSERT_TRUE(client->send(burst));
    roundTrip();
    const std::vector<PlayerRecord> all = popAll();
    ASSERT_EQ(all.size(), CPlayerThread::MAX_QUEUED_RECORDS);
    EXPECT_EQ(all.front().moveX, 100.0f);
    EXPECT_EQ(all.back().moveX, float(sent - 1));
}

TEST_F(GameServerTest, ByeStopsOurSendingButKeepsReadingUntilTheClientCloses) {
    connectClient();
    ASSERT_TRUE(client->send(tagBytes("BYE!___")));
    // After BYE the slot prints "shutdown." and the client sees end of stream, yet the slot keeps
    // reading from the socket.
    ASSERT_TRUE(out.waitFor("shutdown.\n"));
    EXPECT_TRUE(client->waitEndOfStream());
    EXPECT_FALSE(slot->SendReply({PlayerRecord(), PlayerRecord()}));

    // Still reading: a record after the goodbye is queued.
    const PlayerRecord r = makeRecord(0.25f, 0, 1, 3);
    ASSERT_TRUE(client->send(clientRecordMessage(r)));
    PlayerRecord got;
    ASSERT_TRUE(zj_waitUntil([&] { return slot->PopRecord(got); }));
    EXPECT_EQ(recordBytes(got), recordBytes(r));
    EXPECT_TRUE(slot->IsConnected());

    client->close();
    ASSERT_TRUE(out.waitFor("disconnect.\n"));
    EXPECT_TRUE(zj_waitUntil([&] { return !slot->IsConnected(); }));
    // The whole standard output in order: one line each for accept, goodbye and disconnect.
    EXPECT_EQ(out.text(), "accepted!\nshutdown.\ndisconnect.\n");
}

TEST_F(GameServerTest, ResetInTheMiddleOfARecordEndsTheConnection) {
    connectClient();
    const std::string bytes = clientRecordMessage(makeRecord(9, 9, 1, 1));
    // The whole tag plus 10 of the record's 24 bytes.
    ASSERT_TRUE(client->send(bytes.substr(0, TAG_SIZE + 10)));
    // The slot has taken the tag and ten bytes of the record and waits for the rest.
    ASSERT_TRUE(client->waitUntilPeerHasRead());
    // The connection is aborted mid-record. The test expects the partial record to be discarded
    // and never queued.
    client->reset();
    ASSERT_TRUE(out.waitFor("disconnect.\n"));
    EXPECT_TRUE(zj_waitUntil([&] { return !slot->IsConnected(); }));
    PlayerRecord got;
    EXPECT_FALSE(slot->PopRecord(got));
    // Nothing is sent on the ended connection, and the call neither blocks nor raises SIGPIPE.
    EXPECT_FALSE(slot->SendReply({PlayerRecord(), PlayerRecord()}));
}

// SendReply fails while no client has been accepted and again once the slot's loop has ended.
// Repeated failures print no "error" line.
TEST_F(GameServerTest, SendReplyBeforeAcceptAndAfterTheLoopEndedSendsNothing) {
    EXPECT_FALSE(slot->SendReply({PlayerRecord(), PlayerRecord()}));
    connectClient();
    ASSERT_TRUE(slot->SendReply({PlayerRecord(), PlayerRecord()}));
    client->close();
    ASSERT_TRUE(out.waitFor("disconnect.\n"));
    ASSERT_TRUE(zj_waitUntil([&] { return !slot->IsConnected(); }));
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(slot->SendReply({PlayerRecord(), PlayerRecord()}));
    EXPECT_EQ(out.count("error"), 0);
}

TEST_F(GameServerTest, PeerThatNeverReadsIsDroppedWithoutFreezingTheSender) {
    connectClient(4096);
    const std::vector<PlayerRecord> reply(2);
    double slowestMs = 0;
    bool refused = false;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    // Replies are sent until one is refused. Because the client never reads, the buffers fill and
    // a send stalls. The 60-second deadline ends the loop if no send is ever refused.
    while (!refused && Clock::now() < deadline) {
        const auto start = Clock::now();
        refused = !slot->SendReply(reply);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (ms > slowestMs) slowestMs = ms;
    }
    ASSERT_TRUE(refused);
    // The bounds allow for scheduling delay around the expected one-second give-up.
    EXPECT_GE(slowestMs, 900.0);   // the stalled send waited about a second ...
    EXPECT_LT(slowestMs, 3000.0);  // ... and not much longer
    ASSERT_TRUE(out.waitFor("disconnect.\n"));
    EXPECT_TRUE(zj_waitUntil([&] { return !slot->IsConnected(); }));
    EXPECT_FALSE(slot->SendReply(reply));
}

// With no client connected, the slot is blocked in accept; Shutdown must wake it within 3 s, with
// nothing on standard output.
TEST_F(GameServerTest, ShutdownWakesAPendingAcceptSilently) {
    const auto start = Clock::now();
    server.Shutdown();
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 3.0);
    EXPECT_TRUE(slot->IsFinished());
    EXPECT_FALSE(slot->IsStarted());
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(err.text(), kEndLine);  // one End line: slot 0 only, and only once
    // After Shutdown the server reports no listening port.
    EXPECT_EQ(server.GetListenPort(), -1);
}

TEST_F(GameServerTest, ShutdownWakesABlockedReceiveSilently) {
    connectClient();
    // The slot is blocked reading from a connected client. Shutdown ends it without printing
    // "disconnect." and closes the client's stream.
    server.Shutdown();
    EXPECT_TRUE(slot->IsFinished());
    EXPECT_FALSE(slot->IsConnected());
    EXPECT_EQ(out.text(), "accepted!\n");
    EXPECT_EQ(err.text(), kEndLine);
    EXPECT_TRUE(client->waitEndOfStream());
    server.Shutdown();  // a second shutdown does nothing more
    EXPECT_EQ(err.text(), kEndLine);
}

TEST(CGameServer, DestroyingTheServerJoinsAConnectedSlot) {
    ConsoleCapture out(1);
    ConsoleCapture err(2);
    // Declared outside the inner scope, so the client outlives the server and can observe its
    // connection ending.
    std::unique_ptr<TestClient> client;
    {
        CGameServer server;
        ASSERT_TRUE(server.Init());
        ASSERT_EQ(server.Listen(0), 0);
        CPlayerThread* slot = server.GetPlayerThread(0);
        slot->Start();
        client = std::make_unique<TestClient>(server.GetListenPort());
        ASSERT_TRUE(zj_waitUntil([&] { return slot->IsConnected(); }));
    }
    EXPECT_TRUE(client->waitEndOfStream());
    EXPECT_EQ(out.text(), "accepted!\n");
    EXPECT_EQ(err.text(), kEndLine);
}

TEST(CGameServer, ListenBeforeInitReturnsThreeAndPrintsNothing) {
    ConsoleCapture out(1);
    CGameServer server;
    // Listen before Init returns 3, leaves the port at -1 and prints nothing.
    EXPECT_EQ(server.Listen(0), 3);
    EXPECT_EQ(server.GetListenPort(), -1);
    EXPECT_EQ(out.text(), "");
}

TEST(CGameServer, BindFailureReturnsTwoWithItsLine) {
    ConsoleCapture out(1);
    CGameServer first;
    ASSERT_TRUE(first.Init());
    ASSERT_EQ(first.Listen(0), 0);
    CGameServer second;
    ASSERT_TRUE(second.Init());
    // The first Listen reuses a port already taken by the first server. The second asks for 70000,
    // beyond the 16-bit TCP port range. Each returns 2 and prints one line whose number is the
    // errno value the test expects.
    EXPECT_EQ(second.Listen(first.GetListenPort()), 2);
    EXPECT_EQ(second.Listen(70000), 2);
    EXPECT_EQ(out.text(), "error : bind(98)\nerror : bind(22)\n");
}

TEST(CGameServer, InitTwiceMakesOneSocket) {
    // Counts the entries of /proc/self/fd. The directory's own descriptor and the "." and ".."
    // entries appear in both counts, so the difference is the number of sockets Init opened.
    auto openDescriptors = [] {
        int n = 0;
        DIR* dir = ::opendir("/proc/self/fd");
        if (!dir) return -1;
        while (::readdir(dir)) ++n;
        ::closedir(dir);
        return n;
    };
    CGameServer server;
    const int before = openDescriptors();
    ASSERT_GE(before, 0);
    EXPECT_TRUE(server.Init());
    EXPECT_TRUE(server.Init());
    // The second Init opens no further descriptor.
    EXPECT_EQ(openDescriptors(), before + 1);
}

TEST(CGameServer, SlotWithoutListeningSocketFailsAcceptThenEnds) {
    ConsoleCapture out(1);
    ConsoleCapture err(2);
    // Without Init there is no listening socket, so the slot's accept fails at once. The slot
    // prints the accept error and "disconnect.", then finishes.
    CGameServer server;  // never initialised: the slot has no socket to accept on
    CPlayerThread* slot = server.GetPlayerThread(0);
    slot->Start();
    ASSERT_TRUE(zj_waitUntil([&] { return slot->IsFinished(); }));
    EXPECT_EQ(out.text(), "error : accept(9)\ndisconnect.\n");
    EXPECT_FALSE(slot->IsConnected());
    // Indexes 4 and -1 both give no slot.
    EXPECT_EQ(server.GetPlayerThread(4), nullptr);
    EXPECT_EQ(server.GetPlayerThread(-1), nullptr);
}

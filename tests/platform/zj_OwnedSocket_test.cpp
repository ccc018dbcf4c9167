/*
 * Checks that zj_OwnedSocket closes the descriptor it holds when it is destroyed, reset or
 * move-assigned over, and that move construction and release pass the descriptor on without
 * closing it. Whether a descriptor is open is judged from the raw number, so each test must end
 * with every descriptor it made either owned or closed by hand.
 */
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <gtest/gtest.h>

#include "platform/zj_Socket.h"

namespace {

// fcntl with F_GETFD returns -1 once the descriptor number has been closed.
bool isOpen(zj_Socket s) { return ::fcntl(s, F_GETFD) != -1; }

zj_Socket newSocket() { return zj_socket(AF_INET, SOCK_STREAM, 0); }

}  // namespace

TEST(ZjOwnedSocket, ClosesWhatItHoldsOnDestructionAndReset) {
    zj_Socket raw = newSocket();
    ASSERT_NE(raw, ZJ_INVALID_SOCKET);
    {
        zj_OwnedSocket owner(raw);
        EXPECT_TRUE(owner.valid());
        EXPECT_EQ(owner.get(), raw);
        EXPECT_TRUE(isOpen(raw));
    }
    EXPECT_FALSE(isOpen(raw));

    zj_Socket first = newSocket();
    zj_OwnedSocket owner(first);
    zj_Socket second = newSocket();
    ASSERT_NE(second, ZJ_INVALID_SOCKET);
    owner.reset(second);
    EXPECT_FALSE(isOpen(first));
    EXPECT_TRUE(isOpen(second));
    owner.reset();
    EXPECT_FALSE(owner.valid());
    EXPECT_FALSE(isOpen(second));
}

TEST(ZjOwnedSocket, MoveHandsTheSocketOnAndReleaseGivesItUpOpen) {
    zj_Socket raw = newSocket();
    ASSERT_NE(raw, ZJ_INVALID_SOCKET);
    zj_OwnedSocket a(raw);
    zj_OwnedSocket b(std::move(a));
    EXPECT_FALSE(a.valid());
    EXPECT_EQ(b.get(), raw);

    zj_Socket other = newSocket();
    zj_OwnedSocket c(other);
    c = std::move(b);  // c closes what it held and takes raw
    EXPECT_FALSE(isOpen(other));
    EXPECT_EQ(c.get(), raw);
    EXPECT_TRUE(isOpen(raw));

    EXPECT_EQ(c.release(), raw);
    EXPECT_FALSE(c.valid());
    EXPECT_TRUE(isOpen(raw));
    // release gave up ownership without closing, so the test must close raw itself.
    zj_closesocket(raw);
}

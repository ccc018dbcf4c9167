/*
 * Tests zj_IDAllocator, which hands out integer ids upward from a first id, gives released ids
 * back most recently released first, and can revive one given released id. usedIds lists the ids
 * in use through getNextUsed, which answers first - 1 when no used id follows, so that one value
 * both starts and ends the walk.
 */
#include "core/zj_IDAllocator.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<int> usedIds(const zj_IDAllocator& a) {
    std::vector<int> ids;
    // Starting below first gives the lowest used id; the loop ends when getNextUsed answers first
    // - 1.
    for (int id = a.getNextUsed(a.getFirst() - 1); id != a.getFirst() - 1; id = a.getNextUsed(id))
        ids.push_back(id);
    return ids;
}

TEST(ZjIDAllocator, ReusesMostRecentlyReleasedFirst) {
    zj_IDAllocator a(1);
    EXPECT_EQ(a.allocate(), 1);
    EXPECT_EQ(a.allocate(), 2);
    EXPECT_EQ(a.allocate(), 3);
    EXPECT_TRUE(a.release(2));
    // Released 2, then 1: 1 comes back first, then 2, and only then the new id 4.
    EXPECT_TRUE(a.release(1));
    EXPECT_EQ(a.getUsedCount(), 1);
    EXPECT_EQ(a.peekNext(), 1);
    EXPECT_EQ(a.allocate(), 1);
    EXPECT_EQ(a.allocate(), 2);
    // peekNext shows what allocate would give without taking it.
    EXPECT_EQ(a.peekNext(), 4);
    EXPECT_EQ(a.allocate(), 4);
    EXPECT_EQ(usedIds(a), (std::vector<int>{1, 2, 3, 4}));
}

TEST(ZjIDAllocator, ReleaseAndReviveCheckState) {
    zj_IDAllocator a(1);
    // resize(3) leaves ids 1 to 3 in use, as allocating three times would.
    a.resize(3);
    EXPECT_TRUE(a.release(3));
    EXPECT_FALSE(a.release(3));   // already released
    EXPECT_FALSE(a.release(0));   // first - 1
    EXPECT_FALSE(a.release(4));   // last + 1
    EXPECT_FALSE(a.allocate(2));  // in use
    // allocate with an id only revives a released id up to the highest handed out; 2 is in use and
    // 4 was never given.
    EXPECT_FALSE(a.allocate(4));  // never handed out: revival does not extend last

    EXPECT_TRUE(a.release(1));
    EXPECT_TRUE(a.allocate(3));  // revived, and gone from the freed list
    EXPECT_TRUE(a.isUsed(3));
    EXPECT_EQ(a.allocate(), 1);
    // Reviving 3 removed it from the freed list, so after 1 comes the new id 4.
    EXPECT_EQ(a.allocate(), 4);  // 3 is not handed out a second time
}

TEST(ZjIDAllocator, WalksIdsInUseAndAnswersFirstMinusOne) {
    zj_IDAllocator a(1);
    a.resize(3);
    a.release(3);
    EXPECT_EQ(a.getLastUsed(), 2);
    for (int id : {2, 3, 10}) {
        SCOPED_TRACE(id);
        // No used id lies above 2, so each call answers first - 1, here 0.
        EXPECT_EQ(a.getNextUsed(id), 0);
    }
    EXPECT_EQ(a.getNextUsed(-50), 1);
    EXPECT_FALSE(a.isUsed(3));
    EXPECT_FALSE(a.isUsed(0));

    a.release(1);
    a.release(2);
    EXPECT_EQ(a.getUsedCount(), 0);
    // With nothing in use, the last used id is first - 1.
    EXPECT_EQ(a.getLastUsed(), 0);
    EXPECT_EQ(a.getNextUsed(-1), 0);
    EXPECT_TRUE(usedIds(a).empty());
}

TEST(ZjIDAllocator, ResizeAndResetStartOver) {
    struct Case {
        int n;
        int used;
        int next;
    };
    // With first 5, resize to 0 or a negative count leaves nothing in use and allocate starts
    // again at 5; resize(3) leaves 5, 6 and 7 in use, so the next id is 8 and the earlier release
    // of 5 is forgotten.
    const Case kCases[] = {{0, 0, 5}, {-3, 0, 5}, {3, 3, 8}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.n);
        zj_IDAllocator a(5);
        a.allocate();
        a.allocate();
        a.release(5);
        a.resize(c.n);
        EXPECT_EQ(a.getUsedCount(), c.used);
        EXPECT_EQ(a.getLastUsed(), 5 + c.used - 1);
        EXPECT_EQ(a.allocate(), c.next);
    }
    zj_IDAllocator b(1);
    b.allocate();
    b.reset(10);
    EXPECT_EQ(b.getFirst(), 10);
    EXPECT_EQ(b.getUsedCount(), 0);
    EXPECT_EQ(b.allocate(), 10);
}

TEST(ZjIDAllocator, CopiesAreDeepAndSelfAssignmentKeepsState) {
    zj_IDAllocator a(1);
    a.resize(4);
    a.release(2);
    a.release(4);

    zj_IDAllocator copy(7);
    copy = a;
    zj_IDAllocator constructed(a);
    // 2 was released before 4, so 4 comes back first in both copies.
    EXPECT_EQ(copy.allocate(), 4);   // same freed order
    EXPECT_EQ(a.getUsedCount(), 2);  // the source is untouched
    EXPECT_EQ(constructed.allocate(), 4);
    EXPECT_EQ(constructed.allocate(), 2);
    EXPECT_EQ(a.peekNext(), 4);

    zj_IDAllocator& self = a;
    a = self;
    EXPECT_EQ(a.getFirst(), 1);
    EXPECT_EQ(a.getUsedCount(), 2);
    EXPECT_EQ(usedIds(a), (std::vector<int>{1, 3}));
    EXPECT_EQ(a.allocate(), 4);
    EXPECT_EQ(a.allocate(), 2);
    EXPECT_EQ(a.allocate(), 5);
}

}  // namespace

/*
 * Exercises the start and wait cycle of zj_Thread and the exclusion given by zj_CriticalSection. A
 * zj_Thread holds one thread at a time: start refuses while one is held, wait joins it and leaves
 * the object invalid, and the same object can then start again with a new id. failNextStarts makes
 * the next start fail, so the refusal path can be checked without running out of threads.
 */
#include "platform/zj_Thread.h"

#include <atomic>

#include <gtest/gtest.h>

#include "platform/zj_CriticalSection.h"

namespace {
// Thread entry for the tests: it increments the atomic counter passed as its argument, so the
// count shows how many times an entry ran.
unsigned addOne(void* argument) {
    ++*static_cast<std::atomic<int>*>(argument);
    return 1;
}
}  // namespace

TEST(ZjThread, RunsEntryOnceAndWaits) {
    std::atomic<int> runs{0};
    zj_Thread t;
    EXPECT_EQ(t.getId(), 0u);
    EXPECT_FALSE(t.isValid());
    ASSERT_TRUE(t.start(addOne, &runs));
    EXPECT_TRUE(t.isValid());
    EXPECT_NE(t.getId(), 0u);
    EXPECT_FALSE(t.start(addOne, &runs));  // one thread at a time
    t.wait();
    EXPECT_FALSE(t.isValid());
    EXPECT_EQ(runs.load(), 1);
    t.wait();  // nothing held: no effect

    const unsigned firstId = t.getId();
    ASSERT_TRUE(t.start(addOne, &runs));
    EXPECT_NE(t.getId(), firstId);
    t.wait();
    EXPECT_EQ(runs.load(), 2);
}

TEST(ZjThread, RefusedStartLeavesNoThread) {
    std::atomic<int> runs{0};
    zj_Thread t;
    zj_Thread::failNextStarts(1);
    EXPECT_FALSE(t.start(addOne, &runs));
    EXPECT_FALSE(t.isValid());
    EXPECT_EQ(t.getId(), 0u);
    EXPECT_FALSE(t.start(nullptr, &runs));
    ASSERT_TRUE(t.start(addOne, &runs));
    t.wait();
    EXPECT_EQ(runs.load(), 1);
}

TEST(ZjCriticalSection, ExcludesOtherThreads) {
    // Static so that the captureless lambda below, which has to convert to a plain entry function,
    // can reach the lock.
    static zj_CriticalSection lock;
    struct Shared {
        long counter = 0;
    } shared;
    auto work = [](void* argument) -> unsigned {
        Shared* s = static_cast<Shared*>(argument);
        for (int i = 0; i < 100000; ++i) {
            lock.lock();
            ++s->counter;
            lock.unlock();
        }
        return 1;
    };
    zj_Thread a, b;
    ASSERT_TRUE(a.start(work, &shared));
    ASSERT_TRUE(b.start(work, &shared));
    a.wait();
    b.wait();
    // Two threads each add 100000 under the lock; any lost update would leave the counter below
    // 200000.
    EXPECT_EQ(shared.counter, 200000);
}

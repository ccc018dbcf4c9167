/*
 * Exercises VantrelThread's life cycle (Start, End, Join, destruction and the shared started
 * count), the order of its hooks around Main, the lines it writes to standard error and its static
 * Lock and Unlock. Each test captures file descriptor 2 with ConsoleCapture and checks counts of
 * the three expected lines or the whole captured text. HookThread overrides the hooks to log their
 * order under its own mutex, and its Main blocks until IsEndRequested, so every test ends it
 * through End, Join or destruction.
 */
#include "host/VantrelThread.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/zj_Thread.h"
#include "tests/host/ConsoleCapture.h"
#include "tests/zj_Deadline.h"

namespace {

// The exact lines the base class writes; several tests compare the whole captured text, so any
// change here must match the class.
const std::string kEndLine = "VantrelThread::End()開始\n";
const std::string kMainStart = "VantrelThread::Main()開始\n";
const std::string kMainEnd = "VantrelThread::Main()終了\n";

// Records the order of its hooks and how often Main ran; Main runs until asked to end, and
// fails the test should no end request come within ten seconds.
class HookThread : public VantrelThread {
public:
    // Joins before HookThread's members and overrides are destroyed, since the running thread
    // still calls note and reads IsEndRequested.
    ~HookThread() override { Join(); }
    std::vector<std::string> steps() {
        std::lock_guard<std::mutex> guard(mutex);
        return order;
    }
    std::atomic<int> mainRuns{0};

protected:
    void PreMain() override { note("PreMain"); }
    void Main() override {
        ++mainRuns;
        note("Main");
        // Polls for up to 10000 ms and returns either way, so a missing end request fails the test
        // instead of hanging it.
        if (!zj_waitUntil([&] { return IsEndRequested(); }, 10000))
            ADD_FAILURE() << "Main was never asked to end";
    }
    void PostMain() override { note("PostMain"); }

private:
    // Called from the worker thread while steps() may read from the test thread, hence the lock.
    void note(const char* step) {
        std::lock_guard<std::mutex> guard(mutex);
        order.push_back(step);
    }
    std::mutex mutex;
    std::vector<std::string> order;
};

}  // namespace

TEST(VantrelThread, DoubleStartStartsAndCountsOneThread) {
    ConsoleCapture err(2);
    // The count is shared by every VantrelThread, so it is checked relative to its value here: one
    // after the double Start, back to before after Join.
    const int before = VantrelThread::GetStartedCount();
    HookThread t;
    EXPECT_EQ(t.GetThreadId(), 0u);
    t.Start();
    t.Start();
    EXPECT_TRUE(t.IsStarted());
    EXPECT_NE(t.GetThreadId(), 0u);
    EXPECT_EQ(VantrelThread::GetStartedCount(), before + 1);
    t.Join();
    EXPECT_EQ(t.mainRuns.load(), 1);
    EXPECT_FALSE(t.IsStarted());
    EXPECT_TRUE(t.IsFinished());
    EXPECT_EQ(VantrelThread::GetStartedCount(), before);
}

TEST(VantrelThread, HooksRunInOrderEachOnce) {
    ConsoleCapture err(2);
    HookThread t;
    t.Start();
    // Waiting until Main has run makes sure End comes after Main began, so all three hooks are
    // logged.
    ASSERT_TRUE(zj_waitUntil([&] { return t.mainRuns.load() == 1; }));
    t.End();
    t.Join();
    EXPECT_EQ(t.steps(), (std::vector<std::string>{"PreMain", "Main", "PostMain"}));
}

TEST(VantrelThread, EndOnNeverStartedThreadDoesNothing) {
    ConsoleCapture err(2);
    VantrelThread t;
    t.End();
    EXPECT_FALSE(t.IsEndRequested());
    t.Join();  // nothing to wait for, and no End line either
    EXPECT_EQ(err.text(), "");
    EXPECT_FALSE(t.IsFinished());
}

TEST(VantrelThread, EndPrintsOncePerCallAndBaseMainStopsSoon) {
    ConsoleCapture err(2);
    VantrelThread t;
    t.Start();
    ASSERT_TRUE(err.waitFor(kMainStart));
    EXPECT_EQ(err.count(kEndLine), 0);

    // End prints its line at once on the calling thread, so the count is already 1 before the
    // thread reacts.
    t.End();
    EXPECT_TRUE(t.IsEndRequested());
    EXPECT_EQ(err.count(kEndLine), 1);
    ASSERT_TRUE(err.waitFor(kMainEnd, 1, 2000));
    ASSERT_TRUE(zj_waitUntil([&] { return t.IsFinished(); }));

    // End still prints on a started thread; Join after an End prints nothing more.
    t.End();
    EXPECT_EQ(err.count(kEndLine), 2);
    t.Join();
    EXPECT_EQ(err.count(kEndLine), 2);
    // The second End, on a finished but still started thread, adds a fourth line; Join adds none.
    EXPECT_EQ(err.text(), kMainStart + kEndLine + kMainEnd + kEndLine);
}

TEST(VantrelThread, JoinWithoutEndEndsTheThreadWithOneEndLine) {
    ConsoleCapture err(2);
    VantrelThread t;
    t.Start();
    ASSERT_TRUE(err.waitFor(kMainStart));
    // Join alone asks for the end itself, producing exactly one End line.
    t.Join();
    EXPECT_TRUE(t.IsFinished());
    EXPECT_EQ(err.text(), kMainStart + kEndLine + kMainEnd);
}

TEST(VantrelThread, RefusedThreadStartLeavesNothingToJoin) {
    ConsoleCapture err(2);
    const int before = VantrelThread::GetStartedCount();
    HookThread t;
    // The next thread creation fails, leaving the object unstarted: id 0, count unchanged, and End
    // and Join silent.
    zj_Thread::failNextStarts(1);
    t.Start();
    EXPECT_FALSE(t.IsStarted());
    EXPECT_EQ(t.GetThreadId(), 0u);
    EXPECT_EQ(VantrelThread::GetStartedCount(), before);
    t.End();
    t.Join();
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(t.mainRuns.load(), 0);

    // The object is still usable once the system gives threads again.
    t.Start();
    EXPECT_TRUE(t.IsStarted());
    ASSERT_TRUE(zj_waitUntil([&] { return t.mainRuns.load() == 1; }));
    t.Join();
    EXPECT_EQ(t.steps(), (std::vector<std::string>{"PreMain", "Main", "PostMain"}));
}

TEST(VantrelThread, DestroyingARunningThreadWaitsForIt) {
    ConsoleCapture err(2);
    const int before = VantrelThread::GetStartedCount();
    {
        VantrelThread t;
        t.Start();
        // Leaving the scope destroys a running thread; the destructor must wait for Main's end
        // line and drop the count.
        ASSERT_TRUE(err.waitFor(kMainStart));
    }
    EXPECT_EQ(VantrelThread::GetStartedCount(), before);
    EXPECT_EQ(err.count(kMainEnd), 1);
}

TEST(VantrelThread, SharedLockWorksBeforeAnyThreadAndAfterAllEnded) {
    // The main thread pops records under the lock before the first start and after the
    // player thread is gone; the lock must be valid at both times.
    VantrelThread::Lock();
    VantrelThread::Unlock();
    {
        ConsoleCapture err(2);
        VantrelThread t;
        t.Start();
        t.Join();
    }
    // Four workers each take the lock 2000 times; `worst` stays 1 only if no two were ever inside
    // at once.
    std::atomic<int> inside{0};
    std::atomic<int> worst{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([&] {
            for (int k = 0; k < 2000; ++k) {
                VantrelThread::Lock();
                const int now = ++inside;
                if (now > worst) worst = now;
                --inside;
                VantrelThread::Unlock();
            }
        });
    }
    for (std::thread& w : workers) w.join();
    EXPECT_EQ(worst.load(), 1);
}

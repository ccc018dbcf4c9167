#pragma once

#include <atomic>

#include "platform/zj_CriticalSection.h"
#include "platform/zj_Thread.h"

// Base of the game host's worker threads. One object owns one thread that runs PreMain,
// Main and PostMain once each; End asks it to stop (Main polls IsEndRequested) and Join
// waits for it. The class also holds `sharedLock`, the one process-wide lock under which
// the player threads' record queues are filled and drained.
//
// The flags are atomic because the thread and its owner read and write them concurrently.
// The owner must Join before the object is destroyed; a derived class whose Main can block
// must unblock and join in its own destructor, since the thread runs the derived code.
class VantrelThread {
public:
    VantrelThread() = default;
    // Joins a thread that is still held (see Join).
    virtual ~VantrelThread();
    VantrelThread(const VantrelThread&) = delete;
    VantrelThread& operator=(const VantrelThread&) = delete;

    // Starts the thread once; ignored while `started` is set. When the system refuses a new
    // thread, the object stays not started (and uncounted), so nothing later joins it.
    void Start();

    // On a started object: writes the End line to the standard error stream and raises
    // `endRequested`; does not wait. On an object that is not started it does nothing.
    void End();

    // Waits for the thread and clears `started`. Calls End first unless an end has already
    // been requested (so a shutdown that ended the thread does not print a second End line).
    // Does nothing when called from the thread itself or when no thread is held.
    void Join();

    bool IsStarted() const { return started.load(); }
    bool IsFinished() const { return finished.load(); }
    bool IsEndRequested() const { return endRequested.load(); }
    unsigned GetThreadId() const { return threadId.load(); }

    // Enter and leave `sharedLock`. Hold it only around a record-queue access.
    static void Lock() { sharedLock.lock(); }
    static void Unlock() { sharedLock.unlock(); }

    // Started thread objects whose thread has not yet ended.
    static int GetStartedCount() { return startedCount.load(); }

protected:
    // The three steps of the thread's body, run in this order on the thread. The base Main
    // writes its start line, polls `endRequested` every millisecond, then writes its end line.
    virtual void PreMain() {}
    virtual void Main();
    virtual void PostMain() {}

private:
    static unsigned ThreadEntry(void* argument);
    // The thread's last step: counts it down and sets `finished`.
    void Release();

    zj_Thread threadHandle;
    std::atomic<unsigned> threadId{0};
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> endRequested{false};

    // Static storage with a constexpr constructor: valid before the first Start and after the
    // last thread has ended, since the main thread keeps popping records under it until shutdown.
    static zj_CriticalSection sharedLock;
    static std::atomic<int> startedCount;
};

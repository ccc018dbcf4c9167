#pragma once

#include <thread>

// One operating-system thread. The owner starts it once and must wait for it before the
// object goes away; a thread still running at destruction is detached, never terminated.
class zj_Thread {
public:
    using Entry = unsigned (*)(void* argument);

    zj_Thread() = default;
    ~zj_Thread();
    zj_Thread(const zj_Thread&) = delete;
    zj_Thread& operator=(const zj_Thread&) = delete;

    // Runs entry(argument) on a new thread. Returns false, and leaves the object without a
    // thread, when the system refuses a new thread or one is already held.
    bool start(Entry entry, void* argument);

    // Whether a thread is held (started and not yet waited for).
    bool isValid() const { return thread.joinable(); }

    // Whether the caller runs on the held thread (such a thread must not wait for itself).
    bool isCurrent() const { return thread.get_id() == std::this_thread::get_id(); }

    // Waits for the held thread to end and releases it; does nothing without a thread or
    // when called from the held thread itself.
    void wait();

    // The id given at start (unique in the process, counting from 1); 0 before the first start.
    unsigned getId() const { return id; }

    // For tests: the next `count` starts fail as if the system had refused a new thread.
    static void failNextStarts(int count);

private:
    std::thread thread;
    unsigned id = 0;
};

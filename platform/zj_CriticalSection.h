#pragma once

#include <mutex>

// A lock for short sections: lock/unlock as a BasicLockable, so std::lock_guard works on it.
// Not recursive: a thread that locks it twice deadlocks. The constructor is constexpr, so a
// lock with static storage is ready before any code runs and needs no explicit set-up.
class zj_CriticalSection {
public:
    constexpr zj_CriticalSection() noexcept = default;
    zj_CriticalSection(const zj_CriticalSection&) = delete;
    zj_CriticalSection& operator=(const zj_CriticalSection&) = delete;

    void lock() { mutex.lock(); }
    void unlock() { mutex.unlock(); }

private:
    std::mutex mutex;
};

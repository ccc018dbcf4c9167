/*
 * Wraps std::thread with a process-wide id counter and a test switch that makes a set number of
 * starts fail without creating a thread.
 */
#include "platform/zj_Thread.h"

#include <atomic>
#include <system_error>

namespace {
std::atomic<unsigned> nextThreadId{1};
std::atomic<int> startsToFail{0};
}  // namespace

zj_Thread::~zj_Thread() {
    // Detached rather than left joinable, since destroying a joinable std::thread terminates the
    // program.
    if (thread.joinable()) thread.detach();
}

bool zj_Thread::start(Entry entry, void* argument) {
    if (thread.joinable() || !entry) return false;
    int pending = startsToFail.load();
    while (pending > 0) {
        // A failed exchange reloads pending, so each consumed failure is counted once even with
        // concurrent starts.
        if (startsToFail.compare_exchange_weak(pending, pending - 1)) return false;
    }
    // The id is in place before the thread runs, so the thread may read it.
    const unsigned previousId = id;
    id = nextThreadId.fetch_add(1);
    try {
        thread = std::thread(entry, argument);
    } catch (const std::system_error&) {
        id = previousId;
        return false;
    }
    return true;
}

void zj_Thread::wait() {
    if (!thread.joinable() || isCurrent()) return;
    thread.join();
}

void zj_Thread::failNextStarts(int count) { startsToFail.store(count < 0 ? 0 : count); }

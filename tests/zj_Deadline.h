#pragma once

// Waiting with a deadline, for tests that wait on an event instead of sleeping a fixed time:
// a wait ends as soon as its event is seen, and a test fails at the deadline instead of hanging.

#include <chrono>
#include <thread>

#include <poll.h>

using Clock = std::chrono::steady_clock;

// Whole milliseconds left until `deadline`; 0 once it has passed.
inline int zj_msLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Checks `done` every `stepMs` until it holds; false when it still does not after `timeoutMs`.
// `done` is checked once more at the deadline, so a slow machine does not lose an event that
// came during the last step.
template <class Condition>
bool zj_waitUntil(Condition done, int timeoutMs = 5000, int stepMs = 1) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (Clock::now() > deadline) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
    }
    return true;
}

// Waits until `fd` has something to read (bytes, the end of the stream or an error); false
// when the deadline passes first.
inline bool zj_waitReadable(int fd, Clock::time_point deadline) {
    for (;;) {
        const int left = zj_msLeft(deadline);
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, left) > 0) return true;
    }
}

#include "platform/zj_Clock.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

// Wall-clock bounds here hold however loaded the machine is: they compare our clock with the
// standard one measured around it, or state a least duration. How short a sleep is lives in
// bench/platform.cpp.

TEST(ZjClock, CountsMillisecondsSteadily) {
    const auto wallStart = std::chrono::steady_clock::now();
    const std::uint32_t start = zj_timeGetTime();
    zj_sleep(30);
    const std::uint32_t span = zj_timeGetTime() - start;
    const double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    EXPECT_GE(span, 30u);
    EXPECT_LE(double(span), wallMs + 1.0);
}

TEST(ZjClock, SleepOfOneMillisecondLastsAtLeastOne) {
    // The frame loop sleeps 1 ms at a time while it waits for the next frame: each sleep must
    // really wait (no busy loop), and the clock must see it.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const auto start = std::chrono::steady_clock::now();
        const std::uint32_t before = zj_timeGetTime();
        zj_sleep(1);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        EXPECT_GE(ms, 1.0);
        EXPECT_GE(zj_timeGetTime() - before, 1u);
    }
}

#include "platform/zj_Clock.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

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

TEST(ZjClock, SleepOfOneMillisecondIsShort) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) zj_sleep(1);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(ms, 10.0);
    EXPECT_LT(ms, 200.0);
}

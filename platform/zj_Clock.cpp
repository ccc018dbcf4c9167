/*
 * Wraps the standard steady clock and sleep for millisecond timing.
 */
#include "platform/zj_Clock.h"

#include <chrono>
#include <thread>

std::uint32_t zj_timeGetTime() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    // Keeps the low 32 bits, so 2^32 + 5 ms reads as 5.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

void zj_sleep(unsigned milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

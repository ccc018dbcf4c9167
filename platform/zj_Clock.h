#pragma once

#include <cstdint>

// Milliseconds on a steady clock since an arbitrary start, as an unsigned 32-bit count that
// wraps after about 49.7 days: callers measure spans as unsigned differences (now - then),
// which stay right across the wrap.
std::uint32_t zj_timeGetTime();

// Suspends the calling thread for at least `milliseconds`.
void zj_sleep(unsigned milliseconds);

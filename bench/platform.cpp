// The platform layer's timing figures, which tests do not bound: how long a 1 ms sleep really
// lasts (the host's frame loop waits for its 15 ms in such steps, so this is its pacing
// granularity) and what reading the millisecond clock costs.
#include <benchmark/benchmark.h>

#include "platform/zj_Clock.h"

static void BM_SleepOneMillisecond(benchmark::State& state) {
    for (auto _ : state) zj_sleep(1);
}
BENCHMARK(BM_SleepOneMillisecond)->UseRealTime()->Unit(benchmark::kMicrosecond);

static void BM_ReadMillisecondClock(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(zj_timeGetTime());
}
BENCHMARK(BM_ReadMillisecondClock);

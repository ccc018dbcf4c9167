#!/usr/bin/env bash
# Builds everything and runs every test twice: plainly, then under AddressSanitizer (leak checks
# on, suppressions in tests/sanitizer/lsan.supp) and UndefinedBehaviorSanitizer. Window tests
# need a display, so the tests run under Xvfb; -noreset
# keeps the server up when one test program closes its last window while another is starting.
# Every package the run needs, the fuzz step's included, is installed first (scripts/deps.sh).
# ZJ_JOBS sets the build and test job count (default: every core), here and in the scripts
# this one runs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
export ZJ_JOBS=${ZJ_JOBS:-$(nproc)}
jobs=$ZJ_JOBS
scripts/check-format.sh

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
}

run_suite build
# Another project must be able to take zj in, from its sources and installed.
scripts/check-consumer.sh build
# The suppressions are given here too, for CTest's test discovery, which runs outside the tests'
# own environment.
LSAN_OPTIONS=suppressions=$PWD/tests/sanitizer/lsan.supp \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build-asan -DZJ_SANITIZE=ON -DZJ_BUILD_BENCH=OFF
scripts/run-fuzz.sh
echo "all tests passed"

#!/usr/bin/env bash
# Builds the game host and runs it. Without a display it starts Xvfb and says so.
# ZJ_JOBS sets the build's job count (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "${ZJ_JOBS:-$(nproc)}" --target zj-host
if [ -z "${DISPLAY:-}" ]; then
  echo "no display set: running the host under Xvfb (virtual screen)"
  exec xvfb-run -a -s "-screen 0 1024x768x24" build/zj-host
fi
exec build/zj-host

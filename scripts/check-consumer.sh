#!/usr/bin/env bash
# Builds and runs the user project in tests/consumer twice: once taking zj's sources in through
# add_subdirectory, once through find_package(zj) after installing zj into a scratch prefix.
#   scripts/check-consumer.sh [zj build dir, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(realpath "${1:-build}")
# Plain builds (no optimisation, no debug information): this only proves that zj configures,
# builds and links inside another project, and without -g ccache can reuse the objects next time.
work=$root/build-consumer
rm -rf "$work" "$work-sub" "$work-pkg"
mkdir -p "$work"
trap 'rm -rf "$work" "$work-sub" "$work-pkg"' EXIT
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
jobs=${ZJ_JOBS:-$(nproc)}

echo "consumer through add_subdirectory"
cmake -S tests/consumer -B "$work-sub" -G Ninja "${launcher[@]}" -DZJ_SOURCE_DIR="$root" >/dev/null
cmake --build "$work-sub" -j "$jobs" >/dev/null
"$work-sub/consumer" "$work"

echo "consumer through find_package after cmake --install"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
cmake -S tests/consumer -B "$work-pkg" -G Ninja "${launcher[@]}" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work-pkg" -j "$jobs" >/dev/null
"$work-pkg/consumer" "$work"
echo "consumer builds and runs both ways"

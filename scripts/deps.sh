#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the fuzz step and the host need, only when
# one is missing. The test command runs it first, so nothing is installed once the run is under way.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config
  libfltk1.3-dev libgl-dev libglu1-mesa-dev libx11-dev libxtst-dev
  libpng-dev libjpeg62-turbo-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth python3
  libxdamage1  # the host's end-to-end tests watch it draw its frames through X Damage
  clang-format  # the before-stop check shows files that differ from .clang-format
  clang-14 libclang-rt-14-dev  # scripts/run-fuzz.sh builds the libFuzzer harnesses with them
  libassimp-dev  # only for the benchmark that compares the model readers with Assimp
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
fi

#!/usr/bin/env bash
# Configures (once) and builds everything into the given build folder.
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j "$(nproc)"

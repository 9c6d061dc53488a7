#!/usr/bin/env bash
# Checks the formatting, runs every test without a display, then the benchmark for the log.
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
status=0
bash scripts/check-format.sh || status=$?
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
(cd "$build" && ctest --output-on-failure -j "$(nproc)") || status=$?
if [ -x "$build/tests/game/bench_rules" ]; then
  echo "== benchmark (informational) =="
  "$build/tests/game/bench_rules" --benchmark_min_time=0.2 || true
fi
exit $status

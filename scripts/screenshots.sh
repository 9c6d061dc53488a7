#!/usr/bin/env bash
# Screenshots of every window under a virtual X server, into the given folder (default: shots/).
set -euo pipefail
build=${BUILD:-build}
out=${1:-shots}
cd "$(dirname "$0")/.."
bash scripts/setup.sh screenshots
[ -x "$build/tests/ui/trevonia_shots" ] || bash scripts/build.sh "$build"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
mkdir -p "$out"
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tests/ui/trevonia_shots" "$(realpath "$out")"
ls -1 "$out"

#!/usr/bin/env bash
# Starts a local game server (when built) and the game; the server stops when the game ends.
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
server_pid=""
if [ -x "$build/server/trevonia-server" ]; then
  mkdir -p server-data
  "$build/server/trevonia-server" --listen 127.0.0.1:8470 --data server-data &
  server_pid=$!
  trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true' EXIT
fi
export TREVONIA_SERVER=${TREVONIA_SERVER:-http://127.0.0.1:8470/}
"$build/trevonia"

#!/usr/bin/env bash
# Starts a local game server (when built) and the game; a server started here stops when the game ends.
# A server of ours already on 127.0.0.1:8470 is used as it is; when something else holds that port, the
# server started here takes a free port and the game is pointed at it.
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
host=127.0.0.1
port=8470
server_pid=""
work=$(mktemp -d)
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# True when a Тревонія server answers on the port: its "none.html" is a page no other program serves.
ours_at() {
  local page
  page=$(timeout 2 bash -c '
    exec 3<>"/dev/tcp/$1/$2" || exit 1
    printf "GET /none.html HTTP/1.1\r\nHost: %s\r\nConnection: close\r\n\r\n" "$1" >&3
    cat <&3' _ "$host" "$1" 2>/dev/null) || true
  [[ $page == *"Для цієї гри чат не ведеться"* ]]
}

# True when anything accepts connections on the port.
listened_at() {
  timeout 2 bash -c 'exec 3<>"/dev/tcp/$1/$2"' _ "$host" "$1" 2>/dev/null
}

# Starts the server on host:$1 and sets server_port to the port it took; fails when the server ended
# (its own message went to stderr) or did not say within a minute that it listens.
start_server() {
  : >"$work/out"
  "$build/server/trevonia-server" --listen "$host:$1" --data server-data >"$work/out" &
  server_pid=$!
  for _ in $(seq 600); do
    grep -q '^listening on ' "$work/out" && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  server_port=$(sed -n 's/^listening on .*:\([0-9]*\)$/\1/p' "$work/out")
  if [ -z "$server_port" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
    return 1
  fi
}

# Uses ours on the port, moves aside from anything else there; false when the port is free.
use_or_avoid() {
  listened_at "$port" || return 1
  if ours_at "$port"; then
    echo "run: a Тревонія server already listens on $host:$port; the game uses it"
    return 0
  fi
  echo "run: another program holds $host:$port; the game server takes a free port"
  start_server 0 || { echo "run: the game server did not start" >&2; exit 1; }
  server_url="http://$host:$server_port/"
  echo "run: the game server listens on $host:$server_port"
}

server_url="http://$host:$port/"
if [ -x "$build/server/trevonia-server" ]; then
  mkdir -p server-data
  # Whatever took the port between the look and the start is looked at again.
  if ! use_or_avoid && ! start_server "$port" && ! use_or_avoid; then
    echo "run: the game server did not start" >&2
    exit 1
  fi
fi
export TREVONIA_SERVER=${TREVONIA_SERVER:-$server_url}
"$build/trevonia"

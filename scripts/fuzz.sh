#!/usr/bin/env bash
# Builds the fuzzers with clang into the given folder (default build-fuzz) and runs each for
# FUZZ_SECONDS (default 60) from a copy of its seeds; exits non-zero when any of them finds a crash.
# FUZZ_TARGETS="slot roster" runs only those. Crashing inputs are kept in <build>/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTREVONIA_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang-15 -DCMAKE_CXX_COMPILER=clang++-15
fi
cmake --build "$build" -j "$(nproc)"

targets=${FUZZ_TARGETS:-$(cd fuzz/corpus && ls)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings="$build/findings"
logs="$build/fuzz-logs"
mkdir -p "$findings" "$logs"

status=0
rows=()
for name in $targets; do
  corpus="$work/$name"
  cp -r "fuzz/corpus/$name" "$corpus"
  rm -f "$findings/$name"-*
  options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$findings/$name-")
  [ -f "fuzz/dict/$name.dict" ] && options+=(-dict="fuzz/dict/$name.dict")
  # Requests reach their limits only beyond the usual input length.
  case "$name" in http_request | query_code) options+=(-max_len=20000) ;; esac
  echo "== fuzz_$name for ${seconds} s"
  result=ok
  "$build/fuzz/fuzz_$name" "${options[@]}" "$corpus" >"$logs/$name.log" 2>&1 || result=failed
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$name.log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$logs/$name.log" | tail -1)
  found=$(find "$findings" -name "$name-*" | wc -l)
  if [ "$result" != ok ] || [ "$found" -gt 0 ]; then
    status=1
    grep -m1 -E 'ERROR: (AddressSanitizer|libFuzzer|LeakSanitizer)|runtime error|check failed' "$logs/$name.log" || true
    echo "   log: $logs/$name.log"
  fi
  rows+=("$(printf '%-18s %14s %10s %9s' "$name" "${runs:-?}" "${rate:-?}" "$found")")
done

printf '\n%-18s %14s %10s %9s\n' target executions exec/s findings
printf '%s\n' "${rows[@]}"
[ $status -eq 0 ] && echo "No findings." || echo "Findings in $findings/ (run a fuzzer with one of them to reproduce)."
exit $status

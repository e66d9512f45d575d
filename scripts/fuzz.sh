#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz) with clang, makes their seeds when
# missing, and runs every target for the given seconds on its seeds, its
# corpus so far and the saved inputs that once made it fail
# (tests/fuzz/regressions/<target>/). Fails on any finding (crash, leak,
# timeout, memory past the limit); prints the executions per target.
#   bash scripts/fuzz.sh [seconds per target, default 30]
# TAVLIN_FUZZ_JOBS targets run at once (default 4); TAVLIN_FUZZ_BUILD is the
# build directory (default build-fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
jobs=${TAVLIN_FUZZ_JOBS:-4}
build=${TAVLIN_FUZZ_BUILD:-build-fuzz}
bash scripts/setup.sh
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DTAVLIN_FUZZ=ON -DTAVLIN_BUILD_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=(syntax classfile archive image scanner program)
cmake --build "$build" -j "${TAVLIN_BUILD_JOBS:-6}" --target fuzz_image_seeds "${targets[@]/#/fuzz_}"
seeds=$build/fuzz-seeds
[ -f "$seeds/.done" ] || { bash scripts/fuzz-seeds.sh "$seeds" "$build" && touch "$seeds/.done"; }

# max_len, timeout (s) and memory limit (MB) of each target.
declare -A max_len=([syntax]=16384 [classfile]=16384 [archive]=65536 [image]=65536 [scanner]=16384 [program]=4096)
declare -A timeout=([syntax]=10 [classfile]=10 [archive]=10 [image]=10 [scanner]=10 [program]=30)
declare -A rss=([syntax]=2048 [classfile]=2048 [archive]=2048 [image]=2048 [scanner]=2048 [program]=4096)

logs=$build/fuzz-logs
artifacts=$build/fuzz-findings
mkdir -p "$logs" "$artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_target() {
  local t=$1
  local corpus=$build/fuzz-corpus/$t
  mkdir -p "$corpus"
  local extra=()
  # The whole run writes the front end's diagnostics for every input.
  [ "$t" = program ] && extra+=(-close_fd_mask=3)
  "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout="${timeout[$t]}" -rss_limit_mb="${rss[$t]}" \
    -max_len="${max_len[$t]}" -print_final_stats=1 -artifact_prefix="$artifacts/$t-" "${extra[@]}" \
    "$corpus" "$seeds/$t" "tests/fuzz/regressions/$t" >"$logs/$t.log" 2>&1
}

declare -A status
pids=()
names=()
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_target "$t" &
  pids+=($!)
  names+=("$t")
done
failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then status[${names[$i]}]=ok; else status[${names[$i]}]=FAILED; failed=1; fi
done

echo "fuzz: ${seconds}s per target"
for t in "${targets[@]}"; do
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$t.log" | tail -1)
  printf 'fuzz: %-10s %-7s %12s executions  %s\n' "$t" "${status[$t]}" "${execs:-?}" "log $logs/$t.log"
  if [ "${status[$t]}" != ok ]; then
    grep -m1 -E 'ERROR: |SUMMARY: |Test unit written' "$logs/$t.log" || true
  fi
done
passed=0
for t in "${targets[@]}"; do [ "${status[$t]}" = ok ] && passed=$((passed + 1)); done
echo "fuzz: $passed passed, $((${#targets[@]} - passed)) failed"
exit "$failed"

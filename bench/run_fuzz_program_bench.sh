#!/usr/bin/env bash
# Speed of the whole-program fuzz target on a fixed set of inputs: the
# replay binary of a normal build (time per input, wall and CPU) and, when a
# fuzzer build is given, the libFuzzer binary over a copy of the inputs with
# -runs=0 (its exec/s and the CPU time per execution). The first inputs pay
# for opening the JDK's class path and for the first parses of its class
# files; the later ones show the steady cost.
#   bash bench/run_fuzz_program_bench.sh <inputs-dir> [build-dir] [fuzz-build-dir] [count]
# count: how many inputs of the directory, in name order (default 200).
# Needs /usr/bin/time (apt-get install time).
set -euo pipefail
inputs=${1:?inputs directory (a corpus of the program target)}
build=${2:-build}
fuzz_build=${3:-}
count=${4:-200}
replay="$build/tests/fuzz/fuzz_program_replay"

fail() { echo "run_fuzz_program_bench: $*" >&2; exit 1; }
[[ -d $inputs ]] || fail "no directory $inputs"
[[ -x $replay ]] || fail "$replay is not built (ninja -C $build)"
[[ -x /usr/bin/time ]] || fail "/usr/bin/time is missing (apt-get install time)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/inputs"
find "$inputs" -maxdepth 1 -type f | sort | head -n "$count" | while read -r f; do cp "$f" "$work/inputs/"; done
n=$(find "$work/inputs" -type f | wc -l)
[[ $n -gt 0 ]] || fail "no inputs in $inputs"

/usr/bin/time -f '%e %U %S' -o "$work/replay.time" "$replay" "$work/inputs"/* >/dev/null 2>&1 || true
read -r wall user sys <"$work/replay.time"
awk -v n="$n" -v w="$wall" -v u="$user" -v s="$sys" 'BEGIN {
  printf "replay: %d inputs, %.1f ms wall and %.1f ms CPU per input\n", n, 1000 * w / n, 1000 * (u + s) / n }'

if [[ -n $fuzz_build ]]; then
  fuzzer="$fuzz_build/tests/fuzz/fuzz_program"
  [[ -x $fuzzer ]] || fail "$fuzzer is not built (ninja -C $fuzz_build)"
  cp -r "$work/inputs" "$work/corpus"
  /usr/bin/time -f '%e %U %S' -o "$work/fuzz.time" "$fuzzer" -runs=0 "$work/corpus" >"$work/fuzz.log" 2>&1 || true
  read -r wall user sys <"$work/fuzz.time"
  runs=$(grep -a -o '^#[0-9]*[[:space:]]*DONE' "$work/fuzz.log" | tr -dc '0-9')
  [[ -n $runs ]] || fail "the fuzzer did not finish (log: $(tail -n 3 "$work/fuzz.log"))"
  awk -v r="$runs" -v w="$wall" -v u="$user" -v s="$sys" 'BEGIN {
    printf "fuzzer: %d executions, %.1f exec/s wall, %.1f ms CPU per execution\n", r, r / w, 1000 * (u + s) / r }'
fi

#!/usr/bin/env bash
# The front end's syntax pass beside javac stopping after parsing, on the same
# files: the .java files of the JDK's src.zip (Debian openjdk-17-source).
#   bash bench/run_parse_bench.sh [build-dir] [archive]
set -euo pipefail
build=${1:-build}
archive=${2:-/usr/lib/jvm/openjdk-17/lib/src.zip}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== tavlin syntax pass (best of 3, files in memory)"
"$build/bench/parse_bench" "$archive" 3 | tee "$work/ours.txt"

echo "== javac -proc:none, stopping after parsing (one JVM, all files, startup included)"
python3 -m zipfile -e "$archive" "$work/src" >/dev/null
# module-info files of many modules cannot share one compilation; they are skipped.
find "$work/src" -name '*.java' ! -name module-info.java > "$work/files.txt"
bytes=$(xargs -a "$work/files.txt" -d '\n' cat | wc -c)
start=$(date +%s.%N)
javac -J-Xmx6g -proc:none -implicit:none -nowarn -XDshould-stop.ifNoError=PARSE -XDshould-stop.ifError=PARSE \
  -d "$work/classes" @"$work/files.txt" >/dev/null 2>"$work/javac.err" || true
end=$(date +%s.%N)
ours_mbs=$(awk '/^MB\/s/ {print $2}' "$work/ours.txt")
lexparse_mbs=$(awk '/^lexing and parsing MB\/s/ {print $5}' "$work/ours.txt")
awk -v s="$start" -v e="$end" -v b="$bytes" -v n="$(wc -l < "$work/files.txt")" -v ours="$ours_mbs" -v lp="$lexparse_mbs" 'BEGIN {
  t = e - s; mbs = b / 1e6 / t
  printf "javac files %d\njavac bytes %d\njavac seconds %.3f\njavac MB/s %.1f\n", n, b, t, mbs
  printf "ratio, whole syntax pass %.1fx\nratio, lexing and parsing %.1fx\n", ours / mbs, lp / mbs
}'

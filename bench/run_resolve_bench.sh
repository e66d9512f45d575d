#!/usr/bin/env bash
# Resolving the java.base classes that a large body of source uses (the JDK's
# own java.util sources), beside javap reading the same class files.
#   bash bench/run_resolve_bench.sh [build-dir] [archive]
set -euo pipefail
build=${1:-build}
archive=${2:-/usr/lib/jvm/openjdk-17/lib/src.zip}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$archive" "$work/src" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    for name in z.namelist():
        if name.startswith("java.base/java/util/") and name.endswith(".java") and name.count("/") == 3:
            z.extract(name, sys.argv[2])
PY
mapfile -t files < <(find "$work/src" -name '*.java' | sort)
echo "== tavlin front end over ${#files[@]} java.util sources (best of 5)"
"$build/bench/resolve_bench" "$work/classes.txt" 5 "${files[@]}"
echo "== javap -p reading the same class files (one JVM, startup included)"
start=$(date +%s.%N)
javap -p $(cat "$work/classes.txt") > /dev/null 2>&1 || true
end=$(date +%s.%N)
one_start=$(date +%s.%N)
javap -p java.lang.Object > /dev/null 2>&1 || true
one_end=$(date +%s.%N)
awk -v s="$start" -v e="$end" -v os="$one_start" -v oe="$one_end" -v n="$(wc -l < "$work/classes.txt")" 'BEGIN {
  printf "javap classes %d\njavap seconds %.3f\njavap seconds for one class (startup) %.3f\n", n, e - s, oe - os
}'

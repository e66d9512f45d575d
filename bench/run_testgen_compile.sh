#!/usr/bin/env bash
# Test cases for every class of a package of the JDK's src.zip (Debian
# openjdk-17-source; by default java.util, without its subpackages), analysed
# with the installed JDK as class path, then every generated file compiled
# with javac against the run-time jar, and the suite run.
#   bash bench/run_testgen_compile.sh [build-dir] [cache-dir] [archive] [package-dir]
# Each generated test class is compiled on its own with the others on the
# source path, so that one file's errors cannot hide another's; the failures
# are listed with their first error. Needs python3 and the JDK.
set -euo pipefail
build=${1:-build}
cache=${2:-/tmp/tavlin-jdk-sources}
archive=${3:-/usr/lib/jvm/openjdk-17/lib/src.zip}
package=${4:-java/util}
tavlin="$build/bin/tavlin"
jar="$(cd "$build" && pwd)/lib/tavlin-runtime.jar"

fail() { echo "run_testgen_compile: $*" >&2; exit 1; }
[[ -x $tavlin ]] || fail "$tavlin is not built (ninja -C $build)"
[[ -f $jar ]] || fail "$jar is not built (ninja -C $build tavlin_runtime)"
[[ -f $archive ]] || fail "no source archive $archive"
command -v javac >/dev/null || fail "javac is not installed"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=bench/jdk_sources.sh
source "$(dirname "$0")/jdk_sources.sh"
jdk_sources "$archive" "$cache" "$work/module.txt" java.base
cache_abs=$(cd "$cache" && pwd)
prefix="$cache_abs/java.base/${package%/}/"
# The package's own files, not those of its subpackages.
awk -v p="$prefix" 'index($0, p) == 1 && index(substr($0, length(p) + 1), "/") == 0' "$work/module.txt" \
  > "$work/files.txt"
[[ -s $work/files.txt ]] || fail "no java.base sources in ${package}"
mapfile -t files < "$work/files.txt"
mkdir -p "$work/out"

start=$(date +%s.%N)
status=0
NUVODIR="$build" "$tavlin" "${files[@]}" -tc "${files[@]}" -j2se -odir "$work/out" \
  -studiolog "$work/run.log" 2> "$work/tavlin.err" || status=$?
end=$(date +%s.%N)
[[ $status -eq 0 ]] || { cat "$work/tavlin.err" >&2; fail "tavlin ended with status $status"; }

mapfile -t tests < <(awk '$1 == "SRC" { print $2 }' "$work/run.log")
with_class=()
for f in "${tests[@]}"; do grep -q '^public class ' "$f" && with_class+=("$f"); done
echo "== ${#files[@]} sources of ${package//\//.}, $(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", e - s }') s for tavlin"
echo "test files written: ${#tests[@]}, holding a test class: ${#with_class[@]}"
echo "warnings (no test class, or no public constructor):"
sed -n 's/^Warning: TestCase generation \(stopped for [^,]*, \)\{0,1\}\(.*\)$/\2/p' "$work/tavlin.err" \
  | sed 's/ for [A-Za-z0-9_$]*$//; s/^without available constructor for parameters in method .*/a method with parameters or result not public/' \
  | sort | uniq -c | sed 's/^/  /'

# Each test class on its own; the other generated files are found on the
# source path when it names them (the harness names them all).
compiled=0
failed=()
for f in "${with_class[@]}" "$work/out/mainTest.java"; do
  rm -rf "$work/classes" && mkdir "$work/classes"
  if javac -d "$work/classes" -cp "$jar" -sourcepath "$work/out" -implicit:none -nowarn -Xlint:none \
      "$f" > "$work/javac.txt" 2>&1; then
    compiled=$((compiled + 1))
  else
    failed+=("$f")
    echo "FAILED $(basename "$f"): $(grep -m1 'error:' "$work/javac.txt")"
  fi
done
echo "== compiled on their own: $compiled of $(( ${#with_class[@]} + 1 )) (the test classes and the harness)"

rm -rf "$work/classes" && mkdir "$work/classes"
if javac -d "$work/classes" -cp "$jar" -nowarn -Xlint:none "${tests[@]}" "$work/out/mainTest.java" \
    > "$work/javac.txt" 2>&1; then
  echo "all generated files together: compiled"
  run_status=0
  (cd "$work" && timeout 600 java -cp "classes:$jar" mainTest > run.txt 2>&1) || run_status=$?
  echo "== the suite: $(tail -1 "$work/run.txt"), exit status $run_status"
  echo "test outcomes: $(grep -c '^ok ' "$work/run.txt" || true) ok, $(grep -c '^FAILED ' "$work/run.txt" || true) failed," \
    "$(grep -c '^ERROR ' "$work/run.txt" || true) errors (skeleton checks of default values fail by design)"
else
  echo "all generated files together: NOT compiled"
  grep -m5 'error:' "$work/javac.txt"
fi

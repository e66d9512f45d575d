#!/usr/bin/env bash
# The whole front end (parsing and attribution) over the java.base module of
# the JDK's src.zip (Debian openjdk-17-source), beside javac stopping after
# attribution on the same files, in the same run: wall time, throughput, CPU
# time (user + sys) and peak RSS of each process (also per MB of source),
# best of 3 rounds by wall time; then the same with both pinned to two CPUs
# (taskset -c 0,1), as on a small CI machine. Both run with their default
# settings; javac uses as many threads as its JVM chooses (JIT, GC), which
# the CPU time shows.
#   bash bench/run_attr_bench.sh [build-dir] [cache-dir] [archive]
# Needs /usr/bin/time (Debian package "time": apt-get install time). The
# sources are extracted once into the cache directory and kept there; the
# JDK is JAVA_HOME's, or that of javac on PATH, for both tools.
#
# javac compiles java.base from these sources as the system module itself
# (--system none, module-info.java included). Before timing, a file that only
# attribution can find wrong (a call to a method that does not exist) is
# added to one run: javac must report it and list every class as attributed
# (-XDverboseCompilePolicy), and a run stopping before attribution must not
# report it.
set -euo pipefail
build=${1:-build}
cache=${2:-/tmp/tavlin-jdk-sources}
archive=${3:-/usr/lib/jvm/openjdk-17/lib/src.zip}
tool="$build/bench/call_stats"
rounds=3
javac="${JAVA_HOME:+$JAVA_HOME/bin/}javac"

fail() { echo "run_attr_bench: $*" >&2; exit 1; }
[[ -x $tool ]] || fail "$tool is not built (ninja -C $build call_stats)"
[[ -f $archive ]] || fail "no source archive $archive"
[[ -x /usr/bin/time ]] || fail "needs /usr/bin/time (apt-get install time)"
command -v "$javac" >/dev/null || fail "no javac (set JAVA_HOME or put javac on PATH)"

# java.base's .java files under cache/java.base/, listed in cache/java.base.txt;
# kept when extracted from the same archive (path, size and time).
mkdir -p "$cache"
python3 - "$archive" "$cache" java.base <<'PY'
import os, shutil, sys, zipfile
archive, cache, modules = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3:]
info = os.stat(archive)
stamp = f"{os.path.abspath(archive)} {info.st_size} {int(info.st_mtime)}\n"
with zipfile.ZipFile(archive) as z:
    for module in modules:
        listing, stamp_file = (os.path.join(cache, module + suffix) for suffix in (".txt", ".stamp"))
        if os.path.exists(listing) and os.path.exists(stamp_file) and open(stamp_file).read() == stamp:
            continue
        names = sorted(n for n in z.namelist() if n.startswith(module + "/") and n.endswith(".java"))
        if not names:
            sys.exit(f"no {module} sources in {archive}")
        shutil.rmtree(os.path.join(cache, module), ignore_errors=True)
        paths = [z.extract(n, cache) for n in names]
        with open(listing, "w") as out:
            out.writelines(p + "\n" for p in paths)
        with open(stamp_file, "w") as out:
            out.write(stamp)
PY
list="$cache/java.base.txt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

javac_attr=("$javac" -proc:none -implicit:none -nowarn --system none
  -XDshould-stop.ifNoError=ATTR -XDshould-stop.ifError=ATTR -d "$work/classes")
files=$(wc -l < "$list")
bytes=$(xargs -a "$list" -d '\n' stat -c %s | awk '{ s += $1 } END { print s }')
echo "== $("$javac" -version 2>&1), $files files"
echo "javac command: ${javac_attr[*]} @<java.base files>"

echo "== proving that javac reaches attribution"
mkdir -p "$work/probe/java/lang"
cat > "$work/probe/java/lang/AttrProbe.java" <<'JAVA'
package java.lang;

final class AttrProbe {
  static int probe(String s) {
    return s.noSuchMethodAnywhere(42);
  }
}
JAVA
{ cat "$list"; echo "$work/probe/java/lang/AttrProbe.java"; } > "$work/probe.txt"
"${javac_attr[@]}" -XDverboseCompilePolicy @"$work/probe.txt" > /dev/null 2> "$work/probe.err" && fail "javac accepted the probe"
grep -q 'AttrProbe.java:5: error: cannot find symbol' "$work/probe.err" || fail "javac did not report the probe's call"
if ! grep -q '^1 error$' "$work/probe.err"; then
  grep -v '^\[' "$work/probe.err" | head -40 >&2
  fail "javac reported errors in java.base itself"
fi
# One entry per top-level class (module-info's is "<anonymous >"), the probe's included.
attributed=$(grep '^\[attribute [^<]' "$work/probe.err" | grep -vc '^\[attribute java\.lang\.AttrProbe\]' || true)
later=$(grep -c '^\[\(flow\|desugar\|generate\)' "$work/probe.err" || true)
[[ $later -eq 0 ]] || fail "javac went on past attribution"
"$javac" -proc:none -implicit:none -nowarn --system none -XDshould-stop.ifNoError=ENTER -XDshould-stop.ifError=ENTER \
  -d "$work/classes" @"$work/probe.txt" > /dev/null 2> "$work/enter.err" || fail "javac stopping before attribution failed"
echo "javac attributed top-level classes $attributed, and the probe: its missing method was reported"
echo "(and not reported by a run stopping before attribution)"

# Runs a command under /usr/bin/time -v; prints "wall cpu rss-kb" of the run.
measure() {
  local out=$1
  shift
  /usr/bin/time -v -o "$work/time.txt" "$@" > "$out" 2> "$out.err" || { cat "$out.err" >&2; fail "$1 failed"; }
  awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); w = 0; for (i = 1; i <= n; i++) w = w * 60 + p[i] }
    /User time/ { c += $2 } /System time/ { c += $2 } /Maximum resident set size/ { m = $2 }
    END { print w, c, m }' "$work/time.txt"
}

# Keeps the round with the lowest wall time: best-<name> holds "wall cpu rss-kb".
keep_best() {
  local name=$1 figures=$2 out=$3
  if [[ ! -f $work/best-$name ]] || awk -v a="$figures" -v b="$(cat "$work/best-$name")" \
      'BEGIN { split(a, x, " "); split(b, y, " "); exit !(x[1] < y[1]) }'; then
    echo "$figures" > "$work/best-$name"
    cp "$out" "$work/best-$name.out"
  fi
}

# Rounds of both tools, interleaved, under a command prefix (none, or taskset
# pinning both to two CPUs); the best of each is kept under the label.
run_rounds() {
  local label=$1
  shift
  echo "== $rounds rounds of each${*:+ under $*} (best by wall time)"
  for ((r = 1; r <= rounds; r++)); do
    rm -rf "$work/classes"
    figures=$(measure "$work/javac.out" "$@" "${javac_attr[@]}" @"$list")
    keep_best "javac-$label" "$figures" "$work/javac.out"
    echo "round $r javac: $figures"
    figures=$(measure "$work/tavlin.out" "$@" "$tool" --front-end-only --time @"$list")
    keep_best "tavlin-$label" "$figures" "$work/tavlin.out"
    echo "round $r tavlin: $figures"
  done
}

# Prints the figures of both tools kept under a label, and their ratios.
summary() {
  local label=$1 title=$2
  local fe errors
  fe=$(awk '/^front end seconds/ { print $4 }' "$work/best-tavlin-$label.out")
  errors=$(awk '/^front end errors/ { print $4 }' "$work/best-tavlin-$label.out")
  echo "== $title"
  awk -v files="$files" -v bytes="$bytes" -v fe="$fe" -v errors="$errors" \
      -v javac="$(cat "$work/best-javac-$label")" -v tavlin="$(cat "$work/best-tavlin-$label")" 'BEGIN {
    split(javac, j, " "); split(tavlin, t, " "); mb = bytes / 1e6
    printf "files %d\nsource MB %.2f\n", files, mb
    printf "javac seconds %.2f\njavac MB/s %.2f\njavac CPU seconds %.2f\njavac peak RSS MB %.1f (%.1f MB per source MB)\n",
           j[1], mb / j[1], j[2], j[3] / 1024, j[3] / 1024 / mb
    printf "tavlin seconds %.2f\ntavlin MB/s %.2f\ntavlin CPU seconds %.2f\ntavlin peak RSS MB %.1f (%.1f MB per source MB)\n",
           t[1], mb / t[1], t[2], t[3] / 1024, t[3] / 1024 / mb
    printf "tavlin front end seconds (in-process) %.3f\ntavlin front end errors %d\n", fe, errors
    printf "ratio tavlin/javac throughput %.2fx\nratio javac/tavlin peak RSS %.2fx\n", j[1] / t[1], j[3] / t[3]
  }'
}

run_rounds all
pinned=()
if command -v taskset >/dev/null && taskset -c 0,1 true 2>/dev/null; then
  pinned=(taskset -c 0,1)
  run_rounds two "${pinned[@]}"
fi
summary all "the whole machine ($(nproc) CPUs)"
if [[ ${#pinned[@]} -gt 0 ]]; then
  summary two "both pinned to two CPUs (taskset -c 0,1)"
else
  echo "== no two-CPU run: taskset cannot pin to CPUs 0 and 1 here"
fi

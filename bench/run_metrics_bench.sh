#!/usr/bin/env bash
# A whole `tavlin -metric` run beside checkstyle measuring the same files with
# only its CyclomaticComplexity and JavaNCSS checks, in the same run: wall
# time, CPU time (user + sys) and peak RSS of each process, best of rounds
# runs by wall time (default 3). The files are the java.base module of the
# JDK's src.zip (Debian openjdk-17-source), or the files of one of its
# package directories with its subpackages (such as java/util).
#   bash bench/run_metrics_bench.sh [build-dir] [cache-dir] [archive] [package-dir] [rounds]
# Needs the Debian packages checkstyle and time (apt-get install checkstyle
# time) and python3; tavlin reads the JDK's classes from JAVA_HOME, or from
# the JDK of javac on PATH. The sources are extracted once into the cache
# directory and kept there (jdk_sources.sh).
#
# Both get the same files on the command line and run with their default
# settings, after a first checkstyle run that reads every file, so that both
# find them in the page cache. The files checkstyle cannot parse (newer
# syntax such as sealed types, module-info) are listed and kept: checkstyle
# gives up on them early, tavlin needs them to resolve the other files.
# tavlin writes a metrics file per source file into an empty directory (and
# is run once more without -metric, to show what the metrics step adds);
# checkstyle reports the measures of every method, class and file (every
# maximum 0) into an XML file. checkstyle's JVM runs JIT and GC threads,
# which its CPU time shows; the ratio is taken on wall time. Both are then
# run again pinned to two CPUs (taskset -c 0,1), as on a small CI machine.
set -euo pipefail
build=${1:-build}
cache=${2:-/tmp/tavlin-jdk-sources}
archive=${3:-/usr/lib/jvm/openjdk-17/lib/src.zip}
package=${4:-}
rounds=${5:-3}
tavlin="$build/bin/tavlin"

fail() { echo "run_metrics_bench: $*" >&2; exit 1; }
[[ -x $tavlin ]] || fail "$tavlin is not built (ninja -C $build)"
[[ -d $build/lib/locale ]] || fail "no catalogues in $build/lib/locale (ninja -C $build)"
[[ -f $archive ]] || fail "no source archive $archive"
command -v checkstyle >/dev/null || fail "checkstyle is not installed (apt-get install checkstyle)"
[[ -x /usr/bin/time ]] || fail "/usr/bin/time is missing (apt-get install time)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=bench/jdk_sources.sh
source "$(dirname "$0")/jdk_sources.sh"
jdk_sources "$archive" "$cache" "$work/module.txt" java.base
cache_abs=$(cd "$cache" && pwd)
prefix="$cache_abs/java.base/${package:+${package%/}/}"
grep -F -- "$prefix" "$work/module.txt" > "$work/files.txt" || fail "no java.base sources under ${package:-java.base}"

cat > "$work/checkstyle.xml" <<'XML'
<?xml version="1.0"?>
<!DOCTYPE module PUBLIC "-//Checkstyle//DTD Checkstyle Configuration 1.3//EN"
  "https://checkstyle.org/dtds/configuration_1_3.dtd">
<!-- Only the measures: every method, class and file is reported with its value. -->
<module name="Checker">
  <property name="charset" value="UTF-8"/>
  <property name="haltOnException" value="false"/>
  <module name="TreeWalker">
    <module name="CyclomaticComplexity">
      <property name="max" value="0"/>
    </module>
    <module name="JavaNCSS">
      <property name="methodMaximum" value="0"/>
      <property name="classMaximum" value="0"/>
      <property name="fileMaximum" value="0"/>
    </module>
  </module>
</module>
XML
checkstyle_run=(checkstyle -c "$work/checkstyle.xml" -f xml -o "$work/checkstyle-out.xml")

mapfile -t files < "$work/files.txt"
bytes=$(cat "${files[@]}" | wc -c)
# checkstyle's status is its number of reports, so it is not a failure here.
"${checkstyle_run[@]}" "${files[@]}" > /dev/null 2>&1 || true
[[ -s $work/checkstyle-out.xml ]] || fail "checkstyle wrote no report"
# The files whose report is an exception of checkstyle's own, one a line.
python3 - "$work/checkstyle-out.xml" > "$work/unparsed.txt" <<'PY'
import sys, xml.etree.ElementTree as ET
for f in ET.parse(sys.argv[1]).getroot().iter("file"):
    if any(e.get("source", "").endswith(".Checker") for e in f.iter("error")):
        print(f.get("name"))
PY

# Runs a command rounds times; prints the best wall seconds, with the CPU
# seconds, peak resident kilobytes and exit status of that run. Before each
# run, the command `prepare` is run (untimed).
best_of() {
  local best="" line t u s m status
  for ((r = 0; r < rounds; ++r)); do
    $prepare
    status=0
    /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" > "$work/stdout" 2> "$work/stderr" || status=$?
    read -r t u s m < <(tail -1 "$work/time")
    if [[ -z $best ]] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then
      best=$t line="$t $(awk -v u="$u" -v s="$s" 'BEGIN { print u + s }') $m $status"
    fi
  done
  echo "$line"
}

report() {  # name wall cpu kb
  awk -v n="$1" -v t="$2" -v c="$3" -v kb="$4" -v b="$bytes" \
    'BEGIN { printf "%s: wall %.3f s, CPU %.3f s, peak RSS %.1f MB, %.2f MB/s\n", n, t, c, kb / 1024, b / 1e6 / t }'
}

echo "== ${#files[@]} files of java.base${package:+ under $package}, $bytes bytes (best of $rounds runs each)"
if [[ -s $work/unparsed.txt ]]; then
  echo "$(wc -l < "$work/unparsed.txt") files checkstyle cannot parse (given to both all the same):"
  sed "s|^$cache_abs/|  |" "$work/unparsed.txt"
fi

echo "== tavlin -metric -odir <empty dir> (NUVODIR=$build)"
clear_output() { rm -rf "$work/met" && mkdir "$work/met"; }
prepare=clear_output
read -r tav_s tav_cpu tav_kb tav_status < <(best_of env NUVODIR="$build" "$tavlin" "${files[@]}" -metric -odir "$work/met")
tav_written=$(find "$work/met" -type f | wc -l)
tav_methods=$(find "$work/met" -type f -exec cat {} + | grep -c '<METHOD ' || true)
tav_names=$(sed 's|.*/||' "$work/files.txt" | sort -u | wc -l)
tav_diagnostics=$(grep -c -E '(error|warning) #' "$work/stderr" || true)
report tavlin "$tav_s" "$tav_cpu" "$tav_kb"
echo "exit status $tav_status, $tav_diagnostics diagnostics"
if [[ $tav_written -eq 0 ]]; then
  echo "tavlin wrote no metrics file: what was measured is the run without its metrics step (front end and the rest)"
else
  echo "metrics files written: $tav_written (the sources have $tav_names distinct base names), $tav_methods METHOD entries"
fi

echo "== the same tavlin run without -metric: the front end and the rest of the run"
read -r fe_s fe_cpu fe_kb fe_status < <(best_of env NUVODIR="$build" "$tavlin" "${files[@]}" -odir "$work/met")
report "tavlin without -metric" "$fe_s" "$fe_cpu" "$fe_kb"
[[ $fe_status -eq 0 ]] || echo "exit status $fe_status"
awk -v t="$tav_s" -v f="$fe_s" 'BEGIN { printf "the metrics step: %.3f s of the wall time\n", t - f }'

echo "== $(checkstyle --version 2>/dev/null | tail -1): CyclomaticComplexity and JavaNCSS only, XML report"
prepare=:
rm -f "$work/checkstyle-out.xml"
read -r cs_s cs_cpu cs_kb _ < <(best_of "${checkstyle_run[@]}" "${files[@]}")
[[ -s $work/checkstyle-out.xml ]] || fail "checkstyle wrote no report: $(head -c 300 "$work/stderr")"
cs_cc=$(grep -c 'CyclomaticComplexityCheck' "$work/checkstyle-out.xml" || true)
cs_ncss=$(grep -c 'JavaNCSSCheck' "$work/checkstyle-out.xml" || true)
cs_files=$(grep -c '<file ' "$work/checkstyle-out.xml" || true)
report checkstyle "$cs_s" "$cs_cpu" "$cs_kb"
echo "files reported: $cs_files, cyclomatic complexity reports: $cs_cc, NCSS reports: $cs_ncss"

pinned=()
if command -v taskset >/dev/null && taskset -c 0,1 true 2>/dev/null; then
  pinned=(taskset -c 0,1)
  echo "== both pinned to two CPUs (taskset -c 0,1)"
  prepare=clear_output
  read -r tav2_s tav2_cpu tav2_kb _ < <(best_of "${pinned[@]}" env NUVODIR="$build" "$tavlin" "${files[@]}" -metric -odir "$work/met")
  report "tavlin, two CPUs" "$tav2_s" "$tav2_cpu" "$tav2_kb"
  prepare=:
  read -r cs2_s cs2_cpu cs2_kb _ < <(best_of "${pinned[@]}" "${checkstyle_run[@]}" "${files[@]}")
  report "checkstyle, two CPUs" "$cs2_s" "$cs2_cpu" "$cs2_kb"
fi

echo "== result"
awk -v t="$tav_s" -v c="$cs_s" -v tc="$tav_cpu" -v cc="$cs_cpu" -v tm="$tav_kb" -v cm="$cs_kb" -v b="$bytes" 'BEGIN {
  printf "ratio, checkstyle wall time to tavlin wall time %.1fx (target 20x: %s)\n", c / t, (c / t >= 20 ? "met" : "NOT met")
  printf "ratio, CPU time %.1fx; peak RSS tavlin / checkstyle %.2f\n", cc / tc, tm / cm
  printf "peak RSS per MB of source: tavlin %.1f MB, checkstyle %.1f MB\n", tm / 1024 / (b / 1e6), cm / 1024 / (b / 1e6)
}'
if [[ ${#pinned[@]} -gt 0 ]]; then
  awk -v t="$tav2_s" -v c="$cs2_s" 'BEGIN { printf "ratio on two CPUs, checkstyle wall time to tavlin wall time %.1fx\n", c / t }'
fi

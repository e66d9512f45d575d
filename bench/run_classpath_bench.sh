#!/usr/bin/env bash
# The front end over the same sources with only the JDK on the class path
# and with every jar of a directory added to it (a project's dependencies):
# what the jars cost, in wall time, CPU time and peak RSS.
#   bash bench/run_classpath_bench.sh [build-dir] [module] [jar-dir] [rounds] [other-build-dir]
# The sources are one module of the JDK's src.zip (default java.compiler),
# extracted once into /tmp/tavlin-jdk-sources-bench (jdk_sources.sh); the
# jars default to /usr/share/java. The runs with and without the jars are
# interleaved, so that a change of load on the machine hits both alike, and
# each figure is the median of rounds runs (default 7). With another build
# directory, its call_stats is run in the same rounds too (old beside new).
set -euo pipefail
build=${1:-build}
module=${2:-java.compiler}
jars=${3:-/usr/share/java}
rounds=${4:-7}
other=${5:-}
archive=/usr/lib/jvm/openjdk-17/lib/src.zip
cache=/tmp/tavlin-jdk-sources-bench

builds=("$build")
[[ -n $other ]] && builds+=("$other")
for b in "${builds[@]}"; do
  [[ -x $b/bench/call_stats ]] || { echo "run_classpath_bench: $b/bench/call_stats is not built" >&2; exit 1; }
done
[[ -x /usr/bin/time ]] || { echo "run_classpath_bench: /usr/bin/time is missing (apt-get install time)" >&2; exit 1; }
[[ -d $jars ]] || { echo "run_classpath_bench: no directory $jars" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=bench/jdk_sources.sh
source "$(dirname "$0")/jdk_sources.sh"
jdk_sources "$archive" "$cache" "$work/files.txt" "$module"
classpath=$(find "$jars" -maxdepth 1 -name '*.jar' | sort | paste -sd:)
count=$(find "$jars" -maxdepth 1 -name '*.jar' | wc -l)
echo "$module: $(wc -l < "$work/files.txt") files; $count jars in $jars; $rounds rounds; load $(cut -d' ' -f1-3 /proc/loadavg)"

# One run: "<wall> <user> <system> <peak KB>" appended to a file per case.
run() {
  local b=$1 case=$2 cp=$3
  EDG_CLASSPATH="$cp" NUVODIR="$b" /usr/bin/time -o "$work/time" -f "%e %U %S %M" \
    "$b/bench/call_stats" --front-end-only "@$work/files.txt" > "$work/out" 2>&1 ||
    { echo "run_classpath_bench: $case failed:" >&2; cat "$work/out" >&2; exit 1; }
  grep -q "front end errors 0" "$work/out" || { echo "run_classpath_bench: $case has errors:" >&2; cat "$work/out" >&2; exit 1; }
  cat "$work/time" >> "$work/$case"
}

for ((r = 0; r < rounds; ++r)); do
  for i in "${!builds[@]}"; do
    run "${builds[$i]}" "jdk.$i" ""
    run "${builds[$i]}" "jars.$i" "$classpath"
  done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf '%-40s %8s %8s %10s\n' "case (medians)" "wall s" "CPU s" "peak MB"
for i in "${!builds[@]}"; do
  for case in jdk jars; do
    f="$work/$case.$i"
    wall=$(cut -d' ' -f1 "$f" | median)
    cpu=$(awk '{ print $2 + $3 }' "$f" | median)
    peak=$(cut -d' ' -f4 "$f" | median)
    printf '%-40s %8.3f %8.3f %10.1f\n' "${builds[$i]}: $case" "$wall" "$cpu" "$(echo "$peak / 1024" | bc -l)"
  done
  jdk=$(cut -d' ' -f1 "$work/jdk.$i" | median)
  jar=$(cut -d' ' -f1 "$work/jars.$i" | median)
  echo "${builds[$i]}: the jars cost $(echo "($jar - $jdk) * 100 / $jdk" | bc -l | xargs printf '%.0f')% of the wall time"
done

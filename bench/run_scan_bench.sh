#!/usr/bin/env bash
# The metrics scanner (line classes and Halstead counting) beside cloc on the
# same files, in one run: the .java files of the JDK's src.zip (Debian
# openjdk-17-source).
#   bash bench/run_scan_bench.sh [build-dir] [cache-dir] [archive] [rounds]
# Needs the Debian packages cloc and time (apt-get install cloc time) and
# python3; the sources are extracted once into the cache directory and kept
# there (jdk_sources.sh).
#
# Kept fair: both run as one process on one thread over the same files,
# after the files have been read once so that both find them in the page
# cache. cloc is given the files listed (--list-file, no directory walk), with
# --quiet, --processes=0 (no worker processes), --skip-uniqueness (no
# checksum of every file to drop duplicates, which the scanner does not do
# either) and --timeout 0 (no file given up), and writes its summary only.
# The scanner is timed twice: in memory (scan_bench: the scan per file, as
# the metrics step does it, without reading) and from disk as a whole
# process (line_counts: open, read and scan each file, print its counts,
# start-up included), the like of cloc's run. Each side is the best of
# rounds runs (default 3).
set -euo pipefail
build=${1:-build}
cache=${2:-/tmp/tavlin-jdk-sources}
archive=${3:-/usr/lib/jvm/openjdk-17/lib/src.zip}
rounds=${4:-3}

for tool in scan_bench line_counts; do
  [[ -x $build/bench/$tool ]] || { echo "run_scan_bench: $build/bench/$tool is not built (ninja -C $build $tool)" >&2; exit 1; }
done
[[ -f $archive ]] || { echo "run_scan_bench: no source archive $archive" >&2; exit 1; }
command -v cloc >/dev/null || { echo "run_scan_bench: cloc is not installed (apt-get install cloc)" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "run_scan_bench: /usr/bin/time is missing (apt-get install time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=bench/jdk_sources.sh
source "$(dirname "$0")/jdk_sources.sh"
jdk_sources "$archive" "$cache" "$work/files.txt"
files=$(wc -l < "$work/files.txt")
bytes=$(xargs -a "$work/files.txt" -d '\n' cat | wc -c)

# Runs a command rounds times, its output to $work/out; prints the best wall
# seconds and the peak resident kilobytes of that run.
best_of() {
  local best="" rss="" t m
  for ((r = 0; r < rounds; ++r)); do
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" > "$work/out"
    read -r t m < "$work/time"
    if [[ -z $best ]] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then
      best=$t rss=$m
    fi
  done
  echo "$best $rss"
}

echo "== $files files, $bytes bytes"
echo "== the scanner with Halstead counting, files in memory (scan_bench, best of $rounds)"
"$build/bench/scan_bench" "$archive" "$rounds" | tee "$work/scan.txt"
scan_mbs=$(awk '/^MB\/s/ {print $2}' "$work/scan.txt")
scan_lines=$(awk '/^lines/ {print $2}' "$work/scan.txt")

echo "== the scanner reading every file from disk, one process (line_counts, best of $rounds)"
read -r ours_s ours_kb < <(best_of "$build/bench/line_counts" @"$work/files.txt")
ours_lines=$(awk -F'\t' '$1 == "TOTAL" {print $2}' "$work/out")
awk -v s="$ours_s" -v b="$bytes" -v kb="$ours_kb" -v l="$ours_lines" \
  'BEGIN { printf "lines %d\nseconds %.3f\nMB/s %.1f\npeak RSS MB %.1f\n", l, s, b / 1e6 / s, kb / 1024 }'

echo "== $(cloc --version | sed 's/^/cloc /'), one process, files listed, summary only (best of $rounds)"
read -r cloc_s cloc_kb < <(best_of cloc --quiet --csv --processes=0 --skip-uniqueness --timeout 0 \
  --list-file="$work/files.txt")
cloc_files=$(awk -F, '$2 == "SUM" {print $1}' "$work/out")
cloc_lines=$(awk -F, '$2 == "SUM" {print $3 + $4 + $5}' "$work/out")
awk -v s="$cloc_s" -v b="$bytes" -v kb="$cloc_kb" -v f="$cloc_files" -v l="$cloc_lines" \
  'BEGIN { printf "files %d\nlines %d\nseconds %.3f\nMB/s %.1f\npeak RSS MB %.1f\n", f, l, s, b / 1e6 / s, kb / 1024 }'

echo "== result"
[[ $cloc_files == "$files" && $cloc_lines == "$scan_lines" && $ours_lines == "$scan_lines" ]] ||
  echo "warning: the tools did not count the same: files $files / cloc $cloc_files, lines $scan_lines / $ours_lines / cloc $cloc_lines"
awk -v scan="$scan_mbs" -v ours="$ours_s" -v c="$cloc_s" -v b="$bytes" 'BEGIN {
  cloc = b / 1e6 / c
  printf "scanner in memory %.1f MB/s (target 300: %s)\n", scan, (scan >= 300 ? "met" : "NOT met")
  printf "ratio, scanner in memory to cloc %.1fx (target 50x: %s)\n", scan / cloc, (scan / cloc >= 50 ? "met" : "NOT met")
  printf "ratio, whole line_counts run to whole cloc run %.1fx\n", c / ours
}'

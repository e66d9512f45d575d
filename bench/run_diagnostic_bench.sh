#!/usr/bin/env bash
# The cost of many diagnostics on one long line: a one-line class whose
# method returns a+a+...+a, each a an unknown name (a discretionary error),
# for growing counts, once in plain ASCII and once with a character of two
# UTF-16 units at the end of the line (columns are then counted, not
# subtracted). Prints, for each file: its size, the errors, the wall time,
# the peak RSS and the bytes written to standard error. Both should grow
# linearly with the line; standard error stays bounded.
#   bash bench/run_diagnostic_bench.sh [build-dir] [work-dir]
# Needs /usr/bin/time (Debian package "time"). Memory is limited to 4 GB.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
work=${2:-/tmp/tavlin-diagnostic-bench}
tool="$build/bin/tavlin"

fail() { echo "run_diagnostic_bench: $*" >&2; exit 1; }
[[ -x $tool ]] || fail "$tool is not built"
[[ -x /usr/bin/time ]] || fail "needs /usr/bin/time (apt-get install time)"
mkdir -p "$work"

printf '%-10s %10s %9s %8s %10s %12s\n' file bytes errors seconds peak_kb stderr_bytes
for errors in 10000 100000 400000; do
  for kind in ascii pair; do
    name="Line${errors}${kind}"
    python3 - "$work/$name.java" "$name" "$errors" "$kind" <<'PY'
import sys
path, name, errors, kind = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
tail = " // \U0001F600" if kind == "pair" else ""
with open(path, "w", encoding="utf-8") as f:
    f.write(f"class {name} {{ int f() {{ return " + "+".join(["a"] * errors) + "; } }" + tail + "\n")
PY
    stats=$( (ulimit -v 4000000; cd "$work" && NUVODIR="$build" LC_ALL=C.UTF-8 \
      /usr/bin/time -f '%e %M' -o "$work/time.txt" "$tool" "$name.java" 2>"$work/err.txt" >/dev/null) || true
      cat "$work/time.txt")
    printf '%-10s %10s %9s %8s %10s %12s\n' "$kind" "$(stat -c %s "$work/$name.java")" "$errors" \
      $stats "$(stat -c %s "$work/err.txt")"
  done
done

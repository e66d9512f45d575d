#!/usr/bin/env bash
# How wall time and peak RSS of a whole run grow with the size of generated
# inputs: long expressions, long else-if chains, many methods (-sc and -tc),
# many classes, locals and imports in one file, long qualified names, a deep
# inheritance chain in typical mode, many errors on one long line, and one
# large file of ordinary code (15.5 MB, 62 MB at 4x). Each family runs at
# n, 2n and 4n, each run under a 4 GB address-space limit and a 120 s
# deadline ("timeout"); the table gives the growth per doubling of time and
# RSS, marked "!" above the 2.2x target. The inputs are those of the scale
# tests (tests/e2e/scale/scale_inputs.py), written to a temporary directory.
#   bash bench/run_scaling_bench.sh [build-dir] [options of bench/scaling_bench.py]
# such as --only long_expression else_if_chain, --timeout 60.
set -euo pipefail
build=${1:-build}
shift || true
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$build" && pwd)
if [[ ! -x "$build/bin/tavlin" ]]; then
  echo "no $build/bin/tavlin: build the project first" >&2
  exit 1
fi
exec python3 "$here/scaling_bench.py" --binary "$build/bin/tavlin" --nuvodir "$build" "$@"

#!/usr/bin/env bash
# How much of the JDK's own sources the front end attributes: call_stats over
# the java.base module and over the jdk.compiler module of src.zip (Debian
# openjdk-17-source), each module in a run of its own, with the front end's
# time and memory and the most frequent unresolved calls.
#   bash bench/run_call_stats.sh [build-dir] [cache-dir] [archive]
# The sources are extracted once into the cache directory and kept there.
# The JDK's classes are read from JAVA_HOME, or from the JDK of javac on PATH.
set -euo pipefail
build=${1:-build}
cache=${2:-/tmp/tavlin-jdk-sources}
archive=${3:-/usr/lib/jvm/openjdk-17/lib/src.zip}
tool="$build/bench/call_stats"
modules=(java.base jdk.compiler)

[[ -x $tool ]] || { echo "run_call_stats: $tool is not built (ninja -C $build call_stats)" >&2; exit 1; }
[[ -f $archive ]] || { echo "run_call_stats: no source archive $archive" >&2; exit 1; }
if [[ -z ${JAVA_HOME:-} ]] && ! command -v javac >/dev/null; then
  echo "run_call_stats: set JAVA_HOME or put javac on PATH so that the JDK's classes are found" >&2
  exit 1
fi

# Extracts each module's .java files under cache/<module>/ and lists their
# paths in cache/<module>.txt; a module extracted from the same archive
# (path, size and time) is kept.
mkdir -p "$cache"
python3 - "$archive" "$cache" "${modules[@]}" <<'PY'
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

status=0
for module in "${modules[@]}"; do
  echo "== $module"
  "$tool" --time --list 15 @"$cache/$module.txt" || status=$?
done
exit "$status"

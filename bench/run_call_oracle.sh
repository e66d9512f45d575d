#!/usr/bin/env bash
# Whether the front end picks the method javac picks, call by call, over the
# java.base and jdk.compiler modules of the JDK's src.zip (Debian
# openjdk-17-source): javac compiles each module into class files with line
# numbers, call_stats --dump-calls writes the method the front end chose at
# every call and constructor invocation, and call_oracle.py matches the two
# by source line, name and erased descriptor.
#   bash bench/run_call_oracle.sh [build-dir] [cache-dir] [archive] [work-dir]
# The sources are extracted once into the cache directory and kept there.
# The class files, dumps and reports go to work-dir when given (kept), to a
# temporary directory otherwise. The JDK is JAVA_HOME's, or that of javac on
# PATH; it should be the JDK 17 the sources are of.
#
# javac compiles java.base as the system module itself (--system none,
# module-info.java included) and jdk.compiler as a patch of the installed
# JDK's module (--patch-module, module-info.java left out).
set -euo pipefail
build=${1:-build}
cache=${2:-/tmp/tavlin-jdk-sources}
archive=${3:-/usr/lib/jvm/openjdk-17/lib/src.zip}
work=${4:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tool="$build/bench/call_stats"
javac="${JAVA_HOME:+$JAVA_HOME/bin/}javac"
modules=(java.base jdk.compiler)

fail() { echo "run_call_oracle: $*" >&2; exit 1; }
[[ -x $tool ]] || fail "$tool is not built (ninja -C $build call_stats)"
[[ -f $archive ]] || fail "no source archive $archive"
command -v "$javac" >/dev/null || fail "no javac (set JAVA_HOME or put javac on PATH)"
command -v python3 >/dev/null || fail "needs python3"
if [[ -z $work ]]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"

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

version=$("$javac" -version 2>&1)
echo "== $version"
[[ $version == *" 17"* || $version == *" 17."* ]] || echo "run_call_oracle: warning: the sources are JDK 17's, javac is not" >&2

# javac options for a module: java.base is compiled as the system module,
# other modules patch the installed JDK's.
javac_options() {
  local module=$1 sources=$2
  if [[ $module == java.base ]]; then
    echo "--system none"
  else
    echo "--patch-module $module=$sources"
  fi
}

status=0
for module in "${modules[@]}"; do
  echo "== $module"
  sources="$cache/$module"
  classes="$work/$module/classes"
  rm -rf "$classes"
  mkdir -p "$classes"
  list="$work/$module/sources.txt"
  if [[ $module == java.base ]]; then
    cp "$cache/$module.txt" "$list"
  else
    grep -v '/module-info\.java$' "$cache/$module.txt" > "$list"
  fi
  # shellcheck disable=SC2046
  command=("$javac" -nowarn -g:source,lines -proc:none -implicit:none $(javac_options "$module" "$sources")
    -d "$classes")
  echo "javac command: ${command[*]} @<$module files>"
  start=$SECONDS
  if ! "${command[@]}" @"$list" > "$work/$module/javac.log" 2>&1; then
    tail -30 "$work/$module/javac.log" >&2
    fail "javac could not compile $module"
  fi
  echo "javac: $(find "$classes" -name '*.class' | wc -l) class files in $((SECONDS - start)) s"

  dump="$work/$module/calls.tsv"
  "$tool" --dump-calls "$dump" @"$cache/$module.txt" > "$work/$module/call_stats.txt" || status=$?
  grep -E '^(calls|constructor invocations)( resolved)? [0-9]|^front end errors' "$work/$module/call_stats.txt"

  hierarchy=()
  [[ $module == java.base ]] || hierarchy=(--hierarchy "$work/java.base/classes")
  python3 "$here/call_oracle.py" --classes "$classes" --sources "$sources" --ours "$dump" "${hierarchy[@]}" \
    --javac-out "$work/$module/javac-calls.tsv" | tee "$work/$module/report.txt" || status=$?
done
echo "== files kept in $work" >&2
exit "$status"

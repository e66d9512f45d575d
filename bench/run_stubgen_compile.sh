#!/usr/bin/env bash
# Stubs of real code, compiled with javac against the run-time jar:
#  1. every class of a package of the JDK's src.zip (default java/util,
#     without its subpackages), stubbed with -sc; each stub is compiled on its
#     own in place of the class it stubs (patched into java.base);
#  2. typical mode over a class that uses every public class and interface of
#     a library jar (default Debian's commons-lang3): the classes are stubbed
#     from their class files, and each stub is compiled on its own with the
#     jar for the rest, then all stubs together.
# Every failure is listed with its first error, and the errors are counted by
# kind.
#   bash bench/run_stubgen_compile.sh [build-dir] [cache-dir] [archive] [package-dir] [jar]
set -euo pipefail
build=${1:-build}
cache=${2:-/tmp/tavlin-jdk-sources}
archive=${3:-/usr/lib/jvm/openjdk-17/lib/src.zip}
package=${4:-java/util}
library=${5:-/usr/share/java/commons-lang3.jar}
tavlin="$build/bin/tavlin"
build_abs=$(cd "$build" && pwd)
jar="$build_abs/lib/tavlin-runtime.jar"

fail() { echo "run_stubgen_compile: $*" >&2; exit 1; }
[[ -x $tavlin ]] || fail "$tavlin is not built (ninja -C $build)"
[[ -f $jar ]] || fail "$jar is not built (ninja -C $build tavlin_runtime)"
[[ -f $archive ]] || fail "no source archive $archive"
[[ -f $library ]] || fail "no library jar $library (apt-get install libcommons-lang3-java)"
command -v javac >/dev/null || fail "javac is not installed"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[[ -n ${KEEP_WORK:-} ]] && trap - EXIT && echo "work directory: $work"
jobs=$(nproc)

# Prints a kind of error per line of javac output read on stdin: its message
# with names and numbers replaced, so that like errors count together.
error_kinds() {
  sed -n 's/^[^ ]*:[0-9]*: error: //p' | sed -E 's/[A-Z][A-Za-z0-9_$.]*(<[^>]*>)?/X/g' | sort | uniq -c | sort -rn
}

# ---- 1. a JDK package, -sc ----------------------------------------------------
# shellcheck source=bench/jdk_sources.sh
source "$(dirname "$0")/jdk_sources.sh"
jdk_sources "$archive" "$cache" "$work/module.txt" java.base
cache_abs=$(cd "$cache" && pwd)
prefix="$cache_abs/java.base/${package%/}/"
awk -v p="$prefix" 'index($0, p) == 1 && index(substr($0, length(p) + 1), "/") == 0' "$work/module.txt" \
  > "$work/files.txt"
mapfile -t files < "$work/files.txt"
mkdir -p "$work/jdk"
NUVODIR="$build" "$tavlin" "${files[@]}" -sc "${files[@]}" -j2se -odir "$work/jdk" -studiolog "$work/jdk.log" \
  2> "$work/jdk.err" || fail "tavlin ended with status $? on ${package}"
mapfile -t stubs < <(awk '$1 == "SRC" { print $2 }' "$work/jdk.log")
echo "== ${#files[@]} sources of ${package//\//.} stubbed with -sc: ${#stubs[@]} stub files," \
  "$(grep -c 'without available constructor' "$work/jdk.err" || true) superclasses without a usable constructor"

# One stub in place of its class: patched into java.base with the run-time.
compile_jdk_stub() {
  local stub=$1 dir
  dir=$(mktemp -d -p "$work")
  mkdir -p "$dir/src/${stub#"$work/jdk/"}" && rmdir "$dir/src/${stub#"$work/jdk/"}"
  cp "$stub" "$dir/src/${stub#"$work/jdk/"}"
  if javac --patch-module "java.base=$dir/src:$jar" -d "$dir/classes" -nowarn -implicit:none -Xmaxerrs 1000 \
      "$dir/src/${stub#"$work/jdk/"}" > "$dir/javac.txt" 2>&1; then
    echo "ok $stub"
  else
    echo "FAILED $stub"
    cat "$dir/javac.txt" >> "$work/jdk-errors.txt"
    echo "first $(basename "$stub"): $(grep -m1 'error:' "$dir/javac.txt" | sed 's/^[^ ]* error: //')" >> "$work/jdk-first.txt"
  fi
  rm -rf "$dir"
}
export -f compile_jdk_stub
export work jar
: > "$work/jdk-errors.txt"
: > "$work/jdk-first.txt"
printf '%s\n' "${stubs[@]}" | xargs -P "$jobs" -I{} bash -c 'compile_jdk_stub "$1"' _ {} > "$work/jdk-results.txt"
echo "compiled on their own: $(grep -c '^ok ' "$work/jdk-results.txt" || true) of ${#stubs[@]}"
echo "failures, with their first error:"
sort "$work/jdk-first.txt" | sed 's/^first /  /'
echo "all errors of the failures, by kind:"
error_kinds < "$work/jdk-errors.txt" | sed 's/^/  /'

# ---- 2. a library jar, typical mode -------------------------------------------
# The jar's public top-level classes and interfaces, read from the access
# flags of their class files.
python3 - "$library" > "$work/library-types.txt" <<'PY'
import struct, sys, zipfile
def access_flags(data):
    count = struct.unpack(">H", data[8:10])[0]
    i, k = 10, 1
    while k < count:
        tag = data[i]
        if tag == 1:
            i += 3 + struct.unpack(">H", data[i + 1:i + 3])[0]
        elif tag in (5, 6):
            i += 9; k += 1
        elif tag in (3, 4, 9, 10, 11, 12, 17, 18):
            i += 5
        elif tag in (7, 8, 16, 19, 20):
            i += 3
        elif tag == 15:
            i += 4
        else:
            raise ValueError(tag)
        k += 1
    return struct.unpack(">H", data[i:i + 2])[0]
with zipfile.ZipFile(sys.argv[1]) as z:
    for name in sorted(z.namelist()):
        if not name.endswith(".class") or "$" in name or name.startswith("META-INF") or "/" not in name:
            continue
        if name.endswith(("module-info.class", "package-info.class")):
            continue
        flags = access_flags(z.read(name))
        if flags & 0x0001 and not flags & 0x2000:  # public, not an annotation
            print(name[:-6].replace("/", "."))
PY
mapfile -t types < "$work/library-types.txt"
mkdir -p "$work/lib/src/app" "$work/lib/out"
{
  echo "package app;"
  echo
  echo "// Uses every public class and interface of the library."
  echo "public class Uses {"
  n=0
  for t in "${types[@]}"; do echo "    public $t f$n;"; n=$((n + 1)); done
  echo "}"
} > "$work/lib/src/app/Uses.java"
(cd "$work/lib" && NUVODIR="$build_abs" "$build_abs/bin/tavlin" src/app/Uses.java -tc Uses -typical -j2se \
  -classpath "$library" -odir out -studiolog run.log 2> tavlin.err) || fail "tavlin ended with status $? on $library"
mapfile -t lstubs < <(awk '$1 == "SRC" && $2 !~ /^out\/test/ { print "'"$work/lib/"'" $2 }' "$work/lib/run.log")
echo "== $(basename "$library"): ${#types[@]} public classes and interfaces used; typical mode stubbed ${#lstubs[@]}" \
  "classes from their class files (interfaces are not stubbed)," \
  "$(grep -c 'without available constructor' "$work/lib/tavlin.err" || true) superclasses without a usable constructor"

compile_library_stub() {
  local stub=$1 dir
  dir=$(mktemp -d -p "$work")
  if javac -cp "$library:$jar" -d "$dir" -nowarn -implicit:none -Xmaxerrs 1000 "$stub" > "$dir/javac.txt" 2>&1; then
    echo "ok $stub"
  else
    echo "FAILED $stub"
    cat "$dir/javac.txt" >> "$work/lib-errors.txt"
    echo "first $(basename "$stub"): $(grep -m1 'error:' "$dir/javac.txt" | sed 's/^[^ ]* error: //')" >> "$work/lib-first.txt"
  fi
  rm -rf "$dir"
}
export -f compile_library_stub
export library
: > "$work/lib-errors.txt"
: > "$work/lib-first.txt"
printf '%s\n' "${lstubs[@]}" | xargs -P "$jobs" -I{} bash -c 'compile_library_stub "$1"' _ {} > "$work/lib-results.txt"
echo "compiled on their own (the jar for the rest): $(grep -c '^ok ' "$work/lib-results.txt" || true) of ${#lstubs[@]}"
echo "failures, with their first error:"
sort "$work/lib-first.txt" | sed 's/^first /  /'
echo "all errors of the failures, by kind:"
error_kinds < "$work/lib-errors.txt" | sed 's/^/  /'
if javac -cp "$library:$jar" -d "$work/lib/classes" -nowarn -Xmaxerrs 100000 "${lstubs[@]}" "$work/lib/src/app/Uses.java" \
    > "$work/lib/javac.txt" 2>&1; then
  echo "all stubs together with the class using them: compiled"
else
  echo "all stubs together with the class using them: $(grep -c 'error:' "$work/lib/javac.txt") errors"
fi

#!/usr/bin/env bash
# Stubs of real code, compiled with javac against the run-time jar. Four parts,
# each listing its failures with their first error and counting the errors by
# kind:
#  jdk     every class of a package of the JDK's src.zip (default java/util,
#          without its subpackages), stubbed with -sc; each stub is compiled on
#          its own in place of the class it stubs (patched into java.base),
#          then all stubs together;
#  lib     typical mode over a class that uses every public class and interface
#          of a library jar (default Debian's commons-lang3): the classes are
#          stubbed from their class files, and each stub is compiled on its own
#          with the jar for the rest, then all stubs together;
#  javac-tc  typical mode on the com.sun.tools.javac sources of jdk.compiler
#          (all of them analysed), one run with -tc X -typical for every public
#          class X of com.sun.tools.javac.util and .tree; the generated test,
#          the stubs and the real source of X compile together with javac
#          limited to java.base and java.compiler, so that the real javac
#          classes are invisible;
#  javac-sc  -sc on every source of com.sun.tools.javac.util, .tree and .code
#          (all javac sources analysed); all stubs compile together with the
#          same javac options, the rest of jdk.compiler's sources on the
#          source path in place of the classes the stubs stand for.
#   [PARTS="jdk lib javac-tc javac-sc"] [JOBS=6] [KEEP_WORK=1] \
#   bash bench/run_stubgen_compile.sh [build-dir] [cache-dir] [archive] [package-dir] [jar]
# JOBS (at most 6 by default, never more than the CPUs) bounds the javac and
# tavlin processes run at once.
set -euo pipefail
build=${1:-build}
cache=${2:-/tmp/tavlin-jdk-sources}
archive=${3:-/usr/lib/jvm/openjdk-17/lib/src.zip}
package=${4:-java/util}
library=$(realpath -m "${5:-/usr/share/java/commons-lang3.jar}")
parts=" ${PARTS:-jdk lib javac-tc javac-sc} "
tavlin="$build/bin/tavlin"
build_abs=$(cd "$build" && pwd)
jar="$build_abs/lib/tavlin-runtime.jar"

fail() { echo "run_stubgen_compile: $*" >&2; exit 1; }
want() { [[ $parts == *" $1 "* ]]; }
for p in $parts; do
  [[ $p =~ ^(jdk|lib|javac-tc|javac-sc)$ ]] || fail "unknown part $p (jdk, lib, javac-tc, javac-sc)"
done
[[ -x $tavlin ]] || fail "$tavlin is not built (ninja -C $build)"
[[ -f $jar ]] || fail "$jar is not built (ninja -C $build tavlin_runtime)"
[[ -f $archive ]] || fail "no source archive $archive"
if want lib; then
  [[ -f $library ]] || fail "no library jar $library (apt-get install libcommons-lang3-java)"
fi
command -v javac >/dev/null || fail "javac is not installed"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[[ -n ${KEEP_WORK:-} ]] && trap - EXIT && echo "work directory: $work"
jobs=${JOBS:-6}
(( jobs > $(nproc) )) && jobs=$(nproc)
bench_start=$(date +%s.%N)

# Seconds since the given start, with two decimals.
since() { awk -v s="$1" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }'; }

# The errors of javac output read on stdin, one a line: the message, followed
# for an unknown symbol by what kind of symbol it is.
errors_of() {
  awk '
    / error: / { if (msg != "") print msg; sub(/^.* error: /, ""); msg = $0; next }
    msg ~ /^cannot find symbol/ && /^  symbol: / { sub(/^  symbol: +/, ""); msg = msg " (" $0 ")" }
    END { if (msg != "") print msg }'
}
# The kinds of the errors read on stdin (lines of errors_of), counted: names of
# types, packages and symbols replaced, so that like errors count together.
error_kinds() {
  sed -E 's/[A-Z][A-Za-z0-9_$.]*(<[^>]*>)?/X/g; s/package [a-z][a-z0-9_.]*/package P/g
    s/\((class|interface|variable|method) [^)]*\)$/(\1 X)/' | sort | uniq -c | sort -rn
}
# Prints "first <label>: <first error>" for a failed javac output file.
first_error() { echo "first $1: $(errors_of < "$2" | head -1)"; }
export -f errors_of first_error

# Every javac run: all errors, and attribution goes on after syntax errors, so
# that one bad line does not hide the errors of every other file. javac then
# ends with status 4 and leaves a javac.<time>.args file in its directory, so
# it runs in the work directory, with absolute paths.
javac_options=(-nowarn -Xlint:none -Xmaxerrs 100000 -XDshould-stop.ifError=FLOW)
# Runs javac with the given arguments; on failure appends the errors to
# $work/<part>-errors.txt and the first one to $work/<part>-first.txt.
# Prints "ok <label>" or "FAILED <label>".
check_javac() {
  local part=$1 label=$2 out options
  shift 2
  read -ra options <<< "$javac_options_text"
  out=$(mktemp -p "$work")
  if (cd "$work" && javac "${options[@]}" "$@") > "$out" 2>&1; then
    echo "ok $label"
  else
    echo "FAILED $label"
    errors_of < "$out" >> "$work/$part-errors.txt"
    first_error "$label" "$out" >> "$work/$part-first.txt"
  fi
  rm -f "$out"
}
export -f check_javac
export work jar javac_options_text="${javac_options[*]}"

# Prints the summary of a part from its result lines and error files.
report() {
  local part=$1 what=$2 total
  total=$(wc -l < "$work/$part-results.txt")
  echo "$what: $(grep -c '^ok ' "$work/$part-results.txt" || true) of $total" \
    "($(awk -v n="$(grep -c '^ok ' "$work/$part-results.txt" || true)" -v t="$total" \
      'BEGIN { printf "%.0f", t ? 100 * n / t : 0 }')%)"
  echo "failures, with their first error:"
  sort "$work/$part-first.txt" | sed 's/^first /  /'
  echo "first errors by kind:"
  sed 's/^first [^:]*: //' "$work/$part-first.txt" | error_kinds | sed 's/^/  /'
  echo "all errors of the failures, by kind:"
  error_kinds < "$work/$part-errors.txt" | sed 's/^/  /'
  unknown_names < "$work/$part-errors.txt"
}

# The classes and packages that errors read on stdin (lines of errors_of) do
# not find, the most frequent first. Object and InterStub are left out: javac
# stops finding them in the classes that follow a cyclic or unknown supertype,
# so they only echo another error.
unknown_names() {
  echo "unknown classes and packages (but Object and InterStub), the 12 most frequent:"
  sed -n 's/^cannot find symbol (class \(.*\))$/class \1/p; s/^package \([^ ]*\) is not visible$/package \1/p
    s/^package \([^ ]*\) does not exist$/package \1/p' | { grep -v -x -e 'class Object' -e 'class InterStub' || true; } \
    | sort | uniq -c | sort -rn | head -12 | sed 's/^/  /'
}

# Compiles files together with the given javac options, and prints their error
# count and kinds.
together() {
  local what=$1 list=$2 out="$work/together-$RANDOM.txt" dir
  shift 2
  dir=$(mktemp -d -p "$work")
  if (cd "$work" && javac -d "$dir" "${javac_options[@]}" "$@" "@$list") > "$out" 2>&1; then
    echo "$what: compiled"
  else
    echo "$what: $(errors_of < "$out" | wc -l) errors, in" \
      "$(sed -n 's/^\([^ ]*\.java\):[0-9]*: error: .*/\1/p' "$out" | sort -u | wc -l) files; by kind:"
    errors_of < "$out" | error_kinds | sed 's/^/  /'
    errors_of < "$out" | unknown_names
  fi
  rm -rf "$dir"
}

: > "$work/module.txt"
# shellcheck source=bench/jdk_sources.sh
source "$(dirname "$0")/jdk_sources.sh"
cache_abs=$(mkdir -p "$cache" && cd "$cache" && pwd)

# ---- jdk: a JDK package, -sc --------------------------------------------------
if want jdk; then
  part_start=$(date +%s.%N)
  jdk_sources "$archive" "$cache" "$work/module.txt" java.base
  prefix="$cache_abs/java.base/${package%/}/"
  awk -v p="$prefix" 'index($0, p) == 1 && index(substr($0, length(p) + 1), "/") == 0' "$work/module.txt" \
    > "$work/files.txt"
  mapfile -t files < "$work/files.txt"
  mkdir -p "$work/jdk"
  NUVODIR="$build" "$tavlin" "${files[@]}" -sc "${files[@]}" -j2se -odir "$work/jdk" -studiolog "$work/jdk.log" \
    2> "$work/jdk.err" || fail "tavlin ended with status $? on ${package}"
  awk '$1 == "SRC" { print $2 }' "$work/jdk.log" > "$work/jdk-stubs.txt"
  echo "== ${#files[@]} sources of ${package//\//.} stubbed with -sc: $(wc -l < "$work/jdk-stubs.txt") stub files," \
    "$(grep -c 'without available constructor' "$work/jdk.err" || true) superclasses without a usable constructor"

  # One stub in place of its class: patched into java.base with the run-time.
  compile_jdk_stub() {
    local stub=$1 rel=${1#"$work/jdk/"} dir
    dir=$(mktemp -d -p "$work")
    mkdir -p "$(dirname "$dir/src/$rel")"
    cp "$stub" "$dir/src/$rel"
    check_javac jdk "$(basename "$stub")" --patch-module "java.base=$dir/src:$jar" -d "$dir/classes" \
      -implicit:none "$dir/src/$rel"
    rm -rf "$dir"
  }
  export -f compile_jdk_stub
  : > "$work/jdk-errors.txt"
  : > "$work/jdk-first.txt"
  xargs -P "$jobs" -I{} bash -c 'compile_jdk_stub "$1"' _ {} < "$work/jdk-stubs.txt" > "$work/jdk-results.txt"
  report jdk "compiled on their own"
  together "all stubs together, patched into java.base" "$work/jdk-stubs.txt" \
    --patch-module "java.base=$work/jdk:$jar" -implicit:none
  echo "(jdk: $(since "$part_start") s)"
fi

# ---- lib: a library jar, typical mode -----------------------------------------
if want lib; then
  part_start=$(date +%s.%N)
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
  awk '$1 == "SRC" && $2 !~ /^out\/test/ { print "'"$work/lib/"'" $2 }' "$work/lib/run.log" > "$work/lib-stubs.txt"
  echo "== $(basename "$library"): ${#types[@]} public classes and interfaces used; typical mode stubbed" \
    "$(wc -l < "$work/lib-stubs.txt") classes from their class files (interfaces are not stubbed)," \
    "$(grep -c 'without available constructor' "$work/lib/tavlin.err" || true) superclasses without a usable constructor"

  compile_library_stub() {
    local dir
    dir=$(mktemp -d -p "$work")
    check_javac lib "$(basename "$1")" -cp "$library:$jar" -d "$dir" -implicit:none "$1"
    rm -rf "$dir"
  }
  export -f compile_library_stub
  export library
  : > "$work/lib-errors.txt"
  : > "$work/lib-first.txt"
  xargs -P "$jobs" -I{} bash -c 'compile_library_stub "$1"' _ {} < "$work/lib-stubs.txt" > "$work/lib-results.txt"
  report lib "compiled on their own (the jar for the rest)"
  cp "$work/lib-stubs.txt" "$work/lib-all.txt"
  echo "$work/lib/src/app/Uses.java" >> "$work/lib-all.txt"
  together "all stubs together with the class using them" "$work/lib-all.txt" -cp "$library:$jar"
  echo "(lib: $(since "$part_start") s)"
fi

# ---- javac-tc, javac-sc: the javac sources of jdk.compiler ----------------------
if want javac-tc || want javac-sc; then
  jdk_sources "$archive" "$cache" "$work/compiler.txt" jdk.compiler
  javac_root="$cache_abs/jdk.compiler/com/sun/tools/javac"
  grep -F "$javac_root/" "$work/compiler.txt" > "$work/javac-sources.txt" || true
  [[ -s $work/javac-sources.txt ]] || fail "no com.sun.tools.javac sources in $archive"
  # The sources of the given packages (without their subpackages).
  package_sources() {
    local p
    for p in "$@"; do
      awk -v p="$javac_root/$p/" 'index($0, p) == 1 && index(substr($0, length(p) + 1), "/") == 0' \
        "$work/javac-sources.txt"
    done
  }
  # javac sees java.base, java.compiler and the run-time jar only.
  limited=(--limit-modules "java.base,java.compiler" -cp "$jar")
fi

if want javac-tc; then
  part_start=$(date +%s.%N)
  # The public top-level classes: "public [modifiers] class Name" at the start
  # of a line, as the javac sources write them.
  package_sources util tree | while read -r f; do
    name=$(basename "$f" .java)
    if grep -Eq "^public ([a-z-]+ )*class $name\\b" "$f"; then
      rel=${f#"$cache_abs/jdk.compiler/"}
      echo "${rel%.java}" | tr / .
    fi
  done > "$work/tc-classes.txt"

  # One class under test: tavlin in typical mode over all the javac sources,
  # then its test, its stubs and its source compiled together.
  typical_case() {
    local class=$1 dir="$work/tc/$1" src sources
    src="$cache_abs/jdk.compiler/$(echo "$class" | tr . /).java"
    mkdir -p "$dir/out"
    mapfile -t sources < "$work/javac-sources.txt"
    if ! NUVODIR="$build_abs" "$build_abs/bin/tavlin" "${sources[@]}" -tc "$class" -typical -j2se \
        -odir "$dir/out" -studiolog "$dir/run.log" 2> "$dir/tavlin.err"; then
      echo "FAILED $class"
      echo "first $class: tavlin ended with an error status" >> "$work/tc-first.txt"
      return
    fi
    awk '$1 == "SRC" { print $2 }' "$dir/run.log" > "$dir/files.txt"
    echo "$src" >> "$dir/files.txt"
    # shellcheck disable=SC2086
    check_javac tc "$class" $limited_options -d "$dir/classes" "@$dir/files.txt"
    [[ -n ${KEEP_WORK:-} ]] || rm -rf "$dir"
  }
  export -f typical_case
  export build_abs cache_abs limited_options="${limited[*]}"
  : > "$work/tc-errors.txt"
  : > "$work/tc-first.txt"
  xargs -P "$jobs" -I{} bash -c 'typical_case "$1"' _ {} < "$work/tc-classes.txt" > "$work/tc-results.txt"
  echo "== typical mode on the $(wc -l < "$work/javac-sources.txt") com.sun.tools.javac sources," \
    "-tc for each of the $(wc -l < "$work/tc-classes.txt") public classes of com.sun.tools.javac.util and .tree"
  report tc "test, stubs and class under test compiled together"
  echo "(javac-tc: $(since "$part_start") s)"
fi

if want javac-sc; then
  part_start=$(date +%s.%N)
  package_sources util tree code > "$work/sc-sources.txt"
  mkdir -p "$work/sc"
  mapfile -t sources < "$work/javac-sources.txt"
  mapfile -t stubbed < "$work/sc-sources.txt"
  NUVODIR="$build_abs" "$tavlin" "${sources[@]}" -sc "${stubbed[@]}" -j2se -odir "$work/sc" \
    -studiolog "$work/sc.log" 2> "$work/sc.err" || fail "tavlin ended with status $? on the javac sources"
  awk '$1 == "SRC" { print $2 }' "$work/sc.log" > "$work/sc-stubs.txt"
  echo "== -sc on the $(wc -l < "$work/sc-sources.txt") sources of com.sun.tools.javac.util, .tree and .code:" \
    "$(wc -l < "$work/sc-stubs.txt") stub files"
  # The rest of jdk.compiler stays available as sources: a copy of the module's
  # tree without the stubbed files and without module-info.java (the sources
  # compile in the unnamed module), so that the stubs are checked against the
  # real classes they refer to, and those classes against the stubs.
  # The java.base packages that jdk.compiler's sources import and that java.base
  # exports to jdk.compiler only; in the unnamed module they need exporting.
  internal_exports=()
  for p in jdk.internal.javac jdk.internal.misc jdk.internal.jmod; do
    internal_exports+=(--add-exports "java.base/$p=ALL-UNNAMED")
  done
  rest="$work/sc-rest"
  rm -rf "$rest"
  cp -al "$cache_abs/jdk.compiler" "$rest" 2>/dev/null || cp -a "$cache_abs/jdk.compiler" "$rest"
  rm -f "$rest/module-info.java"
  while read -r f; do rm -f "$rest/${f#"$cache_abs/jdk.compiler/"}"; done < "$work/sc-sources.txt"
  together "all stubs together, the rest of jdk.compiler on the source path" "$work/sc-stubs.txt" \
    "${limited[@]}" -sourcepath "$rest" -implicit:none "${internal_exports[@]}"
  echo "(the errors above are in the stubs and in the real sources they are compiled with)"
  echo "(javac-sc: $(since "$part_start") s)"
fi
echo "(the whole bench: $(since "$bench_start") s, $jobs jobs)"

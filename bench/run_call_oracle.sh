#!/usr/bin/env bash
# Whether the front end picks the method javac picks, call by call, over
# modules of a JDK's src.zip: javac compiles each module into class files with
# line numbers, call_stats --dump-calls writes the method the front end chose
# at every call and constructor invocation, and call_oracle.py matches the two
# by source line, name and erased descriptor.
#
#   bash bench/run_call_oracle.sh [--build DIR] [--cache DIR] [--work DIR]
#        [--jdk N=HOME]... [--src N=ZIP]... [module@N...]
#
# A module is named with the feature version of the JDK its sources are of:
# java.base@17, java.base@25. The default is java.base, jdk.compiler,
# java.desktop and java.xml of JDK 17 and java.base, java.net.http and
# java.sql of JDK 25; a name without @N stands for that module of each JDK it
# is in the default for.
#
# JDK N is the one given with --jdk N=HOME; without it, JAVA_HOME when that is
# a JDK N, else /usr/lib/jvm/java-17-openjdk-amd64 for 17 and
# /usr/lib/jvm/temurin-25-jdk-amd64 for 25. Its sources are --src N=ZIP, else
# HOME/lib/src.zip, else for 17 Debian's /usr/lib/jvm/openjdk-17/lib/src.zip
# (openjdk-17-source). The modules of a JDK that is not installed are skipped
# with a message. javac and the front end both work against that JDK: javac
# is HOME/bin/javac, and call_stats runs with JAVA_HOME=HOME, since the front
# end reads the system classes of the JDK named by JAVA_HOME.
#
# javac compiles java.base as the system module itself (--system none,
# module-info.java included) and any other module as a patch of the installed
# JDK's module (--patch-module, module-info.java left out). The supertypes of
# classes outside the module compiled are read from the installed JDK's
# classes (jimage extract), or for java.base from its own class files.
#
# The sources are extracted once into the cache directory (JDK 17's into it
# as the other benchmarks lay them out, JDK N's into cache/jdk-N) and kept,
# as are the installed JDKs' classes (cache/classes-N). The class files,
# dumps and reports go to work/<module>@N when --work is given (kept), to a
# temporary directory otherwise. Ends with a table of the modules' figures.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=build
cache=/tmp/tavlin-jdk-sources
work=
declare -A home archive
default_modules=(java.base@17 jdk.compiler@17 java.desktop@17 java.xml@17 java.base@25 java.net.http@25 java.sql@25)

fail() { echo "run_call_oracle: $*" >&2; exit 1; }
usage() { sed -n '8,9p' "$0" | sed 's/^# *//' >&2; exit 2; }

# The feature version of the JDK at a home directory, from its release file.
jdk_version() {
  [[ -f $1/release ]] || return 1
  sed -n 's/^JAVA_VERSION="\([0-9]*\).*/\1/p' "$1/release"
}

modules=()
while (($#)); do
  case $1 in
    --build | --cache | --work | --jdk | --src)
      (($# >= 2)) || usage
      case $1 in
        --build) build=$2 ;;
        --cache) cache=$2 ;;
        --work) work=$2 ;;
        --jdk | --src)
          [[ $2 =~ ^([0-9]+)=(.+)$ ]] || fail "$1 takes N=PATH, not $2"
          if [[ $1 == --jdk ]]; then home[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}; else archive[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}; fi ;;
      esac
      shift 2 ;;
    -h | --help) usage ;;
    -*) fail "unknown option $1" ;;
    *@*) modules+=("$1"); shift ;;
    *)
      found=0
      for m in "${default_modules[@]}"; do
        if [[ ${m%@*} == "$1" ]]; then modules+=("$m"); found=1; fi
      done
      ((found)) || fail "which JDK's $1? name it as $1@N"
      shift ;;
  esac
done
((${#modules[@]})) || modules=("${default_modules[@]}")
for m in "${modules[@]}"; do
  [[ $m =~ ^[A-Za-z][A-Za-z0-9_.]*@[0-9]+$ ]] || fail "not a module@N: $m"
done

tool="$build/bench/call_stats"
[[ -x $tool ]] || fail "$tool is not built (ninja -C $build call_stats)"
tool=$(cd "$(dirname "$tool")" && pwd)/call_stats
command -v python3 >/dev/null || fail "needs python3"
if [[ -z $work ]]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work" "$cache"

# The JDK home and source archive of each version named, or why it is skipped.
declare -A skip
for m in "${modules[@]}"; do
  n=${m#*@}
  [[ -n ${home[$n]+x}${skip[$n]+x} && -n ${archive[$n]+x}${skip[$n]+x} ]] && continue
  if [[ -z ${home[$n]+x} ]]; then
    if [[ -n ${JAVA_HOME:-} ]] && [[ $(jdk_version "$JAVA_HOME" || true) == "$n" ]]; then
      home[$n]=$JAVA_HOME
    elif [[ $n == 17 ]]; then
      home[$n]=/usr/lib/jvm/java-17-openjdk-amd64
    elif [[ $n == 25 ]]; then
      home[$n]=/usr/lib/jvm/temurin-25-jdk-amd64
    else
      skip[$n]="no JDK $n given (--jdk $n=HOME)"
      continue
    fi
  fi
  if [[ ! -x ${home[$n]}/bin/javac ]]; then
    skip[$n]="no JDK $n at ${home[$n]} (no bin/javac; give one with --jdk $n=HOME)"
    continue
  fi
  version=$(jdk_version "${home[$n]}" || true)
  if [[ $version != "$n" ]]; then
    skip[$n]="${home[$n]} is not a JDK $n (release says ${version:-nothing})"
    continue
  fi
  if [[ -z ${archive[$n]+x} ]]; then
    archive[$n]=${home[$n]}/lib/src.zip
    [[ -f ${archive[$n]} || $n != 17 ]] || archive[$n]=/usr/lib/jvm/openjdk-17/lib/src.zip
  fi
  if [[ -f ${archive[$n]} ]]; then
    # The same archive under another name is extracted once.
    archive[$n]=$(readlink -f "${archive[$n]}")
  else
    skip[$n]="no source archive ${archive[$n]} for JDK $n"
  fi
done

# The cache directory of JDK N's sources.
source_cache() { if [[ $1 == 17 ]]; then echo "$cache"; else echo "$cache/jdk-$1"; fi; }

# Extracts the classes of JDK N's run-time image into cache/classes-N/<module>/,
# once for an image of the same size and time.
image_classes() {
  local n=$1 dir="$cache/classes-$1" image="${home[$1]}/lib/modules" stamp
  stamp="$(cd "$(dirname "$image")" && pwd)/modules $(stat -c '%s %Y' "$image")"
  if [[ ! -f $dir.stamp || $(cat "$dir.stamp") != "$stamp" ]]; then
    rm -rf "$dir" "$dir.stamp"
    "${home[$n]}/bin/jimage" extract --dir "$dir" "$image" || fail "jimage could not extract $image"
    echo "$stamp" > "$dir.stamp"
  fi
  echo "$dir"
}

# shellcheck source=bench/jdk_sources.sh
source "$here/jdk_sources.sh"

status=0
summaries=()
for m in "${modules[@]}"; do
  module=${m%@*} n=${m#*@}
  echo "== $m"
  if [[ -n ${skip[$n]+x} ]]; then
    echo "run_call_oracle: skipping $m: ${skip[$n]}" >&2
    summaries+=("$m	skipped: ${skip[$n]}")
    continue
  fi
  javac=${home[$n]}/bin/javac
  echo "JDK $n: ${home[$n]} ($("$javac" -version 2>&1)), sources ${archive[$n]}"
  out="$work/$m"
  mkdir -p "$out"
  sources_cache=$(source_cache "$n")
  jdk_sources "${archive[$n]}" "$sources_cache" "$out/all-sources.txt" "$module"
  sources="$sources_cache/$module"
  classes="$out/classes"
  rm -rf "$classes"
  mkdir -p "$classes"
  list="$out/sources.txt"
  if [[ $module == java.base ]]; then
    cp "$sources_cache/$module.txt" "$list"
    options=(--system none)
  else
    grep -v '/module-info\.java$' "$sources_cache/$module.txt" > "$list"
    options=(--patch-module "$module=$sources")
  fi
  command=("$javac" -nowarn -g:source,lines -proc:none -implicit:none "${options[@]}" -d "$classes")
  echo "javac command: ${command[*]} @<$module files>"
  start=$SECONDS
  if ! "${command[@]}" @"$list" > "$out/javac.log" 2>&1; then
    tail -30 "$out/javac.log" >&2
    echo "run_call_oracle: javac could not compile $m" >&2
    summaries+=("$m	javac could not compile it")
    status=1
    continue
  fi
  echo "javac: $(find "$classes" -name '*.class' | wc -l) class files in $((SECONDS - start)) s"

  dump="$out/calls.tsv"
  JAVA_HOME=${home[$n]} "$tool" --dump-calls "$dump" @"$sources_cache/$module.txt" > "$out/call_stats.txt" || status=$?
  grep -E '^(calls|constructor invocations)( resolved)? [0-9]|^front end errors' "$out/call_stats.txt"

  hierarchy=()
  if [[ $module != java.base ]]; then
    image=$(image_classes "$n")
    for dir in "$image"/*/; do
      [[ $(basename "$dir") == "$module" ]] || hierarchy+=(--hierarchy "$dir")
    done
  fi
  if python3 "$here/call_oracle.py" --classes "$classes" --sources "$sources" --ours "$dump" "${hierarchy[@]}" \
      --javac-out "$out/javac-calls.tsv" --summary "$out/summary.tsv" > "$out/report.txt"; then
    cat "$out/report.txt"
    summaries+=("$m	$(cat "$out/summary.tsv")")
  else
    status=1
    summaries+=("$m	call_oracle.py failed")
  fi
done

echo "== summary: our calls paired with an invoke of javac's, those agreeing, and those left unpaired by kind"
printf '%s\n' "${summaries[@]}" | python3 "$here/call_oracle.py" --table
[[ -n $(trap -p EXIT) ]] || echo "== files kept in $work" >&2
exit "$status"

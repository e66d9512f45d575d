#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests, the fuzz targets
# (clang with libFuzzer) and the benchmarks need.
# Idempotent: packages already present are skipped, so a second run takes a moment.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qtbase5-dev qttools5-dev-tools
  zlib1g-dev libminizip-dev
  libgtest-dev
  openjdk-17-jdk-headless openjdk-17-source
  libcommons-lang3-java
  locales
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests print messages under a UTF-8 and a Latin-1 locale.
need_locales=()
for l in en_US.UTF-8 de_DE.UTF-8 fr_FR.UTF-8 de_DE.ISO-8859-1 fr_FR.ISO-8859-1; do
  norm=$(echo "$l" | tr 'A-Z' 'a-z' | tr -d '-')
  if ! locale -a 2>/dev/null | tr 'A-Z' 'a-z' | tr -d '-' | grep -qx "$norm"; then
    need_locales+=("$l")
  fi
done
if [ ${#need_locales[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  for l in "${need_locales[@]}"; do
    name=${l%%.*}; charset=${l#*.}
    line="$name.$charset $charset"
    [ "$charset" = "ISO-8859-1" ] && line="$name ISO-8859-1"
    grep -qxF "$line" /etc/locale.gen 2>/dev/null || echo "$line" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
  done
  "${sudo[@]}" locale-gen >/dev/null
fi

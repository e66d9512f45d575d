#!/usr/bin/env bash
# Installs what is missing, builds the tool and runs it on the bundled examples;
# the results land in demo-out/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build
mkdir -p demo-out
NUVODIR=build build/bin/tavlin examples/com/example/shop/*.java \
  -tc Cart -o ShopTests -odir demo-out -j2se -metric

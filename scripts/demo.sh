#!/usr/bin/env bash
# Installs what is missing, builds the tool and runs it on the bundled examples:
# metrics files, the test case of Cart and the suite ShopTests land in
# demo-out/; the generated tests are then compiled against the run-time jar
# with the examples and run (a skeleton's checks of default values may fail:
# the run says which).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build
mkdir -p demo-out
log=$(mktemp)
trap 'rm -f "$log"' EXIT
NUVODIR=build build/bin/tavlin examples/com/example/shop/*.java \
  -tc Cart -o ShopTests -odir demo-out -j2se -metric -studiolog "$log"
# The Java files of this run (older ones were renamed and are left out).
mapfile -t generated < <(awk '$1 == "SRC" || $1 == "SRI" { print $2 }' "$log")
jar=build/lib/tavlin-runtime.jar
rm -rf demo-out/classes
javac -d demo-out/classes -cp "$jar" -nowarn examples/com/example/shop/*.java "${generated[@]}"
echo "demo: compiled ${generated[*]}; running ShopTests"
status=0
java -cp "demo-out/classes:$jar" ShopTests || status=$?
echo "demo: ShopTests exited with status $status"

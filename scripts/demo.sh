#!/usr/bin/env bash
# Installs what is missing, builds the tool and runs it on the bundled examples
# in typical mode: metrics files, the test case of Cart, the suite ShopTests
# and stubs of every class Cart uses land in demo-out/. The generated tests
# and stubs are then compiled against the run-time jar with Cart itself (the
# stubs stand in for the other classes) and the suite is run (a skeleton's
# checks of default values may fail: the run says which).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build
mkdir -p demo-out
log=$(mktemp)
trap 'rm -f "$log"' EXIT
NUVODIR=build build/bin/tavlin examples/com/example/shop/*.java \
  -tc Cart -typical -o ShopTests -odir demo-out -j2se -metric -studiolog "$log"
# The Java files of this run (older ones were renamed and are left out).
mapfile -t generated < <(awk '$1 == "SRC" || $1 == "SRI" { print $2 }' "$log")
jar=build/lib/tavlin-runtime.jar
rm -rf demo-out/classes
# A source whose classes were stubbed is replaced by its stub.
originals=()
for source in examples/com/example/shop/*.java; do
  printf '%s\n' "${generated[@]}" | grep -qx "demo-out/${source#examples/}" || originals+=("$source")
done
javac -d demo-out/classes -cp "$jar" -nowarn "${originals[@]}" "${generated[@]}"
echo "demo: compiled ${generated[*]} with ${originals[*]}; running ShopTests"
status=0
java -cp "demo-out/classes:$jar" ShopTests || status=$?
echo "demo: ShopTests exited with status $status"

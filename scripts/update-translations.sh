#!/usr/bin/env bash
# Refreshes the source texts of the catalogues in i18n/ from the code, keeping
# the translations already made. Run it after adding or changing a translated text.
#   tavlin_     the program's own messages and generated-file texts
#   edgjfe_     the front end's message table and diagnostic layout
#   nuvoident_  the identity texts
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=$(command -v lupdate-qt5 || command -v /usr/lib/qt5/bin/lupdate || command -v lupdate)
languages=(fr de)

identity_sources=(src/driver/identity.cc)
frontend_sources=$(find src/frontend -name '*.cc' -o -name '*.h' -o -name '*.def' 2>/dev/null | sort)
program_sources=$(find src -name '*.cc' -o -name '*.h' | sort | grep -v -x -F -e src/driver/identity.cc \
  $(for f in $frontend_sources; do printf -- '-e %s ' "$f"; done))

for lang in "${languages[@]}"; do
  "$lupdate" -silent -no-obsolete -locations none -target-language "$lang" \
    "${identity_sources[@]}" -ts "i18n/nuvoident_$lang.ts"
  "$lupdate" -silent -no-obsolete -locations none -target-language "$lang" \
    $program_sources -ts "i18n/tavlin_$lang.ts"
  # The front end's texts live in its message table, not in translate() calls.
  python3 scripts/frontend_catalogue.py src/frontend "i18n/edgjfe_$lang.ts" "$lang"
done

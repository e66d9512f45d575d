#!/usr/bin/env bash
# Refreshes the source texts of the catalogues in i18n/ from the code, keeping
# the translations already made. Run it after adding or changing a translated text.
#   tavlin_     the program's own messages and generated-file texts
#   edgjfe_     the front end's message table and diagnostic layout
#   nuvoident_  the identity texts
# TAVLIN_CATALOGUE_DIR names another directory holding the catalogues to
# refresh (the completeness check refreshes copies).
set -euo pipefail
cd "$(dirname "$0")/.."
catalogues=${TAVLIN_CATALOGUE_DIR:-i18n}
lupdate=$(command -v lupdate-qt5 || command -v /usr/lib/qt5/bin/lupdate || command -v lupdate)
languages=(fr de)

identity_sources=(src/driver/identity.cc)
layout_sources=(src/driver/diagnostics.cc)
frontend_sources=$(find src/frontend -name '*.cc' -o -name '*.h' -o -name '*.def' 2>/dev/null | sort)
program_sources=$(find src -name '*.cc' -o -name '*.h' | sort | grep -v -x -F \
  $(for f in "${identity_sources[@]}" "${layout_sources[@]}" $frontend_sources; do printf -- '-e %s ' "$f"; done))

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for lang in "${languages[@]}"; do
  "$lupdate" -silent -no-obsolete -locations none -target-language "$lang" \
    "${identity_sources[@]}" -ts "$catalogues/nuvoident_$lang.ts"
  "$lupdate" -silent -no-obsolete -locations none -target-language "$lang" \
    $program_sources -ts "$catalogues/tavlin_$lang.ts"
  # The front end's texts live in its message table, not in translate() calls;
  # the layout's own texts (context "Display") are extracted by lupdate from a
  # copy of the catalogue, which keeps their translations, and added after them.
  layout="$work/layout_$lang.ts"
  if [ -f "$catalogues/edgjfe_$lang.ts" ]; then cp "$catalogues/edgjfe_$lang.ts" "$layout"; fi
  "$lupdate" -silent -no-obsolete -locations none -target-language "$lang" \
    "${layout_sources[@]}" -ts "$layout"
  python3 scripts/frontend_catalogue.py src/frontend/base "$catalogues/edgjfe_$lang.ts" "$lang" "$layout"
done

#!/usr/bin/env bash
# Checks that the catalogues in i18n/ are complete: every text the program
# passes to translation is in each of them, translated, with the placeholders
# and the final newlines of its source text, and none holds a text the
# program no longer uses. The catalogues' copies are refreshed from the code
# as update-translations.sh would do; any text that refresh adds or drops
# fails the check.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp i18n/*.ts "$work/"
TAVLIN_CATALOGUE_DIR="$work" bash scripts/update-translations.sh
status=0
python3 - i18n "$work" <<'PY' || status=1
import glob, os, sys
import xml.etree.ElementTree as ET
def messages(path):
    return {(c.findtext("name"), m.findtext("source") or "")
            for c in ET.parse(path).getroot().iter("context") for m in c.iter("message")}
problems = []
for path in sorted(glob.glob(os.path.join(sys.argv[1], "*.ts"))):
    committed = messages(path)
    refreshed = messages(os.path.join(sys.argv[2], os.path.basename(path)))
    for context, source in sorted(refreshed - committed):
        problems.append(f"{path}: [{context}] {source[:60]!r} is used by the program but not in the catalogue")
    for context, source in sorted(committed - refreshed):
        problems.append(f"{path}: [{context}] {source[:60]!r} is no longer used by the program")
print("\n".join(problems) if problems else "every translated text of the program is in every catalogue")
sys.exit(1 if problems else 0)
PY
python3 scripts/check-translations.py "$work"/*.ts || status=1
if [ "$status" -ne 0 ]; then
  echo "check-catalogues: run scripts/update-translations.sh and translate what it adds" >&2
fi
exit "$status"

#!/usr/bin/env python3
"""Checks the catalogues in i18n/: every message is translated (no
unfinished, vanished or obsolete entry), and its translation keeps the
source's placeholders (Qt's %1..%9 and the front end's fill-in markers such as
%s, %t1, %n2), its leading and trailing whitespace and so its final newlines."""
import collections
import glob
import re
import sys
import xml.etree.ElementTree as ET

# "%%", a front-end marker (kind letter, option letters, index digits) or a Qt "%N".
PLACEHOLDER = re.compile(r"%%|%[A-Za-z][A-Za-z]{0,19}\d*|%\d")


def edges(text):
    m = re.match(r"^(\s*).*?(\s*)$", text, re.S)
    return m.group(1), m.group(2)


def problems(path):
    out = []
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            element = message.find("translation")
            translation = (element.text or "") if element is not None else ""
            where = f"{path}: [{name}] {source[:50]!r}"
            kind = element.get("type") if element is not None else "missing"
            if kind:
                out.append(f"{where}: translation is {kind}")
                continue
            if not translation:
                out.append(f"{where}: empty translation")
                continue
            if collections.Counter(PLACEHOLDER.findall(source)) != collections.Counter(PLACEHOLDER.findall(translation)):
                out.append(f"{where}: placeholders {sorted(PLACEHOLDER.findall(source))} "
                           f"became {sorted(PLACEHOLDER.findall(translation))}")
            if edges(source) != edges(translation):
                out.append(f"{where}: leading/trailing whitespace {edges(source)!r} became {edges(translation)!r}")
            if source.count("\n") != translation.count("\n"):
                out.append(f"{where}: {source.count(chr(10))} line breaks became {translation.count(chr(10))}")
    return out


def main():
    paths = sys.argv[1:] or sorted(glob.glob("i18n/*.ts"))
    found = [p for path in paths for p in problems(path)]
    print("\n".join(found) if found else f"{len(paths)} catalogue(s) checked, no problem")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())

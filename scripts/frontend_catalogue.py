#!/usr/bin/env python3
"""Writes the front end's catalogue (edgjfe_<lang>.ts) from its message
table: every text of messages.def and lex_diagnostic_kinds.def in the context
"EDGJFE". Translations already in the file are kept. A further .ts file, when
given, adds its other contexts (the diagnostic layout's texts as lupdate
extracted them) after that one."""
import re
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

def table_texts(table_dir):
    texts = []
    for name, pattern in (("messages.def", r'^MESSAGE\(\s*\d+\s*,\s*\w+\s*,\s*"((?:[^"\\]|\\.)*)"\)'),
                          ("lex_diagnostic_kinds.def", r'^LEX_DIAGNOSTIC\(\s*\w+\s*,\s*"((?:[^"\\]|\\.)*)"\)')):
        with open(f"{table_dir}/{name}", encoding="utf-8") as f:
            for line in f:
                m = re.match(pattern, line.strip())
                if m:
                    text = m.group(1).encode().decode("unicode_escape")
                    if text not in texts:
                        texts.append(text)
    return texts

def existing_translations(path):
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError):
        return {}
    found = {}
    for context in root.iter("context"):
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            translation = message.find("translation")
            if translation is not None:
                found[source] = (translation.text or "", translation.get("type"))
    return found

def other_contexts(path):
    """The contexts of path other than "EDGJFE" as lines of the catalogue,
    without the entries that lupdate marked as gone."""
    out = []
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name") or ""
        if name == "EDGJFE":
            continue
        messages = [m for m in context.iter("message")
                    if m.find("translation") is None
                    or m.find("translation").get("type") not in ("vanished", "obsolete")]
        if not messages:
            continue
        out += ["<context>", f"    <name>{escape(name)}</name>"]
        for message in messages:
            out.append("    <message>")
            for tag in ("source", "comment", "extracomment", "translatorcomment"):
                element = message.find(tag)
                if element is not None:
                    out.append(f"        <{tag}>{escape(element.text or '')}</{tag}>")
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else "unfinished"
            attr = f' type="{kind}"' if kind else ""
            text = translation.text if translation is not None else ""
            out.append(f"        <translation{attr}>{escape(text or '')}</translation>")
            out.append("    </message>")
        out.append("</context>")
    return out

def main():
    table_dir, ts_path, language = sys.argv[1:4]
    more = sys.argv[4] if len(sys.argv) > 4 else None
    old = existing_translations(ts_path)
    out = ['<?xml version="1.0" encoding="utf-8"?>', "<!DOCTYPE TS>", f'<TS version="2.1" language="{language}">',
           "<context>", "    <name>EDGJFE</name>"]
    for text in table_texts(table_dir):
        translation, kind = old.get(text, ("", "unfinished"))
        attr = f' type="{kind}"' if kind else ""
        out += ["    <message>", f"        <source>{escape(text)}</source>",
                f"        <translation{attr}>{escape(translation)}</translation>", "    </message>"]
    out.append("</context>")
    if more:
        out += other_contexts(more)
    out += ["</TS>", ""]
    with open(ts_path, "w", encoding="utf-8") as f:
        f.write("\n".join(out))

if __name__ == "__main__":
    main()

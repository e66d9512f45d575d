#!/usr/bin/env python3
"""Checks that the #include lines of src/ follow the front end's stage order:

    base <- model <- {syntax, classpath} <- sema <- the front end's root

A stage includes only itself and the stages below it; syntax and classpath
do not include each other. The front end includes nothing of the rest of
src/. Code outside src/frontend includes only the root's headers, model/
and base/. Every quoted include inside src/frontend names its file from
src/ ("frontend/<stage>/<file>"), so no relative include slips past.

    check-include-order.py [src-dir]    checks the tree (default: src/)
    check-include-order.py --self-test  checks that planted faults are found

Prints one line per include that goes against the order; exits with 1 when
there is one."""
import os
import re
import sys
import tempfile

STAGES = ("base", "model", "syntax", "classpath", "sema")
# What each part of the front end may include, besides itself.
ALLOWED = {
    "base": set(),
    "model": {"base"},
    "syntax": {"base", "model"},
    "classpath": {"base", "model"},
    "sema": {"base", "model", "syntax", "classpath"},
    "root": {"base", "model", "syntax", "classpath", "sema"},
}
# What the rest of src/ may include of the front end.
OUTSIDE_ALLOWED = {"root", "model", "base"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".h", ".cc", ".def")


def frontend_part(path_in_src):
    """The front-end part ("base" ... "sema", "root") of a path relative to
    src/, or None when it lies outside src/frontend."""
    parts = path_in_src.split("/")
    if parts[0] != "frontend":
        return None
    if len(parts) == 2:
        return "root"
    return parts[1] if parts[1] in STAGES else "unknown"


def violations(src_dir):
    found = []
    for dirpath, _, names in os.walk(src_dir):
        for name in sorted(names):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, src_dir).replace(os.sep, "/")
            found.extend(file_violations(path, rel))
    return sorted(found)


def file_violations(path, rel):
    own = frontend_part(rel)
    out = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            quoted, target = m.group(1) == '"', m.group(2)
            close = '"' if quoted else ">"
            where = f"src/{rel}:{number}: #include {m.group(1)}{target}{close}"
            wanted = frontend_part(target)
            if own == "unknown":
                out.append(f"{where}: file outside the front end's stage folders")
            elif own is not None:
                if wanted is None and quoted:
                    out.append(f"{where}: the front end includes only its own headers, named from src/")
                elif wanted is None:
                    pass
                elif wanted == "unknown":
                    out.append(f"{where}: not a stage folder of the front end")
                elif wanted != own and wanted not in ALLOWED[own]:
                    out.append(f"{where}: {own} may not include {wanted}")
            elif wanted is not None and wanted not in OUTSIDE_ALLOWED:
                out.append(f"{where}: outside the front end only its root, model/ and base/ may be included")
    return out


def self_test():
    """Plants one fault of each kind in a small tree, beside includes that
    are allowed, and expects exactly the faults to be reported."""
    tree = {
        "frontend/base/arena.h": ['#include "frontend/base/other.h"'],
        "frontend/base/diagnostic.cc": ['#include "frontend/syntax/lexer.h"'],
        "frontend/model/model_builder.cc": ['#include "frontend/base/arena.h"', '#include "frontend/sema/x.h"'],
        "frontend/syntax/parser.cc": ['#include "frontend/model/model.h"', '#include "frontend/classpath/classfile.h"'],
        "frontend/classpath/class_loader.cc": ['#include "frontend/syntax/ast.h"'],
        "frontend/sema/attributor.cc": ['#include "frontend/syntax/ast.h"', '#include "frontend/classpath/classfile.h"',
                                        '#include "frontend/compilation.h"', '#include "lexer.h"'],
        "frontend/compilation.cc": ['#include "frontend/sema/attributor.h"', '#include "support/rstring.h"'],
        "frontend/loose.h": ['#include "frontend/misc/thing.h"'],
        "driver/main.cc": ['#include "frontend/front_end.h"', '#include "frontend/base/diagnostic.h"',
                           '#include "frontend/model/model.h"', '#include "frontend/syntax/parser.h"'],
        "walk/walker.cc": ['  #  include "frontend/classpath/classfile.h"', '#include <frontend/sema/type_system.h>',
                           '#include <vector>'],
        "frontend/syntax/lexer.cc": ['#include <vector>', '#include "frontend/syntax/lexer.h"'],
    }
    expected = {
        ("frontend/base/diagnostic.cc", 1), ("frontend/model/model_builder.cc", 2),
        ("frontend/syntax/parser.cc", 2), ("frontend/classpath/class_loader.cc", 1),
        ("frontend/sema/attributor.cc", 3), ("frontend/sema/attributor.cc", 4),
        ("frontend/compilation.cc", 2), ("frontend/loose.h", 1),
        ("driver/main.cc", 4), ("walk/walker.cc", 1), ("walk/walker.cc", 2),
    }
    with tempfile.TemporaryDirectory() as root:
        for rel, lines in tree.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write("\n".join(lines) + "\n")
        found = set()
        for line in violations(root):
            rel, number = line[len("src/"):].split(":")[:2]
            found.add((rel, int(number)))
    if found != expected:
        print("self-test: missed", sorted(expected - found), "wrongly reported", sorted(found - expected))
        return 1
    print(f"self-test: all {len(expected)} planted faults found, nothing else reported")
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    src_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    found = violations(src_dir)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) against the front end's stage order")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

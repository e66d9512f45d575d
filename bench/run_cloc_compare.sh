#!/usr/bin/env bash
# The metrics scanner's line classes beside cloc's code, comment and blank
# counts over every .java file of the JDK's src.zip (Debian openjdk-17-source),
# file by file, and where every difference comes from.
#   bash bench/run_cloc_compare.sh [build-dir] [cache-dir] [archive]
# Needs the Debian package cloc (apt-get install cloc) and python3; the
# sources are extracted once into the cache directory and kept there
# (jdk_sources.sh).
#
# Src1 + Src2 is set against cloc's code, Comment1 against its comment and
# Empty against its blank lines. Then every physical line of every file is
# classed by both: ours from `line_counts --lines` (the scanner itself, line
# by line), cloc's by a line-by-line replay of cloc's Java counting (blank
# lines; its filters for a trailing backslash and for quoted strings ending
# in /* or */; its comment expression over the joined text), which is first
# checked to give cloc's own counts for every file. Each line the two class
# differently is put down to one cause, and small examples of each cause are
# run through both tools.
set -euo pipefail
build=${1:-build}
cache=${2:-/tmp/tavlin-jdk-sources}
archive=${3:-/usr/lib/jvm/openjdk-17/lib/src.zip}
tool="$build/bench/line_counts"

[[ -x $tool ]] || { echo "run_cloc_compare: $tool is not built (ninja -C $build line_counts)" >&2; exit 1; }
[[ -f $archive ]] || { echo "run_cloc_compare: no source archive $archive" >&2; exit 1; }
command -v cloc >/dev/null || { echo "run_cloc_compare: cloc is not installed (apt-get install cloc)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=bench/jdk_sources.sh
source "$(dirname "$0")/jdk_sources.sh"
jdk_sources "$archive" "$cache" "$work/files.txt"

"$tool" @"$work/files.txt" > "$work/ours.tsv"
# Every file counted (no duplicate skipped, no time limit); several processes
# only to be quicker: the counts are those of one.
cloc --by-file --csv --quiet --skip-uniqueness --timeout 0 --processes="$(nproc)" \
  --list-file="$work/files.txt" --report-file="$work/cloc.csv" >/dev/null

# Small examples, one per cause and a few that make no difference.
examples="$work/examples"
mkdir -p "$examples"
python3 - "$examples" <<'PY'
import os, sys
examples = {
    "blank_in_comment": b"/*\n\n */\nclass A {}\n",
    "blank_in_text_block": b'class A {\n  String s = """\n    a\n\n    """;\n}\n',
    "code_around_comment": b"class A {\n  int a; /* one\n  two */ int b;\n}\n",
    "open_comment_in_string": b'class A {\n  String s = "/* x" +\n    "*/";\n  int b;\n  /* c */\n}\n',
    "marker_in_text_block": b'class A {\n  String s = """\n    // not a comment\n    """;\n}\n',
    "backslash_line": b'class A {\n  String s = """\n    a \\\n\\\n    """;\n}\n',
    "other_whitespace": b"class A {\n\x0b\n}\n",
    "comment_end_in_string": b'class A {\n  String s = /* "*/"abc";\n  int b;\n  /* c */\n}\n',
    "cr_line_ends": b"class A {\rint a;\r}\r",
    "string_ending_in_open": b'class A {\n  String s = "src/*";\n  int a;\n}\n',
    "code_and_comment": b"class A {\n  int a; // c\n}\n",
    "no_final_newline": b"class A {\n}",
    "form_feed_line": b"class A {\n\x0c\n}\n",
    "unicode_escape_comment": b"class A {\n\\u002f\\u002f x\n}\n",
}
for name, text in examples.items():
    with open(os.path.join(sys.argv[1], name + ".java"), "wb") as f:
        f.write(text)
PY
"$tool" "$examples"/*.java > "$work/examples_ours.tsv"
cloc --by-file --csv --quiet --skip-uniqueness --timeout 0 "$examples" --report-file="$work/examples_cloc.csv" >/dev/null

python3 - "$tool" "$work" "$cache" <<'PY'
import bisect, csv, os, re, subprocess, sys
from collections import Counter, defaultdict
from multiprocessing import Pool

tool, work, cache = sys.argv[1], sys.argv[2], os.path.abspath(sys.argv[3])


def name(path):
    """A source path as printed: inside the cache directory."""
    return os.path.relpath(path, cache) if path.startswith(cache + os.sep) else path


def read_ours(path):
    rows = {}
    for r in csv.reader(open(path), delimiter="\t"):
        if r[0] not in ("file", "TOTAL"):
            total, src1, src2, comment1, _, empty = map(int, r[1:])
            rows[r[0]] = {"code": src1 + src2, "comment": comment1, "blank": empty, "total": total}
    return rows


def read_cloc(path):
    rows = {}
    for r in csv.reader(open(path)):
        if r[0] == "Java":
            blank, comment, code = map(int, r[2:5])
            rows[r[1]] = {"code": code, "comment": comment, "blank": blank, "total": blank + comment + code}
    return rows


KINDS = ("code", "comment", "blank", "total")
OUR_NAMES = {"code": "Src1+Src2", "comment": "Comment1", "blank": "Empty", "total": "Total"}

# ---- cloc's Java counting, line by line --------------------------------------
# cloc reads LF-ended lines, drops a byte order mark and a CR before the LF,
# counts the lines matching ^\s*$ as blank, then runs its Java filters on the
# others; a line that a filter leaves blank is a comment line. The filters: a
# trailing backslash becomes a space; a quoted string ending in /* or in */
# becomes xx; the C++ comment expression of Regexp::Common (// to the line
# end, /* to the first */) is removed from the lines joined with an extra LF
# each, so a comment ending on a later line joins what precedes it with what
# follows it into one line. Code lines are the non-blank lines left.
WHITE = re.compile(rb"\s*\Z")
TRAILING_BACKSLASH = re.compile(rb"\\(?=\n?\Z)")
QUOTED_OPEN = re.compile(rb"([\"'])(.*?/\*)\1")
QUOTED_CLOSE = re.compile(rb"([\"'])(.*?\*/)\1")
COMMENT = re.compile(rb"//[^\n]*\n|/\*.*?\*/", re.S)
SPACES = b" \t\r\f\v"
FILTERS = ((TRAILING_BACKSLASH, b" "), (QUOTED_OPEN, b"xx"), (QUOTED_CLOSE, b"xx"))


def substitute(regex, replacement, line, columns):
    """regex replaced in line, with the original column of each byte."""
    out, cols, last = [], [], 0
    for m in regex.finditer(line):
        out.append(line[last:m.start()])
        cols += columns[last:m.start()]
        out.append(replacement)
        cols += [columns[m.start()]] * len(replacement)
        last = m.end()
    out.append(line[last:])
    cols += columns[last:]
    return b"".join(out), cols


def cloc_classes(data, filters=FILTERS):
    """cloc's class of each LF-ended line, and why each lost non-blank line
    is a comment line: ("filter", None) when a filter left it blank, else
    ("removed" or "joined", (line, column, marker)) for the comment
    expression match that took it, where it starts in the original text."""
    parts = data.split(b"\n")
    if parts and parts[-1] == b"":
        parts.pop()
    lines = [p + b"\n" for p in parts]
    offset0 = 0
    if lines and lines[0].startswith(b"\xef\xbb\xbf"):
        lines[0], offset0 = lines[0][3:], 3
    lines = [l[:-2] + b"\n" if l.endswith(b"\r\n") else l for l in lines]
    classes = ["blank" if WHITE.match(l) else None for l in lines]
    current = [(i, l, list(range(offset0 if i == 0 else 0, len(l) + (offset0 if i == 0 else 0))))
               for i, l in enumerate(lines) if classes[i] is None]
    reasons = {}
    for regex, replacement in filters:
        kept = []
        for i, l, cols in current:
            l, cols = substitute(regex, replacement, l, cols)
            if WHITE.match(l):
                reasons[i] = ("filter", None)
            else:
                kept.append((i, l, cols))
        current = kept
    pieces = [l if l.endswith(b"\\\n") else l + b"\n" for _, l, _ in current]
    starts, pos = [], 0
    for piece in pieces:
        starts.append(pos)
        pos += len(piece)
    text = b"".join(pieces)
    gaps = [(m.start(), m.end()) for m in COMMENT.finditer(text)]
    gap_starts = [a for a, _ in gaps]
    newline_gap_ends = [(b, k) for k, (a, b) in enumerate(gaps) if b"\n" in text[a:b]]
    newline_ends = [b for b, _ in newline_gap_ends]

    def origin(k):
        a = gaps[k][0]
        n = bisect.bisect_right(starts, a) - 1
        i, line, cols = current[n]
        col = a - starts[n]
        return (i, cols[col] if col < len(cols) else len(line), text[a:a + 2].decode())

    owner = None  # the line that the output line being built starts with
    for n, (i, line, _) in enumerate(current):
        begin, end = starts[n], starts[n] + len(pieces[n])
        g = max(bisect.bisect_right(gap_starts, begin) - 1, 0)
        first_kept = None
        at = begin
        while at < end:
            while g < len(gaps) and gaps[g][1] <= at:
                g += 1
            if g < len(gaps) and gaps[g][0] <= at:
                at = gaps[g][1]
                continue
            stop = min(end, gaps[g][0]) if g < len(gaps) else end
            offset = at
            for j, part in enumerate(text[at:stop].split(b"\n")):
                if j > 0:
                    owner = None
                stripped = part.lstrip(SPACES)
                if stripped:
                    if owner is None:
                        owner = i
                        classes[i] = "code"
                    if first_kept is None:
                        first_kept = offset + len(part) - len(stripped)
                offset += len(part) + 1
            at = stop
        if classes[i] == "code":
            continue
        first = begin + len(line) - len(line.lstrip())
        if first_kept is None:
            k = bisect.bisect_right(gap_starts, first) - 1
            reasons[i] = ("removed", origin(k))
        else:
            k = newline_gap_ends[bisect.bisect_right(newline_ends, first_kept) - 1][1]
            reasons[i] = ("joined", origin(k))
    for i, c in enumerate(classes):
        if c is None:
            classes[i] = "comment"
    return classes, reasons, lines


# ---- what Java sees at a column ------------------------------------------------
def java_kind(line, mode, col):
    """What a column of one line holds for Java: "comment start", "comment",
    "string", "char", "text block" or "code", the line starting in mode."""
    n, i = len(line), 0

    def close(i, delimiter, escapes):
        while i < n:
            if escapes and line[i] == 0x5C:
                i += 2
            elif line.startswith(delimiter, i):
                return i + len(delimiter)
            else:
                i += 1
        return n

    spans = []
    if mode == "comment":
        i = close(0, b"*/", False)
        spans.append((0, i, "comment"))
    elif mode == "textblock":
        i = close(0, b'"""', True)
        spans.append((0, i, "text block"))
    while i < n:
        if line.startswith(b"//", i):
            spans.append((i, n, "comment start"))
            break
        if line.startswith(b"/*", i):
            e = close(i + 2, b"*/", False)
            spans.append((i, e, "comment start"))
        elif line.startswith(b'"""', i):
            e = close(i + 3, b'"""', True)
            spans.append((i, e, "text block"))
        elif line[i] in b"\"'":
            e = close(i + 1, line[i:i + 1], True)
            spans.append((i, e, "string" if line[i] == 0x22 else "char"))
        else:
            i += 1
            continue
        i = e
    for a, b, kind in spans:
        if a <= col < b:
            return kind if kind != "comment start" or a == col else "comment"
    return "code"


# ---- one cause per line the two tools class differently ------------------------
CAUSES = [
    ("blank_in_comment", "blank line inside a comment: Comment1 for us, blank for cloc"),
    ("blank_in_text_block", "blank line inside a text block: Src1 for us, blank for cloc"),
    ("other_whitespace", "line of whitespace Java does not take as blank (VT...): Src1 for us, blank for cloc"),
    ("code_around_comment", "code after a multi-line comment that starts after code: cloc joins the two lines"),
    ("open_comment_in_string", "/* inside a string literal: cloc takes it for a comment up to the next */"),
    ("marker_in_text_block", "// or /* inside a text block: a comment for cloc"),
    ("backslash_line", "line of just a backslash (text block): cloc makes it blank, so comment"),
    ("comment_end_in_string", "cloc's string filter hides the */ that ends a real comment"),
    ("cr_line_ends", "CR line ends: cloc counts LF-ended lines only (whole file)"),
    ("other", "not explained"),
]


def cause_of(ours, cloc, modes, number, reason, lines):
    """The cause of line number (from 0) being ours for us and cloc for cloc;
    modes holds what each line starts in for us."""
    text = lines[number]
    if cloc == "blank":
        if ours == "Comment1":
            return "blank_in_comment"
        if ours == "Src1":
            return "blank_in_text_block" if modes[number] == "textblock" else "other_whitespace"
        return "other"
    if cloc == "comment" and ours in ("Src1", "Src2") and reason:
        how, where = reason
        if how == "filter":
            return "backslash_line" if text.strip() == b"\\" else "other"
        line, col, marker = where
        kind = java_kind(lines[line].rstrip(b"\n"), modes[line], col)
        if kind == "comment start":
            return "code_around_comment" if how == "joined" else "comment_end_in_string"
        if kind in ("string", "char") and marker == "/*":
            return "open_comment_in_string"
        if kind == "text block":
            return "marker_in_text_block"
    return "other"


EXPECTED = {"Src1": "code", "Src2": "code", "Comment1": "comment", "Empty": "blank"}


def show(line):
    """A line as printed: stripped and cut, or (blank)."""
    text = line.strip().decode("latin-1")
    return (text[:80] + "...") if len(text) > 80 else text or "(blank)"


def compare_files(paths):
    """For each file: whether the replay gives cloc's counts, and every line
    classed differently, with its cause."""
    out = subprocess.run([tool, "--lines", *paths], check=True, capture_output=True).stdout
    ours = defaultdict(list)
    for row in out.decode("latin-1").splitlines()[1:]:
        path, _, cls, nxt = row.split("\t")
        ours[path].append((cls, nxt))
    results = []
    for path in paths:
        data = open(path, "rb").read()
        classes, reasons, lines = cloc_classes(data)
        replay = {"code": classes.count("code"), "comment": classes.count("comment"),
                  "blank": classes.count("blank")}
        mine = ours[path]
        if len(mine) != len(classes):
            results.append((path, replay, None, 0))
            continue
        modes = ["code"] + [nxt for _, nxt in mine]
        diffs = []
        for i, (cls, _) in enumerate(mine):
            if EXPECTED[cls] != classes[i]:
                reason = reasons.get(i)
                cause = cause_of(cls, classes[i], modes, i, reason, lines)
                start = reason[1] if reason and reason[1] else None
                origin = (start[0] + 1, show(lines[start[0]])) if start and start[0] != i else None
                diffs.append((i + 1, cls, classes[i], cause, show(lines[i]), origin))
        # How many code lines the */ string filter costs where a /* in a string opened a comment.
        closed_early = 0
        if any(d[3] == "open_comment_in_string" for d in diffs):
            without = cloc_classes(data, FILTERS[:2])[0].count("code")
            closed_early = without - replay["code"]
        results.append((path, replay, diffs, closed_early))
    return results


ours = read_ours(f"{work}/ours.tsv")
cloc = read_cloc(f"{work}/cloc.csv")
paths = sorted(ours)
missing = [p for p in paths if p not in cloc]
print(f"== line classes of the metrics scanner beside cloc {subprocess.run(['cloc', '--version'], capture_output=True, text=True).stdout.strip()}, {len(paths)} files")
if missing:
    print(f"cloc did not count {len(missing)} files, left out; first: {missing[0]}")
    paths = [p for p in paths if p in cloc]
print(f"{'':9}{'ours':>22}{'cloc':>20}{'difference':>12}{'files differing':>17}")
for kind in KINDS:
    a = sum(ours[p][kind] for p in paths)
    b = sum(cloc[p][kind] for p in paths)
    files = sum(ours[p][kind] != cloc[p][kind] for p in paths)
    print(f"{kind:9}{OUR_NAMES[kind]:>11}{a:>11}{kind:>9}{b:>11}{a - b:>+12}{files:>17}")
print(f"files differing in any: {sum(any(ours[p][k] != cloc[p][k] for k in KINDS) for p in paths)}")

chunks = [paths[i:i + 64] for i in range(0, len(paths), 64)]
with Pool(os.cpu_count()) as pool:
    results = [r for chunk in pool.imap(compare_files, chunks) for r in chunk]

replay_wrong = [p for p, replay, _, _ in results if any(replay[k] != cloc[p][k] for k in ("code", "comment", "blank"))]
print(f"\n== every line classed by both (cloc's counting replayed line by line: {len(paths) - len(replay_wrong)} of "
      f"{len(paths)} files give cloc's own counts)")
for p in replay_wrong[:5]:
    print(f"  replay differs from cloc: {p}")

lines_closed_early = 0
lines_by_cause = Counter()
lines_by_file = Counter()
files_by_cause = defaultdict(set)
moves_by_cause = defaultdict(Counter)
first_seen = {}
explained = Counter()
for path, replay, diffs, closed_early in results:
    lines_closed_early += closed_early
    if diffs is None:  # lines that cannot be set side by side: the whole file's difference
        lines_by_cause["cr_line_ends"] += abs(ours[path]["total"] - cloc[path]["total"])
        files_by_cause["cr_line_ends"].add(path)
        for k in ("code", "comment", "blank"):
            explained[("cr_line_ends", k)] += ours[path][k] - cloc[path][k]
        continue
    for number, cls, cloc_cls, cause, text, origin in diffs:
        lines_by_cause[cause] += 1
        lines_by_file[(cause, path)] += 1
        files_by_cause[cause].add(path)
        moves_by_cause[cause][(cls, cloc_cls)] += 1
        explained[(cause, EXPECTED[cls])] += 1
        explained[(cause, cloc_cls)] -= 1
        first_seen.setdefault(cause, (path, number, text, origin))

all_lines = sum(lines_by_cause.values())
print(f"{all_lines} lines classed differently; by cause (lines, files, share of those lines, "
      f"and what each adds to the code/comment/blank differences):")
for cause, title in CAUSES:
    if not lines_by_cause[cause]:
        continue
    n = lines_by_cause[cause]
    effect = " ".join(f"{k} {explained[(cause, k)]:+d}" for k in ("code", "comment", "blank"))
    print(f"  {title}")
    moves = ", ".join(f"{a}->{b} {c}" for (a, b), c in moves_by_cause[cause].most_common())
    print(f"    {n} lines in {len(files_by_cause[cause])} files, {100.0 * n / all_lines:.1f}%; {effect}"
          + (f"; {moves}" if moves else ""))
    if cause in first_seen:
        path, number, text, origin = first_seen[cause]
        print(f"    e.g. {name(path)}:{number}: {text}")
        if origin:
            print(f"      (cloc's comment starts at line {origin[0]}: {origin[1]})")
    if cause == "open_comment_in_string":
        print(f"    {lines_closed_early} of them only because cloc's filter for strings ending in */ drops the */ "
              "that would have ended its comment")
    if len(files_by_cause[cause]) <= 8:
        for p in sorted(files_by_cause[cause]):
            print(f"      {lines_by_file[(cause, p)]:6} {name(p)}")
for k in ("code", "comment", "blank"):
    total = sum(ours[p][k] - cloc[p][k] for p in paths)
    got = sum(v for (c, kind), v in explained.items() if kind == k)
    print(f"{k} difference {total:+d}: {got:+d} explained by the causes above"
          + ("" if got == total else f", {total - got:+d} NOT explained"))
if lines_by_cause["other"]:
    print("unexplained lines (first 20):")
    for path, replay, diffs, _ in results:
        for number, cls, cloc_cls, cause, text, _ in diffs or []:
            if cause == "other":
                print(f"  {path}:{number} {cls} vs {cloc_cls}: {text}")

print("\n== small examples, each file run through both tools, with the causes the line comparison finds in it")
mine = read_ours(f"{work}/examples_ours.tsv")
theirs = read_cloc(f"{work}/examples_cloc.csv")
found = {path: sorted({d[3] for d in diffs}) if diffs is not None else ["cr_line_ends"]
         for path, _, diffs, _ in compare_files(sorted(mine))}
print(f"{'example':24}{'ours code/comment/blank/total':>31}{'cloc code/comment/blank/total':>31}   cause found")
for path in sorted(mine):
    a, b = mine[path], theirs.get(path)
    cells = "/".join(str(a[k]) for k in KINDS)
    other = "/".join(str(b[k]) for k in KINDS) if b else "not counted"
    print(f"{os.path.basename(path)[:-5]:24}{cells:>31}{other:>31}   {' '.join(found[path]) or '-'}")
PY

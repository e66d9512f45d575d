#!/usr/bin/env python3
"""Checks the front end's choice of method at every call against javac's.

Reads the class files javac made from a set of sources (with line numbers)
and the calls that call_stats --dump-calls wrote for the same sources, and
matches them per source file and line by name and erased descriptor.

    call_oracle.py --classes DIR --sources ROOT --ours DUMP [--hierarchy DIR]...
                   [--window N] [--far N] [--list N] [--javac-out FILE] [--summary FILE]
    call_oracle.py --table < lines "module<TAB>summary"


ROOT is the directory the sources' package paths start in; DUMP holds lines
"path<TAB>line<TAB>name<TAB>descriptor<TAB>declaring class". Code javac
writes by itself is left out on its side: bridges, enum values/valueOf,
switch map classes, $deserializeLambda$.

Each of our calls falls into one class:
  exact         javac invokes the same name and descriptor (for a
                constructor: of the same class) on the same line
  added params  a constructor whose javac descriptor has the parameters the
                compiler adds (outer instance, enum name and ordinal,
                captured variables) around ours
  nearby        exact or added params within --window lines
  far           the same, further away: javac puts an invoke on the line of
                the line entry before it, so a constructor after arguments on
                later lines, or in a long initializer, moves
  equivalent    descriptors that differ without a wrong choice: a signature
                polymorphic method (javac's descriptor is the call's), clone
                of an array (javac's result is Object)
  wrong         javac invokes the same name within --window lines, but with
                another descriptor: a wrong overload or a wrong erasure
  unmatched     javac invokes nothing of the kind near the line (dead code
                that javac drops, a line the two put differently)
Names of local and anonymous classes are compared without their numbers.
A source file outside its package's directory (snippet-files/) is found by
its package declaration.

Each unmatched call is then given a kind from what javac made of its line:
no bytecode on the line at all (code javac leaves out, as under a constant
false condition), an invoke of an access method (access$N) whose body
invokes the method, an agreeing invoke further than --far lines away,
several calls of the name near the line and fewer invokes of it, a line of a
lambda body whose lambda$ method invokes no such method, an invokedynamic
on the line, no class file for the source file, or other. --summary writes
the paired, agreeing and per-kind unpaired counts on one line; --table
prints a table of such lines, one per module.
The report then sorts javac's invokes left over by the code javac generates
for them, and lists calls whose descriptors agree but whose declaring class
is not javac's receiver class nor one of its supertypes (--hierarchy adds
class files to learn supertypes from).
"""
import argparse
import collections
import os
import re
import struct
import sys

# ---- class files ---------------------------------------------------------

ACC_BRIDGE = 0x0040
ACC_SYNTHETIC = 0x1000
ACC_ENUM = 0x4000
INVOKES = {0xB6: "virtual", 0xB7: "special", 0xB8: "static", 0xB9: "interface"}


def _instruction_lengths():
    lengths = [1] * 256
    for op in (0x10, 0x12, 0x15, 0x16, 0x17, 0x18, 0x19, 0x36, 0x37, 0x38, 0x39, 0x3A, 0xA9, 0xBC):
        lengths[op] = 2
    for op in (0x11, 0x13, 0x14, 0x84, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xBB, 0xBD, 0xC0, 0xC1, 0xC6, 0xC7):
        lengths[op] = 3
    for op in range(0x99, 0xA9):
        lengths[op] = 3
    lengths[0xC5] = 4
    for op in (0xB9, 0xBA, 0xC8, 0xC9):
        lengths[op] = 5
    return lengths


LENGTHS = _instruction_lengths()


class ClassFileError(Exception):
    pass


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def u1(self):
        self.at += 1
        return self.data[self.at - 1]

    def u2(self):
        self.at += 2
        return struct.unpack_from(">H", self.data, self.at - 2)[0]

    def u4(self):
        self.at += 4
        return struct.unpack_from(">I", self.data, self.at - 4)[0]

    def take(self, n):
        if self.at + n > len(self.data):
            raise ClassFileError("truncated")
        self.at += n
        return self.data[self.at - n:self.at]


def _utf8(raw):
    # Modified UTF-8: NUL as C0 80 and supplementary characters as surrogate
    # pairs; names in the JDK are plain enough for this.
    return raw.replace(b"\xc0\x80", b"\x00").decode("utf-8", "surrogatepass")


def read_constant_pool(r):
    count = r.u2()
    pool = [None] * count
    i = 1
    while i < count:
        tag = r.u1()
        if tag == 1:
            pool[i] = _utf8(r.take(r.u2()))
        elif tag in (3, 4):
            r.take(4)
        elif tag in (5, 6):
            r.take(8)
            i += 1
        elif tag in (7, 8, 16, 19, 20):
            pool[i] = (tag, r.u2())
        elif tag in (9, 10, 11, 12, 17, 18):
            pool[i] = (tag, r.u2(), r.u2())
        elif tag == 15:
            pool[i] = (tag, r.u1(), r.u2())
        else:
            raise ClassFileError(f"constant pool tag {tag}")
        i += 1
    return pool


def method_ref(pool, index):
    """(owner, name, descriptor) of a Methodref or InterfaceMethodref."""
    _, class_index, nat_index = pool[index]
    owner = pool[pool[class_index][1]]
    _, name_index, desc_index = pool[nat_index]
    return owner, pool[name_index], pool[desc_index]


def invokes_in_code(code, pool, lines):
    """(line, kind, owner, name, descriptor) of each invoke instruction; for an
    invokedynamic, kind "dynamic", the index of its bootstrap method for owner."""
    starts = sorted(lines)
    pc, out, k, line = 0, [], 0, 0
    while pc < len(code):
        while k < len(starts) and starts[k][0] <= pc:
            line = starts[k][1]
            k += 1
        op = code[pc]
        if op in INVOKES:
            index = struct.unpack_from(">H", code, pc + 1)[0]
            out.append((line, INVOKES[op]) + method_ref(pool, index))
        elif op == 0xBA:  # invokedynamic
            index = struct.unpack_from(">H", code, pc + 1)[0]
            _, bootstrap, nat_index = pool[index]
            _, name_index, desc_index = pool[nat_index]
            out.append((line, "dynamic", bootstrap, pool[name_index], pool[desc_index]))
        if op == 0xAA:  # tableswitch
            base = pc + 1 + (-(pc + 1) % 4)
            low, high = struct.unpack_from(">ii", code, base + 4)
            pc = base + 12 + 4 * (high - low + 1)
        elif op == 0xAB:  # lookupswitch
            base = pc + 1 + (-(pc + 1) % 4)
            pairs = struct.unpack_from(">i", code, base + 4)[0]
            pc = base + 8 + 8 * pairs
        elif op == 0xC4:  # wide
            pc += 6 if code[pc + 1] == 0x84 else 4
        else:
            pc += LENGTHS[op]
    return out


def read_attributes(r, pool):
    attributes = []
    for _ in range(r.u2()):
        name = pool[r.u2()]
        attributes.append((name, r.take(r.u4())))
    return attributes


def bootstrap_methods(value, pool):
    """Per entry of a BootstrapMethods attribute: the bootstrap method (owner, name) and, for
    LambdaMetafactory, the (owner, name, descriptor) of the method the lambda or method reference runs."""
    r, out = Reader(value), []
    for _ in range(r.u2()):
        handle = pool[r.u2()]
        arguments = [r.u2() for _ in range(r.u2())]
        owner, name, _ = method_ref(pool, handle[2])
        target = None
        if owner == "java/lang/invoke/LambdaMetafactory" and len(arguments) >= 2 and pool[arguments[1]][0] == 15:
            ref = pool[pool[arguments[1]][2]]
            if ref[0] in (10, 11):
                target = method_ref(pool, pool[arguments[1]][2])
        out.append(((owner, name), target))
    return out


def read_class(data, header_only=False):
    """The source path, flags, name and direct supertypes of one class file; but for
    header_only, also its invokes and its invokedynamics with the method each is in,
    and the lines its methods' code is on with the method of each."""
    r = Reader(data)
    if r.u4() != 0xCAFEBABE:
        raise ClassFileError("not a class file")
    r.u2(), r.u2()
    pool = read_constant_pool(r)
    flags = r.u2()
    this_class = pool[pool[r.u2()][1]]
    super_index = r.u2()
    super_class = pool[pool[super_index][1]] if super_index else None
    interfaces = [pool[pool[r.u2()][1]] for _ in range(r.u2())]
    if header_only:
        return None, flags, this_class, [super_class] + interfaces, [], [], []
    for _ in range(r.u2()):  # fields
        r.take(6)
        read_attributes(r, pool)
    methods = []
    for _ in range(r.u2()):
        mflags, name, desc = r.u2(), pool[r.u2()], pool[r.u2()]
        methods.append((mflags, name, desc, read_attributes(r, pool)))
    source_file, bootstraps = None, []
    for name, value in read_attributes(r, pool):
        if name == "SourceFile":
            source_file = pool[struct.unpack(">H", value)[0]]
        elif name == "BootstrapMethods":
            bootstraps = bootstrap_methods(value, pool)
    package = this_class.rpartition("/")[0]
    path = (package + "/" if package else "") + (source_file or this_class.split("$")[0].rpartition("/")[2] + ".java")
    calls, dynamics, code_lines = [], [], []
    for mflags, name, desc, attributes in methods:
        for attr_name, value in attributes:
            if attr_name != "Code":
                continue
            cr = Reader(value)
            cr.take(4)
            code = cr.take(cr.u4())
            cr.take(8 * cr.u2())
            lines = []
            for sub_name, sub in read_attributes(cr, pool):
                if sub_name == "LineNumberTable":
                    count = struct.unpack_from(">H", sub)[0]
                    lines.extend(struct.unpack_from(">HH", sub, 2 + 4 * i) for i in range(count))
            code_lines.extend((line, name, desc, mflags) for _, line in lines)
            for call in invokes_in_code(code, pool, lines):
                if call[1] == "dynamic":
                    bootstrap, target = bootstraps[call[2]]
                    dynamics.append((call[0], bootstrap, target, name, desc, mflags))
                else:
                    calls.append(call + (name, desc, mflags))
    return path, flags, this_class, [super_class] + interfaces, calls, dynamics, code_lines


def synthesized_method(class_flags, method_name, method_desc, method_flags):
    """Whether a method's code is all the compiler's (bridges, enum helpers, switch maps...)."""
    if class_flags & ACC_SYNTHETIC or method_flags & ACC_BRIDGE:
        return True
    if method_name in ("$deserializeLambda$", "$values"):
        return True
    if not class_flags & ACC_ENUM:
        return False
    return (method_name == "values" and method_desc.startswith("()[")) or (
        method_name == "valueOf" and method_desc.startswith("(Ljava/lang/String;)"))


class JavacCode:
    """What javac made of a module's sources, by source path and line.

    calls: path -> line -> list of (name, descriptor, owner, kind, whether a constructor's call of its
    superclass's, the method it is in), outside compiler-made methods; dynamics: path -> line -> list of
    (bootstrap (owner, name), the method a lambda or method reference runs or None, the method it is in);
    code: path -> line -> the names of the methods with code on the line; hierarchy: class -> its direct
    supertypes; files: the number of class files read."""

    def __init__(self):
        self.calls = collections.defaultdict(lambda: collections.defaultdict(list))
        self.dynamics = collections.defaultdict(lambda: collections.defaultdict(list))
        self.code = collections.defaultdict(lambda: collections.defaultdict(set))
        self.hierarchy = {}
        self.files = 0
        # (class, name, descriptor) of an access method (access$NNN) -> (name, descriptor, owner) it invokes
        self.access = collections.defaultdict(list)


def read_javac_calls(classes_dir, header_only=False):
    """The JavacCode of the class files under a directory; for header_only, only the hierarchy."""
    out = JavacCode()
    for root, _, names in os.walk(classes_dir):
        for n in names:
            if not n.endswith(".class") or n == "module-info.class":
                continue
            with open(os.path.join(root, n), "rb") as f:
                data = f.read()
            try:
                path, flags, this_class, supertypes, invokes, dynamics, code_lines = read_class(data, header_only)
            except (ClassFileError, struct.error, IndexError, TypeError) as e:
                sys.exit(f"call_oracle: cannot read {os.path.join(root, n)}: {e}")
            out.files += 1
            super_class = supertypes[0]
            out.hierarchy[this_class] = [t for t in supertypes if t is not None]
            for line, kind, owner, name, desc, in_method, in_desc, mflags in invokes:
                if in_method.startswith("access$"):
                    out.access[(this_class, in_method, in_desc)].append((name, desc, owner))
                if synthesized_method(flags, in_method, in_desc, mflags):
                    continue
                super_call = in_method == "<init>" and kind == "special" and name == "<init>" and owner == super_class
                out.calls[path][line].append((name, desc, owner, kind, super_call, in_method))
            for line, bootstrap, target, in_method, in_desc, mflags in dynamics:
                if not synthesized_method(flags, in_method, in_desc, mflags):
                    out.dynamics[path][line].append((bootstrap, target, in_method))
            for line, in_method, in_desc, mflags in code_lines:
                if not synthesized_method(flags, in_method, in_desc, mflags):
                    out.code[path][line].add(in_method)
    return out


# ---- our calls -------------------------------------------------------------

# A method descriptor; "?" stands for a type the front end left unknown.
DESCRIPTOR = re.compile(r"\((\[*([BCDFIJSZ?]|L[^;]+;))*\)\[*([BCDFIJSZV?]|L[^;]+;)")


def read_our_calls(dump, sources_root):
    root = os.path.abspath(sources_root).rstrip("/") + "/"
    calls = collections.defaultdict(list)
    try:
        f = open(dump, encoding="utf-8", errors="surrogateescape")
    except OSError as e:
        sys.exit(f"call_oracle: cannot read {dump}: {e.strerror}")
    with f:
        for number, raw in enumerate(f, 1):
            fields = raw.rstrip("\n").split("\t")
            if len(fields) != 5 or not fields[1].isdigit() or not DESCRIPTOR.fullmatch(fields[3]):
                sys.exit(f"call_oracle: {dump}:{number}: not a call line")
            path = os.path.abspath(fields[0])
            if path.startswith(root):
                path = path[len(root):]
            calls[path].append((int(fields[1]), fields[2], fields[3], fields[4]))
    return calls


PACKAGE = re.compile(r"^\s*package\s+([\w.]+)\s*;", re.MULTILINE)
COMMENTS = re.compile(r"/\*.*?\*/|//[^\n]*", re.DOTALL)


def place_by_package(ours, code, sources_root):
    """Files javac's class files do not name by our path (a file outside its
    package's directory, as snippet-files/ are) are found by their package
    declaration: javac's entries for package/name.java are moved to our path."""
    for path in list(ours):
        if path in code.code:
            continue
        try:
            with open(os.path.join(sources_root, path), encoding="utf-8", errors="replace") as f:
                m = PACKAGE.search(COMMENTS.sub(" ", f.read()))
        except OSError:
            continue
        javac_path = (m.group(1).replace(".", "/") + "/" if m else "") + os.path.basename(path)
        if javac_path != path and javac_path in code.code and javac_path not in ours:
            for table in (code.calls, code.dynamics, code.code):
                if javac_path in table:
                    table[path] = table.pop(javac_path)


# ---- comparison -------------------------------------------------------------

def parameters(desc):
    """The parameter descriptors and the result descriptor of a method descriptor."""
    out, i = [], 1
    while desc[i] != ")":
        j = i
        while desc[j] == "[":
            j += 1
        j = desc.index(";", j) + 1 if desc[j] == "L" else j + 1
        out.append(desc[i:j])
        i = j
    return out, desc[i + 1:]


def with_added_parameters(ours, javac, owner):
    """Whether a constructor's javac descriptor is ours with compiler-added parameters around it."""
    mine, _ = parameters(ours)
    theirs, _ = parameters(javac)
    extra = len(theirs) - len(mine)
    if extra <= 0:
        return False
    for start in range(extra + 1):
        if theirs[start:start + len(mine)] == mine:
            prefix = theirs[:start]
            # Only nested and local classes take an outer instance or captured
            # values; an enum's constructors take the name and ordinal first.
            if "$" in owner or prefix == ["Ljava/lang/String;", "I"]:
                return True
    return False


POLYMORPHIC_OWNERS = ("java/lang/invoke/MethodHandle", "java/lang/invoke/VarHandle")


def equivalent(ours, candidate):
    """Why javac's invoke is our call though the descriptors differ, or None."""
    _, name, desc, owner = ours
    j_name, j_desc, j_owner = candidate[:3]
    if name != j_name:
        return None
    if owner in POLYMORPHIC_OWNERS and j_owner in POLYMORPHIC_OWNERS:
        return "signature polymorphic"
    if name == "clone" and owner.startswith("[") and desc.startswith("()[") and j_desc == "()Ljava/lang/Object;":
        return "array clone"
    return None


def matches(ours, candidate, how):
    _, name, desc, owner = ours
    j_name, j_desc, j_owner = candidate[:3]
    desc, owner, j_desc, j_owner = (unnumbered(x) for x in (desc, owner, j_desc, j_owner))
    if name != j_name:
        return False
    if how == "exact":
        return desc == j_desc and (name != "<init>" or owner == j_owner)
    if how == "added":
        return name == "<init>" and owner == j_owner and with_added_parameters(desc, j_desc, owner)
    if how == "equivalent":
        return equivalent(ours, candidate) is not None
    return name != "<init>" or owner == j_owner  # "name": same name (and class), another descriptor


LOCAL_NUMBER = re.compile(r"\$\d+(?=[A-Za-z_$;]|$)")


def unnumbered(name):
    """A binary name or descriptor with the numbers of local and anonymous classes left out."""
    return LOCAL_NUMBER.sub("$#", name)


def likeness(ours, javac):
    """How alike two descriptors are: same parameter count, then parameters and result in common."""
    mine, my_result = parameters(ours)
    theirs, their_result = parameters(javac)
    return (len(mine) == len(theirs), sum(a == b for a, b in zip(mine, theirs)) + (my_result == their_result))


AGREEING = (("exact", "exact"), ("added", "added params"), ("equivalent", "equivalent"))


def agreement(call, candidate):
    """The class of a javac invoke that agrees with our call, or None."""
    for how, label in AGREEING:
        if matches(call, candidate, how):
            return label
    return None


class FileMatcher:
    """Pairs our calls in one source file with javac's invokes in it."""

    def __init__(self, path, ours, javac, hierarchy):
        self.path = path
        self.hierarchy = hierarchy
        self.pending = sorted(ours)
        self.javac = {line: list(c) for line, c in javac.items()}
        self.results = []  # (class, path, our call, javac candidate or None, javac line)
        self.matched = set()  # (line, name, descriptor) of the javac invokes taken

    def take(self, cls, call, line, index):
        candidate = self.javac[line].pop(index)
        self.matched.add((line, candidate[0], candidate[1]))
        self.results.append((cls, self.path, call, candidate, line))

    def rank(self, call, candidate):
        """Of invokes of a call's name on a line, the one most like it, on the class
        declaring it or on one inheriting that (calls of one name on a line are
        not told apart otherwise)."""
        owner = candidate[2]
        inherited = declared_in_supertype(call[3], owner, self.hierarchy)
        same = unnumbered(owner) == unnumbered(call[3])
        return likeness(call[2], candidate[1]), same, {True: 2, None: 1, False: 0}[inherited]

    def at_distance(self, how, label, distance, window):
        """Each pending call takes the first invoke on its line + distance that matches it."""
        still = []

        def choices(call):
            # Calls with fewer invokes on a class they are declared in or
            # inherited by go first, so that a call of Object's method does
            # not take the invoke another call of the name needs.
            cs = [c for c in self.javac.get(call[0] + distance, ()) if matches(call, c, how)]
            return sum(declared_in_supertype(call[3], c[2], self.hierarchy) is not False for c in cs)

        for call in sorted(self.pending, key=choices):
            line = call[0] + distance
            fitting = [(i, c) for i, c in enumerate(self.javac.get(line, ())) if matches(call, c, how)]
            if not fitting:
                still.append(call)
                continue
            found = max(fitting, key=lambda ic: self.rank(call, ic[1]) + (-ic[0],))[0]
            cls = label
            if distance != 0 and label in ("exact", "added params"):
                cls = "nearby" if abs(distance) <= window else "far"
            self.take(cls, call, line, found)
        self.pending = sorted(still)

    def aligned(self, constructors, allowed):
        """Pairs pending calls with agreeing invokes further away, in source order.

        Per name (and class, for constructors), the pairs keep the order of
        both sides, as many as can be and then as close as can be: a greedy
        choice of the closest would take the invoke of the next call for a
        call whose own is further away."""
        groups = collections.defaultdict(list)
        for call in self.pending:
            if (call[1] == "<init>") == constructors:
                groups[(call[1], unnumbered(call[3]) if constructors else "")].append(call)
        taken = set()
        for (name, owner), calls in groups.items():
            invokes = [(line, i, c) for line, cs in self.javac.items() for i, c in enumerate(cs)
                       if c[0] == name and (not constructors or unnumbered(c[2]) == owner)]
            invokes.sort(key=lambda x: (x[0], x[1]))
            pairs = align(calls, invokes, lambda call, inv: allowed(inv[0] - call[0]) and
                          agreement(call, inv[2]) is not None)
            for ci, ji in pairs:
                taken.add((calls[ci], invokes[ji][0], invokes[ji][1]))
        # Pop from the end of each line's list so that the indexes stay valid.
        for call, line, index in sorted(taken, key=lambda t: (t[1], -t[2])):
            label = agreement(call, self.javac[line][index])
            self.take("far" if label in ("exact", "added params") else label, call, line, index)
        done = {id(t[0]) for t in taken}
        self.pending = [c for c in self.pending if id(c) not in done]


def align(calls, invokes, fits):
    """The most order-keeping pairs (call index, invoke index) that fit, closest first among equals."""
    n, m = len(calls), len(invokes)
    if n == 0 or m == 0:
        return []
    # best[i][j]: (pairs, -distance) of calls[i:] with invokes[j:].
    best = [[(0, 0)] * (m + 1) for _ in range(n + 1)]
    for i in range(n - 1, -1, -1):
        for j in range(m - 1, -1, -1):
            options = [best[i + 1][j], best[i][j + 1]]
            if fits(calls[i], invokes[j]):
                pairs, distance = best[i + 1][j + 1]
                options.append((pairs + 1, distance - abs(invokes[j][0] - calls[i][0])))
            best[i][j] = max(options)
    out, i, j = [], 0, 0
    while i < n and j < m:
        if best[i][j] == best[i + 1][j]:
            i += 1
        elif best[i][j] == best[i][j + 1]:
            j += 1
        else:
            out.append((i, j))
            i, j = i + 1, j + 1
    return out


def compare(ours_by_file, javac_by_file, hierarchy, window, far):
    """Matches our calls to javac's invokes; returns the class of each of our calls and what is left of javac's."""
    results = []
    leftovers = []  # (path, line, javac candidate, whether an invoke like it on the line was matched)
    near = [0] + [d for k in range(1, window + 1) for d in (k, -k)]
    for path, ours in sorted(ours_by_file.items()):
        f = FileMatcher(path, ours, javac_by_file.get(path, {}), hierarchy)
        # An agreeing invoke nearby is preferred to one of the same name on the line.
        for distance in near:
            for how, label in AGREEING:
                f.at_distance(how, label, distance, window)
        # javac gives a constructor the line of the line entry before it (the
        # statement's, however long the expression, or that of a call among
        # the arguments), so constructors are looked for further away before
        # one of another descriptor is taken for them.
        f.aligned(True, lambda d: d <= far)
        for distance in near:
            f.at_distance("name", "wrong", distance, window)
        f.aligned(False, lambda d: abs(d) <= far)
        results.extend(f.results)
        results.extend(("unmatched", path, call, None, None) for call in f.pending)
        for line, rest in f.javac.items():
            leftovers.extend((path, line, c, (line, c[0], c[1]) in f.matched) for c in rest)
    for path in javac_by_file:
        if path not in ours_by_file:
            leftovers.extend((path, line, c, False) for line, rest in javac_by_file[path].items() for c in rest)
    return results, leftovers


WRAPPERS = {"java/lang/" + n for n in ("Boolean", "Byte", "Short", "Character", "Integer", "Long", "Float", "Double")}


def javac_only_cause(leftover):
    """What made javac invoke a method where we have no call: mostly code the compiler generates."""
    _, _, (name, desc, owner, _, super_call, in_method), copied = leftover
    if copied:
        return "copy of a matched call (finally block, or the line's other call of it)"
    if super_call:
        return "a constructor's implicit super(...)"
    if (name, desc) in (("iterator", "()Ljava/util/Iterator;"), ("hasNext", "()Z"), ("next", "()Ljava/lang/Object;")):
        return "enhanced for (iterator, hasNext, next)"
    if owner in WRAPPERS and (name == "valueOf" and re.fullmatch(r"\([ZBSCIJFD]\)L.*;", desc) or name.endswith("Value")):
        return "boxing, unboxing"
    if owner == "java/lang/String" and name == "valueOf":
        return "string concatenation (String.valueOf)"
    if owner == "java/lang/String" and name in ("hashCode", "equals"):
        return "switch on a string (hashCode, equals)"
    if name == "ordinal" and desc == "()I":
        return "switch on an enum (ordinal)"
    if name in ("close", "addSuppressed"):
        return "try with resources (close, addSuppressed)"
    if name == "$values" or (owner == "java/lang/Enum" and name == "<init>"):
        return "enum helpers"
    if owner == "java/util/Objects" and name == "requireNonNull":
        return "null checks (qualified new, method references)"
    if name == "desiredAssertionStatus" or owner == "java/lang/AssertionError" and name == "<init>":
        return "assert"
    if name == "<init>" and re.search(r"\$\d+$", owner):
        return "an anonymous class's own constructor"
    if in_method.startswith("lambda$"):
        return "a method reference javac makes a lambda body of"
    return "other"


UNPAIRED = {
    "no class file": "no class file names the source file",
    "access method": "javac invokes an access method (access$N) there, which invokes the method: a protected "
                     "method of a superclass in another package, called from a nested class",
    "access method, other": "javac invokes an access method (access$N) there, which invokes another method",
    "beyond far": "javac's agreeing invoke is more than --far lines away (arguments over many lines)",
    "no code": "no bytecode on the line: code javac leaves out (statements under a constant false condition)",
    "lambda": "a lambda body's line, javac's code of it in a lambda$ method invoking no such method",
    "same name": "several calls of the name near the line, javac invokes it fewer times",
    "dynamic": "an invokedynamic on the line instead",
    "other": "other",
}


def unpaired_causes(results, leftovers, code, window, far):
    """The kind (a key of UNPAIRED) of each of our calls left unpaired, from what javac made of its line."""
    taken = collections.defaultdict(list)  # (path, line) -> javac's invokes paired there
    for cls, path, call, candidate, line in results:
        if candidate is not None:
            taken[(path, line)].append(candidate)
    left = collections.defaultdict(list)  # path -> (line, invoke) not paired
    for path, line, candidate, _ in leftovers:
        left[path].append((line, candidate))
    causes = {}
    for r in results:
        if r[0] != "unmatched":
            continue
        _, path, call = r[:3]
        line, name, desc, owner = call
        near = range(line - window, line + window + 1)
        invokes = code.calls.get(path, {})
        methods = code.code.get(path, {})
        if path not in code.code:
            kind = "no class file"
        elif any(c[0].startswith("access$") for l in near for c in invokes.get(l, ())):
            through = [t for l in near for c in invokes.get(l, ()) if c[0].startswith("access$")
                       for t in code.access.get((c[2], c[0], c[1]), ())]
            kind = "access method" if any(agreement(call, t) for t in through) else "access method, other"
        elif any(agreement(call, c) for l, c in left[path] if abs(l - line) > far and not c[5].startswith("access$")):
            kind = "beyond far"
        elif not methods.get(line):
            kind = "no code"
        elif any(c[0] == name for l in near for c in taken.get((path, l), ())):
            kind = "same name"
        elif all(m.startswith("lambda$") for m in methods[line]):
            kind = "lambda"
        elif any(code.dynamics.get(path, {}).get(l) for l in near):
            kind = "dynamic"
        else:
            kind = "other"
        causes[id(r)] = kind
    return causes


def report_unpaired(results, causes, limit):
    unpaired = [r for r in results if r[0] == "unmatched"]
    by_kind = collections.defaultdict(list)
    for r in unpaired:
        by_kind[causes[id(r)]].append(r)
    print(f"our calls left unpaired by kind ({len(unpaired)})")
    for kind, rs in sorted(by_kind.items(), key=lambda kv: -len(kv[1])):
        r = rs[0]
        print(f"  {len(rs):6} {UNPAIRED[kind]}\n         e.g. {r[1]}:{r[2][0]} {r[2][3]}.{r[2][1]}{r[2][2]}")
        if kind in ("other", "access method, other", "dynamic", "lambda"):
            for r in rs[1:limit]:
                print(f"              {r[1]}:{r[2][0]} {r[2][3]}.{r[2][1]}{r[2][2]}")


SUMMARY_KINDS = ("no code", "access method", "beyond far", "same name", "lambda", "dynamic", "no class file",
                 "access method, other", "other")


def write_summary(path, results, causes):
    """One line: paired, agreeing, then the unpaired per kind of SUMMARY_KINDS, tab-separated."""
    counts = collections.Counter(r[0] for r in results)
    agreed = sum(counts[c] for c in ("exact", "added params", "nearby", "far", "equivalent"))
    kinds = collections.Counter(causes.values())
    with open(path, "w") as out:
        out.write("\t".join(str(n) for n in [agreed + counts["wrong"], agreed] + [kinds[k] for k in SUMMARY_KINDS]))
        out.write("\n")


def print_table(lines):
    """The summary table from lines "module<TAB>figures of write_summary (or why there are none)"."""
    short = {"no code": "no code", "access method": "access$", "beyond far": "far away", "same name": "same name",
             "lambda": "lambda", "dynamic": "indy", "no class file": "no class", "access method, other": "access$ other",
             "other": "other"}
    header = ["module", "paired", "agreeing", "unpaired"] + [short[k] for k in SUMMARY_KINDS]
    rows = []
    for raw in lines:
        fields = raw.rstrip("\n").split("\t")
        if len(fields) == 1 + 2 + len(SUMMARY_KINDS) and all(f.isdigit() for f in fields[1:]):
            n = [int(f) for f in fields[1:]]
            rows.append([fields[0], str(n[0]), str(n[1]), str(sum(n[2:]))] + [str(x) for x in n[2:]])
        elif fields[0]:
            rows.append([fields[0], " ".join(fields[1:])])
    widths = [max(len(r[i]) for r in [header] + [r for r in rows if len(r) == len(header)]) for i in range(len(header))]
    print("  ".join(h.rjust(w) if i else h.ljust(w) for i, (h, w) in enumerate(zip(header, widths))))
    for r in rows:
        if len(r) == len(header):
            print("  ".join(c.rjust(w) if i else c.ljust(w) for i, (c, w) in enumerate(zip(r, widths))))
        else:
            print(f"{r[0].ljust(widths[0])}  {r[1]}")
    print("unpaired kinds: " + "; ".join(f"{short[k]}: {UNPAIRED[k]}" for k in SUMMARY_KINDS))


def difference(ours, javac):
    """How javac's descriptor differs from ours."""
    mine, my_result = parameters(ours)
    theirs, their_result = parameters(javac)
    if len(mine) != len(theirs):
        return "other parameter count"
    if mine == theirs:
        return "same parameters, other result (a supertype's method, not the override)"
    return "other parameter types"


def report(results, leftovers, files, javac_total, limit):
    counts = collections.Counter(r[0] for r in results)
    total = len(results)
    print(f"class files read {files}")
    print(f"javac invokes (outside compiler-made methods) {javac_total}")
    print(f"our resolved calls {total}")
    for cls in ("exact", "added params", "nearby", "far", "equivalent", "wrong", "unmatched"):
        print(f"  {cls:13} {counts[cls]:7}  {100.0 * counts[cls] / total if total else 0:6.2f}%")
    agreed = sum(counts[c] for c in ("exact", "added params", "nearby", "far", "equivalent"))
    compared = agreed + counts["wrong"]
    print(f"calls agreeing with javac {agreed} of {total}: {100.0 * agreed / total if total else 0:.2f}%")
    print(f"of the calls javac invokes by the same name nearby, agreeing {agreed} of {compared}: "
          f"{100.0 * agreed / compared if compared else 0:.3f}%")
    paired = [r for r in results if r[3] is not None]
    in_lambdas = sum(r[3][5].startswith("lambda$") for r in paired)
    print(f"paired with an invoke of javac's {len(paired)}, agreeing {agreed}; of those paired, with an invoke in "
          f"a lambda body's lambda$ method {in_lambdas}")
    equivalents = collections.Counter(equivalent(r[2], r[3]) for r in results if r[0] == "equivalent")
    for why, n in equivalents.most_common():
        print(f"  equivalent: {why} {n}")

    wrong = [r for r in results if r[0] == "wrong"]
    print(f"wrong descriptor by difference ({len(wrong)})")
    for how, n in collections.Counter(difference(r[2][2], r[3][1]) for r in wrong).most_common():
        print(f"  {n:6} {how}")
    pairs = collections.defaultdict(list)
    for r in wrong:
        call, candidate = r[2], r[3]
        pairs[(f"{call[3]}.{call[1]}{call[2]}", f"{candidate[2]}.{candidate[0]}{candidate[1]}")].append(r)
    print(f"wrong choices, distinct, with up to 3 sites each (top {min(limit, len(pairs))} of {len(pairs)})")
    for (mine, theirs), rs in sorted(pairs.items(), key=lambda kv: -len(kv[1]))[:limit]:
        sites = " ".join(f"{r[1]}:{r[2][0]}" for r in rs[:3])
        print(f"  {len(rs):6} [{difference(rs[0][2][2], rs[0][3][1])}]\n"
              f"         ours  {mine}\n         javac {theirs}\n         at {sites}")

    unmatched = [r for r in results if r[0] == "unmatched"]
    names = collections.Counter(r[2][1] for r in unmatched)
    print(f"unmatched by name (top {min(limit, len(names))} of {len(names)})")
    for name, n in names.most_common(limit):
        site = next(r for r in unmatched if r[2][1] == name)
        print(f"  {n:6} {name}  e.g. {site[1]}:{site[2][0]} {site[2][3]}.{name}{site[2][2]}")

    by_cause = collections.defaultdict(list)
    for leftover in leftovers:
        by_cause[javac_only_cause(leftover)].append(leftover)
    print(f"javac invokes without a counterpart of ours {len(leftovers)}")
    for cause, rs in sorted(by_cause.items(), key=lambda kv: -len(kv[1])):
        print(f"  {len(rs):6} {cause}")
    others = collections.Counter(r[2][0] for r in by_cause["other"])
    print(f"other javac invokes without a counterpart, by name (top {min(limit, len(others))} of {len(others)})")
    for name, n in others.most_common(limit):
        path, line, c, _ = next(r for r in by_cause["other"] if r[2][0] == name)
        print(f"  {n:6} {name}  e.g. {path}:{line} {c[2]}.{name}{c[1]}")


def declared_in_supertype(declaring, owner, hierarchy):
    """Whether declaring is owner or one of its supertypes; None when the classes between are not known.

    Our names of local and anonymous classes may be numbered unlike javac's,
    so declaring is compared without the numbers."""
    declaring = unnumbered(declaring)
    # javac names Object for a method of Object that an interface redeclares.
    if declaring in (unnumbered(owner), "java/lang/Object") or owner == "java/lang/Object":
        return True
    seen, todo, known = {owner}, [owner], True
    while todo:
        t = todo.pop()
        if t not in hierarchy:
            known = False
            continue
        for s in hierarchy[t]:
            if unnumbered(s) == declaring:
                return True
            if s not in seen:
                seen.add(s)
                todo.append(s)
    return False if known else None


def report_classes(results, hierarchy, limit):
    """Agreeing descriptors whose declaration is in a class javac's receiver does not inherit from."""
    other, unknown = collections.defaultdict(list), 0
    for cls, path, call, candidate, _ in results:
        if cls not in ("exact", "nearby", "far") or call[1] == "<init>" or candidate[2].startswith("["):
            continue
        inherited = declared_in_supertype(call[3], candidate[2], hierarchy)
        if inherited is None:
            unknown += 1
        elif not inherited:
            other[(call[3], candidate[2], call[1] + call[2])].append((path, call[0]))
    total = sum(len(v) for v in other.values())
    print(f"agreeing descriptor but declared in a class javac's receiver class does not inherit from {total}"
          f" (not known for {unknown})")
    for (mine, theirs, method), sites in sorted(other.items(), key=lambda kv: -len(kv[1]))[:limit]:
        print(f"  {len(sites):6} {method} ours in {mine}, javac's receiver {theirs}  e.g. {sites[0][0]}:{sites[0][1]}")


def main():
    parser = argparse.ArgumentParser(description="Checks call_stats --dump-calls against javac's class files.")
    parser.add_argument("--classes", required=True, help="javac's output directory")
    parser.add_argument("--sources", required=True, help="the directory the source paths start in")
    parser.add_argument("--ours", required=True, help="the file call_stats --dump-calls wrote")
    parser.add_argument("--window", type=int, default=2, help="lines either side to look for an invoke")
    parser.add_argument("--far", type=int, default=10, help="lines either side to look for an agreeing invoke")
    parser.add_argument("--list", type=int, default=30, help="how many sites and names to list")
    parser.add_argument("--hierarchy", action="append", default=[],
                        help="more class files (a directory) to learn the supertypes of classes from")
    parser.add_argument("--javac-out", help="also write javac's invokes here, in the dump's format")
    parser.add_argument("--summary", help="also write the figures of the summary table here, on one line")
    if sys.argv[1:] == ["--table"]:
        print_table(sys.stdin)
        return
    args = parser.parse_args()
    for directory in [args.classes] + args.hierarchy:
        if not os.path.isdir(directory):
            sys.exit(f"call_oracle: no directory {directory}")
    code = read_javac_calls(args.classes)
    hierarchy = code.hierarchy
    for extra in args.hierarchy:
        for name, supertypes in read_javac_calls(extra, header_only=True).hierarchy.items():
            hierarchy.setdefault(name, supertypes)
    ours = read_our_calls(args.ours, args.sources)
    if not ours:
        sys.exit(f"call_oracle: no calls in {args.ours}")
    place_by_package(ours, code, args.sources)
    javac = code.calls
    if args.javac_out:
        with open(args.javac_out, "w") as out:
            for path in sorted(javac):
                for line in sorted(javac[path]):
                    for name, desc, owner, *_ in javac[path][line]:
                        out.write(f"{path}\t{line}\t{name}\t{desc}\t{owner}\n")
    missing = [p for p in ours if p not in code.code]
    if len(missing) > len(ours) // 2:
        sys.exit(f"call_oracle: most source files have no class files (e.g. {missing[0]}); wrong --sources?")
    javac_total = sum(len(c) for lines in javac.values() for c in lines.values())
    results, leftovers = compare(ours, javac, hierarchy, args.window, args.far)
    causes = unpaired_causes(results, leftovers, code, args.window, args.far)
    report(results, leftovers, code.files, javac_total, args.list)
    report_unpaired(results, causes, args.list)
    report_classes(results, hierarchy, args.list)
    if args.summary:
        write_summary(args.summary, results, causes)


if __name__ == "__main__":
    main()

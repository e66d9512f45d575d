"""Generated Java inputs of a given size, and a bounded run of the binary.

Each family writes legal Java (checked with javac at small sizes) whose size
grows with one parameter n: the operands of one expression, the links of an
else-if chain, the methods of a class, and so on. The scale tests run the
binary on them at fixed sizes and check the results; the scaling benchmark
runs them at n, 2n and 4n and compares time and peak memory.

As a script: scale_inputs.py <family> <n> <dir> writes the family's files
into dir and prints the command-line arguments (sources and options) one a
line, so an input can be looked at or run by hand.
"""

import ctypes
import os
import resource
import signal
import subprocess
import sys
import threading
import time
from dataclasses import dataclass, field


PR_SET_PDEATHSIG = 1


@dataclass
class Input:
    """The files of a generated input and how to hand them to the binary."""
    sources: list            # source files, absolute paths
    classpath: str = ""      # the -classpath value, "" for none
    main_class: str = "X"    # the class that -tc and -sc name
    facts: dict = field(default_factory=dict)  # sizes the checks expect


def _write(path, parts):
    """Writes the strings of an iterable to path, in large blocks."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="ascii", buffering=1 << 20) as out:
        block = []
        size = 0
        for part in parts:
            block.append(part)
            size += len(part)
            if size >= 1 << 20:
                out.write("".join(block))
                block.clear()
                size = 0
        out.write("".join(block))
    return path


def long_expression(directory, n):
    """One return statement adding n operands, 20 to a line."""
    def parts():
        yield "public class X {\n  public int f(int a) {\n    return a"
        for i in range(1, n):
            yield "\n        + a" if i % 20 == 0 else " + a"
        yield ";\n  }\n}\n"
    return Input([_write(os.path.join(directory, "X.java"), parts())])


def else_if_chain(directory, n):
    """One if statement whose else-if chain has n links, one to a line."""
    def parts():
        yield "public class X {\n  public int f(int a) {\n    int n = 0;\n    if (a == 0) n++;\n"
        for i in range(1, n):
            yield f"    else if (a == {i}) n++;\n"
        yield "    return n;\n  }\n}\n"
    return Input([_write(os.path.join(directory, "X.java"), parts())])


def many_methods(directory, n):
    """One public class with n public methods."""
    def parts():
        yield "public class X {\n"
        for i in range(n):
            yield f"  public int m{i}(int a) {{ return a + {i}; }}\n"
        yield "}\n"
    return Input([_write(os.path.join(directory, "X.java"), parts())])


def many_classes(directory, n):
    """n top-level classes in one file, each with a field."""
    def parts():
        for i in range(n):
            yield f"class C{i} {{ int f; }}\n"
    return Input([_write(os.path.join(directory, "Classes.java"), parts())],
                 main_class="C0")


def many_locals(directory, n):
    """One method declaring n local variables, then returning the last."""
    def parts():
        yield "public class X {\n  public int f() {\n"
        for i in range(n):
            yield f"    int v{i} = {i % 10};\n"
        yield f"    return v{n - 1};\n  }}\n}}\n"
    return Input([_write(os.path.join(directory, "X.java"), parts())])


def many_imports(directory, n):
    """n single-type imports, each of its own member class of the importing file."""
    def parts():
        yield "package p;\n"
        for i in range(n):
            yield f"import p.X.N{i};\n"
        yield "public class X {\n"
        for i in range(n):
            yield f"  static class N{i} {{ }}\n"
        yield f"  N{n - 1} last() {{ return new N{n - 1}(); }}\n}}\n"
    return Input([_write(os.path.join(directory, "p", "X.java"), parts())])


def long_qualified_name(directory, n):
    """A qualified name of n parts a.b.b...b whose first part is unresolved."""
    def parts():
        yield "class X {\n  Object f() {\n    return a"
        for i in range(1, n):
            yield "\n        .b" if i % 40 == 0 else ".b"
        yield ";\n  }\n}\n"
    return Input([_write(os.path.join(directory, "X.java"), parts())])


def inheritance_chain(directory, n):
    """Classes C0 ... C(n-1), each in its file and extending the one before;
    public class X extends the last."""
    sources = [_write(os.path.join(directory, "X.java"),
                      [f"public class X extends C{n - 1} {{\n  public int g() {{ return f{n - 1}(); }}\n}}\n"])]
    sources.append(_write(os.path.join(directory, "C0.java"),
                          ["public class C0 {\n  public int f0() { return 0; }\n}\n"]))
    for i in range(1, n):
        sources.append(_write(os.path.join(directory, f"C{i}.java"),
                              [f"public class C{i} extends C{i - 1} {{\n"
                               f"  public int f{i}() {{ return f{i - 1}() + 1; }}\n}}\n"]))
    return Input(sources)


def long_line_errors(directory, n):
    """One line of about 21 * n bytes holding n assignments to unresolved names."""
    def parts():
        yield "class X { void f() {"
        for i in range(n):
            yield f" missingName{i:07d}=1;"
        yield " } }\n"
    return Input([_write(os.path.join(directory, "X.java"), parts())])


# One class of ordinary code: fields, a constructor, a loop, a switch, calls.
_ORDINARY_CLASS = """\
class K{i} {{
  private int count;
  private String name = "k{i}";
  private final java.util.List<String> items = new java.util.ArrayList<>();

  K{i}(int count) {{
    this.count = count;
  }}

  int next(int step) {{
    int total = 0;
    for (int j = 0; j < step; j++) {{
      if (j % 3 == 0) {{
        total += j;
      }} else {{
        total -= 1;
      }}
    }}
    return total + count;
  }}

  String label(int kind) {{
    switch (kind) {{
      case 0: return name;
      case 1: return name + ":" + count;
      default: return String.valueOf(kind);
    }}
  }}

  void add(String item) {{
    if (item != null && !item.isEmpty()) {{
      items.add(item.trim());
    }}
  }}
}}
"""


def ordinary_code(directory, megabytes):
    """About the given number of megabytes of ordinary classes in one file."""
    per_class = len(_ORDINARY_CLASS.format(i=50000))
    count = max(1, int(megabytes * 1_000_000) // per_class)
    def parts():
        for i in range(count):
            yield _ORDINARY_CLASS.format(i=i)
    return Input([_write(os.path.join(directory, "Large.java"), parts())],
                 main_class="K0", facts={"classes": count})


def _empty_class_file(internal_name):
    """The bytes of a class file declaring an empty public class (no members)
    of the given internal name (a/Y), extending Object."""
    def utf8(text):
        data = text.encode("ascii")
        return b"\x01" + len(data).to_bytes(2, "big") + data
    pool = (utf8(internal_name) + b"\x07\x00\x01"        # 1, 2: this class
            + utf8("java/lang/Object") + b"\x07\x00\x03")  # 3, 4: its superclass
    return (b"\xca\xfe\xba\xbe" + (0).to_bytes(2, "big") + (52).to_bytes(2, "big")
            + (5).to_bytes(2, "big") + pool
            + (0x0021).to_bytes(2, "big")                      # public, super
            + (2).to_bytes(2, "big") + (4).to_bytes(2, "big")  # this, super
            + bytes(8))                                        # no interfaces, fields, methods, attributes


def link_loop_classpath(directory, n=2):
    """A class-path directory holding n links back to itself (a -> ., b -> .)
    and the class file of a.Y, and a source importing a.* from it."""
    classpath = os.path.join(directory, "cp")
    os.makedirs(classpath, exist_ok=True)
    for i in range(n):
        os.symlink(".", os.path.join(classpath, chr(ord("a") + i)))
    with open(os.path.join(classpath, "Y.class"), "wb") as out:
        out.write(_empty_class_file("a/Y"))
    source = _write(os.path.join(directory, "src", "s", "X.java"),
                    ["package s;\nimport a.*;\nclass X {\n  Y y;\n  int f() { return 1; }\n}\n"])
    return Input([source], classpath=classpath)


FAMILIES = {
    "long_expression": long_expression,
    "else_if_chain": else_if_chain,
    "many_methods": many_methods,
    "many_classes": many_classes,
    "many_locals": many_locals,
    "many_imports": many_imports,
    "long_qualified_name": long_qualified_name,
    "inheritance_chain": inheritance_chain,
    "long_line_errors": long_line_errors,
    "ordinary_code": ordinary_code,
    "link_loop_classpath": link_loop_classpath,
}


def command_line(binary, given, options, out_dir):
    """The argument vector of a run on a generated input with these options
    (the -tc and -sc names taken from the input), writing into out_dir."""
    args = [binary] + list(given.sources)
    for option in options:
        args.append(given.main_class if option == "{class}" else option)
    if given.classpath:
        args += ["-classpath", given.classpath]
    return args + ["-odir", out_dir]


@dataclass
class Outcome:
    status: int = -1          # exit status, 128 + signal when killed, -1 when timed out
    timed_out: bool = False
    seconds: float = 0.0      # wall time
    peak_rss_kb: int = 0      # maximum resident set size of the child
    stderr: bytes = b""       # the first stderr_keep bytes of standard error
    stderr_size: int = 0      # how many bytes it wrote to standard error in all
    stderr_overflow: bool = False  # killed for writing more than stderr_limit bytes


def run_bounded(args, env, cwd, timeout, memory_limit=0,
                stderr_limit=1 << 20, stderr_keep=1 << 20):
    """Runs args and waits for it, killing it after timeout seconds or once it
    writes more than stderr_limit bytes to standard error. With memory_limit,
    the child runs under that address-space limit (RLIMIT_AS, in bytes).
    Standard output is discarded."""
    def limit():
        os.setpgrp()
        # Killed with this runner, so that no run outlives a runner killed by a
        # test's deadline.
        ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)
        if memory_limit:
            resource.setrlimit(resource.RLIMIT_AS, (memory_limit, memory_limit))

    outcome = Outcome()
    start = time.monotonic()
    child = subprocess.Popen(args, env=env, cwd=cwd, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                             preexec_fn=limit)
    kept = bytearray()

    def drain():
        while True:
            chunk = child.stderr.read1(1 << 16)
            if not chunk:
                return
            outcome.stderr_size += len(chunk)
            if len(kept) < stderr_keep:
                kept.extend(chunk[:stderr_keep - len(kept)])
            if outcome.stderr_size > stderr_limit and not outcome.stderr_overflow:
                outcome.stderr_overflow = True
                _kill_group(child.pid)

    reader = threading.Thread(target=drain, daemon=True)
    reader.start()
    deadline = start + timeout
    rusage = None
    while True:
        pid, wait_status, rusage = os.wait4(child.pid, os.WNOHANG)
        if pid == child.pid:
            break
        if time.monotonic() > deadline:
            outcome.timed_out = True
            _kill_group(child.pid)
            pid, wait_status, rusage = os.wait4(child.pid, 0)
            break
        time.sleep(0.02)
    outcome.seconds = time.monotonic() - start
    child.returncode = 0  # reaped by wait4 above; keeps Popen from waiting again
    reader.join()
    child.stderr.close()
    outcome.stderr = bytes(kept)
    outcome.peak_rss_kb = rusage.ru_maxrss if rusage else 0
    if outcome.timed_out:
        outcome.status = -1
    elif os.WIFEXITED(wait_status):
        outcome.status = os.WEXITSTATUS(wait_status)
    else:
        outcome.status = 128 + os.WTERMSIG(wait_status)
    return outcome


def _kill_group(pid):
    try:
        os.killpg(pid, signal.SIGKILL)
    except (ProcessLookupError, PermissionError):
        pass


def main(argv):
    if len(argv) != 4 or argv[1] not in FAMILIES:
        sys.stderr.write("usage: scale_inputs.py <family> <n> <dir>\nfamilies: "
                         + " ".join(FAMILIES) + "\n")
        return 2
    given = FAMILIES[argv[1]](os.path.abspath(argv[3]), float(argv[2]) if argv[1] == "ordinary_code"
                              else int(argv[2]))
    for source in given.sources:
        print(source)
    if given.classpath:
        print("-classpath")
        print(given.classpath)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

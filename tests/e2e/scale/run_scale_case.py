"""The real binary on large generated inputs: one case of the table below.

Each case generates its input (scale_inputs.py) in a fresh directory, runs
the binary on it under an address-space limit, killing it when it runs past
a deadline or writes more than 1 MB to standard error, and checks the exit
status and the results: the metrics, the test methods or stubs written, the
diagnostics. A case that returns to quadratic behaviour runs past the
deadline; nothing is timed more precisely than that.

  run_scale_case.py --list
  run_scale_case.py --binary B --nuvodir D --case NAME [--small]
                    [--memory-limit BYTES] [--timeout SECONDS]

--small runs the case at its small size, which checks the checks themselves
in a moment.
"""

import argparse
import os
import re
import shutil
import signal
import sys
import tempfile
from dataclasses import dataclass

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scale_inputs  # noqa: E402

STDERR_LIMIT = 1 << 20


def metric(text, key, method=None):
    """The value of a metric of the file, or of the named method's item."""
    if method is not None:
        found = re.search(r'<METHOD Name="%s".*?</METHOD>' % re.escape(method), text, re.S)
        if not found:
            return None
        text = found.group(0)
    found = re.search(r'<METRIC Key="%s" Value="([^"]*)"/>' % re.escape(key), text)
    return found.group(1) if found else None


def read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as given:
            return given.read()
    except OSError:
        return None


def errors_of(stderr):
    """The numbered diagnostics of standard error: (number, text) pairs."""
    return re.findall(r"error #(\d+)-D: ([^\n]*)", stderr)


def hidden_errors(stderr):
    """The count of the final line saying how many errors were not shown."""
    found = re.search(r"^(\d+) more errors? (?:was|were) not shown", stderr, re.M)
    return int(found.group(1)) if found else 0


# Checks: each takes (n, standard error, output directory) and returns the
# problems it found, [] when none.

def no_errors(n, err, out):
    return [f"unexpected diagnostic: {line}" for line in err.splitlines()
            if re.search(r"error|warning", line, re.I)][:5]


def metrics_of(name, **expected):
    """The metrics file name.met holds these values: a key, or method__key
    for a method's metric, mapped to a function of n."""
    def check(n, err, out):
        text = read(os.path.join(out, name + ".met"))
        if text is None:
            return [f"no metrics file {name}.met"]
        problems = []
        for key, value in expected.items():
            method, _, metric_key = key.rpartition("__")
            got = metric(text, metric_key, method or None)
            if got != str(value(n)):
                problems.append(f"{key}: {got}, expected {value(n)}")
        return problems
    return check


def class_items(name, count):
    """The metrics file name.met has count(n) class items."""
    def check(n, err, out):
        text = read(os.path.join(out, name + ".met"))
        if text is None:
            return [f"no metrics file {name}.met"]
        got = text.count("<CLASS Name=")
        return [] if got == count(n) else [f"{got} class items, expected {count(n)}"]
    return check


def test_methods(names):
    """testX.java declares exactly the test methods names(n), in that order."""
    def check(n, err, out):
        text = read(os.path.join(out, "testX.java"))
        if text is None:
            return ["no test case testX.java"]
        got = re.findall(r"^    public void (test\w+)\(\) \{", text, re.M)
        want = names(n)
        if got == want:
            return []
        return [f"{len(got)} test methods, expected {len(want)}; first difference at "
                + str(next((i for i, (a, b) in enumerate(zip(got, want)) if a != b),
                           min(len(got), len(want))))]
    return check


def stub_methods(n, err, out):
    """X.java is a stub whose methods are m0 ... m(n-1), in order."""
    text = read(os.path.join(out, "X.java"))
    if text is None:
        return ["no stub X.java"]
    got = re.findall(r'entermethod\("(m\d+)\(int\)"\);', text)
    want = [f"m{i}" for i in range(n)]
    return [] if got == want else [f"{len(got)} stub methods, expected {n}"]


def chain_stubs(n, err, out):
    """A stub Ci.java for each class of the chain, extending the one before."""
    problems = []
    for i in range(n):
        text = read(os.path.join(out, f"C{i}.java"))
        superclass = "Object" if i == 0 else f"C{i - 1}"
        if text is None:
            problems.append(f"no stub C{i}.java")
        elif f"public class C{i} extends {superclass} implements InterStub" not in text:
            problems.append(f"stub C{i}.java does not declare C{i} extends {superclass}")
        if len(problems) >= 5:
            break
    return problems


def unresolved(names):
    """The errors are "cannot find symbol" for names(n), in order: those not
    shown counted by the final line."""
    def check(n, err, out):
        want = names(n)
        shown = errors_of(err)
        problems = [f"error #{number}: {text}" for number, text in shown
                    if number != "202" or not text.startswith("cannot find symbol ")][:5]
        symbols = [text[len("cannot find symbol "):] for _, text in shown]
        if symbols != want[:len(symbols)]:
            problems.append("the errors shown are not those of the first names in order")
        total = len(shown) + hidden_errors(err)
        if total != len(want):
            problems.append(f"{len(shown)} errors shown and {hidden_errors(err)} not shown, "
                            f"expected {len(want)} in all")
        return problems
    return check


def plus(*checks):
    def check(n, err, out):
        return [problem for c in checks for problem in c(n, err, out)]
    return check


@dataclass
class Case:
    family: str
    n: int              # the size of the scale test
    small: int          # the size of the quick test of the same checks
    options: list       # options after the sources; {class} is the input's main class
    check: object


CASES = {
    "long_expression.metric": Case(
        "long_expression", 1_000_000, 1_000, ["-metric"],
        plus(no_errors, metrics_of(
            "X", f__VG=lambda n: 1, f__Statements=lambda n: 1,
            N1_N2=lambda n: 2 * n + 15, n1_n2=lambda n: 13,
            Total=lambda n: 4 + (n + 19) // 20))),
    "long_expression.typical": Case(
        "long_expression", 1_000_000, 1_000, ["-tc", "{class}", "-typical"],
        plus(no_errors, test_methods(lambda n: ["testf_1"]))),
    "else_if_chain.metric": Case(
        "else_if_chain", 1_000_000, 1_000, ["-metric"],
        plus(no_errors, metrics_of(
            "X", f__VG=lambda n: n + 1, f__Statements=lambda n: 2 * n + 2,
            f__NestedLevel=lambda n: n + 1, Total=lambda n: n + 6))),
    "else_if_chain.typical": Case(
        "else_if_chain", 1_000_000, 1_000, ["-tc", "{class}", "-typical"],
        plus(no_errors, test_methods(lambda n: ["testf_1"]))),
    "link_loop_classpath": Case(
        "link_loop_classpath", 2, 2, ["-metric"],
        plus(no_errors, metrics_of("X", f__VG=lambda n: 1))),
    "long_qualified_name": Case(
        "long_qualified_name", 200_000, 200, ["-metric"],
        plus(unresolved(lambda n: ["a"]), metrics_of("X", f__Statements=lambda n: 1))),
    "many_methods.stubs": Case(
        "many_methods", 100_000, 100, ["-sc", "{class}"],
        plus(no_errors, stub_methods)),
    "many_methods.tests": Case(
        "many_methods", 100_000, 100, ["-tc", "{class}"],
        plus(no_errors, test_methods(lambda n: [f"testm{i}_{i + 1}" for i in range(n)]))),
    "inheritance_chain.typical": Case(
        "inheritance_chain", 10_000, 10, ["-tc", "{class}", "-typical"],
        plus(no_errors, test_methods(lambda n: ["testg_1"]), chain_stubs)),
    "many_classes": Case(
        "many_classes", 300_000, 300, ["-metric"],
        plus(no_errors, class_items("Classes", lambda n: n))),
    "many_locals": Case(
        "many_locals", 100_000, 100, ["-metric"],
        plus(no_errors, metrics_of("X", f__Statements=lambda n: n + 1, f__VG=lambda n: 1))),
    "many_imports": Case(
        "many_imports", 100_000, 100, ["-metric"],
        plus(no_errors, class_items("X", lambda n: n + 1))),
    "long_line_errors": Case(
        "long_line_errors", 10_000, 20, ["-metric"],
        unresolved(lambda n: [f"missingName{i:07d}" for i in range(n)])),
}


def run_case(name, binary, nuvodir, small, memory_limit, timeout):
    """Runs one case; returns the problems found, [] when it passed."""
    case = CASES[name]
    n = case.small if small else case.n
    work = tempfile.mkdtemp(prefix="tavlin-scale-")
    try:
        given = scale_inputs.FAMILIES[case.family](os.path.join(work, "in"), n)
        out = os.path.join(work, "out")
        os.mkdir(out)
        args = scale_inputs.command_line(binary, given, case.options, out)
        env = dict(os.environ, NUVODIR=nuvodir, LC_ALL="C.UTF-8")
        env.pop("EDG_CLASSPATH", None)
        outcome = scale_inputs.run_bounded(args, env, work, timeout, memory_limit,
                                           stderr_limit=STDERR_LIMIT, stderr_keep=STDERR_LIMIT)
        err = outcome.stderr.decode("utf-8", errors="replace")
        print(f"{name} (n = {n}): status {outcome.status}, {outcome.seconds:.1f} s, "
              f"peak RSS {outcome.peak_rss_kb // 1024} MB, {outcome.stderr_size} bytes of standard error")
        if outcome.timed_out:
            return [f"still running after {timeout} s: killed"]
        if outcome.stderr_overflow:
            return [f"more than {STDERR_LIMIT} bytes written to standard error: killed",
                    "it began: " + err[:600]]
        if outcome.status != 0:
            return [f"exit status {outcome.status}, expected 0", "standard error ends: " + err[-2000:]]
        return case.check(n, err, out)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--list", action="store_true", help="print the case names and stop")
    parser.add_argument("--binary")
    parser.add_argument("--nuvodir")
    parser.add_argument("--case", choices=sorted(CASES))
    parser.add_argument("--small", action="store_true")
    parser.add_argument("--memory-limit", type=int, default=0, help="RLIMIT_AS of the run, bytes")
    parser.add_argument("--timeout", type=float, default=110)
    options = parser.parse_args()
    if options.list:
        print(";".join(CASES), end="")
        return 0
    if not (options.binary and options.nuvodir and options.case):
        parser.error("--binary, --nuvodir and --case are required")
    # A runner told to stop removes its input on the way out.
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(128 + number))
    binary, nuvodir = os.path.abspath(options.binary), os.path.abspath(options.nuvodir)
    if not os.access(binary, os.X_OK):
        parser.error(f"no program {binary}")
    problems = run_case(options.case, binary, nuvodir, options.small,
                        options.memory_limit, options.timeout)
    for problem in problems:
        print("FAILED: " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

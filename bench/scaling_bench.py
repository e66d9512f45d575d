"""How time and peak memory grow with the size of generated inputs.

Runs the binary on each family of tests/e2e/scale/scale_inputs.py at sizes
n, 2n and 4n (each run under an address-space limit and a deadline) and
prints a table of wall time, peak resident memory and their growth per
doubling. Linear work doubles per doubling; the target is at most 2.2x for
every family. A run past the deadline shows "timeout", one that ended
otherwise than with status 0 its status.

  scaling_bench.py --binary B --nuvodir D [--timeout S] [--memory-limit BYTES]
                   [--only FAMILY...] [--work DIR]
"""

import argparse
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "tests", "e2e", "scale"))
import scale_inputs  # noqa: E402

TARGET = 2.2

# (name, generator family, n, options): n chosen so that 4n runs in seconds
# when each step is linear. ordinary_code's n is in megabytes (4n: 62 MB).
FAMILIES = [
    ("long expression", "long_expression", 250_000, ["-metric"]),
    ("else-if chain", "else_if_chain", 250_000, ["-metric"]),
    ("methods, -sc", "many_methods", 25_000, ["-sc", "{class}"]),
    ("methods, -tc", "many_methods", 25_000, ["-tc", "{class}"]),
    ("classes", "many_classes", 75_000, ["-metric"]),
    ("locals", "many_locals", 25_000, ["-metric"]),
    ("imports", "many_imports", 25_000, ["-metric"]),
    ("qualified name", "long_qualified_name", 50_000, ["-metric"]),
    ("inheritance, -typical", "inheritance_chain", 2_500, ["-tc", "{class}", "-typical"]),
    ("errors on one line", "long_line_errors", 2_500, ["-metric"]),
    ("ordinary code (MB)", "ordinary_code", 15.5, ["-metric"]),
]


def measure(binary, nuvodir, family, n, options, work, timeout, memory_limit):
    """One run: (outcome, input bytes)."""
    run_dir = tempfile.mkdtemp(prefix="run-", dir=work)
    try:
        given = scale_inputs.FAMILIES[family](os.path.join(run_dir, "in"), n)
        size = sum(os.path.getsize(source) for source in given.sources)
        out = os.path.join(run_dir, "out")
        os.mkdir(out)
        env = dict(os.environ, NUVODIR=nuvodir, LC_ALL="C.UTF-8")
        env.pop("EDG_CLASSPATH", None)
        outcome = scale_inputs.run_bounded(
            scale_inputs.command_line(binary, given, options, out), env, run_dir,
            timeout, memory_limit, stderr_limit=1 << 62, stderr_keep=4096)
        return outcome, size
    finally:
        shutil.rmtree(run_dir, ignore_errors=True)


def cell_time(outcome):
    if outcome.timed_out:
        return "timeout"
    if outcome.status != 0:
        return f"status {outcome.status}"
    return f"{outcome.seconds:.2f}"


def growth(before, after, value):
    """after / before of a value, or "-" when either run did not complete."""
    if before is None or after is None:
        return "-"
    for outcome in (before, after):
        if outcome.timed_out or outcome.status != 0:
            return "-"
    low, high = value(before), value(after)
    if low <= 0:
        return "-"
    factor = high / low
    return f"{factor:.2f}" + ("!" if factor > TARGET else "")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--nuvodir", required=True)
    parser.add_argument("--timeout", type=float, default=120)
    parser.add_argument("--memory-limit", type=int, default=4_000_000_000)
    parser.add_argument("--only", nargs="*", help="generator families to run")
    parser.add_argument("--work", help="directory for the inputs (default: a temporary one)")
    options = parser.parse_args()

    work = options.work or tempfile.mkdtemp(prefix="tavlin-scaling-")
    os.makedirs(work, exist_ok=True)
    header = (f"{'family':24} {'n':>9} {'input MB':>9} {'time s':>9} {'RSS MB':>8}"
              f" {'time x':>7} {'RSS x':>7}")
    print(header)
    print("-" * len(header))
    worst = []
    incomplete = []
    try:
        for name, family, n, args in FAMILIES:
            if options.only and family not in options.only:
                continue
            previous = None
            skip = False
            for factor in (1, 2, 4):
                size_n = n * factor
                if skip:
                    print(f"{name:24} {size_n:>9} {'':>9} {'skipped':>9}")
                    continue
                outcome, size = measure(options.binary, options.nuvodir, family, size_n, args,
                                        work, options.timeout, options.memory_limit)
                time_x = growth(previous, outcome, lambda o: o.seconds)
                rss_x = growth(previous, outcome, lambda o: o.peak_rss_kb)
                for x in (time_x, rss_x):
                    if x.endswith("!"):
                        worst.append(f"{name} at n = {size_n}")
                rss = "" if outcome.timed_out else f"{outcome.peak_rss_kb / 1024:.0f}"
                print(f"{name:24} {size_n:>9} {size / 1e6:>9.1f} {cell_time(outcome):>9} {rss:>8}"
                      f" {'' if factor == 1 else time_x:>7} {'' if factor == 1 else rss_x:>7}",
                      flush=True)
                if outcome.timed_out or outcome.status != 0:
                    incomplete.append(f"{name} at n = {size_n} ({cell_time(outcome)})")
                previous = outcome
                # A larger size of a run that timed out would time out too.
                skip = outcome.timed_out
    finally:
        if not options.work:
            shutil.rmtree(work, ignore_errors=True)
    print()
    print(f"growth per doubling above {TARGET}x (marked !): "
          + (", ".join(worst) if worst else "none"))
    print("runs that did not complete: " + (", ".join(incomplete) if incomplete else "none"))
    return 0


if __name__ == "__main__":
    sys.exit(main())

# shellcheck shell=bash
# Sourced by the benchmark scripts: the .java files of a JDK's src.zip
# (Debian openjdk-17-source) extracted once into a cache directory and kept,
# one module each, as run_call_stats.sh lays them out: cache/<module>/ holds
# the module's files, cache/<module>.txt lists their paths, one a line, and
# cache/<module>.stamp tells the archive (path, size and time) they came from.
#
#   jdk_sources <archive> <cache-dir> <listing> [module...]
#
# Writes to listing the paths of the given modules' files (every module's
# when none is given), module by module in name order.
jdk_sources() {
  python3 - "$@" <<'PY'
import os, shutil, sys, zipfile
archive, cache, listing_out, wanted = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3], sys.argv[4:]
info = os.stat(archive)
stamp = f"{os.path.abspath(archive)} {info.st_size} {int(info.st_mtime)}\n"
os.makedirs(cache, exist_ok=True)
with zipfile.ZipFile(archive) as z:
    names = sorted(n for n in z.namelist() if n.endswith(".java") and "/" in n)
    modules = sorted({n.split("/", 1)[0] for n in names})
    unknown = [m for m in wanted if m not in modules]
    if unknown:
        sys.exit(f"jdk_sources: no {' '.join(unknown)} sources in {archive}")
    with open(listing_out, "w") as out:
        for module in wanted or modules:
            listing, stamp_file = (os.path.join(cache, module + suffix) for suffix in (".txt", ".stamp"))
            if not (os.path.exists(listing) and os.path.exists(stamp_file) and open(stamp_file).read() == stamp):
                shutil.rmtree(os.path.join(cache, module), ignore_errors=True)
                paths = [z.extract(n, cache) for n in names if n.startswith(module + "/")]
                with open(listing, "w") as f:
                    f.writelines(p + "\n" for p in paths)
                with open(stamp_file, "w") as f:
                    f.write(stamp)
            out.write(open(listing).read())
PY
}

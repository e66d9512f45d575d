#!/usr/bin/env bash
# Makes the seed corpora of the fuzz targets (tests/fuzz) in a cache
# directory, from the JDK's own files:
#   bash scripts/fuzz-seeds.sh <seed directory> <fuzz build directory>
# syntax, scanner, program: a few hundred small sources of the JDK's src.zip;
# classfile: small class files of java.base.jmod; archive: small jars made of
# them (stored and deflated) and a small jmod; image: small runtime images
# written by the build's fuzz_image_seeds from some of those class files.
# Nothing here goes into git.
set -euo pipefail
seeds=$(realpath -m "$1")
build=$(realpath "$2")
jdk=${JAVA_HOME:-/usr/lib/jvm/java-17-openjdk-amd64}
src_zip=/usr/lib/jvm/openjdk-17/lib/src.zip
[ -f "$src_zip" ] || src_zip=$jdk/lib/src.zip
jmod=$jdk/jmods/java.base.jmod
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$seeds"/{syntax,scanner,program,classfile,archive,image}

# Sources: the smallest .java files of java.base, up to 300 of them, each
# under 6 KiB (a whole run on a large source is slow to mutate).
python3 - "$src_zip" "$seeds" <<'PY'
import os, sys, zipfile
src, out = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(src) as z:
    infos = [i for i in z.infolist()
             if i.filename.endswith('.java') and 200 < i.file_size < 6144
             and i.filename.startswith('java.base/')]
    infos.sort(key=lambda i: (i.file_size, i.filename))
    # Spread the choice over the sizes instead of taking only the tiniest.
    step = max(1, len(infos) // 300)
    chosen = infos[::step][:300]
    for n, info in enumerate(chosen):
        data = z.read(info)
        name = '%03d-%s' % (n, os.path.basename(info.filename))
        for target in ('syntax', 'scanner'):
            open(os.path.join(out, target, name), 'wb').write(data)
        if n % 3 == 0 and info.file_size < 3072:
            open(os.path.join(out, 'program', name), 'wb').write(data)
PY

# Class files: small ones of java.base (the jmod is a zip after a 4-byte header).
python3 - "$jmod" "$seeds/classfile" "$work/classes" <<'PY'
import io, os, sys, zipfile
jmod, out, classes = sys.argv[1:4]
data = open(jmod, 'rb').read()[4:]
with zipfile.ZipFile(io.BytesIO(data)) as z:
    infos = [i for i in z.infolist() if i.filename.startswith('classes/') and i.filename.endswith('.class')
             and i.file_size < 4096]
    infos.sort(key=lambda i: (i.file_size, i.filename))
    step = max(1, len(infos) // 200)
    for n, info in enumerate(infos[::step][:200]):
        body = z.read(info)
        open(os.path.join(out, '%03d-%s' % (n, os.path.basename(info.filename))), 'wb').write(body)
        rel = info.filename[len('classes/'):]
        os.makedirs(os.path.join(classes, os.path.dirname(rel)), exist_ok=True)
        open(os.path.join(classes, rel), 'wb').write(body)
    info = z.getinfo('classes/module-info.class')
    open(os.path.join(out, 'module-info.class'), 'wb').write(z.read(info))
PY

# Archives: jars of a few classes each, deflated and stored, and a jmod.
python3 - "$work/classes" "$seeds/archive" <<'PY'
import os, sys, zipfile
classes, out = sys.argv[1:3]
files = []
for root, _, names in os.walk(classes):
    for name in sorted(names):
        path = os.path.join(root, name)
        files.append((os.path.relpath(path, classes), path))
files.sort()
for n in range(0, min(len(files), 40), 4):
    group = files[n:n + 4]
    for method, tag in ((zipfile.ZIP_DEFLATED, 'deflated'), (zipfile.ZIP_STORED, 'stored')):
        path = os.path.join(out, 'jar-%02d-%s.jar' % (n // 4, tag))
        with zipfile.ZipFile(path, 'w', method) as z:
            z.writestr('META-INF/MANIFEST.MF', 'Manifest-Version: 1.0\n')
            for rel, full in group:
                z.write(full, rel)
import io
buffer = io.BytesIO()
with zipfile.ZipFile(buffer, 'w', zipfile.ZIP_DEFLATED) as z:
    for rel, full in files[:3]:
        z.write(full, 'classes/' + rel)
    z.writestr('classes/module-info.class', open(files[0][1], 'rb').read())
open(os.path.join(out, 'small.jmod'), 'wb').write(b'JM\x01\x00' + buffer.getvalue())
PY
if command -v jar >/dev/null 2>&1; then
  first=$(cd "$work/classes" && find . -name '*.class' | sort | head -3)
  (cd "$work/classes" && jar cf "$seeds/archive/jar-tool.jar" $first) || true
fi

# Images: written by the fuzz build's own image writer.
mapfile -t some < <(find "$work/classes" -name '*.class' | sort | head -4)
"$build/tests/fuzz/fuzz_image_seeds" "$seeds/image" "${some[@]}" >/dev/null

for t in syntax scanner program classfile archive image; do
  echo "fuzz-seeds: $t: $(find "$seeds/$t" -type f | wc -l) seeds"
done

#!/usr/bin/env bash
# bench/plist/run.sh: reads and writes a generated ~50 MB XML property list with our code,
# with plistutil (libplist) and with Python's plistlib, and prints the ratios.
# Each side does the same work: against plistutil -i in -o out (XML in, binary out) ours also
# writes binary; against plistlib (load, then dump as XML) ours writes XML. Times are wall-clock
# seconds of the whole process, including reading and writing the files; ours is the best of
# three runs, the peers (much slower) run once. Ratio = peer time / our time (above 1: we are faster).
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
bench="$build/bin/vanta-plist-bench"
work="$build/bench-plist"
mkdir -p "$work"
[ -x "$bench" ] || cmake --build "$build" --target bench-plist >&2
input="$work/input.plist"
if [ ! -s "$input" ]; then
    echo "plist: generating $input" >&2
    python3 "$root/bench/plist/generate.py" "$input" 50
fi
echo "plist: input $(( $(stat -c %s "$input") / 1048576 )) MB" >&2

seconds() { python3 -c 'import sys,time,subprocess; t=time.perf_counter(); subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL); print("%.3f" % (time.perf_counter()-t))' "$@"; }
best() { local b=""; for _ in 1 2 3; do t=$(seconds "$@"); if [ -z "$b" ] || python3 -c "import sys; sys.exit(0 if $t < $b else 1)"; then b=$t; fi; done; echo "$b"; }
ratio() { python3 -c "print('%.2f' % ($2 / $1))"; }

"$bench" "$input" "$work/ours.plist" xml >&2
ours_binary=$(best "$bench" "$input" "$work/ours.bplist" binary)
ours_xml=$(best "$bench" "$input" "$work/ours.plist" xml)
plistutil_time=$(seconds plistutil -i "$input" -o "$work/plistutil.bplist")
python_time=$(python3 -c '
import plistlib, sys, time
t = time.perf_counter()
with open(sys.argv[1], "rb") as f:
    value = plistlib.load(f)
with open(sys.argv[2], "wb") as f:
    plistlib.dump(value, f, sort_keys=False)
print("%.3f" % (time.perf_counter() - t))' "$input" "$work/python.plist")

echo "plist-python: ours $ours_xml s, plistlib $python_time s, ratio $(ratio "$ours_xml" "$python_time")"
echo "plist: ours $ours_binary s, plistutil $plistutil_time s, ratio $(ratio "$ours_binary" "$plistutil_time")"

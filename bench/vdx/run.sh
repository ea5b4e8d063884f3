#!/usr/bin/env bash
# bench/vdx/run.sh: imports a generated Visio XML drawing of 30000 boxes and 10000 glued
# connectors with our reader and converts it with vsd2xhtml (libvisio), and prints the times
# (wall-clock seconds of the whole process, the best of three for each) and peak memory of
# each. Ratio = ours / the peer's, for time and for memory (below 1: we are faster or smaller),
# as in every other benchmark; each figure is printed with its goal.
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
bench="$build/bin/vanta-vdx-bench"
work="$build/bench-vdx"
mkdir -p "$work"
[ -x "$bench" ] || cmake --build "$build" --target bench-vdx >&2
input="$work/generated.vdx"
[ -s "$input" ] || python3 "$root/bench/vdx/generate.py" "$input" 30000
echo "vdx: input $(( $(stat -c %s "$input") / 1048576 )) MB" >&2

# Prints "seconds peak-kilobytes" of one run of the command.
measure() {
    python3 -c '
import resource, subprocess, sys, time
t = time.perf_counter()
subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL, env=dict(__import__("os").environ, QT_QPA_PLATFORM="offscreen"))
print("%.3f %d" % (time.perf_counter() - t, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss))' "$@"
}
# Prints "best-seconds peak-kilobytes" of three runs of the command: the fastest time, and
# the memory of the last run (each run reads the same drawing).
best_of_three() {
    local best="" kb=0 t
    for _ in 1 2 3; do
        read -r t kb < <(measure "$@")
        if [ -z "$best" ] || python3 -c "import sys; sys.exit(0 if $t < $best else 1)"; then best=$t; fi
    done
    echo "$best $kb"
}
read -r best ours_kb < <(best_of_three "$bench" "$input")
read -r peer peer_kb < <(best_of_three vsd2xhtml "$input")
echo "vdx-memory: ours $((ours_kb / 1024)) MB, vsd2xhtml $((peer_kb / 1024)) MB, ratio $(python3 -c "print('%.2f' % ($ours_kb / $peer_kb))") (goal 0.3x)"
echo "vdx: ours $best s, vsd2xhtml $peer s, ratio $(python3 -c "print('%.2f' % ($best / $peer))") (goal 0.25x)"

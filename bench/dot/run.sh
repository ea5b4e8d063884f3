#!/usr/bin/env bash
# bench/dot/run.sh: imports the DOT graphs of graphviz-doc and two generated DAGs (1000 and
# 3000 nodes) through the DotReader plug-in, laid out with dot and exported as SVG to stdout, and
# times it against Graphviz's dot -Tsvg on the same files. Times are wall-clock seconds of all the
# processes, one per graph on each side, best of three runs; the generated graphs are then timed
# one by one. Ratio = our time / dot's (below 1: we are faster).
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
probe="$build/bin/import-probe"
work="$build/bench-dot"
mkdir -p "$work/graphs"
[ -x "$probe" ] || cmake --build "$build" --target bench-dot >&2

for packaged in $(dpkg -L graphviz-doc | grep -E '\.(gv|dot)(\.gz)?$'); do
    name="$(basename "$packaged" .gz)"
    case "$packaged" in
        *.gz) zcat "$packaged" > "$work/graphs/$name" ;;
        *) cp "$packaged" "$work/graphs/$name" ;;
    esac
done
for nodes in 1000 3000; do
    [ -s "$work/graphs/dag$nodes.gv" ] || python3 "$root/bench/dot/generate.py" "$work/graphs/dag$nodes.gv" "$nodes"
done
echo "dot: $(ls "$work/graphs" | wc -l) graphs" >&2

# Runs "$@ FILE" on every graph and prints the seconds taken; a failing graph is reported.
all_graphs() {
    python3 - "$work/graphs" "$@" <<'PY'
import os, subprocess, sys, time
folder, command = sys.argv[1], sys.argv[2:]
start = time.perf_counter()
for name in sorted(os.listdir(folder)):
    done = subprocess.run(command + [os.path.join(folder, name)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                          cwd=folder)
    if done.returncode != 0:
        print("dot: %s failed with %s" % (" ".join(command), name), file=sys.stderr)
print("%.3f" % (time.perf_counter() - start))
PY
}
best() { local b=""; for _ in 1 2 3; do t=$(all_graphs "$@"); if [ -z "$b" ] || python3 -c "import sys; sys.exit(0 if $t < $b else 1)"; then b=$t; fi; done; echo "$b"; }

# Runs "$@ FILE" on one graph and prints the seconds taken.
one_graph() {
    python3 - "$@" <<'PY'
import subprocess, sys, time
start = time.perf_counter()
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
print("%.3f" % (time.perf_counter() - start))
PY
}
best_one() { local b=""; for _ in 1 2 3; do t=$(one_graph "$@"); if [ -z "$b" ] || python3 -c "import sys; sys.exit(0 if $t < $b else 1)"; then b=$t; fi; done; echo "$b"; }

export QT_QPA_PLATFORM=offscreen
ours=$(best "$probe" --svg -)
theirs=$(best dot -Tsvg)
echo "dot: ours $ours s, dot $theirs s, ratio $(python3 -c "print('%.2f' % ($ours / $theirs))")"
# The large graphs one by one (the goal holds for each graph of 1,000 nodes or more).
for nodes in 1000 3000; do
    graph="$work/graphs/dag$nodes.gv"
    o=$(best_one "$probe" --svg - "$graph")
    t=$(best_one dot -Tsvg "$graph")
    echo "dot: dag$nodes ours $o s, dot $t s, ratio $(python3 -c "print('%.2f' % ($o / $t))") (goal 1.05x for each graph of 1,000 nodes or more)"
done

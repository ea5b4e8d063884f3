#!/usr/bin/env bash
# bench/dot/run.sh: imports the DOT graphs of graphviz-doc and two generated DAGs (1000 and
# 3000 nodes) through the DotReader plug-in, laid out with dot and exported as SVG to stdout, and
# times it against Graphviz's dot -Tsvg on the same files. Times are wall-clock seconds of all the
# processes, one per graph on each side, best of three runs; the generated graphs are then timed
# one by one, side by side with dot (see below). Ratio = our time / dot's (below 1: we are faster).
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

export QT_QPA_PLATFORM=offscreen
ours=$(best "$probe" --svg -)
theirs=$(best dot -Tsvg)
echo "dot: ours $ours s, dot $theirs s, ratio $(python3 -c "print('%.2f' % ($ours / $theirs))")"
# The large graphs one by one (the goal holds for each graph of 1,000 nodes or more). Both
# sides spend nearly all their time in Graphviz's dot layout (ours with the layout program's
# own network simplex), so a load that comes and goes on a shared machine moves each figure
# far more than what tells them apart: each round
# starts ours and dot at the same moment, so that both meet the same load, and the figure is
# the median of the rounds' ratios. Its run-to-run noise is estimated from the rounds' spread
# (the standard error of a median, 1.25 standard deviations over the root of the rounds); the
# margin, the goal less the median, is to be larger than that noise.
for nodes in 1000 3000; do
    graph="$work/graphs/dag$nodes.gv"
    rounds=$([ "$nodes" -le 1000 ] && echo "${VT_DOT_ROUNDS_SMALL:-15}" || echo "${VT_DOT_ROUNDS:-9}")
    python3 - "dag$nodes" "$rounds" "$graph" "$probe" <<'PY'
import os, statistics, subprocess, sys, time
name, rounds, graph, probe = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
commands = {"ours": [probe, "--svg", "-", graph], "dot": ["dot", "-Tsvg", graph]}

def side_by_side(first):
    """Starts both commands at once (`first` a moment sooner) and gives each one's wall-clock
    and CPU seconds (its own and its children's)."""
    order = [first, "dot" if first == "ours" else "ours"]
    started, running = {}, {}
    for side in order:
        started[side] = time.perf_counter()
        running[subprocess.Popen(commands[side], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).pid] = side
    wall, cpu = {}, {}
    while running:
        pid, status, usage = os.wait4(-1, 0)
        side = running.pop(pid, None)
        if side is None:
            continue
        if status != 0:
            sys.exit("dot: %s failed with %s" % (" ".join(commands[side]), graph))
        wall[side] = time.perf_counter() - started[side]
        cpu[side] = usage.ru_utime + usage.ru_stime
    return wall, cpu

subprocess.run(commands["ours"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)  # warm the caches
load_before = os.getloadavg()[0]
ratios, cpu_ratios, ours, theirs = [], [], [], []
for round in range(rounds):
    wall, cpu = side_by_side("ours" if round % 2 == 0 else "dot")
    ours.append(wall["ours"])
    theirs.append(wall["dot"])
    ratios.append(wall["ours"] / wall["dot"])
    cpu_ratios.append(cpu["ours"] / cpu["dot"])
    print("dot: %s round %d: ours %.3f s, dot %.3f s, ratio %.3f (CPU %.3f)" % (name, round + 1, wall["ours"], wall["dot"],
          ratios[-1], cpu_ratios[-1]), file=sys.stderr)
ratio = statistics.median(ratios)
noise = 1.2533 * statistics.stdev(ratios) / len(ratios) ** 0.5 if len(ratios) > 1 else float("inf")
margin = 1.05 - ratio
print("dot: %s ours %.3f s, dot %.3f s, ratio %.2f (median of %d rounds side by side, rounds %.2f-%.2f; CPU time "
      "ratio %.2f; run-to-run noise of the median +-%.3f, margin %.3f, %s; dot's own time %.3f-%.3f s; load %.1f-%.1f "
      "of %d cores) (goal 1.05x for each graph of 1,000 nodes or more)"
      % (name, statistics.median(ours), statistics.median(theirs), ratio, rounds, min(ratios), max(ratios),
         statistics.median(cpu_ratios), noise, margin, "clear of the noise" if margin > noise else "NOT clear of the noise",
         min(theirs), max(theirs), load_before, os.getloadavg()[0], os.cpu_count()))
PY
done

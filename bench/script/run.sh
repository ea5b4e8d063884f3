#!/usr/bin/env bash
# bench/script/run.sh: through the headless runner, a script that makes 10,000 shapes, one that
# reads a property of 10,000 graphics, and one that makes a diagram: 10,000 shapes with text and
# 5,000 pairs of them connected (each timed inside the script, best of three; the diagram also
# from the runner's start to its exit, the document saved); then RunScript on the session bus to
# a running instance, 200 calls: median and 95th percentile.
# Goals: each script under 1 s, and the diagram's whole run (start, script, save with its preview,
# exit) too; the bus round trip's 95th percentile under 20 ms.
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
app="$build/bin/vantatavlo"
bench="$build/bin/tavlo-script-bus-bench"
[ -x "$app" ] && [ -x "$bench" ] || cmake --build "$build" --target bench-script >&2
command -v dbus-daemon >/dev/null || { echo "dbus-daemon is needed" >&2; exit 1; }
work="$(mktemp -d)"
export HOME="$work/home" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
cleanup() {
    [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "${bus_pid:-}" ] && kill "$bus_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cat > "$work/make.js" <<'JS'
var c = document.canvases[0];
var start = Date.now();
for (var i = 0; i < 10000; ++i)
    app.make("shape", {at: c, properties: {origin: [(i % 100) * 12, Math.floor(i / 100) * 12], size: [10, 10]}});
(Date.now() - start) / 1000
JS
cat > "$work/read.js" <<'JS'
var start = Date.now();
var graphics = document.canvases[0].graphics;
var total = 0;
for (var i = 0; i < graphics.length; ++i)
    total += graphics[i].origin[0];
[(Date.now() - start) / 1000, graphics.length]
JS
cat > "$work/count.js" <<'JS'
[document.canvases[0].shapes.length, document.canvases[0].lines.length].join(" shapes, ") + " lines"
JS
cat > "$work/diagram.js" <<'JS'
var c = document.canvases[0];
var start = Date.now();
var shapes = [];
for (var i = 0; i < 10000; ++i)
    shapes.push(app.make("shape", {at: c, properties: {origin: [(i % 100) * 60, Math.floor(i / 100) * 40],
                                                       size: [40, 20], text: "Shape " + i}}));
for (var i = 0; i < 5000; ++i)
    shapes[2 * i].connect(shapes[2 * i + 1]);
(Date.now() - start) / 1000
JS

best() { sort -g | head -1; }
make_s=$(for _ in 1 2 3; do "$app" --headless --run "$work/make.js" --save "$work/big.tavlo" 2>/dev/null; done | best)
read_s=$(for _ in 1 2 3; do "$app" --headless --run "$work/read.js" --doc "$work/big.tavlo" 2>/dev/null | sed 's/^\[\([^,]*\),.*/\1/'; done | best)
echo "make 10000 shapes: $make_s s; read origin of 10000 graphics: $read_s s"
# The diagram: the script's own time, and the whole run (start, script, save, exit) in seconds.
diagram_runs=$(for _ in 1 2 3; do
    begin=$(date +%s.%N)
    inside=$("$app" --headless --run "$work/diagram.js" --save "$work/diagram.tavlo" 2>/dev/null)
    echo "$inside $(echo "$(date +%s.%N) - $begin" | bc -l)"
done)
diagram_s=$(echo "$diagram_runs" | cut -d' ' -f1 | best)
diagram_run_s=$(printf '%.3f' "$(echo "$diagram_runs" | cut -d' ' -f2 | best)")
diagram_graphics=$("$app" --headless --run "$work/count.js" --doc "$work/diagram.tavlo" 2>/dev/null | tr -d '"')
echo "diagram of 10000 shapes with text and 5000 lines ($diagram_graphics saved): script $diagram_s s (goal 1 s); whole run with the save and its preview $diagram_run_s s (goal 1 s); load $(cut -d' ' -f1-3 /proc/loadavg)"

address=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$work/bus.pid")
bus_pid=$(cat "$work/bus.pid")
DBUS_SESSION_BUS_ADDRESS="$address" "$app" "$work/big.tavlo" >/dev/null 2>&1 &
app_pid=$!
read -r median p95 < <("$bench" "$address" 200)
echo "RunScript round trip: median $median ms, p95 $p95 ms"
echo "script: make $make_s s, read $read_s s, diagram $diagram_s s (whole run $diagram_run_s s, goal 1 s), RunScript p95 $p95 ms"

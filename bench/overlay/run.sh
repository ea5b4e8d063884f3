#!/usr/bin/env bash
# bench/overlay/run.sh: a target highlight pulses for a few seconds over a generated canvas of
# 10,000 shapes in a real canvas area under Xvfb (software rendering), once with the canvas
# frame under the pulse kept and once redrawing the canvas on every frame. Prints the details,
# then one line with the CPU time per second of pulsing with the kept frame.
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
bench="$build/bin/vantatavlo-overlay-bench"
[ -x "$bench" ] || cmake --build "$build" --target bench-overlay >&2
read -r _ kept keptPaints _ redrawn redrawnPaints < <(QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1600x1200x24" "$bench" 10000 3)
echo "overlay: kept frame $kept ms CPU per second ($keptPaints canvas paints), redrawn $redrawn ms ($redrawnPaints paints)" >&2
echo "overlay: $kept ms"

#!/usr/bin/env bash
# bench/drag/run.sh: dragging one shape, then 1,000 selected shapes, across a generated canvas
# of 10,000 shapes in a real canvas view under Xvfb (software rendering). Prints the details,
# then one line with the 95th-percentile time per mouse move, from the event to the painted
# frame, for the 1,000 shapes (goal: 16 ms or less).
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
bench="$build/bin/vantatavlo-drag-bench"
[ -x "$bench" ] || cmake --build "$build" --target bench-drag >&2
read -r _ one _ many < <(QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1600x1200x24" "$bench" 10000 1000 100)
echo "drag: one shape $one ms per move, 1000 shapes $many ms per move (95th percentile, event to painted frame)" >&2
echo "drag: $many ms"

#!/usr/bin/env bash
# bench/frame/run.sh: full repaints of the visible area and 50 × 50 repaints of canvases of
# 1,000, 10,000 and 50,000 generated shapes at 25 %, 100 % and 400 % in a real canvas view
# under Xvfb (software rendering). Prints the details, then one line with the median small
# repaint at 50,000 shapes (goal: under 2 ms) and the median full repaint at 10,000 shapes at
# 100 % (goal: under 16 ms). Unchanged graphics are shown from the pictures the view keeps
# from the second repaint on: the first repaint at each zoom draws them all.
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
bench="$build/bin/vantatavlo-frame-bench"
[ -x "$bench" ] || cmake --build "$build" --target bench-frame >&2
out="$(QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1600x1200x24" "$bench" 20 1000 10000 50000)"
echo "$out" >&2
small="$(echo "$out" | awk '$1 == 50000 && $2 == "1.00" { print $6 }')"
full="$(echo "$out" | awk '$1 == 10000 && $2 == "1.00" { print $4 }')"
echo "frame: $small ms (small repaint, 50,000 shapes), $full ms (full repaint, 10,000 shapes at 100 %)"

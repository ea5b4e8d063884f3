#!/usr/bin/env bash
# bench/stencil-grid/run.sh: a stencil canvas of 2,000 shapes in the stencil palette's grid: the
# time until the first tiles are drawn, and the time per frame while scrolling to the end.
# Goals: first tiles within 200 ms; scrolling at most 16 ms a frame at the 95th percentile.
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
bench="$build/bin/vantatavlo-stencil-grid-bench"
[ -x "$bench" ] || cmake --build "$build" --target bench-stencil-grid >&2
read -r _ first _ median _ p95 _ < <(QT_QPA_PLATFORM=offscreen "$bench" 2000 200)
echo "stencil-grid: first tiles in $first ms; scrolling median $median ms, p95 $p95 ms a frame" >&2
echo "stencil-grid: $p95 ms"

#!/usr/bin/env bash
# bench/hit-test/run.sh: point and rectangle queries on a generated canvas of 10,000 shapes.
# Prints the details, then one line with the mean time of a point query (front-most graphic
# at a point, exact hit tests included) through the canvas's spatial index; the drag of one
# shape (per move: handle hit test and smart-guide lookup) is printed with the details.
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
bench="$build/bin/tavloshapes-hit-test-bench"
[ -x "$bench" ] || cmake --build "$build" --target bench-hit-test >&2
output="$(QT_QPA_PLATFORM=offscreen "$bench" 10000 20000)"
read -r _ points _ rects _ scan _ build_ms _ found <<<"$(sed -n 1p <<<"$output")"
read -r _ drag _ knobs _ guides _ cache_ms _ guide_count <<<"$(sed -n 2p <<<"$output")"
echo "hit-test: rectangle query $rects us, scan of every graphic $scan us per point, index build $build_ms ms ($found found)" >&2
echo "hit-test: dragging one shape $drag us per move (goal under 1000): handles $knobs us, smart guides $guides us; guide cache $cache_ms ms ($guide_count guides)" >&2
echo "hit-test: $points us"

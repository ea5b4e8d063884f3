#!/usr/bin/env bash
# bench/navigator/run.sh: one scroll of a generated 10,000-graphic canvas as two shown canvas
# navigators follow it (goal: at most 2 ms for all of them). Prints the microseconds.
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
bench="$build/bin/tavloui-navigator-bench"
[ -x "$bench" ] || cmake --build "$build" --target bench-navigator >&2
output="$(QT_QPA_PLATFORM=offscreen "$bench" 10000 2 500)"
read -r _ scroll _ navigators _ goal _ <<<"$output"
echo "navigator: one scroll with $navigators navigators $scroll us (goal under $goal)" >&2
echo "navigator: $scroll us"

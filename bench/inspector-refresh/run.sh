#!/usr/bin/env bash
# bench/inspector-refresh/run.sh: 1,000 of 10,000 graphics selected; prints the milliseconds one
# refresh of every graphic inspector takes after a selection change (goal: at most 16 ms).
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
bench="$build/bin/vantatavlo-inspector-refresh-bench"
[ -x "$bench" ] || cmake --build "$build" --target bench-inspector-refresh >&2
QT_QPA_PLATFORM=offscreen "$bench" 10000 1000 >&2
read -r _ _ _ _ ms _ < <(QT_QPA_PLATFORM=offscreen "$bench" 10000 1000)
echo "inspector-refresh: $ms ms"

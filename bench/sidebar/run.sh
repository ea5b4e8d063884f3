#!/usr/bin/env bash
# bench/sidebar/run.sh: a document of ten canvases, the first with 10,000 generated shapes in 50
# layers, shown in the sidebar's canvas list; 1,000 of the shapes selected, the selection switched
# between two such sets (timed beyond what the window's inspectors take without the list); then a
# canvas dropped elsewhere in the list and the list reloaded.
# Goals: a selection change in at most 16 ms, a reload after a drop in at most 50 ms.
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
bench="$build/bin/vantatavlo-sidebar-bench"
[ -x "$bench" ] || cmake --build "$build" --target bench-sidebar >&2
read -r _ median worst _ dropMedian dropWorst < <(QT_QPA_PLATFORM=offscreen "$bench" 10000 50 1000 20)
echo "sidebar: canvas list, median $median ms, worst $worst ms per selection change of 1,000 graphics" >&2
echo "sidebar: canvas list reloaded after a drop: median $dropMedian ms, worst $dropWorst ms" >&2
echo "sidebar: $median ms"

#!/usr/bin/env bash
# bench/sidebar/run.sh: a document of ten canvases, the first with 10,000 generated shapes in 50
# layers, shown in the sidebar's canvas list; 1,000 of the shapes selected, the selection switched
# between two such sets (timed beyond what the window's inspectors take without the list); then a
# canvas dropped elsewhere in the list and the list reloaded.
# The same for the layers list (reading the tree, a selection shown, a drop of the selected graphics).
# Goals: a selection change in at most 16 ms, a reload after a drop in at most 50 ms.
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
bench="$build/bin/vantatavlo-sidebar-bench"
layersBench="$build/bin/vantatavlo-sidebar-layers-bench"
{ [ -x "$bench" ] && [ -x "$layersBench" ]; } || cmake --build "$build" --target bench-sidebar >&2
read -r _ median worst _ dropMedian dropWorst < <(QT_QPA_PLATFORM=offscreen "$bench" 10000 50 1000 20)
echo "sidebar: canvas list, median $median ms, worst $worst ms per selection change of 1,000 graphics" >&2
echo "sidebar: canvas list reloaded after a drop: median $dropMedian ms, worst $dropWorst ms" >&2
read -r _ reading _ layersSelection _ layersDrop _ reread < <(QT_QPA_PLATFORM=offscreen "$layersBench" 10000 50 1000)
echo "sidebar: layers list read in $reading ms; 1,000 selected shown in $layersSelection ms; drop $layersDrop ms, re-read $reread ms" >&2
echo "sidebar: $median ms"

#!/usr/bin/env bash
# bench/inspector-refresh/run.sh: 10,000 generated shapes, 1,000 of them selected, the
# selection switched between two such sets with the inspector palettes shown (geometry, shape,
# autoresizing, fill, colour, image, object data, action, alignment, line, stroke, shadow, styles, font,
# text position); then the shape picker opened for the first time (every preview drawn); then
# a gradient stop dragged in the fill palette over 1,000 gradient shapes; then the selection
# palette's bins regrouped over the 10,000 shapes.
# Goals: a refresh in at most 16 ms, the first picker in at most 100 ms, each move of the stop
# drag in at most 16 ms, a regrouping in at most 100 ms.
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
bench="$build/bin/vantatavlo-inspector-refresh-bench"
[ -x "$bench" ] || cmake --build "$build" --target bench-inspector-refresh >&2
read -r _ median worst _ picker _ move moveWorst dragEnd _ regroup < <(QT_QPA_PLATFORM=offscreen "$bench" 10000 1000 20)
echo "inspector-refresh: median $median ms, worst $worst ms per selection change; first shape picker $picker ms" >&2
echo "inspector-refresh: stop drag over 1,000 gradients: median $move ms, worst $moveWorst ms per move; $dragEnd ms to write it" >&2
echo "inspector-refresh: selection bins regrouped over 10,000 shapes in $regroup ms" >&2
echo "inspector-refresh: $median ms"

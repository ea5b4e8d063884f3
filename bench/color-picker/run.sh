#!/usr/bin/env bash
# bench/color-picker/run.sh: drags over the picker's spectrum strip (each move picks a colour
# and redraws) and opens the swatches popover on a list of 1,000 colours, under Xvfb. Prints the
# details, then one line with the milliseconds per drag move (goal: at most 1 ms) and to open the
# popover (goal: at most 100 ms).
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
bench="$build/bin/vantatavlo-color-picker-bench"
[ -x "$bench" ] || cmake --build "$build" --target bench-color-picker >&2
read -r _ drag _ open < <(QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" 2000)
echo "color-picker: spectrum drag $drag ms per move, 1,000-colour popover opens in $open ms" >&2
echo "color-picker: $drag ms"

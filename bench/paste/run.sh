#!/usr/bin/env bash
# bench/paste/run.sh: pastes 1,000 and 10,000 copied shapes into a canvas, and 10,000 text lines
# as an outline. Prints the details, then one line with the seconds of the 10,000-shape paste
# (goal: under 0.5 s).
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
bench="$build/bin/vantatavlo-paste-bench"
[ -x "$bench" ] || cmake --build "$build" --target bench-paste >&2
read -r _ _ small _ < <(QT_QPA_PLATFORM=offscreen "$bench" 1000 10 | head -1)
{ read -r _ _ large count; read -r _ _ outline lines; } < <(QT_QPA_PLATFORM=offscreen "$bench" 10000 10000)
echo "paste: 1000 graphics $small s, 10000 text lines as outline $outline s ($lines graphics), $count graphics pasted" >&2
echo "paste: $large s"

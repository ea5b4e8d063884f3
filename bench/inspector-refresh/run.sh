#!/usr/bin/env bash
# bench/inspector-refresh/run.sh: 10,000 generated shapes, 1,000 of them selected, the
# selection switched between two such sets with the inspector palettes shown (geometry, shape,
# autoresizing, fill, colour, image, object data, action, alignment, line, stroke, shadow, styles,
# font, text position, selection); then the shape picker opened for the first time (every preview
# drawn); then a gradient stop dragged in the fill palette over 1,000 gradient shapes; then the
# selection palette's bins regrouped over the 10,000 shapes. The whole runs three times, and the
# median run's figures are given; the refresh is also timed with only the first nine palettes
# shown, and in processor time, which load on the machine does not lengthen.
# Goals: a refresh in at most 10 ms, the first picker in at most 100 ms, each move of the stop
# drag in at most 16 ms, a regrouping in at most 100 ms.
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
bench="$build/bin/vantatavlo-inspector-refresh-bench"
# shellcheck source=../support/conditions.sh
. "$root/bench/support/conditions.sh"
[ -x "$bench" ] || cmake --build "$build" --target bench-inspector-refresh >&2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bench_private_home "$work"

loadBefore="$(bench_load)"
# runs SHOWN: three runs of the bench with those palettes ("full" or "four"), each as one line
# of its figures, the median refresh's run last.
runs() {
    local shown=()
    [ "$1" = four ] && shown=(four)
    for _ in 1 2 3; do
        QT_QPA_PLATFORM=offscreen "$bench" 10000 1000 40 "${shown[@]}" 2>/dev/null | paste -sd' '
    done | sort -k4,4n | awk 'NR == 2 { median = $0; next } { print } END { print median }'
}
full="$(runs full)"
nine="$(runs four)"
loadAfter="$(bench_load)"

# field LINES N: the Nth field of the last (median) line.
field() { echo "$1" | tail -1 | awk -v n="$2" '{ print $n }'; }
# all LINES N: the Nth field of every run, in order of their refresh.
all() { echo "$1" | awk -v n="$2" '{ print $n }' | sort -n | paste -sd' '; }

median="$(field "$full" 4)"
echo "inspector-refresh: $(bench_build_type "$build") build; before the runs $loadBefore, after them $loadAfter" >&2
echo "inspector-refresh: palettes shown: $(field "$full" 2)" >&2
echo "inspector-refresh: refresh after a selection change: median $median ms (goal 10 ms), worst $(field "$full" 5) ms;" \
    "$(field "$full" 7) ms of processor time; medians of the three runs: $(all "$full" 4) ms" >&2
echo "inspector-refresh: with the first nine palettes shown: median $(field "$nine" 4) ms, $(field "$nine" 7) ms of processor time" >&2
echo "inspector-refresh: first shape picker $(field "$full" 9) ms (goal 100 ms)" >&2
echo "inspector-refresh: stop drag over 1,000 gradients: median $(field "$full" 11) ms (goal 16 ms), worst $(field "$full" 12) ms" \
    "per move; $(field "$full" 13) ms to write it" >&2
echo "inspector-refresh: selection bins regrouped over 10,000 shapes in $(field "$full" 15) ms (goal 100 ms)" >&2
echo "inspector-refresh: $median ms (goal 10 ms)"

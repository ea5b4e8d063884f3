#!/usr/bin/env bash
# bench/hyphenation/run.sh: a German paragraph whose graphic allows hyphenation, laid out and
# drawn for the first time in a fresh process, as a canvas shows it: how long the main thread
# takes (goal: within 16 ms, the dictionary never read there), how long until the dictionary,
# read on a thread of its own, is there and the text is drawn hyphenated, and, for comparison,
# how long the dictionary takes to read on the thread that asks for it. Best of three processes.
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
bench="$build/bin/vantatavlo-hyphenation-bench"
# shellcheck source=../support/conditions.sh
. "$root/bench/support/conditions.sh"
[ -x "$bench" ] || cmake --build "$build" --target bench-hyphenation >&2
[ -e /usr/share/hyphen/hyph_de_DE.dic ] || { echo "hyphenation: the German dictionary (hyphen-de) is needed" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bench_private_home "$work"
loadBefore="$(bench_load)"
best=""
for _ in 1 2 3; do
    line="$(QT_QPA_PLATFORM=offscreen "$bench" | tail -1)"
    echo "$line" >&2
    first="$(echo "$line" | sed -n 's/.*first drawing \([0-9.]*\) ms.*/\1/p')"
    if [ -z "$best" ] || awk -v a="$first" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then best="$first $line"; fi
done
echo "hyphenation: $(bench_build_type "$build") build; before the runs $loadBefore, after them $(bench_load)" >&2
echo "${best#* }"

#!/usr/bin/env bash
# bench/stencil-index/run.sh: 5,000 generated stencil files of 20 graphics each (100,000 graphics,
# fixed seed) indexed cold, then a warm pass over the unchanged files, 200 searches of one to three
# words, the materialisation of 10 to 10,000 results, the main thread watched during indexing, the
# library's reload (folders read and watched), and 40 words typed into the palette's search until
# their results are shown (one stencil in ten with accepted script actions); then words typed
# letter by letter into the search field of a window's stencil browser, each then backspaced to empty,
# and again with the user's folder of stencils listed in the outline (its section expanded).
# Goals: warm pass under 1 s off the main thread; query p95 under 30 ms at 100k graphics; no
# main-thread stall over 16 ms while indexing or typing, in the browser's search field too, nor while it
# is cleared.
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
bench="$build/bin/vantatavlo-stencil-index-bench"
# shellcheck source=../support/conditions.sh
. "$root/bench/support/conditions.sh"
[ -x "$bench" ] || cmake --build "$build" --target bench-stencil-index >&2
loadBefore="$(bench_load)"
QT_QPA_PLATFORM=offscreen "$bench" "${1:-5000}" "${2:-20}" >&2
summary="$(QT_QPA_PLATFORM=offscreen "$bench" "${1:-5000}" "${2:-20}" | tail -1)"
echo "stencil-index: $(bench_build_type "$build") build; before the runs $loadBefore, after them $(bench_load)" >&2
echo "$summary"

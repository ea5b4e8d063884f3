#!/usr/bin/env bash
# bench/disk-writes/run.sh: the main thread's time in each call that writes for a person's action,
# on a disk the bench keeps busy (large writes, each synced to the disk, as another program
# copying files would): the autosave of an edited document of 2,000 shapes, a document's window
# remembered as it closes (with 100 windows remembered already), and the documents open at quit
# remembered. Each is called 12 times, a second apart. Goal: no call over 16 ms on the main
# thread. Then the time the end of the application waits for what is still being written.
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
bench="$build/bin/vantatavlo-disk-writes-bench"
# shellcheck source=../support/conditions.sh
. "$root/bench/support/conditions.sh"
[ -x "$bench" ] || cmake --build "$build" --target bench-disk-writes >&2
loadBefore="$(bench_load)"
# Printed once the run is over: a tee to /dev/stderr would open a file there afresh, writing over
# what the bench itself printed to it.
figures="$(QT_QPA_PLATFORM=offscreen "$bench" "${1:-2000}" "${2:-12}")"
printf '%s\n' "$figures" >&2
summary="$(printf '%s\n' "$figures" | tail -1)"
echo "disk-writes: $(bench_build_type "$build") build; before the run $loadBefore, after it $(bench_load)" >&2
echo "$summary"

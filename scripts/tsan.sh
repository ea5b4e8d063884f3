#!/usr/bin/env bash
# scripts/tsan.sh [TEST...]: builds the tests of work shared between threads (the export thread,
# the threads that build a long graphics list, the reading of a compressed document, a document
# read ahead) with ThreadSanitizer into build-tsan/ and runs them; any data race the sanitizer
# sees fails the run. Qt itself is not instrumented: the hand-overs through its queues are
# declared to the sanitizer in the code (Vanta/VFThreadHandOver.h).
# VT_TSAN_JOBS limits the build jobs (all cores by default).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-tsan"
tests=("$@")
[ ${#tests[@]} -gt 0 ] || tests=(VantaTavlo_ExportThreadsTest VantaTavlo_ExportDriverTest TavloShapes_GraphicListBuildingTest
                                Vanta_PropertyListFileTest TavloShapes_DocumentReadAheadTest)
# Less optimisation than usual: the sanitized build is slow to compile and the tests are short.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DVT_THREAD_SANITIZER=ON -DVT_WARNINGS_AS_ERRORS=OFF >&2
cmake --build "$build" --parallel "${VT_TSAN_JOBS:-$(nproc)}" --target "${tests[@]}" >&2
status=0
for test in "${tests[@]}"; do
    echo "tsan: $test" >&2
    if ! QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="halt_on_error=0 exitcode=66 second_deadlock_stack=1 suppressions=$root/scripts/tsan.supp" \
        "$build/bin/$test" >"$build/$test.log" 2>&1; then
        echo "tsan: $test FAILED (see $build/$test.log)" >&2
        grep -A30 "WARNING: ThreadSanitizer" "$build/$test.log" | head -80 >&2 || tail -40 "$build/$test.log" >&2
        status=1
    else
        echo "tsan: $test ok" >&2
    fi
done
exit $status

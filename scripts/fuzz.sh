#!/usr/bin/env bash
# scripts/fuzz.sh [SECONDS]: builds every fuzz/*.cpp target with clang, libFuzzer and the
# address and undefined-behaviour sanitizers into build-fuzz/, then runs each for SECONDS
# (default 60) on a corpus kept in build-fuzz/corpus/<target>/ (VT_FUZZ_JOBS limits the build
# jobs; all cores by default). Crash inputs land in
# build-fuzz/crashes/<target>/. Seeds in fuzz/seeds/<target>/ start each corpus. Exits non-zero when any target finds a crash.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="$root/build-fuzz"
testdata="${VT_TESTDATA_DIR:-$root/../shared/testdata}"
sanitize="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVT_BUILD_TESTS=OFF -DVT_BUILD_FUZZERS=ON \
    -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined" >&2
targets=()
for src in "$root"/fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
cmake --build "$build" --parallel "${VT_FUZZ_JOBS:-$(nproc)}" --target "${targets[@]}" >&2
status=0
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    crashes="$build/crashes/$target"
    mkdir -p "$corpus" "$crashes"
    if [ -d "$root/fuzz/seeds/$target" ]; then cp -n "$root/fuzz/seeds/$target"/* "$corpus"/ 2>/dev/null || true; fi
    if [ -f "$root/fuzz/seeds/$target.testdata" ] && [ -d "$testdata" ]; then
        while read -r pattern; do
            [ -n "$pattern" ] || continue
            for seed in "$testdata"/$pattern; do
                [ -f "$seed" ] && [ "$(stat -c %s "$seed")" -le 65536 ] && cp -n "$seed" "$corpus"/ 2>/dev/null || true
            done
        done < "$root/fuzz/seeds/$target.testdata"
    fi
    echo "fuzz: $target for ${seconds}s" >&2
    if ! UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 "$build/bin/$target" "$corpus" \
        -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$crashes/" -print_final_stats=1 >"$build/$target.log" 2>&1; then
        echo "fuzz: $target FAILED (see $build/$target.log, inputs in $crashes)" >&2
        # The finding and its stack first (the shadow-memory map after it says little), then the input.
        grep -m1 -A40 -E "==[0-9]+==ERROR|runtime error|deadly signal|timeout after|out-of-memory" "$build/$target.log" \
            | grep -v -E "^ +0x[0-9a-f]+: " >&2 || true
        tail -6 "$build/$target.log" >&2
        status=1
    else
        echo "fuzz: $target ok ($(ls "$corpus" | wc -l) corpus inputs)" >&2
    fi
done
exit $status

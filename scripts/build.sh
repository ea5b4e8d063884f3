#!/usr/bin/env bash
# Configures and builds the whole tree into build/ (or $VT_BUILD_DIR), with $VT_JOBS
# compile jobs at once (all cores by default).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VT_BUILD_DIR:-$root/build}"
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
# The targets use precompiled headers: without these the compiler cache takes no call at all.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
werror=OFF
extra=()
if [ "${CI:-}" = "true" ]; then
    werror=ON
    # A CI machine starts empty and builds once: debug info and a compiler
    # cache would only triple what the build writes to its disk.
    extra+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"
            "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG")
    [ "${VT_CCACHE:-}" = "1" ] || export CCACHE_DISABLE=1
    df -h "$root" | tail -1 | awk '{print "disk free before the build: " $4}'
fi
cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE="${VT_BUILD_TYPE:-RelWithDebInfo}" \
    -DVT_WARNINGS_AS_ERRORS="$werror" "${extra[@]}" "$@"
cmake --build "$build" --parallel "${VT_JOBS:-$(nproc)}"
[ "${CI:-}" = "true" ] && du -sh "$build" | awk '{print "build folder: " $1}'
exit 0

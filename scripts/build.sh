#!/usr/bin/env bash
# Configures and builds the whole tree into build/ (or $VT_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VT_BUILD_DIR:-$root/build}"
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE="${VT_BUILD_TYPE:-RelWithDebInfo}" \
    -DVT_WARNINGS_AS_ERRORS="$werror" "$@"
cmake --build "$build" --parallel "$(nproc)"

#!/usr/bin/env bash
# Installs what is missing, builds, and starts the application. Without arguments it opens the
# sample document; arguments (files, vantatavlo: URLs, options) are passed on unchanged.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VT_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh" >&2
if [ -f "$build/CMakeCache.txt" ]; then
    # A configured tree keeps its own settings (a CI build stays a CI build): only what changed
    # is rebuilt.
    cmake --build "$build" --parallel "$(nproc)" >&2
else
    "$root/scripts/build.sh" >&2
fi
if [ ! -x "$build/bin/vantatavlo" ]; then
    echo "run: $build/bin/vantatavlo was not built" >&2
    exit 1
fi
if [ $# -eq 0 ]; then
    set -- "$root/resources/samples/Sample.tavlo"
fi
exec "$build/bin/vantatavlo" "$@"

#!/usr/bin/env bash
# Installs what is missing, builds, and starts the application's main job.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VT_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh" >&2
"$root/scripts/build.sh" >&2
if [ -x "$build/bin/vantatavlo" ]; then
    exec "$build/bin/vantatavlo" "$@"
fi
# Until the application exists, the foundation's property-list tool is the main job.
echo "run: the application is not built yet; running the test suite instead" >&2
cd "$build" && exec ctest --output-on-failure

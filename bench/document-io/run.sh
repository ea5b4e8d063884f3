#!/usr/bin/env bash
# Saves and reopens a generated 10 000-graphic document (flat gzip and package); prints the
# slower of the two for each step. Goal: save < 0.5 s, open < 0.7 s.
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
cmake --build "$build" --target bench-document-io >&2
QT_QPA_PLATFORM=offscreen "$build/bin/bench-document-io"

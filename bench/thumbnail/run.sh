#!/usr/bin/env bash
# bench/thumbnail/run.sh: a 256-pixel thumbnail of generated 1,000- and 10,000-graphic
# documents, each by a fresh thumbnailer process (no display, no platform chosen), beside
# gdk-pixbuf-thumbnailer on our SVG export of the same canvas. Best of three runs each.
# Prints the details, then one line comparing the two on the 10,000-graphic document.
#
# What each side measures (both whole, cold processes writing a 256-pixel PNG):
# - ours: the documents are saved by the application's document class, so, as every native
#   save does, they store a 256-pixel thumbnail at the head of the file; the thumbnailer
#   reads only that head, checks the stored picture decodes and writes it. Documents without
#   a usable stored thumbnail are read whole and drawn (not measured here).
# - gdk-pixbuf-thumbnailer: reads and parses our SVG of the same canvas and draws it at
#   256 pixels.
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
generator="$build/bin/tavlo-thumbnail-bench-document"
ours="$build/bin/vantatavlo-thumbnailer"
[ -x "$generator" ] && [ -x "$ours" ] || cmake --build "$build" --target bench-thumbnail >&2
command -v gdk-pixbuf-thumbnailer >/dev/null || { echo "gdk-pixbuf-thumbnailer (libgdk-pixbuf2.0-bin) is needed" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Seconds of the fastest of three runs of a command.
best_of_three() {
    local best="" start end took
    for _ in 1 2 3; do
        start=$(date +%s.%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s.%N)
        took=$(echo "$end - $start" | bc -l)
        if [ -z "$best" ] || [ "$(echo "$took < $best" | bc -l)" = 1 ]; then best=$took; fi
    done
    echo "$best"
}

for graphics in 1000 10000; do
    QT_QPA_PLATFORM=offscreen "$generator" "$graphics" "$work/doc$graphics.tavlo" "$work/doc$graphics.svg"
    mine=$(best_of_three env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY \
        "$ours" -s 256 "$work/doc$graphics.tavlo" "$work/ours$graphics.png")
    theirs=$(best_of_three gdk-pixbuf-thumbnailer -s 256 "$work/doc$graphics.svg" "$work/theirs$graphics.png")
    [ -s "$work/ours$graphics.png" ] && [ -s "$work/theirs$graphics.png" ] || { echo "a thumbnail is missing" >&2; exit 1; }
    printf 'thumbnail %d graphics: ours %.3f s, gdk-pixbuf-thumbnailer %.3f s (document %d KB, SVG %d KB)\n' \
        "$graphics" "$mine" "$theirs" "$(( $(stat -c %s "$work/doc$graphics.tavlo") / 1024 ))" \
        "$(( $(stat -c %s "$work/doc$graphics.svg") / 1024 ))" >&2
done
printf 'thumbnail: ours %.3f s, gdk-pixbuf-thumbnailer %.3f s, ratio %.2f\n' "$mine" "$theirs" "$(echo "$mine / $theirs" | bc -l)"
# The canvases palette's live icon of the 10,000-graphic canvas: a moved shape's cost on the
# main thread per batch, and how soon the new picture is shown.
[ -x "$build/bin/tavlo-canvas-icon-bench" ] || cmake --build "$build" --target tavlo-canvas-icon-bench >&2
"$build/bin/tavlo-canvas-icon-bench" 10000

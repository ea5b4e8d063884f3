#!/usr/bin/env bash
# bench/render/run.sh: a generated canvas of 10,000 shapes and 20,000 lines rendered to PNG
# and PDF by us, and our SVG of it rendered to PNG of the same size by rsvg-convert.
# Each side runs three times; the best run counts.
# Prints the details, then a line comparing our PNG rendering with rsvg-convert's, with its goal,
# and a line comparing our whole process with rsvg-convert's, with its goal.
#
# What each side measures:
# - ours: the PNG export call alone, timed inside the process: drawing every graphic at the
#   export resolution and encoding the PNG (the canvas is built before the clock starts, and
#   process start-up is not counted).
# - ours, whole process: the application started headless, reading the saved document of the
#   same canvas, exporting it to PNG of the same size and quitting; like for like with
#   rsvg-convert.
# - rsvg-convert: a whole process that reads and parses our SVG of the same canvas, draws it
#   at the same size in pixels and writes the PNG.
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
bench="$build/bin/tavloui-render-bench"
app="$build/bin/vantatavlo"
[ -x "$bench" ] && [ -x "$app" ] || cmake --build "$build" --target bench-render >&2
source "$root/bench/support/conditions.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bench_private_home "$work/home"
# Each side runs three times and its best run counts, as a single run sways with the machine.
best() { printf '%s\n' "$@" | sort -g | head -1; }
pngs=() pdfs=() svgs=() rsvgs=() wholes=()
for run in 1 2 3; do
    read -r _ png _ pdf _ svg width height < <(QT_QPA_PLATFORM=offscreen "$bench" 10000 20000 "$work")
    pngs+=("$png") pdfs+=("$pdf") svgs+=("$svg")
    start=$(date +%s.%N)
    rsvg-convert -w "$width" -h "$height" -o "$work/rsvg.png" "$work/canvas.svg"
    end=$(date +%s.%N)
    rsvgs+=("$(echo "$end - $start" | bc -l)")
    start=$(date +%s.%N)
    QT_QPA_PLATFORM=offscreen "$app" --headless --run "$root/bench/diagram-export/export.js" \
        --doc "$work/canvas.tavlo" -- "$work/whole.png" public.png >/dev/null
    end=$(date +%s.%N)
    wholes+=("$(echo "$end - $start" | bc -l)")
done
png=$(best "${pngs[@]}") pdf=$(best "${pdfs[@]}") svg=$(best "${svgs[@]}") theirs=$(best "${rsvgs[@]}") whole=$(best "${wholes[@]}")
echo "render: PNG runs ${pngs[*]} s, whole process runs ${wholes[*]} s, rsvg-convert runs ${rsvgs[*]} s" >&2
echo "render: pixels: ours $(bench_png_size "$work/canvas.png"), whole process $(bench_png_size "$work/whole.png")," \
    "rsvg-convert $(bench_png_size "$work/rsvg.png")" >&2
echo "render: PNG $png s, PDF $pdf s, SVG export $svg s, ${width}x${height} points" >&2
echo "render: $(bench_load)" >&2
printf 'render: ours %.3f s, rsvg-convert %.3f s, ratio %.2f (goal 0.10x; ours excludes start-up and parsing, rsvg-convert'"'"'s includes them)\n' \
    "$png" "$theirs" "$(echo "$png / $theirs" | bc -l)"
printf 'render: whole process: ours %.3f s, rsvg-convert %.3f s, ratio %.2f (goal 0.15x; both start, read the canvas, draw it and write the PNG)\n' \
    "$whole" "$theirs" "$(echo "$whole / $theirs" | bc -l)"

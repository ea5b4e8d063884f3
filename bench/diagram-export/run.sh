#!/usr/bin/env bash
# bench/diagram-export/run.sh: one diagram of 10,000 boxes with text and 5,000 lines glued to
# them, exported to SVG and to PNG from the command line by us and by Dia 0.97, whole command
# lines timed: start, open, export, write and exit.
#
# The diagram is made once by a script (diagram.js) and saved; generate-dia.py writes the same
# diagram as Dia's XML. Each command runs five times; the best run counts, for us as for Dia:
# the least a run took is the figure other work on the machine disturbs least. Ours also runs
# without an export (start alone, then start and open), which says what the export itself takes.
# Dia's PNG has 20 pixels to its centimetre, and the diagram is written for it at 0.05 cm to our
# point: both pictures have a pixel for each point of the diagram. Ours also exports all objects
# at 71% (half the pixels), beside Dia's PNG of the diagram written at 71% of that size, and
# all objects at 100%, to tell what a pixel costs at 71% beside 100%. What an export of all
# objects costs whatever its pixels (the texts laid out, the graphics measured) is taken from
# one at 30%, with few pixels: a pixel's cost at a scale is what that export takes beyond it,
# for each pixel beyond its pixels.
# Goals: SVG, PNG and the PNG at 71% at 0.15x of Dia's time each.
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
here="$(cd "$(dirname "$0")" && pwd)"
app="$build/bin/vantatavlo"
[ -x "$app" ] || cmake --build "$build" --target bench-diagram-export >&2
source "$root/bench/support/conditions.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bench_private_home "$work/home"
export QT_QPA_PLATFORM=offscreen

# Boxes, columns, cell width and height, box width and height, text size (points).
geometry=(10000 100 100 60 80 30 12)
"$app" --headless --run "$here/diagram.js" --save "$work/diagram.tavlo" -- "${geometry[@]}" >/dev/null
echo '0' >"$work/nothing.js"

# best COMMAND...: the shortest of five runs of COMMAND, in seconds; a failed run ends the bench.
best() {
    local run start end times=()
    for run in 1 2 3 4 5; do
        start=$(date +%s.%N)
        "$@" >/dev/null 2>"$work/stderr" || { cat "$work/stderr" >&2; echo "failed: $*" >&2; exit 1; }
        end=$(date +%s.%N)
        times+=("$(echo "$end - $start" | bc -l)")
    done
    printf '%s\n' "${times[@]}" | sort -g | head -1
}
ratio() { echo "$1 / $2" | bc -l; }

start=$(best "$app" --headless --run "$work/nothing.js")
open=$(best "$app" --headless --run "$work/nothing.js" --doc "$work/diagram.tavlo")
svg=$(best "$app" --headless --run "$here/export.js" --doc "$work/diagram.tavlo" -- "$work/ours.svg" public.svg-image)
png=$(best "$app" --headless --run "$here/export.js" --doc "$work/diagram.tavlo" -- "$work/ours.png" public.png)
few=$(best "$app" --headless --run "$here/export.js" --doc "$work/diagram.tavlo" -- "$work/ours-few.png" public.png 0.3)
objects=$(best "$app" --headless --run "$here/export.js" --doc "$work/diagram.tavlo" -- "$work/ours-objects.png" public.png 1)
scaled=$(best "$app" --headless --run "$here/export.js" --doc "$work/diagram.tavlo" -- "$work/ours-scaled.png" public.png 0.71)
printf 'diagram-export: ours: start %.3f s, start and open %.3f s, SVG %.3f s (%d bytes), PNG %.3f s (%s pixels), PNG at 71%% %.3f s (%s pixels); %s\n' \
    "$start" "$open" "$svg" "$(stat -c %s "$work/ours.svg")" "$png" "$(bench_png_size "$work/ours.png")" \
    "$scaled" "$(bench_png_size "$work/ours-scaled.png")" "$(bench_load)" >&2
# What a pixel costs at 71% beside 100%, beyond what the export at 30% costs.
pixels() { bench_png_size "$1" | tr x '*' | bc; }
printf 'diagram-export: ours: all objects at 30%% %.3f s (%s pixels), at 100%% %.3f s (%s pixels); a pixel at 71%% costs %.2f times what it costs at 100%%\n' \
    "$few" "$(bench_png_size "$work/ours-few.png")" "$objects" "$(bench_png_size "$work/ours-objects.png")" \
    "$(python3 -c "import sys; f, a, b, pf, pa, pb = map(float, sys.argv[1:7]); print(((b - f) / (pb - pf)) / ((a - f) / (pa - pf)))" \
        "$few" "$objects" "$scaled" "$(pixels "$work/ours-few.png")" "$(pixels "$work/ours-objects.png")" \
        "$(pixels "$work/ours-scaled.png")")" >&2

if ! command -v dia >/dev/null; then
    echo "diagram-export: dia is not installed (Debian's package dia): no peer to compare with" >&2
    printf 'diagram-export: %.3f s\n' "$(echo "$svg + $png" | bc -l)"
    exit 0
fi
python3 "$here/generate-dia.py" "${geometry[@]}" "$work/diagram.dia"
python3 "$here/generate-dia.py" --scale 0.71 "${geometry[@]}" "$work/diagram-scaled.dia"
# Dia draws without a display; it says what it does on standard error, which is dropped.
dia_svg=$(best dia -n -e "$work/dia.svg" -t svg "$work/diagram.dia")
dia_png=$(best dia -n -e "$work/dia.png" -t png "$work/diagram.dia")
dia_scaled=$(best dia -n -e "$work/dia-scaled.png" -t png "$work/diagram-scaled.dia")
printf 'diagram-export: SVG ours %.3f s, Dia %.3f s (%d bytes), ratio %.2f (goal 0.15x); %s\n' \
    "$svg" "$dia_svg" "$(stat -c %s "$work/dia.svg")" "$(ratio "$svg" "$dia_svg")" "$(bench_load)" >&2
printf 'diagram-export: PNG ours %.3f s, Dia %.3f s (%s pixels), ratio %.2f (goal 0.15x); %s\n' \
    "$png" "$dia_png" "$(bench_png_size "$work/dia.png")" "$(ratio "$png" "$dia_png")" "$(bench_load)" >&2
printf 'diagram-export: PNG at 71%%: ours %.3f s (%s pixels), Dia %.3f s (%s pixels), ratio %.2f (goal 0.15x); %s\n' \
    "$scaled" "$(bench_png_size "$work/ours-scaled.png")" "$dia_scaled" "$(bench_png_size "$work/dia-scaled.png")" \
    "$(ratio "$scaled" "$dia_scaled")" "$(bench_load)" >&2
printf 'diagram-export: ours %.3f s, dia %.3f s, ratio %.2f\n' "$(echo "$svg + $png" | bc -l)" \
    "$(echo "$dia_svg + $dia_png" | bc -l)" "$(ratio "$(echo "$svg + $png" | bc -l)" "$(echo "$dia_svg + $dia_png" | bc -l)")"

#!/usr/bin/env bash
# bench/input-latency/run.sh: the application itself under Xvfb (software rendering), with
# keys and pointer moves sent through the X test extension as a person's input arrives, timed
# until the window's pixels stop changing: a nudge (arrow key), a typed letter (while editing a
# shape's text), a drag step and a selection click, on the sample document and on a generated
# document of 10,000 graphics; then letters typed at 30 a second, timed from the last key to
# the last letter on screen. Prints the details, then one line with the medians and 95th
# percentiles of a nudge and a typed letter on the sample document and their medians on the
# 10,000-graphic one (goals: 30 ms median and 50 ms 95th percentile; 50 ms median), the
# median of a nudge with all 10,000 graphics selected (no goal of its own), and how long after
# the last of 30 letters typed at 30 a second it shows, on both documents (goal: 50 ms). A step
# that changed no pixel is counted apart when it is a drag step (the smart guides held it
# still); a key or a click that never shows counts as the probe's give-up time, and the line
# says how many did.
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
app="$build/bin/vantatavlo"
probe="$build/bin/vantatavlo-input-probe"
generator="$build/bin/tavlo-thumbnail-bench-document"
[ -x "$app" ] && [ -x "$probe" ] && [ -x "$generator" ] || cmake --build "$build" --target bench-input-latency >&2
[ -x "$probe" ] || { echo "input-latency: the probe needs libxtst-dev and libxdamage-dev" >&2; exit 1; }
samples="${VT_LATENCY_SAMPLES:-40}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cp "$root/resources/samples/Sample.tavlo" "$work/Sample.tavlo"

HOME="$work" QT_QPA_PLATFORM=offscreen "$generator" 10000 "$work/Large.tavlo" "$work/Large.svg"

# session DOCUMENT STEP...: opens the document in the application on a private X server and
# runs the probe's steps on its window.
session() {
    local document="$1"; shift
    # A fresh home each time, so that no preference, restored window or message of the day
    # differs from run to run.
    local home="$work/home-$(basename "$document" .tavlo)"
    mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$home/runtime"
    chmod 700 "$home/runtime"
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" \
    XDG_RUNTIME_DIR="$home/runtime" \
    QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1600x1200x24" \
        bash -c '"$1" --new-instance "$2" >/dev/null 2>&1 & pid=$!; shift 2
                 "$@"; status=$?; kill $pid; wait $pid 2>/dev/null; exit $status' \
        session "$app" "$document" "$probe" "$(basename "$document" .tavlo)" "$@"
}

# The sample's shapes by their fills: the red rectangle, and the canvas below it. A click first
# gives the window the keys (without it Select All goes nowhere and no nudge moves anything).
sample="$(session "$work/Sample.tavlo" \
    click '#d9422e' key ctrl+a nudge sample-nudge "$samples" \
    select sample-click '#d9422e' '#d9422e+0,150' "$samples" \
    drag sample-drag '#d9422e' "$samples" \
    click '#d9422e' key Return type sample-type "$samples" \
    burst sample-burst 30 30)"
echo "$sample" >&2
# The generated canvas: a grid of shapes 14 points wide in cells of 20, the first ones reddish,
# lines joining the middles of neighbours. The gaps between shapes lie within reach of a selected
# shape's knobs, so the selection clicks go from a shape to its right neighbour (above the line
# between them) and back.
large="$(session "$work/Large.tavlo" \
    click '#e67373' nudge large-nudge "$samples" \
    select large-click '#e67373' '#e67373+20,-5' "$samples" \
    drag large-drag '#e67373' "$samples" \
    click '#e67373+10,10' click '#e67373' key Return type large-type "$samples" \
    burst large-burst 30 30 \
    key Escape key ctrl+a nudge large-all-nudge "$samples")"
echo "$large" >&2

figure() { # NAME FIELD: the median (3) or 95th percentile (7) of a step
    echo "$sample"$'\n'"$large" | awk -v name="$1:" -v field="$2" '$1 == name { print $field }'
}
echo "input-latency: nudge $(figure sample-nudge 3) ms median, $(figure sample-nudge 7) ms 95th percentile;" \
    "typed letter $(figure sample-type 3) ms, $(figure sample-type 7) ms;" \
    "10,000 graphics: nudge $(figure large-nudge 3) ms, typed letter $(figure large-type 3) ms median;" \
    "all 10,000 selected: nudge $(figure large-all-nudge 3) ms median;" \
    "30 letters a second: the last on screen $(figure sample-burst 3) ms after the last key," \
    "$(figure large-burst 3) ms with 10,000 graphics"

#!/usr/bin/env bash
# bench/input-latency/run.sh: the application itself under Xvfb (software rendering), with
# keys and pointer moves sent through the X test extension as a person's input arrives, timed
# until the window's pixels stop changing: a nudge (arrow key), a typed letter (while editing a
# shape's text), a drag step and a selection click, on the sample document and on a generated
# document of 10,000 graphics; then letters typed at 30 a second, timed from the last key to
# the last letter on screen. Prints the details, then one line with the medians and 95th
# percentiles of a nudge, a selection click and a typed letter on the sample document and on the
# 10,000-graphic one, and how long after the last of 30 letters typed at 30 a second it shows, on
# both documents (goals: every median within 30 ms, every 95th percentile within 50 ms; a click
# on the 10,000-graphic canvas within 16 ms median); then a line of its own for a nudge with all
# 10,000 graphics selected, a different measure: every graphic of the canvas moved and drawn
# again (goal: 25 ms median); and a line for a letter typed at the end of a text of 5,000 words
# in 50 paragraphs with Check Spelling While Typing on, beside the same with it off (goal: 16 ms
# median with it on). A step
# that changed no pixel is counted apart when it is a drag step (the smart guides held it
# still); a key or a click that never shows counts as the probe's give-up time, and the line
# says how many did. The details tell the build and the machine's load.
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
here="$(cd "$(dirname "$0")" && pwd)"
build="${VT_BUILD_DIR:-$root/build-bench}"
app="$build/bin/vantatavlo"
probe="$build/bin/vantatavlo-input-probe"
generator="$build/bin/tavlo-thumbnail-bench-document"
[ -x "$app" ] && [ -x "$probe" ] && [ -x "$generator" ] || cmake --build "$build" --target bench-input-latency >&2
[ -x "$probe" ] || { echo "input-latency: the probe needs libxtst-dev and libxdamage-dev" >&2; exit 1; }
# shellcheck source=../support/conditions.sh
. "$root/bench/support/conditions.sh"
loadBefore="$(bench_load)"
samples="${VT_LATENCY_SAMPLES:-40}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cp "$root/resources/samples/Sample.tavlo" "$work/Sample.tavlo"

HOME="$work" QT_QPA_PLATFORM=offscreen "$generator" 10000 "$work/Large.tavlo" "$work/Large.svg"
# Words, paragraphs, text size (points), the box's width and height (points): the whole text
# shows in the window.
HOME="$work" QT_QPA_PLATFORM=offscreen "$app" --headless --run "$here/long-text.js" --save "$work/LongText.tavlo" \
    -- 5000 50 6 1000 900 >/dev/null

# session DOCUMENT STEP...: opens the document in the application on a private X server and
# runs the probe's steps on its window; with $spelling set, Check Spelling While Typing is on.
session() (
    local document="$1"; shift
    # A fresh home each time, so that no preference, restored window or message of the day
    # differs from run to run.
    bench_private_home "$work/home-$(basename "$document" .tavlo)"
    # The welcome pages count as seen, as at any launch after the first: with no window
    # manager to raise the document's window, their window would stay over the canvas and
    # hide the letters typed there from the probe. The sidebar's canvas thumbnail follows a
    # change a quarter of a second later by design: the sidebar's column (the window's left
    # 330 pixels) is not counted, so a step is timed until the canvas rests.
    mkdir -p "$XDG_CONFIG_HOME/vantaworks"
    printf '[General]\nWelcomePagesSeen=true\nContinuallyCheckSpelling=%s\n' "${spelling:-false}" \
        >"$XDG_CONFIG_HOME/vantaworks/VantaTavlo.conf"
    export VT_PROBE_IGNORE="0,0,330,1200"
    QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1600x1200x24" \
        bash -c '"$1" --new-instance "$2" >/dev/null 2>&1 & pid=$!; shift 2
                 "$@"; status=$?; kill $pid; wait $pid 2>/dev/null; exit $status' \
        session "$app" "$document" "$probe" "$(basename "$document" .tavlo)" "$@"
)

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
# The long text: a click selects its shape, Return edits its text (all of it selected) and the
# right arrow takes the caret to its end.
text="$(session "$work/LongText.tavlo" click '#fff2b3' key Return key Right type text-type "$samples")"
echo "$text" >&2
spelt="$(spelling=true session "$work/LongText.tavlo" click '#fff2b3' key Return key Right type text-spelling-type "$samples")"
echo "$spelt" >&2

loadAfter="$(bench_load)"

figure() { # NAME FIELD: the median (3) or 95th percentile (7) of a step
    echo "$sample"$'\n'"$large"$'\n'"$text"$'\n'"$spelt" | awk -v name="$1:" -v field="$2" '$1 == name { print $field }'
}
# worst FIELD NAME...: the largest of that figure of those steps.
worst() {
    local field="$1"; shift
    for name in "$@"; do figure "$name" "$field"; done | sort -g | tail -1
}
lined=(sample-nudge sample-click sample-type large-nudge large-click large-type sample-burst large-burst)
echo "input-latency: $(bench_build_type "$build") build; before the runs $loadBefore, after them $loadAfter" >&2
echo "input-latency: sample: nudge $(figure sample-nudge 3) ms median, $(figure sample-nudge 7) ms 95th percentile;" \
    "selection click $(figure sample-click 3) ms, $(figure sample-click 7) ms;" \
    "typed letter $(figure sample-type 3) ms, $(figure sample-type 7) ms" >&2
echo "input-latency: 10,000 graphics: nudge $(figure large-nudge 3) ms median, $(figure large-nudge 7) ms 95th percentile;" \
    "selection click $(figure large-click 3) ms (goal 16 ms), $(figure large-click 7) ms;" \
    "typed letter $(figure large-type 3) ms, $(figure large-type 7) ms" >&2
echo "input-latency: 30 letters a second: the last on screen $(figure sample-burst 3) ms after the last key," \
    "$(figure large-burst 3) ms with 10,000 graphics" >&2
echo "input-latency: worst median $(worst 3 "${lined[@]}") ms (goal 30 ms), worst 95th percentile $(worst 7 "${lined[@]}") ms (goal 50 ms);" \
    "selection click on 10,000 graphics $(figure large-click 3) ms median (goal 16 ms)"
echo "input-latency: all 10,000 graphics nudged at once: median $(figure large-all-nudge 3) ms (goal 25 ms)," \
    "95th percentile $(figure large-all-nudge 7) ms"
echo "input-latency: a letter typed at the end of 5,000 words with spelling checked while typing:" \
    "median $(figure text-spelling-type 3) ms (goal 16 ms), 95th percentile $(figure text-spelling-type 7) ms;" \
    "with it off: median $(figure text-type 3) ms, 95th percentile $(figure text-type 7) ms"

#!/usr/bin/env bash
# bench/document-io/run.sh: documents of 10,000 and 100,000 shapes (the sample document's
# shapes in turn, each with its own text) and half as many lines glued between neighbours,
# saved as flat XML, plain and gzip-compressed. For each: the save that made it, opening it to
# a built document, and saving that document again, each step in a process of its own (so its
# peak memory is its own). Goal at 100,000 shapes and 50,000 lines, plain and gzip: open, save
# and the first save within 1.0 s each, with at most 400 MiB peak memory. The last line sums
# up the largest documents; the machine's load is printed with it, as it sways the figures.
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
bench="$build/bin/bench-document-io"
cmake --build "$build" --target bench-document-io >&2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
declare -A summary
run() { QT_QPA_PLATFORM=offscreen "$bench" "$@"; }
goalSeconds=1.0
goalMiB=400
for shapes in 10000 100000; do
    lines=$((shapes / 2))
    for form in plain gzip; do
        doc="$work/doc-$shapes-$form.tavlo"
        read -r _ made _ madePeak < <(run make "$root/resources/samples/Sample.tavlo" "$shapes" "$lines" "$doc" "$form")
        read -r _ open _ openPeak _ count < <(run open "$doc")
        read -r _ save _ savePeak < <(run resave "$doc" "$work/copy.tavlo")
        size=$(( $(stat -c %s "$doc") / 1048576 ))
        echo "document-io $shapes shapes, $lines lines, $form ($size MB, $count graphics): open $open s ($openPeak MiB peak), save $save s ($savePeak MiB peak; first save $made s, $madePeak MiB); goal $goalSeconds s each, $goalMiB MiB" >&2
        peak=$(printf '%s\n%s\n%s\n' "$openPeak" "$savePeak" "$madePeak" | sort -g | tail -1)
        summary[$form]="$form open $open s, save $save s, first save $made s, peak $peak MiB"
    done
done
echo "document-io: 100,000 shapes and 50,000 lines: ${summary[plain]}; ${summary[gzip]} (goal $goalSeconds s, $goalMiB MiB; load $(cut -d' ' -f1-3 /proc/loadavg))"

#!/usr/bin/env bash
# bench/document-io/run.sh: documents of 10,000 and 100,000 shapes (the sample document's
# shapes in turn, each with its own text) and half as many lines glued between neighbours,
# saved as flat XML, plain and gzip-compressed. For each: the save that made it, opening it to
# a built document, and saving that document again, each step in a process of its own (so its
# peak memory is its own). Goal at 100,000 shapes and 50,000 lines: open and save within
# 1.5 s each, with at most 500 MB peak memory.
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
bench="$build/bin/bench-document-io"
cmake --build "$build" --target bench-document-io >&2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
run() { QT_QPA_PLATFORM=offscreen "$bench" "$@"; }
for shapes in 10000 100000; do
    lines=$((shapes / 2))
    for form in plain gzip; do
        doc="$work/doc-$shapes-$form.tavlo"
        read -r _ made _ madePeak < <(run make "$root/resources/samples/Sample.tavlo" "$shapes" "$lines" "$doc" "$form")
        read -r _ open _ openPeak _ count < <(run open "$doc")
        read -r _ save _ savePeak < <(run resave "$doc" "$work/copy.tavlo")
        size=$(( $(stat -c %s "$doc") / 1048576 ))
        echo "document-io $shapes shapes, $lines lines, $form ($size MB, $count graphics): open $open s ($openPeak MiB peak), save $save s ($savePeak MiB peak; first save $made s, $madePeak MiB)" >&2
        last="open $open s, save $save s, peak $(printf '%s\n%s\n' "$openPeak" "$savePeak" | sort -g | tail -1) MiB"
        [ "$form" = gzip ] && gzipLine="$last"
    done
done
echo "document-io: 100,000 shapes and 50,000 lines, gzip: $gzipLine"

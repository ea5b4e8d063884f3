#!/usr/bin/env bash
# bench/export/run.sh: exports of generated documents through the export driver, beside
# peers doing the same work where there is one. Prints the details, then one closing line
# comparing our PNG exports of a 10,000-shape canvas (1x and 4x) with rsvg-convert's.
#
# What each side measures:
# - ours: the export call alone, timed inside the process (the document is built first):
#   drawing, encoding and writing the file into place.
# - rsvg-convert: a whole process that reads our SVG of the same canvas and writes a PNG of
#   the same pixel size.
# - ImageMagick (PSD): a whole process stacking the 20 layers, as PNG files we wrote, into a
#   layered PSD of the same size; it runs at 2000 x 2000 (at 8000 x 8000 it would take more
#   memory than a shared machine should give it), where ours runs too.
# - PSD peak memory: our process's peak resident size at 8000 x 8000, beside two full
#   RGBA layers (2 x 8000 x 8000 x 4 bytes).
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
bench="$build/bin/vantatavlo-export-bench"
[ -x "$bench" ] || cmake --build "$build" --target bench-export >&2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
seconds() { sed -n 's/^seconds \([0-9.]*\).*/\1/p'; }
peak() { sed -n 's/.*peak-kib \([0-9]*\).*/\1/p'; }
timed() { local start end; start=$(date +%s.%N); "$@" >/dev/null; end=$(date +%s.%N); echo "$end - $start" | bc -l; }

png1=$("$bench" png 1 "$work/canvas1.png" | seconds)
png4=$("$bench" png 4 "$work/canvas4.png" | seconds)
"$bench" svg "$work/canvas.svg" >/dev/null
read -r w h < <(python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print(*struct.unpack('>II', d[16:24]))" "$work/canvas1.png")
rsvg1=$(timed rsvg-convert -w "$w" -h "$h" -o "$work/rsvg1.png" "$work/canvas.svg")
rsvg4=$(timed rsvg-convert -w $((w * 4)) -h $((h * 4)) -o "$work/rsvg4.png" "$work/canvas.svg")
echo "export: PNG 1x $png1 s (rsvg-convert $rsvg1 s), PNG 4x $png4 s (rsvg-convert $rsvg4 s), ${w}x${h} pixels at 1x" >&2

pdf=$("$bench" pdf "$work/canvases.pdf" | seconds)
echo "export: PDF of 50 canvases $pdf s" >&2

psdline=$("$bench" psd 8000 "$work/layers.psd")
psd=$(echo "$psdline" | seconds)
psdpeak=$(echo "$psdline" | peak)
twolayers=$((2 * 8000 * 8000 * 4 / 1024))
echo "export: PSD of 20 layers at 8000x8000 $psd s, peak $((psdpeak / 1024)) MiB (two full layers $((twolayers / 1024)) MiB)" >&2
if command -v convert >/dev/null && [ -x /usr/bin/convert ]; then
    small=$("$bench" psd 2000 "$work/small.psd" | seconds)
    mkdir "$work/layers"
    "$bench" layers 2000 "$work/layers"
    magick=$(timed /usr/bin/convert "$work"/layers/layer*.png -reverse "$work/magick.psd")
    echo "export: PSD of 20 layers at 2000x2000 $small s (ImageMagick stacking PNG layers $magick s)" >&2
fi

vdx=$("$bench" vdx "$work/shapes.vdx" | seconds)
echo "export: VDX of 10000 shapes and 10000 connectors $vdx s, $(stat -c %s "$work/shapes.vdx") bytes" >&2
if command -v vsd2raw >/dev/null; then
    parse=$(timed vsd2raw "$work/shapes.vdx")
    echo "export: vsd2raw reads it in $parse s" >&2
fi

ours=$(echo "$png1 + $png4" | bc -l)
theirs=$(echo "$rsvg1 + $rsvg4" | bc -l)
printf 'export: ours %.3f s, rsvg-convert %.3f s, ratio %.2f\n' "$ours" "$theirs" "$(echo "$ours / $theirs" | bc -l)"

#!/usr/bin/env bash
# bench/visio-text/run.sh: imports every binary Visio sample (*.vsd in the shared test data beside
# the checkout) through the import probe and holds the texts of its graphics (groups' members
# and shapes that take their text from masters included) against what vsd2text prints.
#   words: each blank-separated word vsd2text prints, counted as often as it prints it, that
#          our texts hold as often (goal 95%), less the words it prints wrongly
#          (tests/plugins/fixtures/visio/vsd2text-misreadings.txt, which the import test reads too);
#   lines: each line vsd2text prints that one of our texts holds whole (blanks evened out).
#          A line held only once the numbers are left out of both sides is a text field we
#          show as its format picture says where vsd2text prints the bare value: the line
#          names them, and they are listed on stderr with our text beside.
set -euo pipefail
root="${VT_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
build="${VT_BUILD_DIR:-$root/build-bench}"
probe="$build/bin/import-probe"
samples="${VT_TESTDATA:-$root/../shared/testdata}/visio"
command -v vsd2text >/dev/null || { echo "visio-text: vsd2text (libvisio-tools) is needed" >&2; exit 1; }
[ -d "$samples" ] || { echo "visio-text: no test data at $samples" >&2; exit 1; }
[ -x "$probe" ] || cmake --build "$build" --target bench-visio-text >&2
export QT_QPA_PLATFORM=offscreen
python3 - "$probe" "$samples" "$root/tests/plugins/fixtures/visio/vsd2text-misreadings.txt" <<'PY'
import collections, glob, os, plistlib, re, subprocess, sys
probe, samples, misreadings_file = sys.argv[1], sys.argv[2], sys.argv[3]

misreadings = {}
with open(misreadings_file, encoding='utf-8') as listing:
    for line in listing:
        name, colon, listed = line.partition(':')
        if colon and not name.startswith('#'):
            misreadings[name.strip()] = listed.split()

def even(text):
    return ' '.join(text.split())

NUMBER = re.compile(r'^[-+]?[\d.,]*\d[\d.,]*%?$')

def without_numbers(text):
    return ' '.join(word for word in text.split() if not NUMBER.match(word))

def texts_of(node):
    """Every Text the probe lists, in every canvas."""
    if isinstance(node, dict):
        found = [node['Text']] if isinstance(node.get('Text'), str) else []
        for value in node.values():
            found += texts_of(value)
        return found
    if isinstance(node, list):
        return [text for value in node for text in texts_of(value)]
    return []

words = words_found = lines = lines_found = field_lines = misread = 0
files = sorted(glob.glob(os.path.join(samples, '*.vsd')))
for path in files:
    name = os.path.basename(path)
    peer = subprocess.run(['vsd2text', path], capture_output=True, check=True).stdout.decode('utf-8', 'replace')
    done = subprocess.run([probe, path], capture_output=True)
    if done.returncode != 0:
        print('visio-text: %s did not import: %s' % (name, done.stderr.decode('utf-8', 'replace').strip()), file=sys.stderr)
        ours = []
    else:
        ours = [even(text) for text in texts_of(plistlib.loads(done.stdout))]
    peer_words, our_words = collections.Counter(peer.split()), collections.Counter(' '.join(ours).split())
    for word in misreadings.get(name, []):
        misread += peer_words.pop(word, 0)
    file_words = sum(peer_words.values())
    file_found = sum(min(count, our_words[word]) for word, count in peer_words.items())
    words += file_words
    words_found += file_found
    held = ' | '.join(ours)
    held_without_numbers = [without_numbers(text) for text in ours]
    missing = []
    for line in (even(line) for line in peer.split('\n')):
        if not line:
            continue
        lines += 1
        if line in held:
            lines_found += 1
            continue
        bare = without_numbers(line)
        beside = next((ours[i] for i, text in enumerate(held_without_numbers) if bare and bare in text), None)
        if beside is not None:
            field_lines += 1
            missing.append('field: "%s", ours "%s"' % (line, beside))
        else:
            missing.append('missing: "%s"' % line)
    print('visio-text: %s: %d of %d words' % (name, file_found, file_words), file=sys.stderr)
    for entry in missing:
        print('    ' + entry, file=sys.stderr)
if not words:
    sys.exit('visio-text: vsd2text printed no words for the samples')
print('visio-text: lines: %d of %d (%.1f%%) whole; %d more differ only in a field value vsd2text prints bare, '
      'which we show as its format picture says; %d missing' % (lines_found, lines, 100.0 * lines_found / lines,
                                                                 field_lines, lines - lines_found - field_lines))
print('visio-text: %d of %d of vsd2text\'s words held (%d binary drawings; %d words it prints wrongly left out): '
      'recall %.1f%% (goal 95%%)' % (words_found, words, len(files), misread, 100.0 * words_found / words))
PY

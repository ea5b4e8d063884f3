/*
 * Holds styled text as a string plus two lists of runs, one for characters and one for paragraphs,
 * and keeps all three in step through every edit. Edits clip their range, rebuild or extend the
 * run lists, change the text if needed, and then let the paragraph at a join take the attributes
 * of its first character. The data is shared between copies and detached on the first non-const
 * access through `d`, so checks that can end an edit early are best made before such access.
 * Strings with a single run also share their lists through small per-thread caches.
 */
#include "AttributedString.h"

#include <QtCore/QSharedData>
#include <QtCore/QStringList>

#include <algorithm>

class AttributedStringData : public QSharedData
{
public:
    QString text;
    QList<CharacterRun> characterRuns;
    QList<ParagraphRun> paragraphRuns;
};

namespace detail {

// Run lists cover [0, text length) without gaps; every edit rebuilds the affected list and
// merges equal neighbours, which keeps them canonical so equality can compare them directly.

void clipRange(int total, int *start, int *length)
{
    *start = std::clamp(*start, 0, total);
    *length = std::clamp(*length, 0, total - *start);
}

// Binary search for the last run that starts at or before `position`. With runs starting at 0, 5
// and 9, position 5 gives upper_bound index 2 and so returns 1. The runs must be sorted by start.
// The result is -1 for an empty list, and a position past the last run still yields that run, so a
// caller that can meet gaps must check end() itself.
template<typename T>
int runIndexAt(const QList<AttributeRun<T>> &runs, int position)
{
    auto it = std::upper_bound(runs.cbegin(), runs.cend(), position,
                               [](int pos, const AttributeRun<T> &run) { return pos < run.start; });
    return int(it - runs.cbegin()) - 1;
}

template<typename T>
void appendRun(QList<AttributeRun<T>> *runs, int start, int length, const T &value)
{
    // Dropping empty pieces here lets callers pass the results of clipping without testing them
    // first.
    if (length <= 0)
        return;
    // Equal values alone are not enough to merge: the new piece must also begin exactly where the
    // last run ends.
    if (!runs->isEmpty() && runs->last().value == value && runs->last().end() == start) {
        runs->last().length += length;
        return;
    }
    runs->append({start, length, value});
}

/// The runs over [start, start + length), shifted so that `start` becomes `offset`.
template<typename T>
void appendSlice(QList<AttributeRun<T>> *out, const QList<AttributeRun<T>> &runs, int start, int length, int offset)
{
    if (length <= 0)
        return;
    const int end = start + length;
    // Starts at the run holding `start`; max() turns the -1 of an empty list into an index the
    // loop condition rejects. With A over [0, 5) and B over [5, 9), start 3, length 4 and offset
    // 10 give A at 10 for 2 and B at 12 for 2.
    for (int i = std::max(0, runIndexAt(runs, start)); i < runs.size() && runs[i].start < end; ++i) {
        const int from = std::max(start, runs[i].start);
        const int to = std::min(end, runs[i].end());
        appendRun(out, from - start + offset, to - from, runs[i].value);
    }
}

// Replaces [start, start + length) by the first `insertedLength` units of `inserted`; `total` is
// the text length before the edit. With total 10, start 4, length 3 and insertedLength 2, the head
// stays [0, 4), the insertion lands on [4, 6) and the old [7, 10) moves to [6, 9). The pieces are
// appended in order, so equal neighbours also merge across both seams.
template<typename T>
void splice(QList<AttributeRun<T>> *runs, int total, int start, int length, const QList<AttributeRun<T>> &inserted,
            int insertedLength)
{
    QList<AttributeRun<T>> result;
    result.reserve(runs->size() + inserted.size() + 1);
    appendSlice(&result, *runs, 0, start, 0);
    appendSlice(&result, inserted, 0, insertedLength, start);
    appendSlice(&result, *runs, start + length, total - start - length, start + insertedLength);
    *runs = std::move(result);
}

// The backward search begins at index - 1, so a '\n' at `index` still belongs to the paragraph it
// ends. In "ab\ncd", index 2 gives [0, 3) and index 3 gives [3, 5). Index 0 is handled apart
// because lastIndexOf() takes -1 to mean the last character. At the end of a text that ends in
// '\n' the result is an empty range.
void paragraphBounds(const QString &text, int index, int *start, int *end)
{
    *start = index > 0 ? int(text.lastIndexOf(QLatin1Char('\n'), index - 1)) + 1 : 0;
    const int newline = index < text.size() ? int(text.indexOf(QLatin1Char('\n'), index)) : -1;
    *end = newline < 0 ? int(text.size()) : newline + 1;
}

/// Gives every paragraph that overlaps [from, to] the attributes of its first character.
void normaliseParagraphs(AttributedStringData *d, int from, int to)
{
    // The text and the paragraph runs must both already be in their edited state, since the bounds
    // come from the one and the values from the other.
    const int total = int(d->text.size());
    int start = 0;
    int end = 0;
    for (int position = from; position < total && position <= to; position = end) {
        paragraphBounds(d->text, position, &start, &end);
        const int first = runIndexAt(d->paragraphRuns, start);
        // When the run at the paragraph's start reaches its end, the paragraph is already uniform;
        // `continue` still moves on to `end`.
        if (first < 0 || d->paragraphRuns[first].end() >= end)
            continue;
        const ParagraphAttributes value = d->paragraphRuns[first].value;
        splice(&d->paragraphRuns, total, start, end - start, {{0, end - start, value}}, end - start);
    }
}

// Optional attributes appear only when set, which keeps the line for plain text short. Colours are
// written with their alpha, so two that differ only in opacity can be told apart.
QString describeCharacter(const CharacterAttributes &a)
{
    QStringList parts;
    parts << a.fontFamily << a.fontName << QString::number(a.fontSize) << QStringLiteral("w%1").arg(a.fontWeight);
    if (a.italic)
        parts << QStringLiteral("italic");
    if (a.underline)
        parts << QStringLiteral("underline 0x%1").arg(a.underline, 0, 16);
    if (a.underlineColor)
        parts << QStringLiteral("underline colour ") + a.underlineColor->name(QColor::HexArgb);
    if (a.strikethrough)
        parts << QStringLiteral("strike 0x%1").arg(a.strikethrough, 0, 16);
    if (a.strikethroughColor)
        parts << QStringLiteral("strike colour ") + a.strikethroughColor->name(QColor::HexArgb);
    if (a.shadow)
        parts << QStringLiteral("shadow %1 %2,%3 blur %4")
                     .arg(a.shadow->color.name(QColor::HexArgb))
                     .arg(a.shadow->offset.x())
                     .arg(a.shadow->offset.y())
                     .arg(a.shadow->blurRadius);
    if (a.outline)
        parts << QStringLiteral("outline");
    parts << a.foregroundColor.name(QColor::HexArgb);
    if (a.backgroundColor)
        parts << QStringLiteral("bg ") + a.backgroundColor->name(QColor::HexArgb);
    if (a.baselineOffset != 0)
        parts << QStringLiteral("baseline %1").arg(a.baselineOffset);
    if (a.superscript)
        parts << QStringLiteral("super %1").arg(a.superscript);
    // Tests whether a value is present, not whether it is zero: an explicit kerning of 0 is
    // printed, unlike a baseline offset of 0.
    if (a.kerning)
        parts << QStringLiteral("kern %1").arg(*a.kerning);
    if (a.forcedCase != ForcedCase::None)
        parts << QStringLiteral("case %1").arg(int(a.forcedCase));
    if (!a.link.isEmpty())
        parts << QStringLiteral("link ") + a.link;
    return parts.join(QLatin1Char(' '));
}

QString describeParagraph(const ParagraphAttributes &a)
{
    QStringList stops;
    for (qreal stop : a.tabStops)
        stops << QString::number(stop);
    return QStringLiteral("align %1 indent %2/%3 line %4 spacing %5/%6 tabs [%7]")
        .arg(int(a.alignment))
        .arg(a.firstLineHeadIndent)
        .arg(a.headIndent)
        .arg(a.lineSpacing)
        .arg(a.paragraphSpacingBefore)
        .arg(a.paragraphSpacingAfter)
        .arg(stops.join(QLatin1Char(',')));
}

} // namespace detail

namespace {

// Texts with one run of equal attributes over equal lengths (a document's many short labels)
// share one run list, copied only when one of them changes its runs. Each thread keeps the
// last list of one run it met for each of a few lengths.
template<typename T>
QList<AttributeRun<T>> &keptOneRunList(int length)
{
    static constexpr int keptLengths = 64;
    thread_local QList<AttributeRun<T>> kept[keptLengths];
    // Lengths that are equal modulo 64 compete for one slot: 5 and 69 both use slot 5, and the
    // later one evicts the earlier. Eviction costs only sharing, because strings that hold the old
    // list keep it alive. `length` must not be negative.
    return kept[length % keptLengths];
}

// Does not look at the run's start, which works because the lists put in the slots begin at 0. An
// unused slot is an empty list and so never matches.
template<typename T>
bool isOneRun(const QList<AttributeRun<T>> &list, int length, const T &value)
{
    return list.size() == 1 && list.first().length == length && list.first().value == value;
}

/// The list of one run of `value` over [0, length).
template<typename T>
QList<AttributeRun<T>> oneRunList(int length, const T &value)
{
    QList<AttributeRun<T>> &kept = keptOneRunList<T>(length);
    if (!isOneRun(kept, length, value))
        kept = QList<AttributeRun<T>> {{0, length, value}};
    return kept;
}

/// `runs` (one run from 0) or an equal list met before; a new list is taken from `given` when
/// it equals `runs`, so that it stays shared with the caller's.
template<typename T>
void shareOneRunList(QList<AttributeRun<T>> *runs, const QList<AttributeRun<T>> &given)
{
    // constFirst() reads without detaching the list. The reference points into `runs`, so it must
    // not be used once `*runs` is assigned below.
    const AttributeRun<T> &run = runs->constFirst();
    QList<AttributeRun<T>> &kept = keptOneRunList<T>(run.length);
    if (!isOneRun(kept, run.length, run.value))
        kept = *runs == given ? given : *runs;
    *runs = kept;
}

// Strings made empty share one data until they change: most graphics never get text.
const QSharedDataPointer<AttributedStringData> &emptyData()
{
    // This static pointer keeps its own reference for good, so a string using the data is never
    // its sole owner. The first non-const access therefore detaches, and an edit cannot reach the
    // shared empty data.
    static const QSharedDataPointer<AttributedStringData> empty(new AttributedStringData);
    return empty;
}

} // namespace

AttributedString::AttributedString()
    : d(emptyData())
{
}

AttributedString::AttributedString(const QString &text, const TextAttributes &attributes)
    : d(new AttributedStringData)
{
    d->text = text;
    // An empty text gets no runs and its `attributes` are dropped, so it equals a
    // default-constructed string.
    if (!text.isEmpty()) {
        d->characterRuns = oneRunList(int(text.size()), attributes.character);
        d->paragraphRuns = oneRunList(int(text.size()), attributes.paragraph);
    }
}

// Defined here because QSharedDataPointer needs the complete AttributedStringData to copy or
// delete it, and the header only declares that class. A string that was moved from by construction
// has a null `d`: assign to it before calling anything that reads the text or the runs.
AttributedString::AttributedString(const AttributedString &) = default;
AttributedString &AttributedString::operator=(const AttributedString &) = default;
AttributedString::AttributedString(AttributedString &&) noexcept = default;
AttributedString &AttributedString::operator=(AttributedString &&) noexcept = default;
AttributedString::~AttributedString() = default;

const QString &AttributedString::text() const
{
    return d->text;
}

// Each separator is swapped for a single character, so indexes into the result are also valid in
// text().
QString AttributedString::plainText() const
{
    QString plain = d->text;
    plain.replace(QChar::LineSeparator, QLatin1Char('\n'));
    plain.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return plain;
}

int AttributedString::length() const
{
    return int(d->text.size());
}

bool AttributedString::isEmpty() const
{
    return d->text.isEmpty();
}

// The reference points into the string's data; take a copy of the list to keep it across an edit.
const QList<CharacterRun> &AttributedString::characterRuns() const
{
    return d->characterRuns;
}

// Neighbouring paragraphs with equal attributes are merged into one run, so the count can be lower
// than the number of paragraphs. Use paragraphRangeAt() to find where a paragraph begins and ends.
const QList<ParagraphRun> &AttributedString::paragraphRuns() const
{
    return d->paragraphRuns;
}

TextAttributes AttributedString::attributesAt(int index, int *effectiveStart, int *effectiveLength) const
{
    TextAttributes attributes;
    int start = 0;
    int length = 0;
    // Inside the text both lookups are sure to find a run, because the lists have no gaps. An
    // index equal to length() is outside and yields defaults with an extent of 0.
    if (index >= 0 && index < this->length()) {
        const CharacterRun &run = d->characterRuns[detail::runIndexAt(d->characterRuns, index)];
        attributes.character = run.value;
        attributes.paragraph = d->paragraphRuns[detail::runIndexAt(d->paragraphRuns, index)].value;
        start = run.start;
        length = run.length;
    }
    if (effectiveStart)
        *effectiveStart = start;
    if (effectiveLength)
        *effectiveLength = length;
    return attributes;
}

CharacterAttributes AttributedString::characterAttributesAt(int index) const
{
    return attributesAt(index).character;
}

ParagraphAttributes AttributedString::paragraphAttributesAt(int index) const
{
    return attributesAt(index).paragraph;
}

void AttributedString::setCharacterAttributes(int start, int length, const CharacterAttributes &attributes)
{
    detail::clipRange(this->length(), &start, &length);
    // Returning here leaves data shared with other copies undetached.
    if (length == 0)
        return;
    detail::splice(&d->characterRuns, this->length(), start, length, {{0, length, attributes}}, length);
}

void AttributedString::setParagraphAttributes(int start, int length, const ParagraphAttributes &attributes)
{
    detail::clipRange(this->length(), &start, &length);
    int first = 0;
    int firstEnd = 0;
    int last = 0;
    int lastEnd = 0;
    detail::paragraphBounds(d->text, start, &first, &firstEnd);
    // Looks at the last character in the range, not the position after it. In "ab\ncd" the range
    // 0+3 ends with the '\n' at index 2, so only the first paragraph changes; index 3 would have
    // drawn in the second.
    detail::paragraphBounds(d->text, length > 0 ? start + length - 1 : start, &last, &lastEnd);
    const int span = lastEnd - first;
    // The span is empty for an empty text, or for an empty last paragraph after a final '\n':
    // there is no character to carry the attributes.
    if (span == 0)
        return;
    detail::splice(&d->paragraphRuns, this->length(), first, span, {{0, span, attributes}}, span);
}

void AttributedString::setAttributes(int start, int length, const TextAttributes &attributes)
{
    setCharacterAttributes(start, length, attributes.character);
    setParagraphAttributes(start, length, attributes.paragraph);
}

void AttributedString::replace(int start, int length, const QString &text)
{
    detail::clipRange(this->length(), &start, &length);
    // Inserting at 2 in "abcd" takes the attributes at 1, while replacing 2+1 takes those at 2. In
    // an empty text index 0 is out of range, so attributesAt() supplies defaults.
    const int source = length > 0 || start == 0 ? start : start - 1;
    replace(start, length, AttributedString(text, attributesAt(source)));
}

void AttributedString::replace(int start, int length, const AttributedString &text)
{
    detail::clipRange(this->length(), &start, &length);
    if (length == 0 && text.isEmpty())
        return;
    const int total = this->length();
    const int inserted = text.length();
    if (start == total && length == 0) {
        // Appending: extend the run lists in place, then fix the paragraph the join continues.
        for (const CharacterRun &run : text.d->characterRuns)
            detail::appendRun(&d->characterRuns, run.start + total, run.length, run.value);
        for (const ParagraphRun &run : text.d->paragraphRuns)
            detail::appendRun(&d->paragraphRuns, run.start + total, run.length, run.value);
        // `total` still holds the old length here, which is the index of the first appended
        // character and so the place to check for a continued paragraph.
        d->text += text.d->text;
        detail::normaliseParagraphs(d.data(), total, total);
        return;
    }
    // Both splices work with the length from before the edit, and normaliseParagraphs() needs the
    // new text, so it has to come last.
    detail::splice(&d->characterRuns, total, start, length, text.d->characterRuns, inserted);
    detail::splice(&d->paragraphRuns, total, start, length, text.d->paragraphRuns, inserted);
    d->text.replace(start, length, text.d->text);
    // Removing text can join two paragraphs. Deleting the '\n' of "a\nb" leaves "ab" with two
    // paragraph runs; the call with from and to both 1 finds the paragraph [0, 2) and gives it the
    // attributes of 'a'.
    detail::normaliseParagraphs(d.data(), start, start + inserted);
}

void AttributedString::append(const AttributedString &text)
{
    replace(length(), 0, text);
}

void AttributedString::append(const QString &text, const TextAttributes &attributes)
{
    append(AttributedString(text, attributes));
}

void AttributedString::append(const QString &text, const CharacterAttributes &character,
                              const ParagraphAttributes &paragraph)
{
    append(AttributedString(text, TextAttributes{character, paragraph}));
}

AttributedString AttributedString::fromRuns(const QString &text, const QList<CharacterRun> &characterRuns,
                                           const QList<ParagraphRun> &paragraphRuns)
{
    AttributedString result;
    // data() detaches from the shared empty data. The raw pointer then stays valid because
    // `result` is not copied before it is returned.
    AttributedStringData *d = result.d.data();
    d->text = text;
    const int total = int(text.size());
    for (const CharacterRun &run : characterRuns) {
        // A run must start exactly where the stored ones end, so a gap, an overlap or a wrong
        // order discards the whole list. Runs of length 0 pass and are dropped by appendRun().
        if (run.start != (d->characterRuns.isEmpty() ? 0 : d->characterRuns.last().end()) || run.length < 0
            || run.end() > total) {
            d->characterRuns.clear();
            break;
        }
        detail::appendRun(&d->characterRuns, run.start, run.length, run.value);
    }
    // Also catches runs that stop short: if they reach 8 in a text of 10, all 10 characters get
    // defaults. For an empty text appendRun() adds nothing and the list stays empty.
    if (d->characterRuns.isEmpty() || d->characterRuns.last().end() != total) {
        d->characterRuns.clear();
        detail::appendRun(&d->characterRuns, 0, total, CharacterAttributes());
    }
    int start = 0;
    int end = 0;
    for (int position = 0; position < total; position = end) {
        detail::paragraphBounds(text, position, &start, &end);
        const int index = detail::runIndexAt(paragraphRuns, start);
        // The run found may end before the paragraph starts. With runs over [0, 2) and [5, 9), a
        // paragraph starting at 3 finds the first, whose end 2 is not past 3, and gets defaults.
        // The search relies on `paragraphRuns` being sorted by start.
        const bool covered = index >= 0 && paragraphRuns[index].end() > start;
        detail::appendRun(&d->paragraphRuns, start, end - start,
                          covered ? paragraphRuns[index].value : ParagraphAttributes());
    }
    // Texts made over the same runs (a reader's many labels) hold their attributes once: lists
    // of one run are shared with earlier equal ones, others that needed no repair are the
    // caller's lists.
    if (d->characterRuns.size() == 1)
        shareOneRunList(&d->characterRuns, characterRuns);
    else if (d->characterRuns == characterRuns)
        d->characterRuns = characterRuns;
    if (d->paragraphRuns.size() == 1)
        shareOneRunList(&d->paragraphRuns, paragraphRuns);
    else if (d->paragraphRuns == paragraphRuns)
        d->paragraphRuns = paragraphRuns;
    return result;
}

AttributedString AttributedString::substring(int start, int length) const
{
    detail::clipRange(this->length(), &start, &length);
    AttributedString result;
    result.d->text = d->text.mid(start, length);
    // Runs cut by the range keep only the part inside it, and offset 0 moves them to the start of
    // the new text.
    detail::appendSlice(&result.d->characterRuns, d->characterRuns, start, length, 0);
    detail::appendSlice(&result.d->paragraphRuns, d->paragraphRuns, start, length, 0);
    detail::normaliseParagraphs(result.d.data(), 0, 0);
    return result;
}

void AttributedString::paragraphRangeAt(int index, int *start, int *length) const
{
    int first = 0;
    int end = 0;
    // An index equal to length() is allowed, as for a caret at the end: in "ab\n", index 3 gives
    // start 3 and length 0.
    detail::paragraphBounds(d->text, std::clamp(index, 0, this->length()), &first, &end);
    if (start)
        *start = first;
    if (length)
        *length = end - first;
}

// Copies that still share their data compare equal without reading the text. Otherwise the lists
// can be compared run by run, since equal styling always yields the same merged runs.
bool operator==(const AttributedString &a, const AttributedString &b)
{
    return a.d == b.d
        || (a.d->text == b.d->text && a.d->characterRuns == b.d->characterRuns
            && a.d->paragraphRuns == b.d->paragraphRuns);
}

QString describeAttributedString(const AttributedString &text)
{
    QString out = QStringLiteral("\"%1\"\n").arg(text.text());
    // Ranges are printed as start+length, so 3+5 covers indexes 3 to 7. The description is filled
    // in last because a "%1" inside a link or font name would be replaced by an arg() that
    // followed it.
    for (const CharacterRun &run : text.characterRuns())
        out += QStringLiteral("  chars %1+%2: %3\n").arg(run.start).arg(run.length).arg(detail::describeCharacter(run.value));
    for (const ParagraphRun &run : text.paragraphRuns())
        out += QStringLiteral("  para %1+%2: %3\n").arg(run.start).arg(run.length).arg(detail::describeParagraph(run.value));
    return out;
}

/*
 * Presents a graphic's text as styles, one per character run, and writes a change made on such a
 * style back to that run. The constructor builds the styles on top of the graphic's text style and
 * then listens to them; styleDidChange() compares a style with the snapshot kept in its run and
 * puts the differences into a copy of the text, which is set back in one step. Run ranges are
 * taken at construction and not moved afterwards, so the object describes the text as it was then.
 * The graphic is held weakly, and a change that comes after it is gone does nothing.
 */
#include "TextRunStyles.h"

#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/TextStyles/VSStyleAttribute.h>
#include <Vanta/CachedDowncast.h>

namespace {

/// The attributes whose value differs between `before` and `after`.
std::vector<const VSStyleAttribute *> changedAttributes(const TextAttributes &before, const TextAttributes &after)
{
    std::vector<const VSStyleAttribute *> changed;
    for (const VSStyleAttribute *attribute : VSStyleAttribute::attributes())
        if (attribute->valueIn(before) != attribute->valueIn(after))
            changed.push_back(attribute);
    return changed;
}

} // namespace

TextRunStyles::TextRunStyles(const GraphicPtr &graphic) : m_graphic(graphic)
{
    auto *solid = cachedDowncast<SolidGraphic>(graphic.get());
    if (!solid)
        return;
    const AttributedString &contents = solid->textContents();
    if (!contents.isEmpty()) {
        // Each run's style cascades on the text style and sets what the run has otherwise.
        const VSStylePtr base = solid->textStyle();
        // Without a text style, default attributes are what each run is compared with.
        const TextAttributes inherited = base ? base->textAttributes() : TextAttributes();
        for (const CharacterRun &run : contents.characterRuns()) {
            const TextAttributes attributes = contents.attributesAt(run.start);
            VSStylePtr style = VSStyle::create();
            if (base)
                style->setCascadeStyles({base});
            for (const VSStyleAttribute *attribute : VSStyleAttribute::attributes()) {
                const QVariant value = attribute->valueIn(attributes);
                // Only differences are stored, so everything else keeps following the text style.
                // With a base size of 12 and a run of size 18 in the same family, the run's style
                // sets the size and not the family.
                if (value != attribute->valueIn(inherited))
                    style->setValue(value, attribute, false);
            }
            // The snapshot is read from the finished style, not from the run, so later comparisons
            // set two readings of the same style against each other.
            m_runs.push_back({style, run.start, run.length, style->textAttributes()});
        }
    }
    if (m_runs.empty()) {
        // The graphic's text style: the graphic follows it (and registers its undo) itself.
        if (const VSStylePtr style = textStyleOf(*solid))
            m_styles.push_back(style);
        return;
    }
    for (Run &run : m_runs) {
        // Listening starts once every style is filled; the values set above would otherwise come
        // back as edits.
        run.style->addListener(this);
        m_styles.push_back(run.style);
    }
}

bool TextRunStyles::hasText(const Graphic &graphic)
{
    const auto *solid = cachedDowncast<const SolidGraphic>(&graphic);
    return solid && !solid->textContents().isEmpty();
}

VSStylePtr TextRunStyles::textStyleOf(const Graphic &graphic)
{
    const auto *solid = cachedDowncast<const SolidGraphic>(&graphic);
    return solid ? solid->textStyle() : nullptr;
}

TextRunStyles::~TextRunStyles()
{
    // The styles are shared and may be held elsewhere after this object is gone, so each must
    // forget its listener.
    for (Run &run : m_runs)
        run.style->removeListener(this);
}

TextRunStyles::Run *TextRunStyles::runOf(const VSStyle &style)
{
    // Compared by address, because two runs may hold equal values.
    for (Run &run : m_runs)
        if (run.style.get() == &style)
            return &run;
    return nullptr;
}

void TextRunStyles::styleWillChange(VSStyle &)
{
}

void TextRunStyles::styleDidChange(VSStyle &style)
{
    Run *run = runOf(style);
    const GraphicPtr graphic = m_graphic.lock();
    auto *solid = cachedDowncast<SolidGraphic>(graphic.get());
    if (!run || !solid)
        return;
    const TextAttributes after = style.textAttributes();
    const std::vector<const VSStyleAttribute *> changed = changedAttributes(run->before, after);
    // Moved on before the text is set, so the next change is measured from this one and does not
    // apply the same attributes again.
    run->before = after;
    if (changed.empty())
        return;
    AttributedString text = solid->textContents();
    // Clamped in case the text is now shorter: a run starting at 4 with length 6 in a text of 8
    // characters ends at 8.
    const int end = std::min(run->start + run->length, text.length());
    // Each piece keeps what it has of its own; only the changed attributes take the new value.
    for (int at = run->start; at < end;) {
        int pieceStart = 0;
        int pieceLength = 0;
        TextAttributes attributes = text.attributesAt(at, &pieceStart, &pieceLength);
        // A piece may reach beyond the run, so it is cut off at the run's end.
        const int pieceEnd = std::min(end, pieceStart + pieceLength);
        for (const VSStyleAttribute *attribute : changed)
            if (!attribute->isParagraphAttribute())
                attribute->applyTo(attributes, attribute->valueIn(after));
        text.setCharacterAttributes(at, pieceEnd - at, attributes.character);
        // Moves on by at least one character, so a piece of no length cannot stall the loop.
        at = std::max(pieceEnd, at + 1);
    }
    // The bound lets an empty range still reach its paragraph: with start and end both 4 it is 5,
    // so the loop runs once if the text has at least 4 characters.
    for (int at = run->start; at < std::max(end, run->start + 1) && at <= text.length();) {
        int paragraphStart = 0;
        int paragraphLength = 0;
        text.paragraphRangeAt(at, &paragraphStart, &paragraphLength);
        TextAttributes attributes;
        attributes.paragraph = text.paragraphAttributesAt(paragraphStart);
        bool paragraphChanged = false;
        for (const VSStyleAttribute *attribute : changed) {
            if (attribute->isParagraphAttribute()) {
                attribute->applyTo(attributes, attribute->valueIn(after));
                paragraphChanged = true;
            }
        }
        // The whole paragraph is set, even where it begins before the run or ends after it.
        if (paragraphChanged)
            text.setParagraphAttributes(paragraphStart, paragraphLength, attributes.paragraph);
        // A paragraph of no length would leave the position where it is and repeat for ever.
        if (paragraphLength <= 0)
            break;
        at = paragraphStart + paragraphLength;
    }
    // Text that already had the values is not set again, so no needless change is made to the
    // graphic.
    if (text != solid->textContents())
        solid->setTextContents(text);
}

/*
 * Turns an editor's selection into styles that hold just what differs from the editor's base
 * style. A caret yields one style, made of the typing attributes and the paragraph attributes at
 * that place; a longer range is walked run by run. Ranges are taken one after the other, so a run
 * that two ranges touch is listed twice.
 */
#include "EditorSelectionStyles.h"

#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/TextStyles/VSStyleAttribute.h>
#include <TavloShapes/TextStyles/VSStyledTextView.h>

namespace {

/// A style cascading on `base` that sets what `attributes` has otherwise.
VSStylePtr styleOf(const TextAttributes &attributes, const VSStylePtr &base)
{
    VSStylePtr style = VSStyle::create();
    style->setCascadeStyles({base});
    const TextAttributes inherited = base->textAttributes();
    for (const VSStyleAttribute *attribute : VSStyleAttribute::attributes()) {
        const QVariant value = attribute->valueIn(attributes);
        if (value != attribute->valueIn(inherited))
            style->setValue(value, attribute, false);
    }
    return style;
}

} // namespace

std::vector<VSStylePtr> editorSelectionStyles(const VSStyledTextView &editor)
{
    std::vector<VSStylePtr> styles;
    const AttributedString text = editor.contents();
    const VSStylePtr &base = editor.textStorage().baseStyle();
    for (const VTTextRange &range : editor.selectedRanges()) {
        if (range.length <= 0) {
            TextAttributes attributes;
            attributes.character = editor.typingAttributes();
            // A caret behind the last character has no character of its own: in a text of length
            // 5, location 5 reads index 4.
            if (!text.isEmpty())
                attributes.paragraph = text.paragraphAttributesAt(std::clamp(range.location, 0, text.length() - 1));
            styles.push_back(styleOf(attributes, base));
            continue;
        }
        for (int at = range.location; at < std::min(range.end(), text.length());) {
            int runStart = 0;
            int runLength = 0;
            const TextAttributes attributes = text.attributesAt(at, &runStart, &runLength);
            styles.push_back(styleOf(attributes, base));
            // Goes on at the run's end; the step of at least one keeps the loop moving whatever
            // run is reported.
            at = std::max(at + 1, runStart + runLength);
        }
    }
    return styles;
}

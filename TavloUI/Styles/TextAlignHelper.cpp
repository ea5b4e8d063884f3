/*
 * Carries out the horizontal alignment and vertical placement commands on text. Alignment goes
 * through the list that editableTextsOfGraphics collects, so it reaches graphics that have text or
 * are being edited. Placement walks the graphics itself and therefore also reaches solid graphics
 * that are still empty. The two can... queries follow the same walks as the commands they stand
 * for.
 */
#include "TextAlignHelper.h"

#include "StyleStrings.h"
#include "VTEditableText.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/TextStyles/VSStyledTextView.h>

TextAlignHelper &TextAlignHelper::sharedTextAlignHelper()
{
    static TextAlignHelper helper;
    return helper;
}

void TextAlignHelper::align(int alignment, const GraphicList &graphics)
{
    // Keeps the index into the table below and the enum cast within range.
    if (alignment < 0 || alignment > 3)
        return;
    // The order must follow the command's numbers: alignment 2 picks TextAlignment::Right.
    static constexpr TextAlignment paragraphAlignments[] = {TextAlignment::Left, TextAlignment::Centered,
                                                            TextAlignment::Right, TextAlignment::Justified};
    for (const VTEditableText &text : editableTextsOfGraphics(graphics)) {
        // A text being typed aligns the paragraphs of its editor's selection.
        if (VSStyledTextView *editor = text.solidGraphic()->textArea()->personalEditor())
            editor->setAlignmentOfSelectedParagraphs(paragraphAlignments[alignment]);
        else
            text.solidGraphic()->setHorizontalAlignment(VTTextHorizontalAlignment(alignment));
    }
    // A tool's prototype keeps the alignment for the text of the graphics the tool makes.
    for (const GraphicPtr &graphic : graphics)
        if (auto *solid = dynamic_cast<SolidGraphic *>(graphic.get()); solid && !solid->layer() && !solid->group())
            SolidGraphic::graphicNeedsStylePostProcessed(*solid);
    nameUndoAction(graphics, "Alignment");
}

void TextAlignHelper::place(int placement, const GraphicList &graphics)
{
    if (placement < 0 || placement > 2)
        return;
    for (const GraphicPtr &graphic : graphics) {
        // Tested before the casts, so a locked group is skipped together with its members.
        if (graphic->isLocked())
            continue;
        if (auto *solid = dynamic_cast<SolidGraphic *>(graphic.get()))
            solid->setTextPlacement(VTTextVerticalPlacement(placement));
        else if (auto *group = dynamic_cast<Group *>(graphic.get()))
            place(placement, group->graphics());
    }
    // A nested call has already named the action for its group's members; the outer call repeats
    // the same name through its own first graphic.
    nameUndoAction(graphics, "Alignment");
}

bool TextAlignHelper::canAlignGraphics(const GraphicList &graphics) const
{
    return !editableTextsOfGraphics(graphics).empty();
}

// Stops at the first unlocked solid graphic. A group whose members are all locked, or an empty
// one, does not count.
bool TextAlignHelper::canPlaceGraphics(const GraphicList &graphics) const
{
    for (const GraphicPtr &graphic : graphics) {
        if (graphic->isLocked())
            continue;
        if (dynamic_cast<const SolidGraphic *>(graphic.get()))
            return true;
        if (const auto *group = dynamic_cast<const Group *>(graphic.get()); group && canPlaceGraphics(group->graphics()))
            return true;
    }
    return false;
}

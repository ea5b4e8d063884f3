// Graphic members that need the text types: notes.
#include "Graphic.h"

#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/UndoStrings.h>

// Keeps a graphic's notes in its rare data, storing empty text as null and reading null back as
// one shared empty string.
const AttributedString &Graphic::notes() const
{
    static const AttributedString empty;
    const std::shared_ptr<const AttributedString> &notes = rare().notes;
    return notes ? *notes : empty;
}

void Graphic::setNotes(const AttributedString &notes)
{
    if (notes == this->notes())
        return;
    // Holding the old pointer keeps the former text alive for undo, without copying it.
    auto old = rare().notes;
    willChange();
    ownRare().notes = notes.isEmpty() ? nullptr : std::make_shared<const AttributedString>(notes);
    registerUndo(
        [old](Graphic &g) { g.setNotes(old ? *old : AttributedString()); }, UndoStrings::tr("Change Notes"));
    didChange(GraphicChangeKind::Data);
}

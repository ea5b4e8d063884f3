// Graphic members that need the text types: notes.
#include "Graphic.h"

#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/UndoStrings.h>

const AttributedString &Graphic::notes() const
{
    static const AttributedString empty;
    return m_notes ? *m_notes : empty;
}

void Graphic::setNotes(const AttributedString &notes)
{
    if (notes == this->notes())
        return;
    auto old = m_notes;
    willChange();
    m_notes = notes.isEmpty() ? nullptr : std::make_shared<const AttributedString>(notes);
    registerUndo(
        [old](Graphic &g) { g.setNotes(old ? *old : AttributedString()); }, UndoStrings::tr("Change Notes"));
    didChange(GraphicChangeKind::Data);
}

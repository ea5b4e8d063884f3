/*
 * Labels the undo action of a style change with its localized name.
 */
#include "StyleStrings.h"

#include <Vanta/UndoManager.h>

void nameUndoAction(const GraphicList &graphics, const char *key)
{
    if (!key || graphics.empty())
        return;
    if (UndoManager *undo = graphics.front()->undoManager())
        undo->setActionName(StyleUndoStrings::tr(key));
}

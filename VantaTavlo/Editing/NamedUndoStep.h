#pragma once
// One undo step named `name` around what `body` changes; a step in which nothing changed
// names nothing.

#include <Vanta/UndoManager.h>

#include <QtCore/QString>

template<typename F>
void namedStep(UndoManager *undo, const QString &name, F &&body)
{
    if (!undo) {
        body();
        return;
    }
    undo->beginUndoGrouping();
    body();
    undo->setActionName(name);
    undo->endUndoGrouping();
}

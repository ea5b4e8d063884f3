#pragma once
// The "UndoStrings" table: names of undoable actions as the Undo and Redo menu items show them.

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

struct UndoStrings
{
    static QString tr(const char *text) { return QCoreApplication::translate("UndoStrings", text); }
};

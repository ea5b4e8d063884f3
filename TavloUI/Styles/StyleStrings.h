#pragma once
// The string tables of the style chits, the style widget and the text helpers: the
// application's default table "Localizable" for titles, and "UndoStrings" for undo names.

#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/VFLocalization.h>

#include <QtCore/QString>

struct StyleStrings
{
    static constexpr const char *tableName = "Localizable";
    static QString tr(const char *key) { return VFLocalizedString(tableName, key); }
};

struct StyleUndoStrings
{
    static constexpr const char *tableName = "UndoStrings";
    static QString tr(const char *key) { return VFLocalizedString(tableName, key); }
};

/// Names the undo action `key` (looked up in "UndoStrings") on the undo manager of the first
/// graphic; nothing for no graphics, no key or a graphic without undo manager.
void nameUndoAction(const GraphicList &graphics, const char *key);

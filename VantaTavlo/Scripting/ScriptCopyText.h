#pragma once
// Copy As JavaScript: the text of a script that makes copied graphics again. Each graphic is
// one make command with the properties a script can set (as the scripting classes read them);
// a group is its members' commands and an assemble; lines are glued to the copied graphics
// they connect last. Every text is written as an escaped literal: names and texts that hold
// quotes or script code stay data when the script runs.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QString>

namespace ScriptCopyText {
/// The script for `graphics` (in canvas order); it makes them in the document it runs in (or the
/// front document), on the canvas its window shows, or its first canvas without a window.
VANTATAVLOAPP_EXPORT QString scriptFor(const GraphicList &graphics);
/// `text` as a script string literal.
VANTATAVLOAPP_EXPORT QString literal(const QString &text);
}

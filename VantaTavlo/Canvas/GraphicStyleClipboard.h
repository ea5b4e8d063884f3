#pragma once
// A graphic's style on the clipboard: what Copy Object Style puts there and Paste Object Style
// takes (every kind of style, as a graphic style).

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

class UndoManager;

namespace GraphicStyleClipboard {
/// Puts every kind of style of `graphic` on the clipboard, in place of what it held.
VANTATAVLOAPP_EXPORT void copyStyleOf(const Graphic &graphic);
/// Gives the clipboard's style to each of `graphics` that is unlocked and takes it, as one undo
/// step of `undo` named "Paste Style" when any did; false when none did or the clipboard holds
/// no style.
VANTATAVLOAPP_EXPORT bool pasteStyleOnto(const GraphicList &graphics, UndoManager *undo);
} // namespace GraphicStyleClipboard

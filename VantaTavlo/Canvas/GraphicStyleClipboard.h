#pragma once
// A graphic's style on the clipboard: what Copy Object Style puts there and Paste Object Style
// takes (every kind of style, as a graphic style).

#include <VantaTavloApp/VantaTavloAppExport.h>

class Graphic;

namespace GraphicStyleClipboard {
/// Puts every kind of style of `graphic` on the clipboard, in place of what it held.
VANTATAVLOAPP_EXPORT void copyStyleOf(const Graphic &graphic);
} // namespace GraphicStyleClipboard

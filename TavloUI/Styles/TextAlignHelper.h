#pragma once
// Applies the two text-position commands to graphics (horizontal alignment of the text and
// its vertical placement in the shape) and tells menu validation whether graphics take them.
// Keeps no state. Main thread only.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>

class TAVLOUI_EXPORT TextAlignHelper
{
public:
    static TextAlignHelper &sharedTextAlignHelper();

    /// Sets `alignment` (0 left, 1 centre, 2 right, 3 justified) on the graphic owning each
    /// editable text of the graphics, and names the undo action "Alignment".
    void align(int alignment, const GraphicList &graphics);
    /// Sets `placement` (0 top, 1 middle, 2 bottom) on every unlocked solid graphic, going
    /// into unlocked groups; locked graphics and groups are left whole. Names the undo
    /// action "Alignment".
    void place(int placement, const GraphicList &graphics);
    /// Whether the graphics have an editable text.
    bool canAlignGraphics(const GraphicList &graphics) const;
    /// Whether place() would reach a solid graphic.
    bool canPlaceGraphics(const GraphicList &graphics) const;
};

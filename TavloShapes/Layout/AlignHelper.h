#pragma once
// Lines graphics up: aligns their edges or centres in a row or a column and spaces them, as
// the alignment palette and the Arrange menu ask. What they line up with follows the stored
// behaviour preference: the first graphic, the rectangle around them all, or the canvas.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

class VFPreference;
class VTModel;

/// How the graphics of a row or column are spaced: 0 not at all (alignment only), 1 one after
/// the other with the canvas's spacing between them, 2 spread evenly.
enum class VTSpacingType : int { None = 0, Offset = 1, Even = 2 };

/// What the graphics are aligned with: 0 the first of them, 1 the rectangle enclosing them
/// all, 2 the canvas (the bounds of its graphics when the canvas is infinite).
enum class AlignHelperBehavior : int { FirstObject = 0, SelectionBounds = 1, Canvas = 2 };

class TAVLOSHAPES_EXPORT AlignHelper
{
public:
    /// The helper the menu commands share.
    static AlignHelper &alignHelper();
    /// The shared preference "AlignBehavior": "FirstObject", "SelectionBounds" (default) or
    /// "Canvas".
    static VFPreference *alignBehaviorPreference();
    static AlignHelperBehavior behavior();

    /// The graphics that can be moved into line: editable, top level, not line labels and not
    /// lines glued to something (those follow what they are glued to).
    GraphicList alignableGraphics(const GraphicList &graphics) const;
    /// Arranges the graphics as a row: `alignment` 0 tops, 1 vertical centres, 2 bottoms, -1
    /// unchanged; then spaced left to right by `spacing`. One undo step; false when nothing
    /// moved or too few graphics can be aligned.
    bool makeRow(int alignment, VTSpacingType spacing, const GraphicList &graphics, VTModel &model) const;
    /// The same as a column: `alignment` 0 left edges, 1 horizontal centres, 2 right edges.
    bool makeColumn(int alignment, VTSpacingType spacing, const GraphicList &graphics, VTModel &model) const;

private:
    bool arrange(bool row, int alignment, VTSpacingType spacing, const GraphicList &graphics, VTModel &model) const;
};

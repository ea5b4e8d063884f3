#pragma once
// Laying out a canvas an import has just filled, and the line gluing the layout relies on.

#include <TavloShapes/Graphics/Graphic.h>

class LineGraphic;
class VTModel;

namespace ImportLayout {

/// Makes sure the layout code can see LineGraphic ends: installs line access for
/// LineGraphic unless some access is installed already. Call before gluing lines.
void ensureLineAccess();

/// Glues `line`'s tail and head (either may be null) directly, without going through the
/// installed access.
void glue(LineGraphic &line, const GraphicPtr &tail, const GraphicPtr &head);

/// Sets the canvas's layout info to a hierarchy of all its graphics (type 1, target 0,
/// orientation 0, laid out after import), making the info when the canvas has none.
void configureHierarchy(VTModel *model);

/// Gives the canvas its spaces between arranged objects (points) and hides the page breaks
/// of its document.
void arrangeWithSpacing(VTModel *model, double inRow, double inColumn);

/// The minor spacing of the canvas's grid (the default grid's when it has none).
double minorGridSpacing(const VTModel &model);

/// Lays out every top-level graphic of `model` and waits for the answer, so that steps after
/// the layout see the final geometry. A failed layout (no helper program, a crash) is logged
/// and leaves the graphics where they are; answers whether the layout ran.
bool layOutNow(VTModel *model);

} // namespace ImportLayout

#pragma once
// Making symbols on a canvas: a master kept on the portfolio's symbols canvas, and instances
// on ordinary canvases that take their look from it.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QString>

class VTModel;
class VTSelection;

namespace ReferenceGraphics {

/// Replaces the editable top-level selected graphics of `canvas` with an instance of a new
/// master named `name`: a copy of them (grouped when there are several) put on the
/// portfolio's symbols canvas. One undo step named "Create Symbol"; the instance ends up
/// selected. Null when nothing applies (no portfolio, nothing editable, or `canvas` is the
/// symbols canvas itself).
VANTATAVLOAPP_EXPORT GraphicPtr duplicateSelectionAsReferenceGraphics(VTModel &canvas, VTSelection &selection,
                                                                      const QString &name);
/// Gives the master of the one selected instance the styles the instance sets for itself;
/// the instance then follows it again. One undo step; false when nothing applies.
VANTATAVLOAPP_EXPORT bool copySelectionInstanceStyleToReference(VTModel &canvas, VTSelection &selection);

/// Makes `instance` the new form of its master `reference` (Update Symbol): a copy of the
/// instance, with everything it shows as its own, takes the master's place, name and position
/// on the symbols canvas; every instance of the master follows the copy, and `instance` drops
/// its overrides. One undo step named "Update Symbol"; answers `instance`, or null when nothing
/// applies (`reference` is not the master of `instance`, or either cannot change).
VANTATAVLOAPP_EXPORT GraphicPtr replaceReference(const GraphicPtr &reference, const GraphicPtr &instance);

} // namespace ReferenceGraphics

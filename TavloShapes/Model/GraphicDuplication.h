#pragma once
// Copies of a canvas's graphics that stay on their originals' layers.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QPointF>

class VTModel;
class VTSelection;

namespace GraphicDuplication {

/// Copies of the top-level graphics of `graphics` that sit on `canvas`, locked ones included,
/// each put in front on its original's layer, as one undo step named "Duplicate"; `selection`
/// (when given) becomes the copies. Graphics on locked layers are not copied. Answers the
/// copies; none, with nothing changed, when there is nothing to copy or the document is
/// read-only.
TAVLOSHAPES_EXPORT GraphicList duplicateGraphicsAndPreserveLayer(VTModel &canvas, const GraphicList &graphics,
                                                                 VTSelection *selection);

/// Copies of `originals` (top-level graphics of `canvas`, none twice) moved by `offset`, put
/// in front on their originals' layers as one undo step named "Duplicate"; `selection` (when
/// given) becomes the copies.
TAVLOSHAPES_EXPORT GraphicList insertCopies(VTModel &canvas, GraphicList originals, const QPointF &offset,
                                            VTSelection *selection);

} // namespace GraphicDuplication

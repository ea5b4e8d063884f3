#pragma once
// A double-click on a line in the canvas: it adds a label there and opens it for typing, or
// adds a point to the line there. Which one a plain double-click does is the tools page's
// "DoubleClickCreatesLabel" setting; Alt does the other.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QPointF>
#include <QtCore/Qt>

class GraphicView;
class LineGraphic;

namespace LineDoubleClick {

/// Whether a double-click at `point` with `modifiers` adds a label (else a point).
VANTATAVLOAPP_EXPORT bool addsLabel(Qt::KeyboardModifiers modifiers);
/// Does what a double-click at `point` on `line` does; false when it does nothing (a locked
/// line, a read-only canvas, a point on a Bezier line).
VANTATAVLOAPP_EXPORT bool perform(GraphicView &view, LineGraphic &line, const QPointF &point,
                                  Qt::KeyboardModifiers modifiers);
/// Adds a point at (the place on the line nearest) `point` to the segment nearest it, as one
/// undoable step; false for a Bezier line, whose points are anchors and controls.
VANTATAVLOAPP_EXPORT bool insertPoint(LineGraphic &line, const QPointF &point);

} // namespace LineDoubleClick

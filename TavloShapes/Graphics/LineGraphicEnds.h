#pragma once
// The outline a line end (arrow head) fills at a line's tip. Every named end draws as a
// filled arrow sized from the line width until the shared line-end table provides the
// named shapes; this is the one place that asks for them.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QPointF>
#include <QtCore/QString>
#include <QtGui/QPainterPath>

namespace LineGraphicEnds {

/// The filled outline of end `name` with its tip at `tip`, pointing along `angle` (degrees,
/// clockwise: the direction the line runs into the tip). Empty for no end.
TAVLOSHAPES_EXPORT QPainterPath lineEndPath(const QString &name, const QPointF &tip, double angle, double lineWidth);
/// How far an end reaches from its tip, for drawing bounds.
TAVLOSHAPES_EXPORT double lineEndExtent(const QString &name, double lineWidth);

} // namespace LineGraphicEnds

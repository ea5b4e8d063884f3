#include "GridDrawing.h"

#include <QtGui/QPainter>
#include <QtGui/QPen>

#include <cmath>

namespace GridDrawing {

static bool lineCountFits(double from, double to, double spacing)
{
    return (to - from) / spacing < double(MaximumLinesPerDirection);
}

bool drawGridWithSettingsInRect(QPainter &painter, const QColor &color, double spacing, const QRectF &rect,
                                const QPointF &origin, double lineWidth)
{
    if (!(spacing > 0.0) || !std::isfinite(spacing) || !rect.isValid())
        return false;
    if (!lineCountFits(rect.left(), rect.right(), spacing) || !lineCountFits(rect.top(), rect.bottom(), spacing))
        return false;
    painter.save();
    QPen pen(color, lineWidth);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    const double firstX = origin.x() + std::ceil((rect.left() - origin.x()) / spacing) * spacing;
    for (int i = 0;; ++i) {
        const double x = firstX + i * spacing;
        if (x > rect.right())
            break;
        painter.drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
    }
    const double firstY = origin.y() + std::ceil((rect.top() - origin.y()) / spacing) * spacing;
    for (int i = 0;; ++i) {
        const double y = firstY + i * spacing;
        if (y > rect.bottom())
            break;
        painter.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
    }
    painter.restore();
    return true;
}

} // namespace GridDrawing

/*
 * Draws rings on a solid graphic's magnets, converting window sizes to canvas lengths so that zoom
 * leaves them unchanged.
 */
#include "MagnetPainter.h"

#include <TavloShapes/Graphics/SolidGraphic.h>

#include <QtGui/QPainter>

#include <algorithm>

namespace MagnetPainter {

void drawMagnets(QPainter &painter, const Graphic &graphic, double pixelsPerPoint)
{
    const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic);
    if (!solid || solid->magnets().empty())
        return;
    // The lower bound keeps a zero scale from dividing by zero.
    const double unit = 1.0 / std::max(pixelsPerPoint, 1e-6);
    // At 2 pixels per point, 4.5 * 0.6 * 0.5 gives 1.35 points, or 2.7 window units.
    const double radius = MagnetImageWidth / 2 * 0.6 * unit;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 90, 200), unit));
    painter.setBrush(QColor(255, 255, 255, 220));
    for (int n = 0; n < int(solid->magnets().size()); ++n)
        painter.drawEllipse(solid->canvasMagnetLocation(n), radius, radius);
    painter.restore();
}

} // namespace MagnetPainter

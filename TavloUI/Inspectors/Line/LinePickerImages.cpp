/*
 * Makes the small icons for the line pickers. The four known line types use pictures looked up by
 * name; hops, line ends and the fallback question mark are painted through drawn(), which prepares
 * pixmap, pen and brush and then hands its painter to a closure. The closure runs before drawn()
 * returns, so it may hold a plain pointer such as the line end. Colours are read from the
 * application palette at that moment, so an icon already made keeps them when the palette changes.
 */
#include "LinePickerImages.h"

#include <TavloUI/Inspectors/InspectorRows.h>

#include <TavloShapes/Shapes/LineEnd.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPalette>
#include <QtGui/QPixmap>

#include <functional>

namespace {

/// A picture of `size` drawn by `draw` with a pen of the window's text colour.
QIcon drawn(QSize size, const std::function<void(QPainter &)> &draw)
{
    // Twice the pixels at a device pixel ratio of 2: a 24 by 16 picture has 48 by 32 pixels, yet
    // closures still draw in coordinates up to 24 and 16.
    QPixmap pixmap(size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = QGuiApplication::palette().color(QPalette::WindowText);
    painter.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(ink);
    draw(painter);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

namespace LinePickerImages {

QIcon lineTypeImage(VTLineType type)
{
    switch (type) {
    case VTLineType::Straight:
        return InspectorRows::picture(QStringLiteral("straightLineTemplate"));
    case VTLineType::Curved:
        return InspectorRows::picture(QStringLiteral("curvedLineTemplate"));
    case VTLineType::Orthogonal:
        return InspectorRows::picture(QStringLiteral("orthogonalLineTemplate"));
    case VTLineType::Bezier:
        return InspectorRows::picture(QStringLiteral("bezierLineTemplate"));
    }
    return drawn(QSize(24, 24), [](QPainter &p) {
        p.setBrush(Qt::NoBrush);
        p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("?"));
    });
}

QIcon hopImage(VTHopType type)
{
    const int raw = int(type);
    // The value tells the side: 1 to 4 hop over, 101 to 106 pass under, so 104 becomes kind 4
    // below.
    const bool over = raw >= 1 && raw <= 4;
    const bool under = raw >= 101 && raw <= 106;
    if (!over && !under)
        return QIcon();
    return drawn(QSize(24, 16), [raw, over](QPainter &p) {
        p.setBrush(Qt::NoBrush);
        // The crossed line, upright in the middle; the hopping line runs across it.
        QPen crossed = p.pen();
        crossed.setWidthF(0.8);
        QPainterPath path;
        path.moveTo(2, 10);
        const double x = 12;
        if (over) {
            p.save();
            p.setPen(crossed);
            p.drawLine(QPointF(x, 1), QPointF(x, 15));
            p.restore();
            // The bumps share 8 units, from x 8 to 16: value 3 makes two of width 4, value 4 three
            // of about 2.67.
            const int bumps = raw == 3 ? 2 : raw == 4 ? 3 : 1;
            const double width = 8.0 / bumps;
            double left = x - 4;
            path.lineTo(left, 10);
            for (int i = 0; i < bumps; ++i) {
                if (raw == 2) {
                    path.lineTo(left, 5);
                    path.lineTo(left + width, 5);
                    path.lineTo(left + width, 10);
                } else {
                    // The box runs from y 6 to 14, so its middle lies on the line at y 10: the arc
                    // leaves the line at the left, peaks at 6 and lands where the next bump
                    // begins.
                    path.arcTo(QRectF(left, 6, width, 8), 180, -180);
                }
                left += width;
            }
            path.lineTo(22, 10);
            p.drawPath(path);
            return;
        }
        // Under: the line passes beneath the crossing one, which hops or leaves a gap.
        p.drawLine(QPointF(2, 10), QPointF(22, 10));
        p.save();
        p.setPen(crossed);
        const int kind = raw - 100;
        QPainterPath bridge;
        bridge.moveTo(x - 5, 1);
        if (kind == 1) {
            // The gap is paint in the window colour, not transparency. It goes after the level
            // line, which it covers, and before the upright, which it would otherwise cut.
            p.setPen(QPen(QGuiApplication::palette().color(QPalette::Window), 3));
            p.drawLine(QPointF(x - 3, 10), QPointF(x + 3, 10));
            p.setPen(crossed);
            p.drawLine(QPointF(x, 1), QPointF(x, 15));
        } else if (kind == 2) {
            p.drawLine(QPointF(x - 2, 1), QPointF(x - 2, 15));
            p.drawLine(QPointF(x + 2, 1), QPointF(x + 2, 15));
        } else {
            const int bumps = kind == 5 ? 2 : kind == 6 ? 3 : 1;
            QPainterPath hop;
            hop.moveTo(x - 4, 15);
            const double width = 8.0 / bumps;
            for (int i = 0; i < bumps; ++i) {
                const double left = x - 4 + i * width;
                if (kind == 4) {
                    hop.lineTo(left, 6);
                    hop.lineTo(left + width, 6);
                    hop.lineTo(left + width, 15);
                } else {
                    hop.arcTo(QRectF(left, 6, width, 8), 180, -180);
                }
            }
            p.drawPath(hop);
        }
        p.restore();
    });
}

QIcon lineEndImage(const LineEnd *end, bool reversed)
{
    return drawn(QSize(32, 16), [end, reversed](QPainter &p) {
        const QPointF tip(reversed ? 4 : 28, 8);
        const QPointF from(reversed ? 28 : 4, 8);
        // 1.2 repeats the pen width set in drawn(), here and in pathAt() below; change them
        // together.
        const double inset = end ? end->lineInset(1.2, 0, 1) : 0;
        // Pulls the stroke back from the tip: with the tip at 28 and an inset of 3 it stops at 25.
        // The two points are 24 apart, so the length is not zero.
        const QPointF lineEnd = tip + (from - tip) / std::hypot(from.x() - tip.x(), from.y() - tip.y()) * inset;
        p.drawLine(from, lineEnd);
        if (!end)
            return;
        if (!end->isFilled())
            p.setBrush(Qt::NoBrush);
        p.drawPath(end->pathAt(tip, from, 1.2, 0, 1));
    });
}

} // namespace LinePickerImages

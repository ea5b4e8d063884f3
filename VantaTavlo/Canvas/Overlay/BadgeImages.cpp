/*
 * Draws small line pictures, chosen by badge kind and, for links, by link type. draw gets a
 * function through picture and linkPicture, sets a pen and an empty brush, and lays a 16-step grid
 * over the target rectangle. The functions work in grid coordinates and so scale with the
 * rectangle; those that fill a shape borrow the pen's colour as brush and restore the painter
 * afterwards.
 */
#include "BadgeImages.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPolygonF>

#include <functional>

namespace {

/// Draws on a 16 x 16 grid laid over the badge's rectangle.
struct Grid
{
    QPointF origin;
    // Painter units per grid step: a rectangle 24 wide gives 1.5, so at(8, 8) lies 12 right of and
    // 12 below the origin.
    double unit;
    QPointF at(double x, double y) const { return origin + QPointF(x * unit, y * unit); }
    QRectF box(double x0, double y0, double x1, double y1) const { return QRectF(at(x0, y0), at(x1, y1)); }
};

void drawGlobe(QPainter &p, const Grid &g)
{
    p.drawEllipse(g.box(2, 2, 14, 14));
    p.drawEllipse(g.box(5.5, 2, 10.5, 14));
    p.drawLine(g.at(2, 8), g.at(14, 8));
    // Three steps off centre, the circle of radius 6 spans about 2.8 to 13.2, so these two lines
    // end just inside the outline.
    p.drawLine(g.at(3.2, 5), g.at(12.8, 5));
    p.drawLine(g.at(3.2, 11), g.at(12.8, 11));
}

void drawScript(QPainter &p, const Grid &g)
{
    // Angle brackets around a slash: program text.
    p.drawPolyline(QPolygonF {g.at(5.5, 4), g.at(1.5, 8), g.at(5.5, 12)});
    p.drawPolyline(QPolygonF {g.at(10.5, 4), g.at(14.5, 8), g.at(10.5, 12)});
    p.drawLine(g.at(9.5, 3), g.at(6.5, 13));
}

void drawJump(QPainter &p, const Grid &g)
{
    // A hop from the lower left over to a mark on the right.
    QPainterPath hop;
    hop.moveTo(g.at(2, 12));
    hop.cubicTo(g.at(3, 3), g.at(10, 2), g.at(12, 9));
    p.drawPath(hop);
    p.drawPolyline(QPolygonF {g.at(9, 7.5), g.at(12, 9.5), g.at(14, 6.5)});
    p.drawLine(g.at(10, 14), g.at(14, 14));
}

void drawFile(QPainter &p, const Grid &g)
{
    // A page with a folded corner.
    p.drawPolygon(QPolygonF {g.at(3.5, 1.5), g.at(9.5, 1.5), g.at(12.5, 4.5), g.at(12.5, 14.5), g.at(3.5, 14.5)});
    // Joins the two ends of the cut corner through (9.5, 4.5), which makes the flap.
    p.drawPolyline(QPolygonF {g.at(9.5, 1.5), g.at(9.5, 4.5), g.at(12.5, 4.5)});
}

void drawLayers(QPainter &p, const Grid &g)
{
    // Three sheets stacked, the top one filled.
    auto sheet = [&](double y) {
        return QPolygonF {g.at(8, y), g.at(14.5, y + 3), g.at(8, y + 6), g.at(1.5, y + 3)};
    };
    // The lower sheets need just their front edges, since the sheet above would cover the rest.
    p.drawPolyline(QPolygonF {g.at(1.5, 9), g.at(8, 12), g.at(14.5, 9)});
    p.drawPolyline(QPolygonF {g.at(1.5, 11.5), g.at(8, 14.5), g.at(14.5, 11.5)});
    p.save();
    p.setBrush(p.pen().color());
    p.drawPolygon(sheet(1.5));
    p.restore();
}

void drawAutomation(QPainter &p, const Grid &g)
{
    // A bolt: an action run by a plug-in.
    p.save();
    p.setBrush(p.pen().color());
    p.drawPolygon(QPolygonF {g.at(9.5, 1.5), g.at(3.5, 9), g.at(7.5, 9), g.at(6.5, 14.5), g.at(12.5, 7), g.at(8.5, 7)});
    p.restore();
}

void drawNotes(QPainter &p, const Grid &g)
{
    p.drawRoundedRect(g.box(3, 2, 13, 14), 1.5 * g.unit, 1.5 * g.unit);
    for (double y : {6.0, 9.0, 12.0})
        p.drawLine(g.at(5, y), g.at(11, y));
}

void drawReference(QPainter &p, const Grid &g)
{
    p.drawRect(g.box(7, 7, 14, 14));
    p.save();
    // The filled square comes second so that it covers the outline's corner where the two overlap,
    // from 7 to 9.
    p.setBrush(p.pen().color());
    p.drawRect(g.box(2, 2, 9, 9));
    p.restore();
}

void drawInstance(QPainter &p, const Grid &g)
{
    p.drawRect(g.box(4, 4, 12, 12));
    p.save();
    p.setBrush(p.pen().color());
    // Each handle is 3 steps square and centred on a corner of the frame: the first covers 2.5 to
    // 5.5 both ways.
    for (const QPointF &c : {g.at(4, 4), g.at(12, 4), g.at(4, 12), g.at(12, 12)})
        p.drawRect(QRectF(c - QPointF(1.5 * g.unit, 1.5 * g.unit), QSizeF(3 * g.unit, 3 * g.unit)));
    p.restore();
}

using Picture = std::function<void(QPainter &, const Grid &)>;

Picture linkPicture(VTLinkType type)
{
    switch (type) {
    case VTLinkType::URL:
        return drawGlobe;
    case VTLinkType::Script:
    case VTLinkType::ScriptSource:
        return drawScript;
    case VTLinkType::Jump:
        return drawJump;
    case VTLinkType::File:
        return drawFile;
    case VTLinkType::Layers:
        return drawLayers;
    case VTLinkType::AutomationAction:
        return drawAutomation;
    case VTLinkType::None:
        break;
    }
    // An empty function tells draw that there is nothing to paint.
    return {};
}

Picture picture(Graphic::GraphicBadge kind, VTLinkType linkType)
{
    switch (kind) {
    case Graphic::LinkBadge:
        return linkPicture(linkType);
    case Graphic::NotesBadge:
        return drawNotes;
    case Graphic::ReferenceBadge:
        return drawReference;
    case Graphic::InstanceBadge:
        return drawInstance;
    case Graphic::NoBadge:
        break;
    }
    return {};
}

} // namespace

namespace BadgeImages {

void draw(QPainter &painter, Graphic::GraphicBadge kind, VTLinkType linkType, const QRectF &rect, const QColor &tint)
{
    const Picture drawing = picture(kind, linkType);
    if (!drawing)
        return;
    // Width alone sets the unit, so the rectangle is taken as square; in a flatter one the picture
    // would run past the bottom.
    const Grid grid {rect.topLeft(), rect.width() / 16.0};
    painter.save();
    // The stroke scales with the picture: 1.4 steps, or 2.1 units in a rectangle 24 wide.
    painter.setPen(QPen(tint, 1.4 * grid.unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    drawing(painter, grid);
    painter.restore();
}

} // namespace BadgeImages

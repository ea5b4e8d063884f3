/*
 * Paints one shared graphic into a widget: setGraphic() stores it and schedules a repaint, and
 * paintEvent() hands the widget's rectangle to drawInterior(), which works out the offset and
 * draws.
 */
#include "PreferenceCell.h"

#include <TavloShapes/Drawing/VTDrawingViewProperties.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <QtGui/QPainter>

#include <cmath>

PreferenceCell::PreferenceCell(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreferenceCell::setGraphic(std::shared_ptr<Graphic> graphic)
{
    m_graphic = std::move(graphic);
    m_graphics = {m_graphic};
    update();
}

QPointF PreferenceCell::centringOffset(const QRectF &cellFrame, const QRectF &graphicBounds)
{
    // A cell 100 wide at x 0 and a graphic 31 wide at x 10 give floor(50 - 25.5) + 0.5 = 24.5.
    // Centres that already agree give 0.5, not 0.
    const double dx = std::floor((cellFrame.x() + cellFrame.width() * 0.5) - (graphicBounds.x() + graphicBounds.width() * 0.5)) + 0.5;
    const double dy = std::floor((cellFrame.y() + cellFrame.height() * 0.5) - (graphicBounds.y() + graphicBounds.height() * 0.5)) + 0.5;
    return {dx, dy};
}

void PreferenceCell::drawInterior(QPainter &painter, const QRectF &cellFrame) const
{
    const QRectF bounds = m_graphic ? m_graphic->drawingBounds() : QRectF();
    const QPointF offset = centringOffset(cellFrame, bounds);
    if (!m_graphic)
        return;
    // The caller's painter gets its own transform back after the translation.
    painter.save();
    painter.translate(offset);
    const VTDrawingViewProperties properties;
    m_graphic->drawShadow(painter, properties);
    m_graphic->draw(painter, properties);
    painter.restore();
}

void PreferenceCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawInterior(painter, rect());
}

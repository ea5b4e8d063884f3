#include "GraphicsPainter.h"

#include "VTDrawingViewProperties.h"

#include <TavloShapes/Model/VTModel.h>

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace {
constexpr int ShadowBelow = 1;
constexpr int ShadowOnLowerLayersOnly = 2;

bool isDrawn(const Graphic &graphic, const VTDrawingViewProperties &properties)
{
    if (!graphic.isVisible())
        return false;
    return properties.drawingRect.isNull() || graphic.drawingBounds().intersects(properties.drawingRect);
}
} // namespace

void GraphicsPainter::drawSelectionHighlight(QPainter &painter, const Graphic &graphic, const VTDrawingViewProperties &properties)
{
    QPen pen(properties.highlightColor, properties.selectionHighlightWidth / std::max(properties.scale, 1e-6));
    pen.setJoinStyle(Qt::RoundJoin);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(graphic.outlinePath(), pen);
    painter.restore();
}

void GraphicsPainter::drawLayerGraphics(QPainter &painter, const GraphicList &frontMostFirst,
                                        const VTDrawingViewProperties &properties, const SelectionTest &isSelected)
{
    if (properties.drawShadows)
        for (auto it = frontMostFirst.rbegin(); it != frontMostFirst.rend(); ++it)
            if (*it && isDrawn(**it, properties) && (*it)->shadowType() == ShadowOnLowerLayersOnly)
                (*it)->drawShadow(painter, properties);
    for (auto it = frontMostFirst.rbegin(); it != frontMostFirst.rend(); ++it) {
        const Graphic *graphic = it->get();
        if (!graphic || !isDrawn(*graphic, properties))
            continue;
        if (properties.drawShadows && graphic->shadowType() == ShadowBelow)
            graphic->drawShadow(painter, properties);
        if (isSelected && !properties.printing && isSelected(*graphic))
            drawSelectionHighlight(painter, *graphic, properties);
        graphic->draw(painter, properties);
    }
}

void GraphicsPainter::drawModel(QPainter &painter, const VTModel &model, const VTDrawingViewProperties &properties,
                                const SelectionTest &isSelected)
{
    const auto &layers = model.layers();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        const VTLayer &layer = **it;
        if (!layer.isVisible() || (properties.printing && !layer.isPrintable()))
            continue;
        drawLayerGraphics(painter, layer.graphics(), properties, isSelected);
    }
}

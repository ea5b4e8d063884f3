#include "SVGWriter.h"

#include "SVGPaintEngine.h"

#include <TavloShapes/Drawing/VTDrawingViewProperties.h>
#include <TavloShapes/Graphics/Group.h>

#include <QtGui/QPainter>

namespace SVGWriter {

namespace {

constexpr int ShadowBelow = 1;
constexpr int ShadowOnLowerLayersOnly = 2;
constexpr int MaximumGroupDepth = 256;

void writeGraphic(QPainter &painter, SVGPaintDevice &device, const Graphic &graphic,
                  const VTDrawingViewProperties &properties, int depth)
{
    if (!graphic.isVisible())
        return;
    device.beginGroup(graphic.uniqueID() > 0 ? QStringLiteral("graphic%1").arg(graphic.uniqueID()) : QString());
    if (graphic.shadowType() == ShadowBelow) {
        painter.save();
        graphic.drawShadow(painter, properties);
        painter.restore();
    }
    const auto *group = dynamic_cast<const Group *>(&graphic);
    if (group && depth < MaximumGroupDepth) {
        const GraphicList &members = group->graphics();
        for (auto it = members.rbegin(); it != members.rend(); ++it)
            if (*it)
                writeGraphic(painter, device, **it, properties, depth + 1);
    } else {
        painter.save();
        graphic.draw(painter, properties);
        painter.restore();
    }
    device.endGroup();
}

} // namespace

QByteArray svgDataFor(const RenderItems &items, const VTModel *model, const QRectF &area)
{
    SVGPaintDevice device(area, area.size());
    VTDrawingViewProperties properties;
    properties.exporting = true;
    properties.vector = true;
    properties.showEditingMarks = false;
    properties.model = model;
    QPainter painter(&device);
    for (const LayerRuns::Run &run : LayerRuns::backToFront(items)) {
        if (run.layer && !run.layer->visible)
            continue;
        painter.setOpacity(run.layer ? run.layer->opacity : 1.0);
        for (qsizetype i = run.last; i >= run.first; --i) {
            const Graphic &graphic = *items[size_t(i)].graphic;
            if (graphic.isVisible() && graphic.shadowType() == ShadowOnLowerLayersOnly) {
                painter.save();
                graphic.drawShadow(painter, properties);
                painter.restore();
            }
        }
        for (qsizetype i = run.last; i >= run.first; --i)
            writeGraphic(painter, device, *items[size_t(i)].graphic, properties, 0);
    }
    painter.end();
    return device.data();
}

} // namespace SVGWriter

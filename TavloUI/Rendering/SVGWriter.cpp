#include "SVGWriter.h"

#include "SVGPaintEngine.h"

#include <TavloShapes/Drawing/GraphicsPainter.h>
#include <TavloShapes/Drawing/VTDrawingViewProperties.h>
#include <TavloShapes/Text/TextHyphenator.h>

#include <QtGui/QPainter>

namespace SVGWriter {

QByteArray svgDataFor(const RenderItems &items, const VTModel *model, const QRectF &area)
{
    const TextHyphenator::Waiting hyphenated;
    SVGPaintDevice device(area, area.size());
    VTDrawingViewProperties properties;
    properties.exporting = true;
    properties.vector = true;
    properties.showEditingMarks = false;
    properties.model = model;
    QPainter painter(&device);
    // Each graphic's output is an SVG group of its own, named by its identifier.
    GraphicsPainter::Options options;
    options.willDrawGraphic = [&device](const Graphic &graphic) {
        device.beginGroup(graphic.uniqueID() > 0 ? QLatin1String("graphic") + QString::number(graphic.uniqueID()) : QString());
    };
    options.didDrawGraphic = [&device](const Graphic &) { device.endGroup(); };
    for (const LayerRuns::Run &run : LayerRuns::backToFront(items)) {
        if (run.layer && !run.layer->visible)
            continue;
        painter.setOpacity(run.layer ? run.layer->opacity : 1.0);
        options.layer = run.layer && run.layer->artboard ? GraphicsPainter::LayerKind::Artboard
                                                          : GraphicsPainter::LayerKind::Ordinary;
        GraphicList runGraphics;
        for (qsizetype i = run.first; i <= run.last; ++i)
            runGraphics.push_back(items[size_t(i)].graphic);
        GraphicsPainter::drawLayerGraphics(painter, runGraphics, properties, options);
    }
    painter.end();
    return device.data();
}

} // namespace SVGWriter

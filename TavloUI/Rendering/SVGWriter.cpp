#include "SVGWriter.h"

#include "HelperThreads.h"
#include "SVGPaintEngine.h"

#include <TavloShapes/Drawing/GraphicsPainter.h>
#include <TavloShapes/Drawing/VTDrawingViewProperties.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Text/TextHyphenator.h>

#include <QtGui/QPainter>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace SVGWriter {

namespace {

// A graphic with a text comes to a few hundred bytes; room that is never written to takes no
// memory.
constexpr size_t BytesPerGraphic = 512;
// Fewer graphics are drawn sooner than threads start.
constexpr size_t GraphicsWorthHelpers = 2048;
// The graphics a helper draws into a device of its own at a time.
constexpr size_t GraphicsPerShare = 256;

VTDrawingViewProperties exportProperties(const VTModel *model)
{
    VTDrawingViewProperties properties;
    properties.exporting = true;
    properties.vector = true;
    properties.showEditingMarks = false;
    properties.model = model;
    return properties;
}

// Each graphic's output is an SVG group of its own, named by its identifier.
void groupEachGraphic(GraphicsPainter::Options &options, SVGPaintDevice &device)
{
    options.willDrawGraphic = [&device](const Graphic &graphic) {
        device.beginGroup(graphic.uniqueID() > 0 ? QLatin1String("graphic") + QString::number(graphic.uniqueID()) : QString());
    };
    options.didDrawGraphic = [&device](const Graphic &) { device.endGroup(); };
}

GraphicsPainter::LayerKind layerKind(const LayerRuns::Run &run)
{
    return run.layer && run.layer->artboard ? GraphicsPainter::LayerKind::Artboard : GraphicsPainter::LayerKind::Ordinary;
}

/// Whether a graphic draws from nothing but what it holds itself, so that it may be drawn on
/// one thread while others draw its neighbours: no group, no master, no image, and no shadow
/// that its layer draws ahead of all its graphics.
bool drawsOnItsOwn(const Graphic &graphic)
{
    if (graphic.asGroup() || RenderSnapshot::takesLookFromMaster(graphic)
        || graphic.shadowType() == GraphicsPainter::ShadowOnLowerLayersOnly)
        return false;
    if (const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic))
        return !solid->image();
    if (const auto *line = dynamic_cast<const LineGraphic *>(&graphic)) {
        const GraphicList &labels = line->labels();
        return std::all_of(labels.begin(), labels.end(), [](const GraphicPtr &label) { return label && drawsOnItsOwn(*label); });
    }
    return false;
}

/// A graphic in drawing order, with the run of its layer.
struct Drawn
{
    const Graphic *graphic;
    const LayerRuns::Run *run;
};

/// The graphics of the shown layers, back to front, each layer's back to front.
std::vector<Drawn> drawingOrder(const RenderItems &items, const std::vector<LayerRuns::Run> &runs)
{
    std::vector<Drawn> order;
    order.reserve(items.size());
    for (const LayerRuns::Run &run : runs) {
        if (run.layer && !run.layer->visible)
            continue;
        for (qsizetype i = run.last; i >= run.first; --i)
            order.push_back({items[size_t(i)].graphic.get(), &run});
    }
    return order;
}

void drawSerially(SVGPaintDevice &device, const RenderItems &items, const std::vector<LayerRuns::Run> &runs,
                  const VTDrawingViewProperties &properties)
{
    device.reserve(items.size() * BytesPerGraphic);
    QPainter painter(&device);
    GraphicsPainter::Options options;
    groupEachGraphic(options, device);
    for (const LayerRuns::Run &run : runs) {
        if (run.layer && !run.layer->visible)
            continue;
        painter.setOpacity(run.layer ? run.layer->opacity : 1.0);
        options.layer = layerKind(run);
        GraphicList runGraphics;
        for (qsizetype i = run.first; i <= run.last; ++i)
            runGraphics.push_back(items[size_t(i)].graphic);
        GraphicsPainter::drawLayerGraphics(painter, runGraphics, properties, options);
    }
    painter.end();
}

/// Draws shares of the graphics on helper threads, each into a device of its own, and puts
/// their elements after one another on `device`. Each graphic starts from the painter's state
/// with its layer's opacity, as it does drawn in one go (every graphic leaves the painter as
/// it found it). Answers false, with nothing on `device`, when a share made definitions:
/// those are numbered through the whole document.
bool drawInShares(SVGPaintDevice &device, const QRectF &area, const std::vector<Drawn> &order,
                  const VTDrawingViewProperties &properties)
{
    const size_t shares = (order.size() + GraphicsPerShare - 1) / GraphicsPerShare;
    std::vector<std::unique_ptr<SVGPaintDevice>> devices(shares);
    std::atomic<size_t> next {0};
    HelperThreads::run(HelperThreads::threadsFor(shares), [&] {
        for (size_t share = next++; share < shares; share = next++) {
            auto shareDevice = std::make_unique<SVGPaintDevice>(area, area.size());
            shareDevice->reserve(GraphicsPerShare * BytesPerGraphic);
            QPainter painter(shareDevice.get());
            GraphicsPainter::Options options;
            groupEachGraphic(options, *shareDevice);
            const LayerRuns::Run *run = nullptr;
            for (size_t i = share * GraphicsPerShare; i < std::min(order.size(), (share + 1) * GraphicsPerShare); ++i) {
                if (order[i].run != run) {
                    run = order[i].run;
                    painter.setOpacity(run->layer ? run->layer->opacity : 1.0);
                    options.layer = layerKind(*run);
                }
                GraphicsPainter::drawGraphicWithAdornments(painter, *order[i].graphic, properties, options);
            }
            painter.end();
            devices[share] = std::move(shareDevice);
        }
    });
    if (std::any_of(devices.begin(), devices.end(), [](const auto &d) { return d->hasDefinitions(); }))
        return false;
    for (std::unique_ptr<SVGPaintDevice> &shareDevice : devices)
        device.appendElements(std::move(shareDevice));
    return true;
}

} // namespace

QByteArray svgDataFor(const RenderItems &items, const VTModel *model, const QRectF &area)
{
    const TextHyphenator::Waiting hyphenated;
    const VTDrawingViewProperties properties = exportProperties(model);
    const std::vector<LayerRuns::Run> runs = LayerRuns::backToFront(items);
    SVGPaintDevice device(area, area.size());
    // Many graphics are drawn on several threads at once, when each draws on its own.
    bool drawn = false;
    if (items.size() >= GraphicsWorthHelpers && properties.drawingRect.isNull()
        && std::all_of(items.begin(), items.end(), [](const RenderItem &item) { return drawsOnItsOwn(*item.graphic); }))
        drawn = drawInShares(device, area, drawingOrder(items, runs), properties);
    if (!drawn)
        drawSerially(device, items, runs, properties);
    return device.data();
}

} // namespace SVGWriter

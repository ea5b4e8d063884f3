#include "RenderItems.h"

#include <TavloShapes/Model/VTLayer.h>

RenderLayerState RenderLayerState::of(const VTLayer &layer)
{
    RenderLayerState state;
    state.identity = &layer;
    state.visible = layer.isVisible();
    state.printable = layer.isPrintable();
    state.artboard = layer.isArtboardLayer();
    state.opacity = layer.opacity();
    return state;
}

namespace RenderSnapshot {

static RenderItems collect(const GraphicList &graphics, bool copy)
{
    RenderItems items;
    items.reserve(graphics.size());
    for (const GraphicPtr &graphic : graphics) {
        if (!graphic)
            continue;
        RenderItem item;
        item.graphic = copy ? graphic->copy() : graphic;
        if (const VTLayer *layer = graphic->layer())
            item.layer = RenderLayerState::of(*layer);
        items.push_back(std::move(item));
    }
    return items;
}

RenderItems take(const GraphicList &graphics)
{
    return collect(graphics, true);
}

RenderItems wrap(const GraphicList &graphics)
{
    return collect(graphics, false);
}

GraphicList graphicsOf(const RenderItems &items)
{
    GraphicList graphics;
    graphics.reserve(items.size());
    for (const RenderItem &item : items)
        graphics.push_back(item.graphic);
    return graphics;
}

} // namespace RenderSnapshot

namespace LayerRuns {

std::vector<Run> backToFront(const RenderItems &items)
{
    std::vector<Run> runs;
    qsizetype index = qsizetype(items.size()) - 1;
    while (index >= 0) {
        Run run;
        run.last = index;
        run.layer = items[size_t(index)].layer;
        const VTLayer *identity = run.layer ? run.layer->identity : nullptr;
        while (index - 1 >= 0) {
            const auto &next = items[size_t(index - 1)].layer;
            if ((next ? next->identity : nullptr) != identity)
                break;
            --index;
        }
        run.first = index;
        runs.push_back(run);
        --index;
    }
    return runs;
}

} // namespace LayerRuns

#include "RenderItems.h"

#include "HelperThreads.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Text/AttributedTextLayout.h>
#include <TavloShapes/Text/TextHyphenator.h>

#include <algorithm>
#include <atomic>
#include <unordered_map>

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

namespace {

/// Private copies of the masters a snapshot's graphics take their look from, one per master.
/// A copy made by Graphic::copy() still points at the live master and is listed among its
/// instances; re-pointing it here, on the thread that owns the document, leaves the snapshot
/// nothing that another thread changes or that unlists itself from a live master later.
class PrivateMasters
{
public:
    void detach(Graphic &graphic)
    {
        if (const GraphicPtr master = graphic.referenceGraphic())
            graphic.setReferenceGraphic(privateCopyOf(master));
        if (const auto *group = dynamic_cast<const Group *>(&graphic))
            for (const GraphicPtr &member : group->graphics())
                if (member)
                    detach(*member);
        if (const auto *line = dynamic_cast<const LineGraphic *>(&graphic))
            for (const GraphicPtr &label : line->labels())
                if (label)
                    detach(*label);
    }

private:
    GraphicPtr privateCopyOf(const GraphicPtr &master)
    {
        if (const auto found = m_copies.find(master.get()); found != m_copies.end())
            return found->second;
        GraphicPtr copy = master->copy();
        m_copies.emplace(master.get(), copy);
        detach(*copy);
        return copy;
    }

    std::unordered_map<const Graphic *, GraphicPtr> m_copies;
};

/// The copy draws the texts of the original and of everything inside it as they show now:
/// text tags need the canvas, layer and document, which a copy does not have.
void keepDisplayTexts(const Graphic &original, Graphic &copy)
{
    if (const auto *solid = dynamic_cast<const SolidGraphic *>(&original))
        if (auto *solidCopy = dynamic_cast<SolidGraphic *>(&copy))
            solidCopy->keepDisplayTextOf(*solid);
    auto pairwise = [](const GraphicList &originals, const GraphicList &copies) {
        for (size_t index = 0; index < std::min(originals.size(), copies.size()); ++index)
            if (originals[index] && copies[index])
                keepDisplayTexts(*originals[index], *copies[index]);
    };
    if (const auto *group = dynamic_cast<const Group *>(&original))
        if (const auto *groupCopy = dynamic_cast<const Group *>(&copy))
            pairwise(group->graphics(), groupCopy->graphics());
    if (const auto *line = dynamic_cast<const LineGraphic *>(&original))
        if (const auto *lineCopy = dynamic_cast<const LineGraphic *>(&copy))
            pairwise(line->labels(), lineCopy->labels());
}

/// The copy together with the masters it needs. Members go in reverse order: the copy goes
/// first, while its masters still stand.
struct Detached
{
    std::shared_ptr<const PrivateMasters> masters;
    GraphicPtr copy;
};

GraphicPtr detached(const Graphic &graphic, const std::shared_ptr<PrivateMasters> &masters)
{
    auto holder = std::make_shared<Detached>();
    holder->masters = masters;
    holder->copy = graphic.copy();
    masters->detach(*holder->copy);
    keepDisplayTexts(graphic, *holder->copy);
    Graphic *copy = holder->copy.get();
    return GraphicPtr(std::move(holder), copy);
}

RenderItems collect(const GraphicList &graphics, bool copy)
{
    RenderItems items;
    items.reserve(graphics.size());
    const auto masters = copy ? std::make_shared<PrivateMasters>() : nullptr;
    for (const GraphicPtr &graphic : graphics) {
        if (!graphic)
            continue;
        RenderItem item;
        item.graphic = copy ? detached(*graphic, masters) : graphic;
        if (const VTLayer *layer = graphic->layer())
            item.layer = RenderLayerState::of(*layer);
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace

RenderItems take(const GraphicList &graphics)
{
    return collect(graphics, true);
}

RenderItems wrap(const GraphicList &graphics)
{
    return collect(graphics, false);
}

GraphicPtr detachedCopy(const GraphicPtr &graphic)
{
    return graphic ? detached(*graphic, std::make_shared<PrivateMasters>()) : nullptr;
}

GraphicList graphicsOf(const RenderItems &items)
{
    GraphicList graphics;
    graphics.reserve(items.size());
    for (const RenderItem &item : items)
        graphics.push_back(item.graphic);
    return graphics;
}

bool takesLookFromMaster(const Graphic &graphic)
{
    if (graphic.referenceGraphic())
        return true;
    const auto inside = [](const GraphicList &graphics) {
        return std::any_of(graphics.begin(), graphics.end(),
                           [](const GraphicPtr &member) { return member && takesLookFromMaster(*member); });
    };
    if (const auto *group = dynamic_cast<const Group *>(&graphic))
        return inside(group->graphics());
    if (const auto *line = dynamic_cast<const LineGraphic *>(&graphic))
        return inside(line->labels());
    return false;
}

std::vector<QRectF> measureDrawingBounds(const RenderItems &items)
{
    // Fewer graphics are measured sooner than threads start.
    constexpr size_t WorthHelpers = 512;
    constexpr size_t Share = 64;
    // Measured for a file: the text is hyphenated as it is drawn there.
    const TextHyphenator::Waiting hyphenated;
    std::vector<QRectF> bounds(items.size());
    std::vector<bool> apart(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        apart[i] = takesLookFromMaster(*items[i].graphic);
        if (apart[i] || items.size() < WorthHelpers)
            bounds[i] = items[i].graphic->drawingBounds();
    }
    if (items.size() < WorthHelpers)
        return bounds;
    std::atomic<size_t> next {0};
    const size_t shares = (items.size() + Share - 1) / Share;
    HelperThreads::run(HelperThreads::threadsFor(shares), [&] {
        const AttributedTextLayout::StyleReuse sameStyles;
        for (size_t share = next++; share < shares; share = next++)
            for (size_t i = share * Share; i < std::min(items.size(), (share + 1) * Share); ++i)
                if (!apart[i])
                    bounds[i] = items[i].graphic->drawingBounds();
    });
    return bounds;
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

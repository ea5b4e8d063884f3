#include "RenderItems.h"

#include "HelperThreads.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StylePainting.h>
#include <TavloShapes/Text/AttributedTextLayout.h>
#include <TavloShapes/Text/TextHyphenator.h>
#include <TavloShapes/TextStyles/TextTag.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <typeinfo>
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
        if (const auto *group = graphic.asGroup())
            for (const GraphicPtr &member : group->graphics())
                if (member)
                    detach(*member);
        if (const auto *line = graphic.asLine())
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
/// text tags need the canvas, layer and document, which a copy does not have. A copy drawn on
/// the original's thread draws them as the original has laid them out, if it has.
void keepDisplayTexts(const Graphic &original, Graphic &copy, DrawnOn drawnOn)
{
    if (const auto *solid = original.asSolid())
        if (auto *solidCopy = dynamic_cast<SolidGraphic *>(&copy)) {
            solidCopy->keepDisplayTextOf(*solid);
            if (drawnOn == DrawnOn::thisThread)
                solidCopy->adoptLaidOutTextOf(*solid);
        }
    auto pairwise = [drawnOn](const GraphicList &originals, const GraphicList &copies) {
        for (size_t index = 0; index < std::min(originals.size(), copies.size()); ++index)
            if (originals[index] && copies[index])
                keepDisplayTexts(*originals[index], *copies[index], drawnOn);
    };
    if (const auto *group = original.asGroup())
        if (const auto *groupCopy = copy.asGroup())
            pairwise(group->graphics(), groupCopy->graphics());
    if (const auto *line = original.asLine())
        if (const auto *lineCopy = copy.asLine())
            pairwise(line->labels(), lineCopy->labels());
}

/// The copy together with the masters it needs. Members go in reverse order: the copy goes
/// first, while its masters still stand.
struct Detached
{
    std::shared_ptr<const PrivateMasters> masters;
    GraphicPtr copy;
};

GraphicPtr detached(const Graphic &graphic, const std::shared_ptr<PrivateMasters> &masters,
                    DrawnOn drawnOn = DrawnOn::anyThread)
{
    auto holder = std::make_shared<Detached>();
    holder->masters = masters;
    holder->copy = graphic.copy();
    masters->detach(*holder->copy);
    keepDisplayTexts(graphic, *holder->copy, drawnOn);
    Graphic *copy = holder->copy.get();
    return GraphicPtr(std::move(holder), copy);
}

/// Whether `holds` answers true for `graphic` or for a graphic inside it: a member of a group,
/// a label of a line, at any depth.
bool holdsForAnyInside(const Graphic &graphic, bool (*holds)(const Graphic &))
{
    if (holds(graphic))
        return true;
    const auto inside = [holds](const GraphicList &graphics) {
        return std::any_of(graphics.begin(), graphics.end(),
                           [holds](const GraphicPtr &member) { return member && holdsForAnyInside(*member, holds); });
    };
    if (const auto *group = graphic.asGroup())
        return inside(group->graphics());
    if (const auto *line = graphic.asLine())
        return inside(line->labels());
    return false;
}

/// Whether the texts of `graphic` or of a graphic inside it show tags, which need the canvas
/// the graphic is shown on (this thread's) to read.
bool showsTextTags(const Graphic &graphic)
{
    return holdsForAnyInside(graphic, [](const Graphic &g) {
        const auto *solid = g.asSolid();
        return solid && TextTag::tagTypesInText(solid->textContents().text()) != 0;
    });
}

/// Heap a helper takes for each graphic it copies: the copy, its styles and their values.
constexpr size_t CopyBytes = 1024;
/// Heap a helper takes for each graphic it measures: its outline, paint and bounds, kept for drawing.
constexpr size_t MeasureBytes = 1536;

/// Room in each helper's heap for its share of `count` graphics shared among `threads`, each
/// taking `bytesEach`.
size_t heapRoomFor(size_t count, unsigned threads, size_t bytesEach)
{
    return count / std::max(1u, threads) * bytesEach;
}

/// On one of the threads sharing `count` indexes: calls `each(i)` for the indexes of the shares
/// of `share` indexes that `next` hands this thread, until none is left. Texts laid out
/// meanwhile are laid out as for a file, those in one style with one font on each thread.
template<typename Each>
void takeShares(std::atomic<size_t> &next, size_t count, size_t share, const Each &each)
{
    const TextHyphenator::Waiting hyphenated;
    const AttributedTextLayout::StyleReuse sameStyles;
    const size_t shares = (count + share - 1) / share;
    for (size_t s = next++; s < shares; s = next++)
        for (size_t i = s * share; i < std::min(count, (s + 1) * share); ++i)
            each(i);
}

/// Calls `each(i)` for every index below `count`, on helper threads and this one, `share`
/// indexes at a time, each taking about `bytesEach` of heap. Texts laid out meanwhile are laid
/// out as for a file, those in one style with one font on each thread.
template<typename Each>
void forEachInShares(size_t count, size_t share, size_t bytesEach, const Each &each)
{
    std::atomic<size_t> next {0};
    const unsigned threads = HelperThreads::threadsFor((count + share - 1) / share);
    HelperThreads::run(threads, [&] { takeShares(next, count, share, each); }, heapRoomFor(count, threads, bytesEach));
}

/// Copies of `graphics`, in order. A copy only reads its original, but one that takes its look
/// from a master lists itself with that master and gets a private copy of it, and the tags of
/// a text are read from the canvas this thread shows: those are copied on this thread, once the
/// others are made, on helper threads as well when there are many.
std::vector<GraphicPtr> copiesOf(const std::vector<const Graphic *> &graphics, const std::shared_ptr<PrivateMasters> &masters,
                                 DrawnOn drawnOn)
{
    constexpr size_t WorthHelpers = 2048;
    constexpr size_t Share = 256;
    std::vector<GraphicPtr> copies(graphics.size());
    if (graphics.size() >= WorthHelpers)
        forEachInShares(graphics.size(), Share, CopyBytes, [&](size_t i) {
            if (!takesLookFromMaster(*graphics[i]) && !showsTextTags(*graphics[i]))
                copies[i] = detached(*graphics[i], masters, drawnOn);
        });
    for (size_t i = 0; i < graphics.size(); ++i)
        if (!copies[i])
            copies[i] = detached(*graphics[i], masters, drawnOn);
    return copies;
}

RenderItems collect(const GraphicList &graphics, bool copy, DrawnOn drawnOn = DrawnOn::anyThread)
{
    RenderItems items;
    items.reserve(graphics.size());
    std::vector<const Graphic *> originals;
    originals.reserve(graphics.size());
    for (const GraphicPtr &graphic : graphics) {
        if (!graphic)
            continue;
        RenderItem item;
        if (!copy)
            item.graphic = graphic;
        if (const VTLayer *layer = graphic->layer())
            item.layer = RenderLayerState::of(*layer);
        items.push_back(std::move(item));
        originals.push_back(graphic.get());
    }
    if (copy) {
        std::vector<GraphicPtr> copies = copiesOf(originals, std::make_shared<PrivateMasters>(), drawnOn);
        for (size_t i = 0; i < items.size(); ++i)
            items[i].graphic = std::move(copies[i]);
    }
    return items;
}

/// Fewer graphics are measured sooner than threads start.
constexpr size_t WorthHelpers = 512;
/// Graphics measured at a time by one thread.
constexpr size_t Share = 64;

/// The drawing bounds of `graphic`, measured for drawing: a line keeps what drawing takes from it.
QRectF measuredToDraw(const Graphic &graphic)
{
    const QRectF bounds = graphic.drawingBounds();
    if (const auto *line = graphic.asLine())
        line->keepDrawValues();
    return bounds;
}

/// The drawing bounds of the items' graphics, those that `measuredHere` names measured on this
/// thread while helpers measure the others, when there are enough of them to be worth it.
std::vector<QRectF> measureShared(const RenderItems &items, const std::function<bool(const Graphic &)> &measuredHere)
{
    // Measured for a file: the text is hyphenated as it is drawn there.
    const TextHyphenator::Waiting hyphenated;
    std::vector<QRectF> bounds(items.size());
    std::vector<size_t> here;
    std::vector<size_t> elsewhere;
    for (size_t i = 0; i < items.size(); ++i)
        (items.size() >= WorthHelpers && !measuredHere(*items[i].graphic) ? elsewhere : here).push_back(i);
    if (elsewhere.size() < WorthHelpers) {
        here.insert(here.end(), elsewhere.begin(), elsewhere.end());
        elsewhere.clear();
    }
    // Lines about to be drawn keep what drawing takes from them, worked out here as well.
    const auto measure = [&](size_t i) { bounds[i] = measuredToDraw(*items[i].graphic); };
    // This thread measures its own graphics while the helpers start on the others, then joins them.
    const std::thread::id self = std::this_thread::get_id();
    std::atomic<size_t> next {0};
    const size_t shares = (elsewhere.size() + Share - 1) / Share;
    const unsigned threads = HelperThreads::threadsFor(shares + (here.empty() ? 0 : 1));
    HelperThreads::run(threads, [&] {
        const AttributedTextLayout::StyleReuse sameStyles;
        if (std::this_thread::get_id() == self)
            std::for_each(here.begin(), here.end(), measure);
        for (size_t share = next++; share < shares; share = next++) {
            const auto first = elsewhere.begin() + qsizetype(share * Share);
            std::for_each(first, first + qsizetype(std::min(Share, elsewhere.size() - share * Share)), measure);
        }
    }, heapRoomFor(elsewhere.size(), threads, MeasureBytes));
    return bounds;
}

} // namespace

bool mayLayOutText(const Graphic &graphic)
{
    if (graphic.asGroup())
        return true;
    if (const auto *line = graphic.asLine())
        return !line->labels().empty();
    if (const auto *solid = graphic.asSolid())
        return !solid->textContents().isEmpty();
    return true;
}

RenderItems take(const GraphicList &graphics, DrawnOn drawnOn)
{
    return collect(graphics, true, drawnOn);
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
    return holdsForAnyInside(graphic, [](const Graphic &g) { return g.referenceGraphic() != nullptr; });
}

std::vector<QRectF> measureDrawingBounds(const RenderItems &items)
{
    return measureShared(items, [](const Graphic &graphic) { return takesLookFromMaster(graphic); });
}

std::vector<QRectF> measureDrawingBoundsToDrawHere(const RenderItems &items)
{
    // A shape's outline and paint need no fonts: worked out on several threads first, they
    // leave only the laying out of its text to this thread.
    std::vector<const SolidGraphic *> texts;
    for (const RenderItem &item : items) {
        const Graphic &graphic = *item.graphic;
        const auto *solid = graphic.asGroup() ? nullptr : graphic.asSolid();
        if (solid && !solid->textContents().isEmpty() && !takesLookFromMaster(graphic))
            texts.push_back(solid);
    }
    if (texts.size() >= WorthHelpers)
        forEachInShares(texts.size(), Share, MeasureBytes, [&](size_t i) { (void)texts[i]->shapeDrawingBounds(); });
    return measureShared(items, [](const Graphic &graphic) { return takesLookFromMaster(graphic) || mayLayOutText(graphic); });
}

bool drawsInBands(const RenderItems &items)
{
    return std::all_of(items.begin(), items.end(), [](const RenderItem &item) {
        const Graphic &graphic = *item.graphic;
        if (graphic.isReferenceInstance())
            return false;
        // Kinds that connect or hold other graphics draw what those are.
        const std::type_info &type = typeid(graphic);
        if (type == typeid(LineGraphic)) {
            const auto &line = static_cast<const LineGraphic &>(graphic);
            return line.labels().empty() && line.shadowType() == 0;
        }
        // A blurred shadow is worked out over the part of it the picture shows, which a band
        // cuts differently.
        const ShadowStyleElement &shadow = *graphic.shadowStyle();
        return type == typeid(ShapedGraphic)
               && !(StylePainting::shadowParameters(shadow).draws && shadow.shadowType() != VTShadowType::None);
    });
}

std::optional<double> textReach(const Graphic &graphic)
{
    const auto *solid = graphic.asSolid();
    if (!solid)
        return 0.0;
    const AttributedString &text = solid->textContents();
    double largest = 0;
    for (int at = 0; at < text.length();) {
        int start = 0;
        int length = 0;
        const CharacterAttributes attributes = text.attributesAt(at, &start, &length).character;
        if (attributes.shadow)
            return std::nullopt;
        largest = std::max(largest, attributes.fontSize);
        at = std::max(at + 1, start + length);
    }
    return largest;
}

PrivateCopyMeasuring::PrivateCopyMeasuring(const RenderItems &items)
    : m_items(items)
    , m_bounds(items.size())
    , m_textReaches(items.size())
{
    for (size_t i = 0; i < items.size(); ++i)
        (mayLayOutText(*items[i].graphic) ? m_texts : m_plain).push_back(i);
}

unsigned PrivateCopyMeasuring::threadsFor(size_t count)
{
    return HelperThreads::threadsFor((count + Share - 1) / Share);
}

size_t PrivateCopyMeasuring::heapRoomPerThread(size_t count, unsigned threads)
{
    return heapRoomFor(count, threads, MeasureBytes);
}

void PrivateCopyMeasuring::measureShares()
{
    const TextHyphenator::Waiting hyphenated;
    const AttributedTextLayout::StyleReuse sameStyles;
    // The first text a thread lays out loads its fonts, which the font database does for one
    // thread at a time: a thread waiting for its turn measures graphics that lay no text out
    // meanwhile, rather than wait on the database's lock.
    const unsigned arrival = m_arrived++;
    bool hasFonts = false;
    const auto measureShare = [&](const std::vector<size_t> &indexes, size_t share, bool laysOutText) {
        const size_t end = std::min(indexes.size(), (share + 1) * Share);
        for (size_t k = share * Share; k < end; ++k) {
            const size_t i = indexes[k];
            const Graphic &graphic = *m_items[i].graphic;
            m_bounds[i] = laysOutText ? graphic.copy()->drawingBounds() : measuredToDraw(graphic);
            m_textReaches[i] = textReach(graphic);
            if (laysOutText && !hasFonts) {
                hasFonts = true;
                ++m_fontTurn;
            }
        }
    };
    const size_t plainShares = (m_plain.size() + Share - 1) / Share;
    const size_t textShares = (m_texts.size() + Share - 1) / Share;
    for (;;) {
        if (hasFonts || m_fontTurn.load() >= arrival) {
            if (const size_t share = m_nextText++; share < textShares) {
                measureShare(m_texts, share, true);
                continue;
            }
            if (!hasFonts) { // no text left: the next thread's turn
                hasFonts = true;
                ++m_fontTurn;
            }
        }
        if (const size_t share = m_nextPlain++; share < plainShares) {
            measureShare(m_plain, share, false);
            continue;
        }
        // Only texts are left: this thread's turn or not, it lays them out.
        if (const size_t share = m_nextText++; share < textShares) {
            measureShare(m_texts, share, true);
            continue;
        }
        return;
    }
}

std::vector<QRectF> measureDrawingBoundsInPrivateCopies(const RenderItems &items)
{
    PrivateCopyMeasuring measuring(items);
    const unsigned threads = measuring.threads();
    HelperThreads::run(threads, [&] { measuring.measureShares(); }, PrivateCopyMeasuring::heapRoomPerThread(items.size(), threads));
    return measuring.bounds();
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

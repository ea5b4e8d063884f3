/*
 * Sorts graphics into bins and keeps the selected counts. There are two ways in: rebuildBins fills
 * a working list from nothing and publishes it through finishUpdate, while refreshSelection takes
 * the published bins and recounts them in place. Both enter the given selections in
 * m_selectionsByModel before anything is counted, since the counting reads them from there.
 * m_updateUnderway keeps either from starting inside a running rebuild, and the three m_unique
 * counters say where each kind's section lies in the working list.
 */
#include "SelectionBinHelper.h"

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/MasterCanvases.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Color/VTColorLabCache.h>

#include <Vanta/VFPreference.h>
#include <Vanta/CachedDowncast.h>

#include <algorithm>

VFPreference *SelectionBinHelper::selectionFilterPreference()
{
    // Shapes differ by fill, stroke and outline unless the user picks other kinds.
    static VFPreference *preference = VFPreference::preferenceForKey(
        QStringLiteral("SelectionFilter"), qint64(StyleType::Fill | StyleType::Stroke | StyleType::Shape));
    return preference;
}

StyleTypeMask SelectionBinHelper::selectionFilter()
{
    return StyleTypeMask(selectionFilterPreference()->integerValue());
}

SelectionBinHelper::Kind SelectionBinHelper::kindOf(const Graphic &graphic)
{
    if (cachedDowncast<const ShapedGraphic>(&graphic))
        return Kind::Shape;
    if (cachedDowncast<const LineGraphic>(&graphic))
        return Kind::Line;
    return Kind::Other;
}

// The sections lie end to end, so each start is the sum of the counts before it. With 3 shape
// bins, 2 line bins and 1 other, shapes give {0, 3}, lines {3, 2} and the rest {5, 1}.
std::pair<int, int> SelectionBinHelper::binRange(const Graphic &graphic) const
{
    switch (kindOf(graphic)) {
    case Kind::Shape:
        return {0, m_uniqueShapes};
    case Kind::Line:
        return {m_uniqueShapes, m_uniqueLines};
    case Kind::Other:
        break;
    }
    return {m_uniqueShapes + m_uniqueLines, m_uniqueGroups};
}

void SelectionBinHelper::reset()
{
    // Raised only during a rebuild, because finishUpdate is what lowers the flag. Raised while
    // idle, it would stop the next rebuild after its first graphic.
    if (m_updateUnderway)
        m_cancelUpdate = true;
    m_lastGraphics.clear();
    m_selectionBins.setAlways({});
    m_uniqueShapes = m_uniqueLines = m_uniqueGroups = 0;
    m_selectionsByModel.clear();
}

bool SelectionBinHelper::recordChangedGraphics(const std::unordered_set<const Graphic *> &graphics)
{
    const bool touches = std::any_of(graphics.begin(), graphics.end(),
                                     [this](const Graphic *graphic) { return m_lastGraphics.contains(graphic); });
    if (!touches)
        return false;
    // One known graphic is enough for the whole notice to be noted, including graphics not seen
    // before. The pointers serve as keys here and are not followed.
    m_changedGraphics.insert(graphics.begin(), graphics.end());
    return true;
}

bool SelectionBinHelper::recordChangedGraphics(const GraphicList &graphics)
{
    const bool touches = std::any_of(graphics.begin(), graphics.end(),
                                     [this](const GraphicPtr &graphic) { return m_lastGraphics.contains(graphic.get()); });
    if (!touches)
        return false;
    for (const GraphicPtr &graphic : graphics)
        m_changedGraphics.insert(graphic.get());
    return true;
}

bool SelectionBinHelper::isGraphicSelected(const Graphic &graphic) const
{
    const VTModel *canvas = graphic.model();
    if (!canvas)
        return false;
    if (!canvas->isMasterModel()) {
        const auto entry = m_selectionsByModel.find(canvas);
        return entry != m_selectionsByModel.end() && entry->second->graphicIsSelected(&graphic);
    }
    for (const VTModel *dependent : MasterCanvases::dependentModels(*canvas))
        if (const auto entry = m_selectionsByModel.find(dependent); entry != m_selectionsByModel.end())
            return entry->second->graphicIsSelected(&graphic);
    return false;
}

void SelectionBinHelper::updateSelectionCounts()
{
    // With one known selection every member can be asked of it directly, without finding the
    // canvas of each graphic first.
    if (m_selectionsByModel.size() == 1) {
        const VTSelection &only = *m_selectionsByModel.begin()->second;
        for (const SelectionBinPtr &bin : m_temporarySelectionBins) {
            const GraphicList &members = bin->graphics();
            bin->setSelectionCount(int(std::count_if(members.begin(), members.end(),
                                                     [&only](const GraphicPtr &g) { return only.graphicIsSelected(g.get()); })));
        }
        return;
    }
    for (const SelectionBinPtr &bin : m_temporarySelectionBins) {
        const GraphicList &members = bin->graphics();
        // A bin whose members have all left their canvases keeps its last count instead of
        // dropping to zero. An empty bin is passed over by the same test.
        if (std::none_of(members.begin(), members.end(), [](const GraphicPtr &g) { return g->model() != nullptr; }))
            continue;
        bin->setSelectionCount(int(std::count_if(members.begin(), members.end(),
                                                 [this](const GraphicPtr &g) { return isGraphicSelected(*g); })));
    }
}

void SelectionBinHelper::sortIntoBin(const GraphicPtr &graphic, StyleTypeMask filter, PlacedLooks &placed)
{
    // A graphic without a layer is still sorted; only a layer that is hidden or locked keeps it
    // out.
    if (const VTLayer *layer = graphic->layer(); layer && !layer->isVisibleAndUnlocked())
        return;
    // Bins only ever grow at the end of their kind's section, and the bins that came before
    // the one an equal look went to were unlike it then and still are.
    GraphicSimilarity::Look look(*graphic, filter);
    // A known look saves the walk over all bins, which matters when thousands of graphics share a
    // few looks.
    if (const auto known = placed.find(look); known != placed.end()) {
        known->second->addGraphic(graphic, isGraphicSelected(*graphic));
        return;
    }
    for (const SelectionBinPtr &bin : m_temporarySelectionBins) {
        if (bin->graphics().empty())
            continue;
        if (GraphicSimilarity::isSimilarToGraphic(*bin->graphics().front(), *graphic, filter)) {
            bin->addGraphic(graphic, isGraphicSelected(*graphic));
            placed.emplace(std::move(look), bin.get());
            return;
        }
    }
    // The section must be read before the counter below goes up. With 3 shape bins and 2 line
    // bins, a new shape bin goes in at index 3 and the line bins move to 4 and 5; the raised
    // counter then makes the line section start at 4.
    const auto [start, count] = binRange(*graphic);
    auto bin = std::make_shared<SelectionBin>(GraphicList {graphic}, isGraphicSelected(*graphic) ? 1 : 0);
    // Must come before the insertion, which moves the pointer out of `bin`. The map holds a plain
    // pointer, and the working list keeps the bin alive while sorting runs.
    placed.emplace(std::move(look), bin.get());
    m_temporarySelectionBins.insert(m_temporarySelectionBins.begin() + start + count, std::move(bin));
    switch (kindOf(*graphic)) {
    case Kind::Shape:
        ++m_uniqueShapes;
        break;
    case Kind::Line:
        ++m_uniqueLines;
        break;
    case Kind::Other:
        ++m_uniqueGroups;
        break;
    }
}

void SelectionBinHelper::enterSelections(const SelectionList &selections)
{
    // Null selections and those without a canvas are left out, so readers of the map can follow
    // its entries unchecked. Entries for canvases not in this list stay as they were.
    for (const std::shared_ptr<VTSelection> &selection : selections)
        if (selection && selection->graphModel())
            m_selectionsByModel[selection->graphModel()] = selection;
}

void SelectionBinHelper::refreshSelection(const SelectionList &selections)
{
    // Leaves the flags and the noted changes as they are, so they are still there for a later
    // update.
    if (m_updateUnderway)
        return;
    // The copied list shares the bin objects with the published one. Recounting therefore changes
    // the bins in place and each tells its own observers, while publishing the list again finds
    // the same bins and stays quiet.
    m_temporarySelectionBins = m_selectionBins.get();
    enterSelections(selections);
    // From now on a change to one of these graphics also counts as touching the bins.
    m_lastGraphics.insert(m_changedGraphics.begin(), m_changedGraphics.end());
    if (selectionChanged)
        updateSelectionCounts();
    hasSignificantlyChanged = false;
    selectionChanged = false;
    m_changedGraphics.clear();
    m_selectionBins.set(std::move(m_temporarySelectionBins));
    m_temporarySelectionBins.clear();
}

void SelectionBinHelper::rebuildBins(const GraphicList &graphics, const SelectionList &selections)
{
    if (m_updateUnderway)
        return;
    m_updateUnderway = true;
    m_uniqueShapes = m_uniqueLines = m_uniqueGroups = 0;
    enterSelections(selections);
    const StyleTypeMask filter = selectionFilter();
    // Changes and flags are cleared before the sorting, not after it, so that anything noted while
    // it runs is kept for the next update.
    m_changedGraphics.clear();
    hasSignificantlyChanged = false;
    selectionChanged = false;
    m_temporarySelectionBins.clear();
    // Takes in every graphic given, also those their layer keeps out of the bins, so a change to
    // one of them still asks for a rebuild.
    m_lastGraphics.clear();
    for (const GraphicPtr &graphic : graphics)
        m_lastGraphics.insert(graphic.get());
    // The bins' first members are measured against many graphics: each colour is converted once.
    const VTColorLabCache labs;
    PlacedLooks placed;
    for (const GraphicPtr &graphic : graphics) {
        if (graphic)
            sortIntoBin(graphic, filter, placed);
        if (m_cancelUpdate)
            break;
    }
    finishUpdate();
}

void SelectionBinHelper::finishUpdate()
{
    if (!m_cancelUpdate) {
        // The forced emptying makes observers hear of the rebuild even when the new bins equal the
        // old ones. m_updateUnderway is still set while they run, so an observer that asks for
        // another rebuild or refresh gets an immediate return.
        m_selectionBins.setAlways({});
        m_selectionBins.set(std::move(m_temporarySelectionBins));
        m_temporarySelectionBins.clear();
    }
    m_cancelUpdate = false;
    m_updateUnderway = false;
}

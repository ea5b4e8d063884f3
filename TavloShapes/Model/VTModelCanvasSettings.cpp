// The canvas-owned settings of VTModel: shared-layer clones, grid, guides and layout settings.
#include "VTModel.h"

#include "GridInfo.h"
#include "VTLayerClone.h"
#include "VTManualGuide.h"

#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/UndoStrings.h>

#include <algorithm>

// Shared layers -----------------------------------------------------------------------------

std::vector<VTLayerPtr> VTModel::combinedLayers() const
{
    // The canvas's own layers come first, then each clone is inserted at its stored index in the
    // list as built so far. Own layers a, b with clone x at 0 and clone y at 2 give x, a, b and
    // then x, a, y, b, so the order of the clones matters.
    std::vector<VTLayerPtr> combined(m_layers.begin(), m_layers.end());
    for (size_t i = 0; i < m_layerClones.size(); ++i) {
        // A stored index may lie past the end once layers have gone, and inserting there would be
        // undefined, so it is limited to the present length.
        const size_t at = std::min(size_t(std::max(0, m_layerCloneIndexes[i])), combined.size());
        combined.insert(combined.begin() + qsizetype(at), m_layerClones[i]);
    }
    return combined;
}

int VTModel::layerIndexInCombinedLayers(const VTLayer *layer) const
{
    const std::vector<VTLayerPtr> combined = combinedLayers();
    // Layers are compared by address, so a clone is found as itself and not through its master
    // layer. The index holds only until the layers change; -1 means the layer is not in the list.
    auto it = std::find_if(combined.begin(), combined.end(), [&](const VTLayerPtr &l) { return l.get() == layer; });
    return it == combined.end() ? -1 : int(it - combined.begin());
}

std::shared_ptr<VTLayerClone> VTModel::addLayerClone(const VTLayerPtr &masterLayer, int combinedIndex)
{
    // A canvas cannot share one of its own layers with itself. The null result tells the caller
    // that nothing was added or registered.
    if (!masterLayer || masterLayer->model() == this)
        return nullptr;
    auto clone = std::make_shared<VTLayerClone>(this, masterLayer);
    m_layerClones.push_back(clone);
    // m_layerCloneIndexes runs parallel to m_layerClones, so whatever adds or removes an entry
    // must do it in both. The new clone is already counted, hence the - 1: with 2 own layers and a
    // first clone the highest index is 2 + 1 - 1 = 2, the end.
    m_layerCloneIndexes.push_back(std::clamp(combinedIndex, 0, int(m_layers.size() + m_layerClones.size() - 1)));
    registerUndo([clone](VTModel &m) { m.removeLayerClone(clone.get()); }, UndoStrings::tr("New Shared Layer"));
    post(ModelNotifications::ModelDidAddLayerCloneNotification,
         {{QString::fromLatin1(ModelNotifications::ModelDidAddLayerCloneNotification),
           QVariant::fromValue(static_cast<VTLayer *>(clone.get()))}});
    post(ModelNotifications::StructuralChangeNotification);
    postModelDidChange();
    return clone;
}

bool VTModel::removeLayerClone(VTLayerClone *clone)
{
    // A clone that is not on this canvas is not found, and the call returns false without an undo
    // step or a notice.
    auto it = std::find_if(m_layerClones.begin(), m_layerClones.end(),
                           [&](const std::shared_ptr<VTLayerClone> &c) { return c.get() == clone; });
    if (it == m_layerClones.end())
        return false;
    const size_t position = size_t(it - m_layerClones.begin());
    // This reference keeps the clone alive after the erase, and the undo puts back the very same
    // object.
    std::shared_ptr<VTLayerClone> kept = *it;
    // Read before the clone goes, because its removal may change which layer is active. The
    // comparison at the end posts the notice only if it did.
    VTLayer *wasActive = activeLayer();
    const int combinedIndex = m_layerCloneIndexes[position];
    m_layerClones.erase(it);
    m_layerCloneIndexes.erase(m_layerCloneIndexes.begin() + qsizetype(position));
    registerUndo(
        [kept, combinedIndex, position](VTModel &m) {
            // The clone returns to its old slot in both vectors, limited to their present length.
            // The slot counts as well as the index, since combinedLayers() inserts clones in slot
            // order.
            const size_t at = std::min(position, m.m_layerClones.size());
            m.m_layerClones.insert(m.m_layerClones.begin() + qsizetype(at), kept);
            m.m_layerCloneIndexes.insert(m.m_layerCloneIndexes.begin() + qsizetype(at), combinedIndex);
            // The undo inserts directly, as addLayerClone() would make a new clone, so it must
            // register the opposite removal itself.
            m.registerUndo([kept](VTModel &again) { again.removeLayerClone(kept.get()); });
            m.post(ModelNotifications::StructuralChangeNotification);
            m.postModelDidChange();
        },
        UndoStrings::tr("Delete Shared Layer"));
    post(ModelNotifications::StructuralChangeNotification);
    postModelDidChange();
    if (activeLayer() != wasActive)
        post(ModelNotifications::ActiveLayerDidChangeNotification);
    return true;
}

void VTModel::addMasterModel(VTModel &master, int combinedIndex)
{
    if (&master == this)
        return;
    // The shared layers take consecutive places from `combinedIndex`. The index moves on only
    // after a clone was added, so a refused layer leaves no gap.
    int at = combinedIndex;
    for (const VTLayerPtr &layer : master.layers())
        if (addLayerClone(layer, at))
            ++at;
}

// Grid --------------------------------------------------------------------------------------

void VTModel::setGridInfo(const std::shared_ptr<GridInfo> &gridInfo)
{
    // Compares addresses, not settings: another object with equal settings still counts as a
    // change.
    if (gridInfo == m_gridInfo)
        return;
    std::shared_ptr<GridInfo> old = m_gridInfo;
    // The old grid lets go of this canvas before the new one takes it. The undo holds the old
    // object and passes it back through this setter, which attaches it again; null is valid and
    // removes the grid.
    if (old)
        old->setModel(nullptr);
    m_gridInfo = gridInfo;
    if (m_gridInfo)
        m_gridInfo->setModel(this);
    registerUndo([old](VTModel &m) { m.setGridInfo(old); }, UndoStrings::tr("Change Grid"));
    postModelDidChange({{QString::fromLatin1(ModelNotifications::ModelViewSettingChangeKey), QStringLiteral("gridInfo")}});
}

QPointF VTModel::gridPoint(const QPointF &point) const
{
    // Points snap only when a grid exists and snapping is on; otherwise the point comes back
    // unchanged. forceGridPoint() is the variant that ignores the snapping setting.
    if (!m_gridInfo || !m_gridInfo->snapsToGrid())
        return point;
    return m_gridInfo->nearestGridPoint(point);
}

QPointF VTModel::forceGridPoint(const QPointF &point) const
{
    if (m_gridInfo)
        return m_gridInfo->nearestGridPoint(point);
    // A canvas without a grid falls back on a newly made one, so the grid commands have points to
    // work with there too.
    return GridInfo::make()->nearestGridPoint(point);
}

// Guides ------------------------------------------------------------------------------------

std::vector<std::shared_ptr<VTManualGuide>> VTModel::allGuides() const
{
    // Vertical guides come first. The list is a copy, but the guides in it are shared with the
    // canvas.
    std::vector<std::shared_ptr<VTManualGuide>> all = m_verticalGuides;
    all.insert(all.end(), m_horizontalGuides.begin(), m_horizontalGuides.end());
    return all;
}

std::vector<std::shared_ptr<VTManualGuide>> VTModel::unreachableGuides() const
{
    const QRectF shown = drawingRectWithPageSize(pageSize(), canvasSizeIsMeasuredInPages());
    std::vector<std::shared_ptr<VTManualGuide>> outside = allGuides();
    std::erase_if(outside, [&](const std::shared_ptr<VTManualGuide> &guide) {
        const double p = guide->position();
        // True removes the guide from the result, so what stays lies outside the shown area. The
        // edges count as inside: with an area from 0 to 600 across, a vertical guide at 600 is
        // reachable and one at 601 is not.
        return guide->isVertical() ? p >= shown.left() && p <= shown.right() : p >= shown.top() && p <= shown.bottom();
    });
    return outside;
}

bool VTModel::addGuide(const std::shared_ptr<VTManualGuide> &guide)
{
    if (!guide)
        return false;
    // The direction picks the list here and in removeGuide(), so a guide must keep its direction
    // while it is on the canvas.
    auto &list = guide->isVertical() ? m_verticalGuides : m_horizontalGuides;
    // A guide that is already present, or similar to a present one, is refused, and no undo is
    // registered for it.
    for (const auto &present : list)
        if (present == guide || present->isSimilarToGuide(*guide))
            return false;
    list.push_back(guide);
    registerUndo([guide](VTModel &m) { m.removeGuide(guide); }, UndoStrings::tr("Add Guide"));
    postModelDidChange({{QString::fromLatin1(ModelNotifications::ModelViewSettingChangeKey), QStringLiteral("guides")}});
    return true;
}

bool VTModel::removeGuide(const std::shared_ptr<VTManualGuide> &guide)
{
    if (!guide)
        return false;
    auto &list = guide->isVertical() ? m_verticalGuides : m_horizontalGuides;
    // Looks for this very object. A similar guide at the same place is not removed in its stead.
    auto it = std::find(list.begin(), list.end(), guide);
    if (it == list.end())
        return false;
    list.erase(it);
    registerUndo([guide](VTModel &m) { m.addGuide(guide); }, UndoStrings::tr("Remove Guide"));
    postModelDidChange({{QString::fromLatin1(ModelNotifications::ModelViewSettingChangeKey), QStringLiteral("guides")}});
    return true;
}

void VTModel::setGuidePosition(const std::shared_ptr<VTManualGuide> &guide, double position)
{
    // NaN never equals the present position, so it needs its own test to be kept out.
    if (!guide || guide->position() == position || !std::isfinite(position))
        return;
    const double old = guide->position();
    guide->setPosition(position);
    registerUndo([guide, old](VTModel &m) { m.setGuidePosition(guide, old); }, UndoStrings::tr("Move Guide"));
    postModelDidChange({{QString::fromLatin1(ModelNotifications::ModelViewSettingChangeKey), QStringLiteral("guides")}});
}

std::shared_ptr<VTManualGuide> VTModel::addHorizontalGuide(double y)
{
    auto guide = VTManualGuide::make(false, y);
    // Null means addGuide() refused because a similar guide is already there, so callers must test
    // the result.
    return addGuide(guide) ? guide : nullptr;
}

std::shared_ptr<VTManualGuide> VTModel::addVerticalGuide(double x)
{
    auto guide = VTManualGuide::make(true, x);
    return addGuide(guide) ? guide : nullptr;
}

// Layout settings ---------------------------------------------------------------------------

void VTModel::setLayoutInfo(const std::shared_ptr<LayoutInfo> &layoutInfo)
{
    if (layoutInfo == m_layoutInfo)
        return;
    std::shared_ptr<LayoutInfo> old = m_layoutInfo;
    // The same handover as in setGridInfo(): the old settings let go of the canvas before the new
    // ones take it, and the undo keeps the old object for its return.
    if (old)
        old->setModel(nullptr);
    m_layoutInfo = layoutInfo;
    if (m_layoutInfo)
        m_layoutInfo->setModel(this);
    registerUndo([old](VTModel &m) { m.setLayoutInfo(old); }, UndoStrings::tr("Change Layout Settings"));
    postModelDidChange({{QString::fromLatin1(ModelNotifications::ModelViewSettingChangeKey), QStringLiteral("layoutInfo")}});
}

/*
 * Keeps a canvas's layers, the graphics on them and the map from identifiers to graphics. An edit
 * typically checks that something would change, alters the state, hands registerUndo a step that
 * calls the same or the opposite method, and then posts a notice through the portfolio. Graphics
 * enter by takeGraphic and leave by releaseGraphic, which keep layer pointers and identifiers in
 * step with the layers' lists. Without a portfolio there is neither undo nor notice, but the edits
 * still work.
 */
#include "VTModel.h"

#include "ReadOnlyRule.h"
#include "VTLayerClone.h"
#include "VTPortfolio.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/UniqueName.h>
#include <TavloShapes/Notify/GraphicsChangeQueries.h>
#include <TavloShapes/Notify/HeldInvalidations.h>
#include <TavloShapes/Themes/StyleGraphicMemo.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <algorithm>
#include <map>

VTModel::VTModel()
    : m_uuid(QUuid::createUuid())
{
}

VTModel::~VTModel()
{
    StyleGraphicMemo::forget(this);
    // Undo steps or other owners may keep a layer alive longer than the canvas, so its pointer
    // back is cleared, unless it already belongs to another canvas.
    for (const VTLayerPtr &layer : m_layers)
        if (layer->model() == this)
            layer->setModel(nullptr);
}

UndoManager *VTModel::undoManager() const
{
    return m_portfolio ? m_portfolio->undoManager() : nullptr;
}

void VTModel::invalidate()
{
    // With the portfolio gone, undoManager() answers null and post() does nothing, so later edits
    // leave no undo steps and no notices.
    m_portfolio = nullptr;
    m_invalid = true;
}

// Callers change the state first and call this after, because in a read-only document the step may
// run at once to take the change back. A canvas not held by a shared pointer registers nothing.
void VTModel::registerUndo(std::function<void(VTModel &)> undo, const QString &actionName)
{
    UndoManager *manager = undoManager();
    if (!manager)
        return;
    VTModelPtr self = weak_from_this().lock();
    if (!self)
        return;
    // Taken back in a read-only document even while registration is off (a live preview).
    if (ReadOnlyRule::takeBack(m_portfolio, [&] { undo(*self); }) || !manager->isUndoRegistrationEnabled())
        return;
    // The step holds the canvas by shared pointer, so it stays alive as long as the step does.
    manager->registerUndo(this, [self, undo = std::move(undo)] { undo(*self); });
    // While undoing or redoing, the name of the original action stands; the steps registered then
    // are only its opposites.
    if (!actionName.isEmpty() && !manager->isUndoing() && !manager->isRedoing())
        manager->setActionName(actionName);
}

void VTModel::setSheetTitle(const QString &title)
{
    if (title == m_sheetTitle)
        return;
    const QString old = m_sheetTitle;
    m_sheetTitle = title;
    // The new title must be stored already: run at once, the step calls this setter with the old
    // title, which would return early if that were still the current one. Run later as undo, the
    // same call registers the redo.
    registerUndo([old](VTModel &m) { m.setSheetTitle(old); }, UndoStrings::tr("Rename Canvas"));
    postModelDidChange();
}

void VTModel::setUserData(const PlistDictionary &userData)
{
    if (userData == m_userData)
        return;
    const PlistDictionary old = m_userData;
    m_userData = userData;
    registerUndo([old](VTModel &m) { m.setUserData(old); }, UndoStrings::tr("Change Data"));
    postModelDidChange();
}

// Layers ---------------------------------------------------------------------------------

VTLayer *VTModel::layerAtIndex(int index) const
{
    if (index < 0 || index >= int(m_layers.size()))
        return nullptr;
    return m_layers[size_t(index)].get();
}

// The layer new graphics go to by preference: the chosen one while it is still on this canvas as a
// layer or a clone, else the front layer, or null when there are no layers.
VTLayer *VTModel::activeLayer() const
{
    // A layer taken off the canvas (undo keeps it alive, and it still names the canvas) is
    // no longer the active one.
    VTLayerPtr layer = m_activeLayer.lock();
    const auto isShown = [&](const auto &list) {
        // The two lists hold different pointer types, so both are compared as plain layers.
        return std::any_of(list.begin(), list.end(), [&](const auto &shown) { return static_cast<const VTLayer *>(shown.get()) == layer.get(); });
    };
    if (layer && layer->model() == this && (isShown(m_layers) || isShown(m_layerClones)))
        return layer.get();
    return m_layers.empty() ? nullptr : m_layers.front().get();
}

void VTModel::setActiveLayer(VTLayer *layer)
{
    if (layer && layer->model() != this)
        return;
    // Compared with the stored choice, not with activeLayer(): picking the front layer while it is
    // only the fallback still stores it, so it stays active when another layer is put in front.
    if (layer == m_activeLayer.lock().get())
        return;
    m_activeLayer = layer ? layer->shared_from_this() : VTLayerPtr();
    post(ModelNotifications::ActiveLayerDidChangeNotification);
}

VTLayer *VTModel::firstVisibleUnlockedLayer() const
{
    for (const VTLayerPtr &layer : m_layers)
        if (layer->isVisibleAndUnlocked())
            return layer.get();
    return nullptr;
}

void VTModel::ensureActiveLayerIsAvailableForOutlining()
{
    // Prefers to change nothing, then to activate the front-most layer that shows and is unlocked,
    // and only then to add a new layer at the front.
    VTLayer *active = activeLayer();
    if (active && active->isAvailableForOutlining())
        return;
    for (const VTLayerPtr &layer : m_layers)
        if (layer->isAvailableForOutlining()) {
            setActiveLayer(layer.get());
            return;
        }
    setActiveLayer(addLayerAtIndex(0));
}

VTLayer *VTModel::layerToAddGraphics()
{
    VTLayer *layer = activeLayer();
    if (layer && layer->isVisibleAndUnlocked())
        return layer;
    // The active layer is not switched here; the graphics merely go to the first open layer.
    if (VTLayer *open = firstVisibleUnlockedLayer())
        return open;
    if (m_layers.empty())
        addLayerAtIndex(0);
    // When all layers are hidden or locked, this still answers the active one, so callers can get
    // a layer that isn't open.
    return activeLayer();
}

QString VTModel::uniqueNameForLayer(const QString &name) const
{
    auto used = [this](const QString &candidate) {
        // Only the canvas's own layers are compared, by stored name; clones' names don't count.
        return std::any_of(m_layers.begin(), m_layers.end(),
                           [&](const VTLayerPtr &l) { return l->name() == candidate; });
    };
    const QString base = name.isEmpty() ? UndoStrings::tr("Layer") : name;
    return uniqueName(base, used);
}

VTLayer *VTModel::addLayerAtIndex(int index)
{
    auto layer = std::make_shared<VTLayer>(this);
    // Numbered by count: with two layers the new one is "Layer 3", and if that name is taken,
    // "Layer 3 2". The name is set before the insertion, whose undo step then names the action.
    layer->setName(uniqueNameForLayer(UndoStrings::tr("Layer") + QLatin1Char(' ') + QString::number(m_layers.size() + 1)));
    if (m_portfolio)
        layer->setIdentifier(m_portfolio->nextLayerID());
    insertLayer(layer, index);
    return layer.get();
}

// Puts a new or formerly removed layer on the canvas, with the graphics it already holds. It is
// also the undo of removeLayer.
void VTModel::insertLayer(const VTLayerPtr &layer, int index)
{
    if (!layer || ReadOnlyRule::refuses(m_portfolio))
        return;
    index = std::clamp(index, 0, int(m_layers.size()));
    // Read before the list changes, to tell at the end whether the insertion moved the fallback
    // active layer.
    VTLayer *wasActive = activeLayer();
    layer->setModel(this);
    if (m_portfolio) {
        // A layer without an identifier gets the portfolio's next one; one that has its own, such
        // as a layer coming back by undo, keeps it and the portfolio is told of it.
        if (layer->identifier() == 0)
            layer->setIdentifier(m_portfolio->nextLayerID());
        else
            m_portfolio->noteLayerID(layer->identifier());
    }
    m_layers.insert(m_layers.begin() + index, layer);
    StyleGraphicMemo::forget(this);
    m_graphicsByID.reserve(m_graphicsByID.size() + layer->graphicCount());
    // The layer's list is already filled, so the graphics only need their layer pointer and an
    // entry in the identifier map.
    for (const GraphicPtr &graphic : layer->graphics())
        takeGraphic(graphic.get(), layer.get());
    registerUndo([layer](VTModel &m) { m.removeLayer(layer.get()); }, UndoStrings::tr("New Layer"));
    post(ModelNotifications::StructuralChangeNotification);
    postModelDidChange();
    // Without a layer made active, the front layer is: a new front layer is the active one.
    if (activeLayer() != wasActive)
        post(ModelNotifications::ActiveLayerDidChangeNotification);
}

bool VTModel::removeLayer(VTLayer *layer)
{
    auto it = std::find_if(m_layers.begin(), m_layers.end(), [&](const VTLayerPtr &l) { return l.get() == layer; });
    // The last layer can't be removed, so a canvas that has layers keeps at least one.
    if (it == m_layers.end() || m_layers.size() <= 1 || ReadOnlyRule::refuses(m_portfolio))
        return false;
    // Keeps the layer alive after it leaves the list, first for this method and then in the undo
    // step.
    VTLayerPtr kept = *it;
    const int index = int(it - m_layers.begin());
    VTLayer *wasActive = activeLayer();
    // All graphics are told before the first is released, so each gets the notice while the whole
    // layer is still in place.
    for (const GraphicPtr &graphic : kept->graphics())
        graphic->willBeRemovedFromModel(kept->graphics());
    for (const GraphicPtr &graphic : kept->graphics())
        releaseGraphic(graphic.get());
    m_layers.erase(it);
    StyleGraphicMemo::forget(this);
    registerUndo([kept, index](VTModel &m) { m.insertLayer(kept, index); }, UndoStrings::tr("Delete Layer"));
    post(ModelNotifications::StructuralChangeNotification);
    postModelDidChange();
    if (activeLayer() != wasActive)
        post(ModelNotifications::ActiveLayerDidChangeNotification);
    return true;
}

// Graphics -------------------------------------------------------------------------------

GraphicList VTModel::graphics() const
{
    GraphicList result;
    result.reserve(size_t(graphicCount()));
    // Layer by layer from the top, so the result runs front to back. Clones' graphics belong to
    // the master canvas and are not included.
    for (const VTLayerPtr &layer : m_layers)
        result.insert(result.end(), layer->graphics().begin(), layer->graphics().end());
    return result;
}

GraphicList VTModel::allGraphics() const
{
    GraphicList result;
    for (const VTLayerPtr &layer : m_layers)
        for (const GraphicPtr &graphic : layer->graphics()) {
            // A group comes directly before its members, and both are listed.
            result.push_back(graphic);
            if (auto group = std::dynamic_pointer_cast<Group>(graphic)) {
                GraphicList inner = group->allGraphics();
                result.insert(result.end(), inner.begin(), inner.end());
            }
        }
    return result;
}

qsizetype VTModel::graphicCount() const
{
    qsizetype count = 0;
    for (const VTLayerPtr &layer : m_layers)
        count += layer->graphicCount();
    return count;
}

Graphic *VTModel::getGraphicForUniqueID(int uniqueID) const
{
    return m_graphicsByID.value(uniqueID, nullptr);
}

int VTModel::nextUniqueID()
{
    // Skips identifiers in use, so the answer is free at this moment; the counter then moves past
    // it and doesn't offer it again.
    while (m_graphicsByID.contains(m_nextUniqueID))
        ++m_nextUniqueID;
    return m_nextUniqueID++;
}

// Enters a graphic that already has an identifier. The graphic entered first keeps a disputed one.
void VTModel::noteUniqueID(Graphic *graphic)
{
    const int id = graphic->uniqueID();
    if (id == 0)
        return;
    Graphic *holder = m_graphicsByID.value(id, nullptr);
    if (holder && holder != graphic) {
        // Two graphics may not share an identifier on one canvas: the newcomer gets a fresh one.
        graphic->wipeUniqueID();
        graphic->setUniqueID(nextUniqueID());
        return;
    }
    m_graphicsByID.insert(id, graphic);
    // Keeps the counter ahead of identifiers that came from elsewhere: noting 7 while the next is
    // 5 moves it to 8.
    if (id >= m_nextUniqueID)
        m_nextUniqueID = id + 1;
}

void VTModel::takeGraphic(Graphic *graphic, VTLayer *layer)
{
    // Only the top-level graphic gets the layer here, while identifiers are settled for it and for
    // all members of a group.
    graphic->setLayer(layer);
    auto note = [this](Graphic *g) {
        if (g->uniqueID() == 0)
            g->setUniqueID(nextUniqueID());
        else
            noteUniqueID(g);
    };
    note(graphic);
    if (const Group *group = graphic->asGroup())
        for (const GraphicPtr &member : group->allGraphics())
            note(member.get());
}

void VTModel::forgetUniqueIDs(Graphic *graphic)
{
    auto forget = [this](Graphic *g) {
        auto it = m_graphicsByID.find(g->uniqueID());
        // The entry may belong to another graphic with the same identifier, and that one must stay
        // findable.
        if (it != m_graphicsByID.end() && it.value() == g)
            m_graphicsByID.erase(it);
    };
    forget(graphic);
    if (auto *group = dynamic_cast<Group *>(graphic))
        for (const GraphicPtr &member : group->allGraphics())
            forget(member.get());
}

void VTModel::releaseGraphic(Graphic *graphic)
{
    forgetUniqueIDs(graphic);
    graphic->setLayer(nullptr);
}

// Puts graphics on a layer in the order given, from `index` on. A missing layer, or one of another
// canvas, is replaced by layerToAddGraphics(), and the undo step removes exactly those that were
// placed.
void VTModel::insertGraphics(const GraphicList &graphics, qsizetype index, VTLayer *layer)
{
    if (graphics.empty() || ReadOnlyRule::refuses(m_portfolio))
        return;
    if (!layer || layer->model() != this)
        layer = layerToAddGraphics();
    if (!layer)
        return;
    if (layer->isClone()) {
        // A shared layer's clone holds no graphics of its own: what is added to it goes onto the
        // master layer, on the master canvas, which every canvas showing the layer draws and
        // which the file keeps.
        const VTLayerPtr master = static_cast<VTLayerClone *>(layer)->masterLayer();
        VTModel *masterCanvas = master ? master->model() : nullptr;
        // The master must be on another canvas and not be a clone itself, so the call is passed on
        // just once. Failing that, the graphics go to this canvas's first open layer, if it has
        // one.
        if (masterCanvas && masterCanvas != this && !master->isClone())
            masterCanvas->insertGraphics(graphics, index, master.get());
        else if (VTLayer *own = firstVisibleUnlockedLayer())
            insertGraphics(graphics, index, own);
        return;
    }
    // Out of range means the front here, unlike insertGraphicRaw, which appends at the back.
    if (index < 0 || index > layer->graphicCount())
        index = 0;
    GraphicList added;
    for (const GraphicPtr &graphic : graphics) {
        if (!graphic || graphic->layer())
            continue; // already placed somewhere: callers must remove it first
        // The index advances only for graphics placed, so they stay together: X and Y put at 0
        // before A and B give X, Y, A, B.
        layer->insertGraphicRaw(graphic, index++);
        takeGraphic(graphic.get(), layer);
        added.push_back(graphic);
    }
    if (added.empty())
        return;
    registerUndo([added](VTModel &m) { m.removeGraphics(added); }, UndoStrings::tr("Add Graphics"));
    invalidateGraphics(added, invalidationAreas(added));
    QVariantMap info;
    info.insert(QString::fromLatin1(ModelNotifications::GraphicsKey), QVariant::fromValue(added));
    post(ModelNotifications::ModelAddedGraphicsNotification, info);
}

void VTModel::addGraphic(const GraphicPtr &graphic, VTLayer *layer)
{
    insertGraphics({graphic}, 0, layer);
}

void VTModel::addGraphics(const GraphicList &graphics, VTLayer *layer)
{
    insertGraphics(graphics, 0, layer);
}

// Takes top-level graphics off this canvas's layers. Group members, null entries and graphics
// placed elsewhere are skipped, and all that leave share one undo step and one notice.
void VTModel::removeGraphics(const GraphicList &graphics)
{
    struct Placement
    {
        VTLayerPtr layer;
        qsizetype index;
        GraphicPtr graphic;
    };
    std::vector<Placement> removed;
    for (const GraphicPtr &graphic : graphics) {
        if (!graphic || graphic->group())
            continue; // only top-level graphics leave layers
        VTLayer *layer = graphic->layer();
        if (!layer || layer->model() != this)
            continue;
        // Indexes are read before anything is removed, so they describe the layers as undo must
        // restore them.
        const qsizetype index = layer->indexOfGraphic(graphic.get());
        if (index < 0)
            continue;
        removed.push_back({layer->shared_from_this(), index, graphic});
    }
    if (removed.empty() || ReadOnlyRule::refuses(m_portfolio))
        return;
    GraphicList removedGraphics;
    for (const Placement &p : removed)
        removedGraphics.push_back(p.graphic);
    // Measured while the graphics are still in place, because the area to redraw is the one they
    // are leaving.
    const std::vector<QRectF> areas = invalidationAreas(removedGraphics);
    // Lines glued to leaving graphics let go first (each registers its own undo).
    for (const Placement &p : removed)
        p.graphic->willBeRemovedFromModel(removedGraphics);
    for (const Placement &p : removed) {
        // Looked up again, since each removal shifts the graphics behind it.
        const qsizetype index = p.layer->indexOfGraphic(p.graphic.get());
        p.layer->removeGraphicRaw(index);
        releaseGraphic(p.graphic.get());
    }
    // Undo puts each graphic back at its old index, lowest first, layer by layer.
    std::vector<Placement> order = removed;
    // Lowest first makes the old indexes right again: B and D leave A B C D E, B returns at 1 to
    // give A B C E, then D at 3 gives A B C D E.
    std::sort(order.begin(), order.end(), [](const Placement &a, const Placement &b) {
        return a.layer != b.layer ? a.layer.get() < b.layer.get() : a.index < b.index;
    });
    // The graphics come back together and leave together again on redo (one at a time, the
    // first to leave would let go of lines glued between them).
    registerUndo(
        [order, removedGraphics](VTModel &m) {
            // Registration is off so that the insertions leave no steps of their own; the single
            // step registered below is the redo.
            VFWithoutUndo(m.undoManager(), [&] {
                for (const Placement &p : order)
                    m.insertGraphics({p.graphic}, p.index, p.layer.get());
            });
            m.registerUndo([removedGraphics](VTModel &again) { again.removeGraphics(removedGraphics); },
                           UndoStrings::tr("Delete"));
        },
        UndoStrings::tr("Delete"));
    invalidateGraphics(removedGraphics, areas);
    QVariantMap info;
    info.insert(QString::fromLatin1(ModelNotifications::GraphicsKey), QVariant::fromValue(removedGraphics));
    post(ModelNotifications::ModelRemovedGraphicsNotification, info);
}

void VTModel::removeGraphic(const GraphicPtr &graphic)
{
    removeGraphics({graphic});
}

// Moves a graphic within its layer or to another layer of the canvas. It never leaves the canvas,
// so its identifier stays and lines glued to it aren't told to let go.
void VTModel::moveGraphic(const GraphicPtr &graphic, qsizetype index, VTLayer *layer)
{
    if (!graphic || graphic->group() || !graphic->layer() || graphic->layer()->model() != this)
        return;
    if (!layer || layer->model() != this)
        layer = graphic->layer();
    VTLayer *from = graphic->layer();
    const qsizetype oldIndex = from->indexOfGraphic(graphic.get());
    if ((from == layer && oldIndex == index) || ReadOnlyRule::refuses(m_portfolio))
        return;
    from->removeGraphicRaw(oldIndex);
    // `index` counts positions after the graphic was taken out: B moved to 3 in A B C D E gives A
    // C D B E. Out of range means the back.
    if (index < 0 || index > layer->graphicCount())
        index = layer->graphicCount();
    layer->insertGraphicRaw(graphic, index);
    graphic->setLayer(layer);
    VTLayerPtr back = from->shared_from_this();
    // The old index was read before the removal, so taking the graphic out and inserting it there
    // restores the order.
    registerUndo([graphic, oldIndex, back](VTModel &m) { m.moveGraphic(graphic, oldIndex, back.get()); },
                 UndoStrings::tr("Reorder"));
    invalidateGraphics({graphic}, invalidationAreas({graphic}));
    post(ModelNotifications::StructuralChangeNotification);
}

// Size -----------------------------------------------------------------------------------

void VTModel::setCanvasSize(const QSizeF &size)
{
    // A size with a negative side is refused; zero is valid.
    if (size == m_canvasSize || !size.isValid())
        return;
    const QSizeF old = m_canvasSize;
    m_canvasSize = size;
    registerUndo([old](VTModel &m) { m.setCanvasSize(old); }, UndoStrings::tr("Change Canvas Size"));
    QVariantMap info;
    // The notice's name serves as a key here, so listeners to the general change notice can tell
    // that the size is affected.
    info.insert(QString::fromLatin1(ModelNotifications::ModelDidChangeCanvasSizeNotification), true);
    postModelDidChange(info);
}

void VTModel::setCanvasSizingMode(VTCanvasSizingMode mode)
{
    if (mode == m_sizingMode)
        return;
    const VTCanvasSizingMode old = m_sizingMode;
    m_sizingMode = mode;
    registerUndo([old](VTModel &m) { m.setCanvasSizingMode(old); }, UndoStrings::tr("Change Canvas Size"));
    QVariantMap info;
    info.insert(QString::fromLatin1(ModelNotifications::ModelDidChangeCanvasSizeNotification), true);
    postModelDidChange(info);
}

void VTModel::setHorizontalPages(int across, int down)
{
    // Clamped before comparing, so asking for 0 pages where there is 1 changes nothing and
    // registers no undo.
    across = std::clamp(across, 1, maximumPagesPerSide);
    down = std::clamp(down, 1, maximumPagesPerSide);
    if (across == m_horizontalPages && down == m_verticalPages)
        return;
    const int oldAcross = m_horizontalPages;
    const int oldDown = m_verticalPages;
    m_horizontalPages = across;
    m_verticalPages = down;
    registerUndo([oldAcross, oldDown](VTModel &m) { m.setHorizontalPages(oldAcross, oldDown); },
                 UndoStrings::tr("Change Canvas Size"));
    QVariantMap info;
    info.insert(QString::fromLatin1(ModelNotifications::ModelDidChangeCanvasSizeNotification), true);
    postModelDidChange(info);
}

// Notices --------------------------------------------------------------------------------

bool VTModel::allowsNotifications() const
{
    // True without a portfolio too, though post() then has nowhere to send a notice.
    return !m_portfolio || m_portfolio->allowsNotifications();
}

void VTModel::post(const char *name, const QVariantMap &userInfo)
{
    if (m_portfolio)
        m_portfolio->post(name, this, userInfo);
}

void VTModel::postModelDidChange(const QVariantMap &userInfo)
{
    post(ModelNotifications::ModelDidChangeNotification, userInfo);
}

std::vector<QRectF> VTModel::invalidationAreas(const GraphicList &graphics) const
{
    // Working out the areas can lay text out: not while notices are held.
    std::vector<QRectF> areas;
    // An empty list here means the areas weren't worked out, not that the graphics cover nothing;
    // invalidateGraphics makes the same checks and stops before using it.
    if (!allowsNotifications() || !HeldInvalidations::isHeard(*this))
        return areas;
    areas.reserve(graphics.size());
    for (const GraphicPtr &graphic : graphics)
        areas.push_back(graphic->invalidationBounds());
    return areas;
}

void VTModel::invalidateGraphics(const GraphicList &graphics, const std::vector<QRectF> &areas)
{
    // The copy is a temporary, so this picks the overload below, which may move the list into the
    // notice.
    invalidateGraphics(GraphicList(graphics), areas);
}

void VTModel::invalidateGraphics(GraphicList &&graphics, const std::vector<QRectF> &areas)
{
    // hold() comes last, so it is asked only when the notice would be heard; when it answers true,
    // nothing is posted now.
    if (!allowsNotifications() || !HeldInvalidations::isHeard(*this) || HeldInvalidations::hold(*this, graphics, areas))
        return;
    QVariantList rects;
    for (const QRectF &area : areas)
        rects.push_back(area);
    QVariantMap info;
    // The list is moved out here, so `graphics` must not be read after this.
    info.insert(QString::fromLatin1(ModelNotifications::GraphicsKey), NamedGraphicList(std::move(graphics)));
    info.insert(QString::fromLatin1(ModelNotifications::DrawingBoundsKey), rects);
    post(ModelNotifications::GraphicsInvalidationNotification, info);
}

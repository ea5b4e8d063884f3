/*
 * Tracks which graphics, knobs and guides are selected and tells observers before and after a
 * change. The methods that edit the selection do so through change(), which either joins an open
 * beginSelectionChange()/endSelectionChange() bracket or opens one itself when the result differs.
 * Graphics are held weakly, so queries skip those that are gone, while guides are held strongly.
 * When the canvas reports removed graphics, prune() drops the ones that no longer sit on a layer.
 */
#include "VTSelection.h"

#include "VTLayerClone.h"
#include "VTManualGuide.h"
#include "VTModel.h"
#include "VTPortfolio.h"

#include <TavloShapes/Notify/ModelNotifications.h>

#include <algorithm>
#include <unordered_set>

VTSelection::VTSelection(NotificationCenter *center)
    : m_center(center)
{
}

VTSelection::~VTSelection() = default;

// The selection's own centre comes first, then the one of the canvas's portfolio, then the
// default. The answer can therefore change with m_model, which matters for the order in
// setGraphModel().
NotificationCenter &VTSelection::center() const
{
    if (m_center)
        return *m_center;
    if (m_model && m_model->portfolio())
        return *m_model->portfolio()->notificationCenter();
    return NotificationCenter::defaultCenter();
}

void VTSelection::post(const char *name, const QVariantMap &userInfo) const
{
    center().post(QString::fromLatin1(name), this, userInfo);
}

// A snapshot for comparing, with live graphics only: sweeping out expired entries does not count
// as a change.
VTSelection::State VTSelection::state() const
{
    State s;
    for (const auto &weak : m_graphics)
        if (auto g = weak.lock())
            s.graphics.push_back(g.get());
    s.knobs = m_knobs;
    for (const auto &guide : m_guides)
        s.guides.push_back(guide.get());
    return s;
}

// Runs an edit and surrounds it with notices if it had an effect. Outside a bracket the edit runs
// once on the real members; if the state differs, the old contents are swapped back for the "will
// change" notice and the result is put in place before the "did change" notice.
template<typename F>
void VTSelection::change(F &&f)
{
    if (m_depth > 0) {
        f();
        // Each path that may touch m_graphics marks the position index stale, since its stored
        // indexes would point at the wrong entries.
        m_positionsStale = true;
        return;
    }
    // Outside a bracket, a call that would change nothing posts nothing: try it on a copy.
    const State before = state();
    auto graphics = m_graphics;
    auto knobs = m_knobs;
    auto guides = m_guides;
    f();
    // Needed even when the states compare equal, because the edit may have removed expired entries
    // and shifted the rest.
    m_positionsStale = true;
    if (state() == before)
        return;
    std::swap(graphics, m_graphics);
    std::swap(knobs, m_knobs);
    std::swap(guides, m_guides);
    beginSelectionChange();
    m_graphics = std::move(graphics);
    m_knobs = std::move(knobs);
    m_guides = std::move(guides);
    // Marked again because an observer of the "will change" notice may have called
    // graphicIsSelected() and rebuilt the index from the old list.
    m_positionsStale = true;
    endSelectionChange();
}

void VTSelection::beginSelectionChange()
{
    // The depth is raised before the notice goes out, so a change made by an observer joins this
    // bracket instead of opening another. Nested calls post nothing.
    if (m_depth++ == 0) {
        m_start = state();
        post(ModelNotifications::GraphicsSelectionWillChangeNotification);
    }
}

void VTSelection::endSelectionChange()
{
    if (m_depth <= 0)
        return;
    // The state is compared with the one at the outermost begin. Selecting A and deselecting it
    // again within one bracket still posts, but with the key set to true. The depth is already 0
    // here, so an observer that changes the selection gets a bracket of its own.
    if (--m_depth == 0)
        post(ModelNotifications::GraphicsSelectionDidChangeNotification,
             {{QString::fromLatin1(ModelNotifications::SelectionHadNoActualChangeKey), state() == m_start}});
}

void VTSelection::postSelectionChangeWithoutActualChange()
{
    post(ModelNotifications::GraphicsSelectionWillChangeNotification);
    post(ModelNotifications::GraphicsSelectionDidChangeNotification,
         {{QString::fromLatin1(ModelNotifications::SelectionHadNoActualChangeKey), true}});
}

bool VTSelection::notificationIncludesActualChange(const Notification &notification)
{
    // A notice without the key reads as false and so counts as an actual change.
    return !notification.userInfo.value(QString::fromLatin1(ModelNotifications::SelectionHadNoActualChangeKey)).toBool();
}

void VTSelection::setGraphModel(VTModel *model)
{
    if (model == m_model)
        return;
    // Cleared while m_model is still the old canvas, so without a centre of its own the selection
    // announces this through the old portfolio's centre. The switch and the new observation
    // follow.
    change([&] {
        m_graphics.clear();
        m_knobs.clear();
        m_guides.clear();
    });
    m_model = model;
    observeModel();
}

void VTSelection::observeModel()
{
    // The old observation is dropped first, also when there is no new canvas to watch.
    m_removedToken = {};
    if (!m_model)
        return;
    m_removedToken = center().addObserver(
        QString::fromLatin1(ModelNotifications::ModelRemovedGraphicsNotification), m_model, [this](const Notification &) {
            prune();
        });
}

void VTSelection::prune()
{
    // Graphics no longer on a layer of any canvas left the canvas.
    change([&] {
        std::erase_if(m_graphics, [](const std::weak_ptr<Graphic> &w) {
            auto g = w.lock();
            // The layer is asked of the outermost ancestor, so a graphic inside a group stays
            // selected as long as the group is on a layer.
            return !g || !g->greatestAncestor()->layer();
        });
        // Knobs belong to a single selected graphic; with none or several left they are cleared.
        if (m_graphics.size() != 1)
            m_knobs.clear();
    });
}

qsizetype VTSelection::count() const
{
    // Asked for every graphic drawn: counts in place rather than making the list.
    return qsizetype(std::count_if(m_graphics.begin(), m_graphics.end(),
                                   [](const std::weak_ptr<Graphic> &weak) { return !weak.expired(); }));
}

// Stops as soon as the limit is reached. A limit of 2 tells none, one and several apart without
// walking a selection of thousands; a limit of 0 or less gives 0.
qsizetype VTSelection::countUpTo(qsizetype limit) const
{
    qsizetype found = 0;
    for (auto weak = m_graphics.begin(); weak != m_graphics.end() && found < limit; ++weak)
        if (!weak->expired())
            ++found;
    return found;
}

GraphicList VTSelection::selectedGraphics() const
{
    GraphicList result;
    result.reserve(m_graphics.size());
    for (const auto &weak : m_graphics)
        if (auto g = weak.lock())
            result.push_back(g);
    return result;
}

GraphicList VTSelection::orderedSelectedGraphics() const
{
    GraphicList selected = selectedGraphics();
    // One graphic is in order on its own: the canvas's graphics need no walk for it.
    if (!m_model || selected.size() < 2)
        return selected;
    GraphicList ordered;
    ordered.reserve(selected.size());
    std::unordered_set<const Graphic *> unplaced = selectedGraphicsSet();
    // Follows the canvas's order, and erase() succeeds once per graphic, so none is listed twice.
    // With C, A and X selected on a canvas listing A, B, C, this loop yields A, C and the next one
    // adds X.
    for (const GraphicPtr &g : m_model->allGraphics())
        if (unplaced.erase(g.get()))
            ordered.push_back(g);
    // Selected graphics the canvas does not list follow in selection order.
    for (const GraphicPtr &g : selected)
        if (unplaced.erase(g.get()))
            ordered.push_back(g);
    return ordered;
}

std::unordered_set<const Graphic *> VTSelection::selectedGraphicsSet() const
{
    std::unordered_set<const Graphic *> set;
    for (const auto &weak : m_graphics)
        if (auto g = weak.lock())
            set.insert(g.get());
    return set;
}

bool VTSelection::graphicIsSelected(const Graphic *graphic) const
{
    // An expired entry locks to null and would otherwise match a null argument.
    if (!graphic)
        return false;
    constexpr std::size_t FewGraphics = 8;
    // Up to eight entries are scanned directly. From nine on, an index from address to position is
    // built at the first question after a change and reused until the next one.
    if (m_graphics.size() <= FewGraphics)
        return std::any_of(m_graphics.begin(), m_graphics.end(),
                           [&](const std::weak_ptr<Graphic> &w) { return w.lock().get() == graphic; });
    if (m_positionsStale) {
        m_positions.clear();
        m_positions.reserve(m_graphics.size());
        for (std::size_t index = 0; index < m_graphics.size(); ++index)
            if (const GraphicPtr selected = m_graphics[index].lock())
                m_positions.emplace(selected.get(), index);
        m_positionsStale = false;
    }
    // A graphic that went away may have left its address to a new one: only a live entry counts.
    const auto found = m_positions.find(graphic);
    return found != m_positions.end() && m_graphics[found->second].lock().get() == graphic;
}

// With a canvas set, the outermost ancestor must be on one of its layers or on a master layer that
// one of its layer clones shows. Without a canvas, a graphic on no layer is accepted too.
// ignoreLayer waives the check for hidden or locked layers, not the one for the canvas.
bool VTSelection::canSelect(const Graphic &graphic, bool ignoreLayer) const
{
    Graphic *top = const_cast<Graphic &>(graphic).greatestAncestor();
    VTLayer *layer = top->layer();
    if (m_model) {
        if (!layer)
            return false;
        bool onCanvas = layer->model() == m_model;
        for (const auto &clone : m_model->layerClones())
            if (clone->masterLayer().get() == layer)
                onCanvas = true;
        if (!onCanvas)
            return false;
    }
    return ignoreLayer || !layer || layer->isVisibleAndUnlocked();
}

void VTSelection::clearSelection()
{
    change([&] {
        m_graphics.clear();
        m_knobs.clear();
        m_guides.clear();
    });
}

// Adds to the selection and leaves guides alone. Null, repeated, already selected and unselectable
// graphics are skipped silently.
void VTSelection::selectGraphics(const GraphicList &graphics)
{
    change([&] {
        // A set of what is selected keeps large selections linear.
        std::unordered_set<const Graphic *> present = selectedGraphicsSet();
        for (const GraphicPtr &g : graphics)
            if (g && !present.count(g.get()) && canSelect(*g, false)) {
                m_graphics.push_back(g);
                present.insert(g.get());
            }
        if (m_graphics.size() != 1)
            m_knobs.clear();
    });
}

void VTSelection::selectGraphic(const GraphicPtr &graphic)
{
    selectGraphics({graphic});
}

void VTSelection::deselectGraphics(const GraphicList &graphics)
{
    change([&] {
        std::erase_if(m_graphics, [&](const std::weak_ptr<Graphic> &w) {
            auto g = w.lock();
            // Expired entries are swept out along the way, so the size test below counts live
            // graphics.
            return !g || std::find(graphics.begin(), graphics.end(), g) != graphics.end();
        });
        if (m_graphics.size() != 1)
            m_knobs.clear();
    });
}

void VTSelection::deselectGraphic(const Graphic *graphic)
{
    if (!graphic)
        return;
    change([&] {
        std::erase_if(m_graphics, [&](const std::weak_ptr<Graphic> &w) { return w.lock().get() == graphic; });
        m_knobs.clear();
    });
}

// Replaces everything, guides and knobs included. An empty list, or one where no graphic can be
// selected, leaves the selection empty.
void VTSelection::clearAndSelectGraphics(const GraphicList &graphics)
{
    change([&] {
        m_graphics.clear();
        m_knobs.clear();
        m_guides.clear();
        std::unordered_set<const Graphic *> present;
        for (const GraphicPtr &g : graphics)
            if (g && !present.count(g.get()) && canSelect(*g, false)) {
                m_graphics.push_back(g);
                present.insert(g.get());
            }
    });
}

void VTSelection::clearAndSelectGraphic(const GraphicPtr &graphic)
{
    // A null graphic becomes a list with one null entry, which is skipped, so the call just clears
    // the selection.
    clearAndSelectGraphics({graphic});
}

void VTSelection::clearAndSelectGraphicIgnoringLockedLayer(const GraphicPtr &graphic)
{
    change([&] {
        m_graphics.clear();
        m_knobs.clear();
        m_guides.clear();
        if (graphic && canSelect(*graphic, true))
            m_graphics.push_back(graphic);
    });
}

std::vector<int> VTSelection::selectedKnobIndexes() const
{
    std::vector<int> indexes;
    for (const VTKnob &knob : m_knobs)
        indexes.push_back(knob.knobNumber);
    return indexes;
}

bool VTSelection::isKnobSelected(const VTKnob &knob) const
{
    return std::find(m_knobs.begin(), m_knobs.end(), knob) != m_knobs.end();
}

// Replaces the selected knobs and leaves graphics and guides as they are.
void VTSelection::setSelectedKnob(const VTKnob &knob)
{
    change([&] { m_knobs = {knob}; });
}

void VTSelection::addSelectedKnob(const VTKnob &knob)
{
    change([&] {
        if (!isKnobSelected(knob))
            m_knobs.push_back(knob);
    });
}

void VTSelection::clearKnobSelection()
{
    change([&] { m_knobs.clear(); });
}

// No guides means false, a single guide means true. The others are compared with the first one
// only, not with each other.
bool VTSelection::allGuidesSimilar() const
{
    if (m_guides.empty())
        return false;
    const VTManualGuide &first = *m_guides.front();
    return std::all_of(m_guides.begin(), m_guides.end(),
                       [&](const auto &g) { return g.get() == &first || first.hasColorLikeGuide(*g); });
}

// Adds the guide beside whatever is selected, graphics included; clearAndSelectGuides() is the one
// that drops them. Null and repeated guides are ignored.
void VTSelection::selectGuide(const std::shared_ptr<VTManualGuide> &guide)
{
    change([&] {
        if (guide && std::find(m_guides.begin(), m_guides.end(), guide) == m_guides.end())
            m_guides.push_back(guide);
    });
}

void VTSelection::deselectGuide(const std::shared_ptr<VTManualGuide> &guide)
{
    change([&] { std::erase(m_guides, guide); });
}

void VTSelection::clearSelectedGuides()
{
    change([&] { m_guides.clear(); });
}

void VTSelection::clearAndSelectGuides(const std::vector<std::shared_ptr<VTManualGuide>> &guides)
{
    change([&] {
        m_graphics.clear();
        m_knobs.clear();
        m_guides.clear();
        for (const auto &guide : guides)
            if (guide && std::find(m_guides.begin(), m_guides.end(), guide) == m_guides.end())
                m_guides.push_back(guide);
    });
}

void VTSelection::clearAndSelectGuide(const std::shared_ptr<VTManualGuide> &guide)
{
    clearAndSelectGuides({guide});
}

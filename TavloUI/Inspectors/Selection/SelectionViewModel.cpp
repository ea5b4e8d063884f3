/*
 * Turns notices from the model into change flags on the bin helper and a request for one update,
 * which then picks between a recount and a regrouping. A handler sets its flag first and calls
 * requestUpdate after; that call marks the bins stale when no palette shows them, holds the
 * request during a control's drag, or queues updateSelectionHelper on the window's scheduler. The
 * update also compares the canvases' selections with those cached at the last regrouping, which
 * reveals a change of canvas without any notice. The commands at the end change the window's
 * current selection and leave the bins alone.
 */
#include "SelectionViewModel.h"

#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>
#include <Vanta/VFScheduler.h>

#include <algorithm>
#include <utility>

namespace {

// Together with the view model's address this names the queued job, so requests made before it
// runs fall together into one.
const QByteArray UpdateSelectionHelperSelector = QByteArrayLiteral("updateSelectionHelper");

QString key(const char *name) { return QString::fromLatin1(name); }

} // namespace

SelectionViewModel::SelectionViewModel(TavloViewModel *viewModel)
    : InspectorViewModel(viewModel), m_filter(SelectionBinHelper::selectionFilter())
{
    // Set from the start so that the first update regroups even without a canvas, when an empty
    // list of selections would equal the empty cache.
    m_selectionHelper.hasSignificantlyChanged = true;
    if (!viewModel)
        return;
    NotificationCenter &center = viewModel->notificationCenter();
    m_tokens.push_back(center.addObserver(key(ModelNotifications::LayerDidChangeInModelNotification), nullptr,
                                          [this](const Notification &n) { layerInModelChanged(n); }));
    // Any selection, another window's too: its canvas may be one of the inspected ones.
    m_tokens.push_back(center.addObserver(key(ModelNotifications::GraphicsSelectionDidChangeNotification), nullptr,
                                          [this](const Notification &n) { selectionDidChange(n); }));
    // Registered without a sender, so changes in other portfolios arrive as well and the handler
    // has to filter them.
    m_tokens.push_back(center.addObserver(key(ModelNotifications::GraphicsDidChangeNotification), nullptr,
                                          [this](const Notification &n) { graphicsDidChange(n); }));
    // Graphics added to or removed from a shown canvas change what is binned.
    for (const char *name : {ModelNotifications::ModelAddedGraphicsNotification, ModelNotifications::ModelRemovedGraphicsNotification})
        m_tokens.push_back(center.addObserver(key(name), nullptr, [this](const Notification &n) { canvasGraphicsChanged(n); }));
    // A palette control's drag rewrites the graphics with every move: the bins catch up as it ends.
    m_tokens.push_back(viewModel->previewingControlDrag.observe([this](bool previewing) {
        // The flag is read and cleared only when previewing has ended, so a request held during
        // the drag survives until then, and a drag that held none causes no update.
        if (!previewing && std::exchange(m_heldForDrag, false))
            requestUpdate();
    }));
}

SelectionViewModel::~SelectionViewModel()
{
    // The observers hold a plain pointer to this object, so they go before anything else is torn
    // down; the queued job is cancelled next.
    m_tokens.clear();
    if (TavloViewModel *window = viewModel())
        window->scheduler().cancelAllPerforms(this);
}

void SelectionViewModel::updatePalette()
{
    InspectorViewModel::updatePalette();
    requestUpdate();
}

void SelectionViewModel::requestUpdate()
{
    TavloViewModel *window = viewModel();
    if (!window)
        return;
    // Nobody sees the bins: they are regrouped as a palette shows them again.
    if (mayPassBy()) {
        // The flags set by the handlers stay on the helper, so the later update still knows
        // whether a regrouping is due.
        markStale();
        return;
    }
    if (window->previewingControlDrag.get()) {
        m_heldForDrag = true;
        return;
    }
    // The queued job does not keep the view model alive, and it touches the object only if the
    // weak reference still locks. This needs an object owned by a shared_ptr: otherwise the
    // reference is empty and the job does nothing.
    const std::weak_ptr<InspectorViewModel> weak = weak_from_this();
    window->scheduler().queueOnce(this, UpdateSelectionHelperSelector, [this, weak] {
        if (weak.lock())
            updateSelectionHelper();
    });
}

bool SelectionViewModel::isOwnPortfolio(const void *portfolio) const
{
    const TavloViewModel *window = viewModel();
    const VTPortfolio *own = window ? window->portfolio.get() : nullptr;
    // With no portfolio to compare against, every notice counts as the window's own: a needless
    // regrouping is preferred to bins left out of date.
    return !own || portfolio == own;
}

void SelectionViewModel::selectionDidChange(const Notification &)
{
    // The flag for a regrouping is left alone here, which is what lets the update get by with a
    // recount.
    m_selectionHelper.selectionChanged = true;
    requestUpdate();
}

void SelectionViewModel::layerInModelChanged(const Notification &notification)
{
    const QVariant value = notification.userInfo.value(key(ModelNotifications::VTNotificationUserInfoDictionaryLayerKey));
    const VTLayer *layer = value.canConvert<VTLayer *>() ? value.value<VTLayer *>() : nullptr;
    // A layer without a canvas gives a null portfolio, which passes only when the window has no
    // portfolio either.
    if (!layer || !isOwnPortfolio(layer->model() ? layer->model()->portfolio() : nullptr))
        return;
    m_selectionHelper.hasSignificantlyChanged = true;
    requestUpdate();
}

void SelectionViewModel::graphicsDidChange(const Notification &notification)
{
    if (!isOwnPortfolio(notification.sender))
        return;
    std::unordered_set<const Graphic *> changed;
    const QVariant list = notification.userInfo.value(key(ModelNotifications::GraphicsKey));
    const QVariant one = notification.userInfo.value(key(ModelNotifications::GraphicKey));
    bool recorded = false;
    // The notice carries a list, one shared pointer or one plain pointer; any other payload is
    // ignored. The type is compared exactly because the list is then read in place through a cast,
    // which a merely convertible type would not allow.
    if (list.metaType() == QMetaType::fromType<GraphicList>()) {
        recorded = m_selectionHelper.recordChangedGraphics(*static_cast<const GraphicList *>(list.constData()));
    } else if (one.metaType() == QMetaType::fromType<GraphicPtr>()) {
        changed.insert(one.value<GraphicPtr>().get());
        recorded = m_selectionHelper.recordChangedGraphics(changed);
    } else if (one.metaType() == QMetaType::fromType<Graphic *>()) {
        changed.insert(one.value<Graphic *>());
        recorded = m_selectionHelper.recordChangedGraphics(changed);
    } else {
        return;
    }
    // When the helper records none of the changed graphics, the bins stay as they are and no
    // update is queued.
    if (!recorded)
        return;
    m_selectionHelper.hasSignificantlyChanged = true;
    requestUpdate();
}

void SelectionViewModel::canvasGraphicsChanged(const Notification &notification)
{
    const std::vector<VTModelPtr> canvases = inspectedModels();
    if (std::none_of(canvases.begin(), canvases.end(), [&](const VTModelPtr &canvas) { return canvas.get() == notification.sender; }))
        return;
    m_selectionHelper.hasSignificantlyChanged = true;
    requestUpdate();
}

void SelectionViewModel::toggleFilter(StyleTypeMask kind)
{
    // A kind of several bits counts as in only when all its bits are: with filter 0001, toggling
    // 0011 gives 0011, and toggling it again gives 0000.
    applyFilter(filterContains(kind) ? (m_filter.get() & ~kind) : (m_filter.get() | kind));
}

void SelectionViewModel::applyFilter(StyleTypeMask filter)
{
    m_filter.set(filter);
    // The bins read the preference as they regroup: it is written first.
    SelectionBinHelper::selectionFilterPreference()->setIntegerValue(qint64(filter));
    // The selections are the same after a change of filter, so without this flag the update would
    // only recount.
    m_selectionHelper.hasSignificantlyChanged = true;
    requestUpdate();
}

void SelectionViewModel::updateSelectionHelper()
{
    if (m_selectionHelper.updateUnderway())
        return;
    TavloViewModel *window = viewModel();
    const std::vector<VTModelPtr> canvases = window ? inspectedModels() : std::vector<VTModelPtr>();
    SelectionList selections;
    for (const VTModelPtr &canvas : canvases) {
        if (!window)
            break;
        std::shared_ptr<VTSelection> selection = window->selectionForModel(canvas.get());
        // A selection missing from the cache means a newly inspected canvas. One that has left
        // shows only in the size check below: with A and B cached and A alone now, the loop finds
        // nothing new, but 1 differs from 2.
        if (std::find(m_cachedSelections.begin(), m_cachedSelections.end(), selection) == m_cachedSelections.end())
            m_selectionHelper.hasSignificantlyChanged = true;
        selections.push_back(std::move(selection));
    }
    if (selections.size() != m_cachedSelections.size())
        m_selectionHelper.hasSignificantlyChanged = true;
    if (!m_selectionHelper.hasSignificantlyChanged) {
        m_selectionHelper.refreshSelection(selections);
        return;
    }
    m_cachedSelections = selections;
    GraphicList graphics;
    for (const VTModelPtr &canvas : canvases) {
        const GraphicList all = canvas->allGraphics();
        graphics.insert(graphics.end(), all.begin(), all.end());
    }
    m_selectionHelper.rebuildBins(graphics, selections);
}

void SelectionViewModel::selectOnly(const SelectionBin &bin) const
{
    if (VTSelection *selection = viewModel() ? viewModel()->currentSelection() : nullptr)
        selection->clearAndSelectGraphics(bin.graphics());
}

void SelectionViewModel::toggleBinSelection(const SelectionBin &bin) const
{
    VTSelection *selection = viewModel() ? viewModel()->currentSelection() : nullptr;
    if (!selection)
        return;
    // A bin with 2 of 5 graphics selected is first selected whole; the next call finds 5 of 5 and
    // deselects them.
    if (bin.selectionCount() == int(bin.graphics().size()))
        selection->deselectGraphics(bin.graphics());
    else
        selection->selectGraphics(bin.graphics());
}

void SelectionViewModel::extendSelection(const SelectionBin &bin) const
{
    VTSelection *selection = viewModel() ? viewModel()->currentSelection() : nullptr;
    if (!selection)
        return;
    const SelectionBinList &bins = selectionBins();
    // Bins are matched by equality and not by address, so an equal bin is found even if it is
    // another object.
    const auto clicked = std::find_if(bins.begin(), bins.end(), [&bin](const SelectionBinPtr &b) { return *b == bin; });
    if (clicked == bins.end())
        return;
    const std::ptrdiff_t i = clicked - bins.begin();
    std::ptrdiff_t j = -1;
    // The search runs from the front and skips the clicked bin. With selected graphics in bins 1
    // and 4, a click on 3 selects 1 to 3 and drops 4, a click on 0 selects 0 to 1, and a click on
    // 1 selects 1 to 4.
    for (std::ptrdiff_t index = 0; index < std::ptrdiff_t(bins.size()); ++index)
        if (index != i && bins[std::size_t(index)]->selectionCount() >= 1) {
            j = index;
            break;
        }
    if (j < 0)
        return;
    GraphicList graphics;
    for (std::ptrdiff_t index = std::min(i, j); index <= std::max(i, j); ++index) {
        const GraphicList &members = bins[std::size_t(index)]->graphics();
        graphics.insert(graphics.end(), members.begin(), members.end());
    }
    selection->clearAndSelectGraphics(graphics);
}

void SelectionViewModel::clear() const
{
    if (VTSelection *selection = viewModel() ? viewModel()->currentSelection() : nullptr)
        selection->clearSelection();
}

void SelectionViewModel::clearFirstResponder() const
{
    if (WindowControllerInterface *controller = viewModel() ? viewModel()->tavloWindowController() : nullptr)
        controller->makeCanvasFirstResponderOrClear();
}

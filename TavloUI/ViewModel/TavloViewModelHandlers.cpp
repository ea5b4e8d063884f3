// How the window view model follows the model's change notices: which palettes to refresh,
// which caches to drop and what to pass on to the window controller.

#include "TavloViewModel.h"

#include "InspectedSelection.h"
#include "InspectorViewModels.h"
#include <TavloUI/Inspectors/Themes/ThemeViewModel.h>
#include "ModelCalls.h"
#include "OutliningSidebarLogicProvider.h"
#include "StencilViewDataSourceProtocol.h"
#include "WindowControllerInterface.h"

#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Notify/GraphicsChangeQueries.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/VFScheduler.h>

#include <algorithm>

using namespace ViewModelModelCalls;

namespace {

// The scheduler is given a target together with one of these names, so a cancel must use the same
// pair as the request it is meant to withdraw.
const QByteArray UpdateCanvasPalettesSelector = QByteArrayLiteral("updateCanvasPalettes");
const QByteArray UpdatePaletteSelector = QByteArrayLiteral("updatePalette");
const QByteArray ThemeDidChangeBlock = QByteArrayLiteral("themeDidChange");

/// Whether the notice was posted by `model` (senders of other kinds never are).
bool postedBy(const Notification &notification, const VTModel *model)
{
    return model && notification.sender == model;
}

/// Queues one refresh of `inspector`, however many notices arrive before it runs.
void queueRefresh(VFScheduler &scheduler, const std::shared_ptr<InspectorViewModel> &inspector)
{
    // The queued block holds the inspector weakly: it neither prolongs the inspector's life nor
    // runs on one that has gone.
    std::weak_ptr<InspectorViewModel> weak = inspector;
    scheduler.queueOnce(inspector.get(), UpdatePaletteSelector, [weak] {
        if (auto alive = weak.lock())
            alive->updatePalette();
    });
}

} // namespace

// A change to the canvas background takes the short path and returns. For other changes the
// selection, the display theme and the canvas theme are tested one after another, and one notice
// may satisfy several of them.
void TavloViewModel::graphicsDidChange(const Notification &notification)
{
    InspectedSelection::forget(this);
    const Graphic *changed = graphicInUserInfo(notification);
    if (changed && isCanvasBackgroundGraphic(*changed, currentModel())) {
        // A burst of background changes (a colour being dragged) refreshes once it pauses.
        m_scheduler->cancelPerforms(this, UpdateCanvasPalettesSelector);
        // Each change cancels the pending refresh and starts the delay again: changes at 0, 0.05
        // and 0.08 lead to one refresh at 0.18.
        m_scheduler->performAfterDelay(this, UpdateCanvasPalettesSelector, 0.1, [this] { updateCanvasPalettes(); });
        return;
    }
    if (GraphicsDidChangeShouldUpdatePalettes(notification)) {
        // The graphic being edited in the window does not count. If it is the only selected
        // graphic affected, the palettes are not refreshed.
        const Graphic *edited = tavloWindowController() ? tavloWindowController()->editingGraphic() : nullptr;
        if (const VTSelection *selection = currentSelection();
            selection && GraphicsDidChangeNotificationAffectsAnyGraphicWhere(notification, [&](const Graphic &graphic) {
                return &graphic != edited && selection->graphicIsSelected(&graphic);
            }))
            delayedUpdateGraphicPalettes(GraphicsDidChangeNotificationKinds(notification),
                                         GraphicsDidChangeOnlyByTranslation(notification));
    }
    const VTModelPtr theme = displayTheme.get().lock();
    // Focused graphics are drawn with the display theme's styles, so a change inside that theme
    // means applying it to them again.
    if (theme && GraphicsDidChangeNotificationAffectsModel(notification, *theme))
        applyDisplayThemeToFocusedGraphics();
    VTModel *model = currentModel();
    const VTModelPtr canvasTheme = model ? model->theme() : nullptr;
    if (canvasTheme && GraphicsDidChangeNotificationAffectsModel(notification, *canvasTheme)) {
        graphicThemeViewModel.get()->clearCachedPreviews();
        // The canvas styles' default line and connection live in the theme canvas.
        queueRefresh(*m_scheduler, canvasAppearanceViewModel.get());
    }
}

// Refreshes only while nothing is selected; with graphics selected, a change of tool leaves the
// palettes alone.
void TavloViewModel::toolsChanged(const Notification &)
{
    VTSelection *selection = currentSelection();
    if (!selection || selection->selectedGraphics().empty())
        delayedUpdateGraphicPalettes();
}

void TavloViewModel::toolPrototypeChanged(const Notification &notification)
{
    // Every free-standing graphic tells of its changes: the previews palettes and the HUD draw,
    // a drag's stand-in frame. Only the current tool's prototype is inspected here.
    if (notification.sender) {
        // Asking for the prototype may make it, and a prototype being made tells of its styles:
        // those notices come from no prototype yet.
        thread_local bool asking = false;
        if (asking)
            return;
        WindowControllerInterface *controller = tavloWindowController();
        asking = true;
        const GraphicPtr prototype = controller && currentModel() ? controller->currentPrototypeIn(currentModel()) : nullptr;
        asking = false;
        if (!prototype || prototype.get() != notification.sender)
            return;
    }
    delayedUpdateGraphicPalettes();
}

void TavloViewModel::layerInModelChanged(const Notification &)
{
    // The cached inspected selection is dropped before the refresh is requested, so the palettes
    // do not read the old one.
    InspectedSelection::forget(this);
    delayedUpdateGraphicPalettes();
}

// Discards kept selections of other canvases that hold a removed graphic. The current canvas's
// selection is passed over here and stays in the list.
void TavloViewModel::modelRemovedGraphic(const Notification &notification)
{
    // "graphic" wins over "graphics" when a notice carries both.
    GraphicList removed;
    if (Graphic *graphic = graphicInUserInfo(notification)) {
        if (GraphicPtr shared = graphic->weak_from_this().lock())
            removed.push_back(shared);
    } else {
        const QVariant list = notification.userInfo.value(QString::fromLatin1(ModelNotifications::GraphicsKey));
        // Only a value of exactly this list type is read. Anything else leaves the list empty, and
        // the handler stops below.
        if (list.metaType() == QMetaType::fromType<GraphicList>())
            removed = list.value<GraphicList>();
    }
    if (removed.empty())
        return;
    VTModel *model = currentModel();
    std::vector<VTSelectionPtr> kept;
    bool dropped = false;
    for (const VTSelectionPtr &selection : modelSelections.get()) {
        bool holdsRemoved = false;
        // With A current and B's kept selection holding a removed graphic, B's whole selection is
        // dropped, including its other graphics. B gets a new one when
        // selectionForModelWithoutMakingCurrent is next asked.
        if (selection->graphModel() != model) {
            const GraphicList selected = selection->selectedGraphics();
            holdsRemoved = std::any_of(selected.begin(), selected.end(), [&](const GraphicPtr &graphic) {
                return std::find(removed.begin(), removed.end(), graphic) != removed.end();
            });
        }
        if (holdsRemoved)
            dropped = true;
        else
            kept.push_back(selection);
    }
    // When nothing was dropped, the list is not stored again and the cached outline stays.
    if (!dropped)
        return;
    modelSelections.set(std::move(kept));
    if (model && outliningData.get())
        outliningData.get()->invalidateCachedOutline(model);
}

// Drops the cached outline at once but only queues the inspector refreshes, so a run of changes
// costs one refresh for each inspector.
void TavloViewModel::modelDidChange(const Notification &notification)
{
    VTModel *model = currentModel();
    if (!postedBy(notification, model))
        return;
    if (outliningData.get())
        outliningData.get()->invalidateCachedOutline(model);
    // A palette is refreshed only if its own view model is showing the canvas that changed.
    for (const std::shared_ptr<InspectorViewModel> &palette : canvasPalettes.get())
        if (palette->viewModel() && palette->viewModel()->currentModel() == model)
            queueRefresh(*m_scheduler, palette);
    VTSelection *selection = currentSelection();
    // Selected guides bring in the geometry and stroke inspectors as well, which are queued here
    // apart from the canvas palettes.
    if (selection && !selection->selectedGuides().empty()) {
        queueRefresh(*m_scheduler, geometryViewModel.get());
        queueRefresh(*m_scheduler, strokeStyleViewModel.get());
    }
    // The presence of the key is enough; its value is not read.
    if (notification.userInfo.contains(QString::fromLatin1(ModelNotifications::ModelWYSIWYGChangeKey)))
        m_center->post(ZoomLevelDidChange, this);
}

void TavloViewModel::modelStructuralChange(const Notification &notification)
{
    VTModel *model = currentModel();
    if (postedBy(notification, model) && outliningData.get())
        outliningData.get()->invalidateCachedOutline(model);
}

// Stencil sources receive the new theme immediately, while the theme inspectors follow through the
// scheduler.
void TavloViewModel::themeDidChange(const Notification &notification)
{
    VTModel *model = currentModel();
    if (!postedBy(notification, model))
        return;
    // The canvas's own theme, or with theme scope 0 its portfolio's shared theme.
    const VTModelPtr theme = model->theme();
    if (!theme)
        return;
    for (const auto &[url, source] : stencilViewDataSources.get())
        source->setTheme(theme.get());
    if (const auto &source = stencilViewDataSource.get())
        source->setTheme(theme.get());
    // The block captures a bare `this`, so it checks the view model's life flag before touching a
    // member. The weak copy does not keep the flag alive.
    std::weak_ptr<bool> alive = m_alive;
    m_scheduler->performAfterDelay(this, ThemeDidChangeBlock, 0.0, [this, alive] {
        if (alive.expired())
            return;
        themeViewModel.get()->updatePalette();
        graphicThemeViewModel.get()->clearCachedPreviews();
    });
}

// The cached selection is dropped first, since the steps after it may read the selection. The
// focus is updated before the window controller is told, so the controller finds it already
// matching the new selection.
void TavloViewModel::selectionDidChange(const Notification &notification)
{
    const QVariant noChange = notification.userInfo.value(QString::fromLatin1(ModelNotifications::SelectionHadNoActualChangeKey));
    // A missing key gives an invalid variant, which is not a bool, so the notice counts as a real
    // change. Only an explicit true stops the handler.
    if (noChange.metaType() == QMetaType::fromType<bool>() && noChange.toBool())
        return;
    InspectedSelection::forget(this);
    m_inspectorSource.set(GraphicInspectorSource::CanvasSelection);
    themeViewModel.get()->clearThemeStyleSelection();
    delayedUpdateGraphicPalettes();
    if (tavloWindowController())
        tavloWindowController()->updateCurrentToolState();
    if (isEditingReferenceGraphics())
        updateReferenceObjectGraphicVisibility();
    if (tavloWindowController())
        tavloWindowController()->selectionDidChange(notification);
}

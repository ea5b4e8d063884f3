// Set-up, teardown, the palette refreshes and the small operations of the window's view model.

#include "TavloViewModel.h"

#include "ColorPanelHolders.h"

#include "ColorPanelRelay.h"
#include "InspectedSelection.h"
#include "InspectorViewModels.h"

#include <TavloUI/Inspectors/Themes/ThemeViewModel.h>
#include "OutliningSidebarLogicProvider.h"
#include "WindowControllerInterface.h"

#include <TavloUI/PaletteChrome/PaletteColumnSelection.h>

#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/VFDispatch.h>
#include <Vanta/VFEnumNameTable.h>
#include <Vanta/VFPreference.h>
#include <Vanta/VFScheduler.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QLoggingCategory>

#include <map>
#include <utility>

// Builds one window's inspector view models, refreshes them when the model reports changes, and
// cuts their links at teardown. Refresh requests add up as kind bits plus a translations-only
// flag; a zero-delay perform then hands the total to one pass over the graphic palettes, and a
// control's drag holds that pass back until it ends. A process-wide map records which view model
// holds a colour panel, so taking the panel makes the former holder let go without disturbing the
// new one. Teardown stops callbacks first and clears the inspectors' back pointers after.
Q_LOGGING_CATEGORY(paletteUpdating, "vantatavlo.palette-updating", QtWarningMsg)

namespace {

/// The view model each colour panel sends its colours to, one per panel (the process's, and
/// the stand-ins of tests).
std::map<const SharedColorPanel *, TavloViewModel *> &colorPanelHolders()
{
    // Neither pointer owns its object. wireColorPanel() and the destructor take entries out, so
    // that no entry is left pointing at a view model that has gone.
    static std::map<const SharedColorPanel *, TavloViewModel *> holders;
    return holders;
}

} // namespace

// Looks up with find(), because operator[] would add a null entry for a panel nobody holds.
TavloViewModel *ColorPanelHolders::holder(const SharedColorPanel &panel)
{
    const auto held = colorPanelHolders().find(&panel);
    return held != colorPanelHolders().end() ? held->second : nullptr;
}

namespace {

// The key that ties a scheduled refresh to its cancellation: performAfterDelay() and
// cancelPerforms() must be given the same one, or a second refresh could be queued beside the
// first.
const QByteArray UpdateGraphicPalettesSelector = QByteArrayLiteral("updateGraphicPalettes");
/// A refresh every palette takes part in, whatever it shows.
constexpr GraphicChangeKind AnyGraphicChange = GraphicChangeKind(~0u);

/// The profiling interval of one refresh, logged under "Palette Updating" when enabled.
class PaletteUpdatingInterval
{
public:
    // Keeps the pointer and not a copy of the text, so the name must outlive the interval; a
    // string literal does.
    explicit PaletteUpdatingInterval(const char *name) : m_name(name) { m_timer.start(); }
    ~PaletteUpdatingInterval()
    {
        // Whole microseconds, rounded down: 2,500,900 ns is logged as 2500 us. The category's
        // threshold is warnings, so this debug line stays silent until the category is enabled.
        qCDebug(paletteUpdating, "Palette Updating: %s took %lld us", m_name, qlonglong(m_timer.nsecsElapsed() / 1000));
    }

private:
    const char *m_name;
    QElapsedTimer m_timer;
};

} // namespace

VFPreference *TavloViewModel::exportEPSPreviewPreference()
{
    return VFPreference::preferenceForKey(QStringLiteral("EPSPreview"), epsPreviewTypeNames());
}

// Null arguments fall back to the process-wide objects. Both are kept as raw pointers, and the
// destructor still calls the scheduler, so a scheduler passed in must outlive the view model.
TavloViewModel::TavloViewModel(NotificationCenter *center, VFScheduler *scheduler)
    : m_center(center ? center : &NotificationCenter::defaultCenter())
    , m_scheduler(scheduler ? scheduler : &VFScheduler::mainRunLoop())
{
    columnSelection.setQuietly(std::make_shared<PaletteColumnSelection>());
    createInspectorViewModels();
    // Observers last: no refresh can be asked for before both lists exist.
    m_processTokens.push_back(m_center->addObserver(QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification),
                                                    nullptr, [this](const Notification &n) { graphicsDidChange(n); }));
    m_processTokens.push_back(
        m_center->addObserver(ToolPreferencesDidChange, nullptr, [this](const Notification &n) { toolsChanged(n); }));
    m_processTokens.push_back(m_center->addObserver(QString::fromLatin1(ModelNotifications::ToolGraphicDidChangeNotification),
                                                    nullptr, [this](const Notification &n) { toolPrototypeChanged(n); }));
    // When the drag ends, the held flag is cleared as it is read, so one refresh is asked for, and
    // none if no request came during the drag. Passing the pending kinds and flag back in leaves
    // them as they were: x | x is x, and x && x is x.
    m_processTokens.push_back(previewingControlDrag.observe([this](bool previewing) {
        if (!previewing && std::exchange(m_paletteRefreshHeld, false))
            delayedUpdateGraphicPalettes(GraphicChangeKind(m_pendingPaletteChanges), m_pendingOnlyTranslations);
    }));
}

std::shared_ptr<TavloViewModel> TavloViewModel::make(NotificationCenter *center, VFScheduler *scheduler)
{
    // A custom deleter rules out std::make_shared. Off the main thread the block carries the raw
    // pointer, so the object stays whole until the block runs, although weak references to it have
    // already expired.
    return std::shared_ptr<TavloViewModel>(new TavloViewModel(center, scheduler), [](TavloViewModel *viewModel) {
        if (VFIsMainThread())
            delete viewModel;
        else
            VFMainThreadPerformBlockAsynchronously([viewModel] { delete viewModel; });
    });
}

// Runs inside the constructor: an inspector receives `this` while the fields assigned further down
// are still null, so its constructor must not rely on them.
void TavloViewModel::createInspectorViewModels()
{
    outliningData.set(std::make_shared<OutliningSidebarLogicProvider>(this));
    alignmentViewModel.set(std::make_shared<AlignmentViewModel>(this));
    // The second argument tells the two fill inspectors apart: false here, true for
    // canvasFillStyleViewModel.
    fillStyleViewModel.set(std::make_shared<FillStyleViewModel>(this, false));
    strokeStyleViewModel.set(std::make_shared<StrokeStyleViewModel>(this));
    lineStyleViewModel.set(std::make_shared<LineStyleViewModel>(this));
    geometryViewModel.set(std::make_shared<GeometryViewModel>(this));
    imageViewModel.set(std::make_shared<ImageViewModel>(this));
    textStyleViewModel.set(std::make_shared<TextStyleViewModel>(this));
    textPositionViewModel.set(std::make_shared<TextPositionViewModel>(this));
    // Takes the text style view model as an argument, so this line must stay below the one that
    // makes it.
    selectionColorViewModel.set(std::make_shared<ColorInspectorViewModel>(this, textStyleViewModel.get()));
    metadataViewModel.set(std::make_shared<MetadataViewModel>(this));
    canvasMetadataViewModel.set(std::make_shared<MetadataViewModel>(this, true));
    gridViewModel.set(std::make_shared<GridViewModel>(this));
    unitsViewModel.set(std::make_shared<UnitsViewModel>(this));
    marginsViewModel.set(std::make_shared<MarginsViewModel>(this));
    layoutViewModel.set(std::make_shared<DocumentLayoutViewModel>(this));
    shapeViewModel.set(std::make_shared<ShapeViewModel>(this));
    canvasAppearanceViewModel.set(std::make_shared<CanvasAppearanceViewModel>(this));
    canvasSizeViewModel.set(std::make_shared<CanvasSizeViewModel>(this));
    actionViewModel.set(std::make_shared<ActionViewModel>(this));
    shadowViewModel.set(std::make_shared<ShadowViewModel>(this));
    canvasImageViewModel.set(std::make_shared<ImageViewModel>(this, true));
    canvasFillStyleViewModel.set(std::make_shared<FillStyleViewModel>(this, true));
    labelViewModel.set(std::make_shared<LabelViewModel>(this));
    selectionViewModel.set(std::make_shared<SelectionViewModel>(this));
    themeViewModel.set(std::make_shared<ThemeViewModel>(this));
    referenceViewModel.set(std::make_shared<ReferenceViewModel>(this));
    autoresizingViewModel.set(std::make_shared<AutoresizingViewModel>(this));
    graphicThemeViewModel.set(std::make_shared<GraphicThemeViewModel>(this));

    // The lists share the objects made above; they do not follow a field that is replaced later.
    // Five view models (fill, image, layout, selection, canvas metadata) are in both lists, hence
    // 20 + 13 - 5 = 28 distinct ones.
    graphicPalettes.set({alignmentViewModel.get(), selectionColorViewModel.get(), fillStyleViewModel.get(),
                         strokeStyleViewModel.get(), lineStyleViewModel.get(), geometryViewModel.get(),
                         imageViewModel.get(), textStyleViewModel.get(), metadataViewModel.get(),
                         textPositionViewModel.get(), shapeViewModel.get(), actionViewModel.get(),
                         shadowViewModel.get(), labelViewModel.get(), selectionViewModel.get(),
                         referenceViewModel.get(), autoresizingViewModel.get(), graphicThemeViewModel.get(),
                         canvasMetadataViewModel.get(), layoutViewModel.get()});
    canvasPalettes.set({fillStyleViewModel.get(), imageViewModel.get(), gridViewModel.get(), unitsViewModel.get(),
                        marginsViewModel.get(), layoutViewModel.get(), canvasAppearanceViewModel.get(),
                        canvasSizeViewModel.get(), canvasImageViewModel.get(), canvasFillStyleViewModel.get(),
                        selectionViewModel.get(), themeViewModel.get(), canvasMetadataViewModel.get()});
}

// Reads the fields at the time of the call, so a replaced view model is included and a cleared
// field gives a null entry, which callers must skip.
InspectorViewModelList TavloViewModel::invalidationOrder() const
{
    return {alignmentViewModel.get(),     fillStyleViewModel.get(),      strokeStyleViewModel.get(),
            lineStyleViewModel.get(),     geometryViewModel.get(),       imageViewModel.get(),
            textStyleViewModel.get(),     selectionColorViewModel.get(), metadataViewModel.get(),
            canvasMetadataViewModel.get(), gridViewModel.get(),          unitsViewModel.get(),
            marginsViewModel.get(),       textPositionViewModel.get(),   layoutViewModel.get(),
            shapeViewModel.get(),         canvasAppearanceViewModel.get(), canvasSizeViewModel.get(),
            actionViewModel.get(),        shadowViewModel.get(),         canvasImageViewModel.get(),
            canvasFillStyleViewModel.get(), labelViewModel.get(),        selectionViewModel.get(),
            themeViewModel.get(),         referenceViewModel.get(),      autoresizingViewModel.get(),
            graphicThemeViewModel.get()};
}

// The flag is cleared first, so that a view holding a locked lifetime() already sees false. The
// observer tokens go next, because their callbacks capture `this` and must not run on a
// half-destroyed object.
TavloViewModel::~TavloViewModel()
{
    *m_alive = false;
    m_toolTypeToken.remove();
    m_processTokens.clear();
    m_modelTokens.clear();
    m_selectionToken.remove();
    m_colorPanelCloseToken.remove();
    // Another window may have taken the panel since; erasing its entry or clearing its action
    // would cut it off, hence the check for `this`.
    if (const auto held = colorPanelHolders().find(&colorPanel()); held != colorPanelHolders().end() && held->second == this) {
        colorPanelHolders().erase(held);
        colorPanel().setAction(nullptr);
    }
    // Queued performs capture `this` as a raw pointer and would otherwise run after it is gone.
    m_scheduler->cancelAllPerforms(this);
    // Inspector view models and records others may still hold no longer reach this one.
    InspectorViewModelList inspectors = invalidationOrder();
    // The lists are walked as well as the fields, since they may hold a view model that a field no
    // longer does. One met again is passed over, as it no longer points here, and one that now
    // belongs to another view model is left alone.
    inspectors.insert(inspectors.end(), graphicPalettes.get().begin(), graphicPalettes.get().end());
    inspectors.insert(inspectors.end(), canvasPalettes.get().begin(), canvasPalettes.get().end());
    for (const std::shared_ptr<InspectorViewModel> &inspector : inspectors)
        if (inspector && inspector->viewModel() == this)
            inspector->setViewModel(nullptr);
    for (const TavloViewModelSettingsPtr &record : modelSettings.get())
        record->viewModel.setQuietly(nullptr);
    if (outliningData.get())
        outliningData.get()->detachViewModel();
}

void TavloViewModel::invalidateViewModels()
{
    for (const std::shared_ptr<InspectorViewModel> &inspector : invalidationOrder())
        if (inspector)
            inspector->invalidate();
}

// Sets all the kind bits, which widens narrower requests already pending into a full refresh;
// false rules out the translations-only shortcut.
void TavloViewModel::delayedUpdateGraphicPalettes()
{
    delayedUpdateGraphicPalettes(AnyGraphicChange, false);
}

void TavloViewModel::delayedUpdateGraphicPalettes(GraphicChangeKind kinds, bool translated)
{
    // A request made while refreshes are disabled is dropped before anything is recorded, so it
    // does not join a later refresh.
    if (updateGraphicPaletteDisabled.get())
        return;
    // Kinds join by OR and the flag by AND: 0x1 translated, then 0x4 not translated, leaves 0x5
    // and false, so the refresh covers both and skips no palette for being a mere move.
    m_pendingPaletteChanges |= unsigned(kinds);
    m_pendingOnlyTranslations = m_pendingOnlyTranslations && translated;
    // The changes of a control's drag are shown by the control: the palettes catch up as it ends.
    m_paletteRefreshHeld = previewingControlDrag.get();
    if (m_paletteRefreshHeld)
        return;
    // Cancelling before scheduling keeps one perform pending, however many requests arrive in the
    // same turn.
    m_scheduler->cancelPerforms(this, UpdateGraphicPalettesSelector);
    m_scheduler->performAfterDelay(this, UpdateGraphicPalettesSelector, 0.0, [this] {
        // The pending state returns to its neutral values, 0 and true, before the refresh starts,
        // so requests made by the palettes during it are collected afresh.
        updateGraphicPalettes(GraphicChangeKind(std::exchange(m_pendingPaletteChanges, 0)),
                              std::exchange(m_pendingOnlyTranslations, true));
    });
}

void TavloViewModel::updateGraphicPalettes()
{
    updateGraphicPalettes(AnyGraphicChange, false);
}

void TavloViewModel::updateGraphicPalettes(GraphicChangeKind kinds, bool translated)
{
    if (updateGraphicPaletteDisabled.get())
        return;
    // Started after the disabled check, so a refresh that does nothing is not logged.
    const PaletteUpdatingInterval interval("updateGraphicPalettes");
    const InspectedSelection::Scope gathering(this);
    // A copy, so the loop stays valid and the palettes stay alive if an update changes the list.
    const InspectorViewModelList palettes = graphicPalettes.get();
    for (const std::shared_ptr<InspectorViewModel> &palette : palettes) {
        // Palettes nobody sees catch up when they are shown or read; those the changes do not
        // concern show what they showed.
        if (!palette->showsChangesOf(kinds) || (translated && !palette->showsTranslations()))
            continue;
        if (palette->mayPassBy())
            palette->markStale();
        else
            palette->updatePalette();
    }
    // A request made before or during the refresh is covered by it, unless it asks for more.
    if ((m_pendingPaletteChanges & ~unsigned(kinds)) == 0 && (!translated || m_pendingOnlyTranslations)) {
        // With kinds 0x3, a pending 0x1 leaves 0x1 & ~0x3 = 0 and is dropped as done; a pending
        // 0x4 leaves 0x4, so its refresh still runs. A translations-only pass also leaves alone a
        // pending request that was for more than a move, because it skipped palettes.
        m_pendingPaletteChanges = 0;
        m_pendingOnlyTranslations = true;
        // Also cancels the catch-up due at the end of a drag: the drag observer finds the flag
        // false and asks for nothing.
        m_paletteRefreshHeld = false;
        m_scheduler->cancelPerforms(this, UpdateGraphicPalettesSelector);
    }
    // Comes after the pending state is settled, so a refresh requested by an observer here is kept
    // and not cancelled with the old one.
    m_graphicPalettesUpdated.notify();
}

// Unlike the graphic refresh, this ignores the disabled flag and any drag, and updates palettes at
// once without filtering them or marking them stale.
void TavloViewModel::updateCanvasPalettes()
{
    const InspectedSelection::Scope gathering(this);
    const InspectorViewModelList palettes = canvasPalettes.get();
    for (const std::shared_ptr<InspectorViewModel> &palette : palettes)
        palette->updatePalette();
}

// Window controller and view state -------------------------------------------------------------

void TavloViewModel::setTavloWindowController(WindowControllerInterface *controller)
{
    // The old controller's observation ends before the new one is stored, so its tool changes are
    // no longer passed on; with a null controller none replaces it.
    m_toolTypeToken.remove();
    m_windowController.set(controller);
    if (controller) {
        m_toolTypeToken = controller->observeCurrentToolType([this](bool prior) {
            m_toolTypeObservers.notify(prior ? KeyValueChange::Will : KeyValueChange::Did);
        });
    }
}

TavloWindowCommands *TavloViewModel::windowCommands() const
{
    return tavloWindowController();
}

int TavloViewModel::currentToolType() const
{
    return tavloWindowController() ? tavloWindowController()->currentToolType() : 0;
}

bool TavloViewModel::toolIsSticky() const
{
    return tavloWindowController() && tavloWindowController()->toolIsSticky();
}

void TavloViewModel::setReadOnly(bool readOnly)
{
    // Observers run before the controller is told, and the value is read back afterwards, so the
    // controller gets the final flag if an observer changed it again.
    m_readOnly.set(readOnly);
    if (tavloWindowController())
        tavloWindowController()->setDocumentReadOnly(m_readOnly.get());
}

void TavloViewModel::setInspectorSource(GraphicInspectorSource source)
{
    m_inspectorSource.set(source);
    delayedUpdateGraphicPalettes();
}

void TavloViewModel::updateGradientHandleViewModelState()
{
    // Calls the inspectors directly, past the disabled flag and the drag hold, so the gradient
    // handle is followed at once. Neither field is checked, so both must be set.
    fillStyleViewModel.get()->updatePalette();
    canvasFillStyleViewModel.get()->updatePalette();
}

// Shared colour panel ------------------------------------------------------------------------------

void TavloViewModel::setColorPanelListener(const std::shared_ptr<ColorPanelListener> &listener)
{
    // Stored before wiring, because wireColorPanel() reads it to choose between taking the panel
    // and letting go. The announcement comes last, when the holder is settled.
    m_colorPanelListener = listener;
    wireColorPanel();
    ColorPanelHandOff::announce(this);
}

SharedColorPanel &TavloViewModel::colorPanel() const
{
    return m_colorPanel ? *m_colorPanel : SharedColorPanel::shared();
}

void TavloViewModel::wireColorPanel()
{
    SharedColorPanel &panel = colorPanel();
    auto &holders = colorPanelHolders();
    if (m_colorPanelListener && panel.isVisible()) {
        // The panel changes hands: the window that had it lets go (its wells stop showing it)
        // and leaves the panel's action to this one.
        TavloViewModel *previous = holders[&panel];
        // The new holder is recorded before the previous one is told to let go. That call
        // re-enters this function on the previous view model, which then finds it is no longer the
        // holder and leaves the entry and the action alone.
        holders[&panel] = this;
        if (previous && previous != this)
            previous->setColorPanelListener(nullptr);
        panel.setAction([this] { systemColorPanelAction(); });
        m_colorPanelCloseToken = panel.observeWillClose([this] { systemColorPanelWillClose(); });
        return;
    }
    // Reached with a null listener or a hidden panel. A listener given while the panel is hidden
    // is dropped, not remembered, so it must be set again once the panel shows.
    m_colorPanelListener.reset();
    m_colorPanelCloseToken.remove();
    // Only the holder's letting go stops the panel: another window may have it now.
    const auto held = holders.find(&panel);
    if (held != holders.end() && held->second == this) {
        holders.erase(held);
        panel.setAction(nullptr);
    }
}

void TavloViewModel::systemColorPanelAction()
{
    // The listener may be gone, or may have no action set; in either case the colour is ignored.
    if (!m_colorPanelListener || !m_colorPanelListener->action)
        return;
    m_colorPanelListener->action(colorPanel().color());
}

void TavloViewModel::systemColorPanelWillClose()
{
    // Letting go this way also tells the other colour wells. It removes the close observation from
    // inside that observation's own callback.
    setColorPanelListener(nullptr);
}

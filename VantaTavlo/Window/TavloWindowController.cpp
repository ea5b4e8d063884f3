/*
 * Joins one document to one window through a view model and keeps canvas, zoom, title, frame,
 * palettes and tools in step. setDocument builds the view model, setViewModel hands it to the
 * views and observes it, and setupWindowAfterDocumentIsLoaded applies the saved window
 * information. From then on notifications drive the window: changes of the document choose the
 * canvas, and changes of the view model bring zoom and title. Work that must wait for the window's
 * size runs on a later turn of the event loop, guarded by a QPointer. The destructor detaches the
 * document before it drops the tools and the window.
 */
#include "TavloWindowController.h"

#include "Tools/EditingTools.h"
#include "Tools/VTModeController.h"
#include "Tools/WindowTools.h"

#include "AutomaticLayout.h"
#include "CanvasCommandForwarding.h"
#include "OutlineTab.h"
#include "FloatingPalettes.h"
#include "PaletteSidebars.h"
#include "PresentationMode.h"
#include "SidebarToolPalette.h"
#include "WindowCommandIds.h"
#include "WindowRestoration.h"
#include "ToolOptionsPopover.h"
#include "ToolPaletteHostingView.h"
#include "WindowCanvasCommands.h"
#include "WindowToolServices.h"
#include "WindowDocumentServices.h"
#include "WindowToolbar.h"
#include "VTWindow.h"
#include "WindowStatusBar.h"
#include "WindowStyleTray.h"
#include "WindowStencilViews.h"

#include "ReadOnlyRefusalNotice.h"
#include "Stencils/StencilViewDataSource.h"
#include "UndoCanvasReveal.h"
#include "WindowZoomValues.h"

#include "Canvas/GraphicView.h"
#include "Canvas/GraphicViewController.h"
#include "Canvas/Overlay/GroupEditingBadge.h"
#include "Canvas/Overlay/SelectionHudPresenter.h"
#include "Canvas/ScrollView/ZoomScrollView.h"
#include "Documents/VTAbstractDocument.h"
#include "Fonts/FontPanel.h"

#include <TavloShapes/Notify/GraphicsChangeQueries.h>
#include "Documents/VTTavloDocument.h"
#include "Export/Sheet/ExportViewController.h"
#include "Editing/EditingCommands.h"
#include "Editing/TreeCommands.h"
#include "Shell/CommandIds.h"
#include "Shell/CommandRouter.h"
#include "TextEditor/CanvasTextEditing.h"

#include <TavloShapes/Graphics/GraphicDescription.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/ReadOnlyRule.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/Model/VTSelection.h>

#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/Inspectors/TextStyle/EditorSelectionStyles.h>
#include <TavloShapes/TextStyles/VSStyledTextView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFDispatch.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QSet>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStatusBar>

#include <algorithm>
#include <cmath>

namespace {

/// Holds a view model the window no longer shows until the events posted so far are handled.
class ViewModelKeeper : public QObject
{
public:
    static void keepUntilEventsAreHandled(std::shared_ptr<TavloViewModel> viewModel)
    {
        auto *keeper = new ViewModelKeeper;
        keeper->m_kept = std::move(viewModel);
        // The deferred deletion is itself a posted event, so it waits its turn behind those
        // already queued, and the kept pointer is released with the keeper.
        keeper->deleteLater();
    }

private:
    std::shared_ptr<TavloViewModel> m_kept;
};

/// The one cascade every window of the process places itself with.
const WindowFrames::WindowCascade &sharedCascade()
{
    static const WindowFrames::WindowCascade cascade;
    return cascade;
}

VTModel *documentCurrentModel(const VTAbstractDocument &document)
{
    const auto &models = document.portfolio()->models();
    // Must come before the clamp, whose upper bound would be -1 for a document without canvases.
    if (models.empty())
        return nullptr;
    // A stored index may no longer fit the document: with three canvases, 7 gives the last one and
    // -1 the first.
    const int index = std::clamp(document.currentModelIndex(), 0, int(models.size()) - 1);
    return models[size_t(index)].get();
}

} // namespace

QString TavloWindowController::readOnlySuffix()
{
    // Translated once, at the first call; the same text serves each title after that.
    static const QString suffix = QStringLiteral(" [%1]").arg(tr("READ ONLY"));
    return suffix;
}

// The order matters here: the window comes before everything placed in it, the palette contents
// are registered before the sidebars are made, and the tools exist before the toolbar is
// installed. No document is attached yet; that is the work of setDocument.
TavloWindowController::TavloWindowController(CommandRouter &router, QObject *parent)
    : QObject(parent), m_router(router), m_commands(std::make_unique<CommandContext>())
{
    VFPreference::registerDefaults({{DefuzzPreferenceKey, false}});
    m_defuzzPreference = VFPreference::preferenceForKey(DefuzzPreferenceKey);
    m_window = new VTWindow(router);
    m_window->setObjectName(QStringLiteral("documentWindow"));
    // Close in this window closes this window (after the save question), not just the document.
    m_commands->addCommand(CommandIds::CloseDocument, [this](const QVariant &) {
        if (m_window)
            m_window->close();
    });
    // Export in this window opens the export sheet on it.
    m_commands->addCommand(
        CommandIds::ExportDocument, [this](const QVariant &) { ExportViewController::beginSheet(*this); },
        [this](CommandState &state, const QVariant &) { state.enabled = m_document != nullptr && !m_isClosing; });
    m_commands->setGate([this](const QString &identifier) { return commandAvailable(identifier); });
    router.setContextForWidget(m_window, m_commands.get());
    SidebarToolPalette::registerContent();
    OutlineTab::registerContent();
    m_paletteSidebars = std::make_unique<PaletteSidebars>(*m_window);
    // The group-editing badge stays above the status bar floating over the canvas.
    m_window->graphicViewController()->groupEditingBadge()->setStatusBar(m_paletteSidebars->paletteToolbarRow());
    m_tools = std::make_unique<WindowTools>(*this);
    connect(&m_tools->modeController(), &VTModeController::currentToolChanged, this,
            [this] { m_toolTypeObservers.notify(false); });
    installToolbarAndFindBar();
    // Without a document the setup inside returns early; setDocument runs it again once there is
    // something to show.
    windowDidLoad();
    new EditingCommands(*this);
    new WindowDocumentServices(*this);
    // Both functions read m_viewModel when they are called, so they follow a view model that has
    // been replaced since.
    m_paletteSidebars->setStencilViewProviders(
        [this] { return WindowStencilViews::stencilBrowserView(m_viewModel); },
        [this](const QUrl &url) { return WindowStencilViews::singleStencilView(m_viewModel, url); });
    m_paletteSidebars->setCanvasToolPaletteHandler([this] { updateCanvasToolView(); });
    connect(m_paletteSidebars.get(), &PaletteSidebars::inspectorSidebarShownChanged, this,
            [this] { updateInspectorSidebarShown(); });
    // The second function says whether this window may reveal the canvas. A window that is alone
    // on its document may do so even when inactive; of several windows on one document, just the
    // active one may, so that an undo does not move the others to another canvas.
    m_undoCanvasReveal = std::make_unique<UndoCanvasReveal>(
        [this](VTModel *canvas) {
            if (canvas != currentModel())
                displayModel(canvas);
        },
        [this] { return !m_siblings || m_siblings(*this).size() <= 1 || (m_window && m_window->isActiveWindow()); });
    // No member keeps the notice; setDocument finds it again through ReadOnlyRefusalNotice::of.
    new ReadOnlyRefusalNotice(m_window);
}

int TavloWindowController::currentToolType() const
{
    VTTool *tool = m_tools ? m_tools->modeController().currentTool() : nullptr;
    // 0 stands for having no tools or no current tool.
    return tool ? int(tool->type()) : 0;
}

bool TavloWindowController::toolIsSticky() const
{
    return m_tools && m_tools->modeController().isSticky();
}

VTModeController *TavloWindowController::modeController() const
{
    return m_tools ? &m_tools->modeController() : nullptr;
}

WindowToolServices *TavloWindowController::toolServices() const
{
    return m_tools ? &m_tools->services() : nullptr;
}

namespace {
bool isForwarded(const QString &identifier)
{
    // The set is built by the lambda on the first call and then reused, so a lookup costs one hash
    // instead of a walk through the list of names.
    static const QSet<QString> forwarded = [] {
        QSet<QString> ids;
        for (const QString &name : CanvasCommands::forwardedCommands())
            ids.insert(CanvasCommands::id(name));
        return ids;
    }();
    return forwarded.contains(identifier);
}
} // namespace

// The gate of the window's command context. The test for a sheet comes first, so a sheet opened
// during a presentation blocks even the commands that presenting allows.
bool TavloWindowController::commandAvailable(const QString &identifier) const
{
    // While a sheet is open on the window, none of its commands is.
    if (hasAttachedSheet())
        return false;
    // While presenting, only the canvas steps, the end of the presentation and what the canvas
    // view itself decides.
    if (m_presentation && m_presentation->isPresenting()) {
        using namespace WindowCommandIds;
        return identifier == PreviousCanvas || identifier == NextCanvas || identifier == MoveToCanvas
               || identifier == ShowPresentation || isForwarded(identifier);
    }
    return true;
}

bool TavloWindowController::hasAttachedSheet() const
{
    if (!m_window)
        return false;
    // Three things make a dialog a sheet here: it is a direct child of the window, it is visible,
    // and it is window-modal. Modeless dialogs and ones already hidden but not yet deleted do not
    // block the commands. The message box of presentNextLoadDialog meets all three while it is
    // open.
    const QList<QDialog *> dialogs = m_window->findChildren<QDialog *>(Qt::FindDirectChildrenOnly);
    return std::any_of(dialogs.begin(), dialogs.end(), [](const QDialog *dialog) {
        return dialog->isVisible() && dialog->windowModality() == Qt::WindowModal;
    });
}

void TavloWindowController::clearOpenGroup()
{
    if (GraphicViewController *canvasArea = m_window ? m_window->graphicViewController() : nullptr)
        canvasArea->graphicView()->resetOpenGroups(nullptr);
}

void TavloWindowController::positionSelectionHUD()
{
    GraphicViewController *canvasArea = m_window ? m_window->graphicViewController() : nullptr;
    if (SelectionHudPresenter *hud = canvasArea ? canvasArea->selectionHud() : nullptr)
        hud->positionSelectionHud();
}

Graphic *TavloWindowController::editingGraphic() const
{
    VTModeController *modes = modeController();
    return modes && modes->textEditing() ? modes->textEditing()->editingGraphic() : nullptr;
}

GraphicPtr TavloWindowController::currentPrototypeIn(VTModel *model)
{
    return m_tools ? m_tools->services().currentPrototypeIn(model) : nullptr;
}

void TavloWindowController::closePopover(const QString &paletteType)
{
    if (m_paletteSidebars)
        m_paletteSidebars->closePopover(paletteType);
}

bool TavloWindowController::canvasTools() const
{
    const auto *scroll = m_window ? qobject_cast<ZoomScrollView *>(m_window->scrollArea()) : nullptr;
    return scroll && scroll->hasToolView();
}

// Changes the palette model first and leaves it to updateCanvasToolView to add or remove the
// strip. Taking the tools off the canvas has two cases, because the model can report them on the
// canvas while its setting names another place.
void TavloWindowController::setCanvasTools(bool onCanvas)
{
    if (!m_paletteSidebars)
        return;
    // On the canvas, the tools leave their own window (the sidebar's column folds away with the
    // new placement).
    if (onCanvas) {
        if (FloatingPalettes::toolWindowShown())
            FloatingPalettes::setToolWindowShown(m_paletteSidebars->paletteModel(), m_viewModel.get(), false);
        m_paletteSidebars->paletteModel().setToolSetting(PaletteToolSetting::canvas);
    } else if (m_paletteSidebars->paletteModel().toolSetting() == PaletteToolSetting::canvas) {
        // Taken off the canvas, the tools go back to the sidebar rather than nowhere.
        m_paletteSidebars->paletteModel().setToolSetting(PaletteToolSetting::sidebar);
    } else if (m_paletteSidebars->paletteModel().toolPaletteOnCavas()) {
        // The setting already names another place, so it stays as it is and just the canvas state
        // is taken back.
        m_paletteSidebars->paletteModel().updateCanvasToolSetting(false);
    }
    updateCanvasToolView();
}

QImage TavloWindowController::stampToolDraggedImage() const
{
    return WindowToolServices::stampToolDraggedImage();
}

void TavloWindowController::updateInspectorSidebarShown()
{
    if (!m_viewModel || !m_paletteSidebars)
        return;
    // The notification goes out only if `set` returns true, so a repeated call with the same state
    // is not announced.
    if (m_viewModel->isShowingInspectorSidebar.set(m_paletteSidebars->inspectorSidebarShown()))
        m_viewModel->notificationCenter().post(TavloViewModel::InspectorIsShowingDidChange, m_viewModel.get());
}

// Brings the strip on the canvas in line with the palette model. It can be called after any
// change: a strip that should be there and is there is kept, and one that should be gone is taken
// off.
void TavloWindowController::updateCanvasToolView()
{
    auto *scroll = m_window ? qobject_cast<ZoomScrollView *>(m_window->scrollArea()) : nullptr;
    if (!scroll || !m_paletteSidebars || !m_tools)
        return;
    PaletteModel &palettes = m_paletteSidebars->paletteModel();
    if (!palettes.toolPaletteOnCavas()) {
        if (scroll->hasToolView())
            scroll->setToolView(nullptr);
        return;
    }
    if (scroll->hasToolView())
        return;
    auto *strip = new ToolPaletteHostingView(m_paletteSidebars->sharedPaletteModel(), m_tools->services(),
                                             m_tools->modeController(), m_viewModel.get(), scroll);
    // The sidebars are tested when the button is used, not when the strip is made, since the
    // function is kept by the strip.
    strip->showToolOptions = [this](ToolView &button) {
        if (m_paletteSidebars)
            ToolOptionsPopover::open(button, m_paletteSidebars->toolOptionsEnvironment());
    };
    // The conversion goes by number, so the values of the two location enumerations must stay in
    // step. The location is set before the strip is handed over, and the strip is fitted last,
    // when the scroll view has it.
    scroll->setToolViewLocation(ZoomScrollView::ToolViewLocation(int(strip->location())));
    scroll->setToolView(strip);
    strip->fitIntoScrollView();
}

TavloWindowController::~TavloWindowController()
{
    disconnect(m_focusConnection);
    // Detaching the document ends gestures and text editing and talks to the canvas view, so it
    // has to happen while the tools and the window still exist.
    if (m_document)
        setDocument(nullptr);
    m_tools.reset();
    if (m_window) {
        // The delegate goes first, so that nothing the window does while being destroyed calls
        // back into a controller that is half gone.
        m_window->setDelegate(nullptr);
        delete m_window.data();
    }
}

// Runs from the constructor, when there is usually neither a view model nor initial information;
// the zoom values are then loaded by the later setup instead.
void TavloWindowController::windowDidLoad()
{
    if (m_hasInitialInfo && m_viewModel && portfolio())
        WindowZoomValues::reloadZoomValues(*m_viewModel, *portfolio(), m_initialInfo.arrayValue(WindowFrames::ZoomValuesKey));
    // Makes Qt deliver mouse moves to the window while no button is pressed.
    m_window->setMouseTracking(true);
    // The view model hears where the canvas view is scrolled to.
    for (QScrollBar *bar : {m_window->scrollArea()->horizontalScrollBar(), m_window->scrollArea()->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            // The view model and the canvas view are looked up on each scroll, because the
            // connection outlives any single view model.
            if (m_viewModel && tavloView())
                m_viewModel->visibleRect.set(tavloView()->visibleDocumentRect());
        });
    setupWindowAfterDocumentIsLoaded();
    // Set last, so that the moves and sizes of the setup above do not come back through the
    // delegate on the first load.
    m_window->setDelegate(this);
}

// Document and view model ------------------------------------------------------------------------

void TavloWindowController::setDocument(const std::shared_ptr<VTAbstractDocument> &document)
{
    // Setting the same document again must do nothing: the code below would empty its undo history
    // and rebuild the view model.
    if (document == m_document)
        return;
    // The observers of the old document end here, before any step below can set them off.
    m_documentTokens.clear();
    if (!document) {
        // Teardown: the tools let go of what they follow in the view, then everything is
        // detached and the remaining windows renumber their titles.
        if (VTModeController *modes = modeController())
            modes->endGestures();
        endEditing();
        // Held weakly, so that this window does not keep the document alive; the other windows are
        // renumbered only if something else still owns it.
        std::weak_ptr<VTAbstractDocument> old = m_document;
        // Collected while this window still has its document, and held by QPointer because any of
        // these windows may be gone before the delayed block runs.
        QList<QPointer<TavloWindowController>> remaining;
        if (m_siblings) {
            for (const TavloWindowController *other : m_siblings(*this))
                if (other != this)
                    remaining.append(const_cast<TavloWindowController *>(other));
        }
        if (m_viewModel) {
            // The graphic palettes are switched off before the stencils and the nested view models
            // are invalidated, and all of that precedes setViewModel, which replaces the pointer
            // used here.
            m_viewModel->updateGraphicPaletteDisabled.set(true);
            StencilViewDataSource::invalidateDataSources(*m_viewModel);
            m_viewModel->invalidateViewModels();
        }
        setViewModel(nullptr);
        if (m_undoCanvasReveal)
            m_undoCanvasReveal->setDocument(nullptr);
        if (ReadOnlyRefusalNotice *notice = ReadOnlyRefusalNotice::of(m_window))
            notice->setDocument(nullptr);
        m_document.reset();
        // setViewModel returns early when the view model is already null, so the canvas view is
        // cleared here in any case.
        if (TavloView *view = tavloView())
            view->setViewModel(nullptr);
        if (!old.expired() && !remaining.isEmpty()) {
            // The delay of 0 lets the present call finish first. Both the document and each window
            // are checked again, as either may have gone in between.
            VFAfterDelayPerformBlock(0, [old, remaining] {
                if (old.expired())
                    return;
                for (const QPointer<TavloWindowController> &other : remaining)
                    if (other)
                        other->synchronizeWindowTitleWithDocumentName();
            });
        }
        return;
    }
    // A freshly attached document starts with an empty undo history.
    document->undoManager()->removeAllActions();
    // The old view model is let go while m_document still is the old document, so its removal does
    // not run against the new one.
    setViewModel(nullptr);
    m_document = document;
    if (m_undoCanvasReveal)
        m_undoCanvasReveal->setDocument(document.get());
    if (ReadOnlyRefusalNotice *notice = ReadOnlyRefusalNotice::of(m_window))
        notice->setDocument(document.get());
    m_documentTokens.push_back(NotificationCenter::defaultCenter().addObserver(
        VTAbstractDocument::DocumentRevertedNotification, document.get(), [this](const Notification &) {
            // A reverted document is read anew but stays the same object, so these observers
            // remain and windowDidReload rebuilds just the view model.
            windowDidReload();
            updateDocumentIcon();
        }));
    if (VTPortfolio *portfolio = document->portfolio(); portfolio && portfolio->notificationCenter()) {
        // The notification carries the lists of canvases from before the change, from which
        // documentChanged picks a neighbour of a deleted canvas.
        m_documentTokens.push_back(portfolio->notificationCenter()->addObserver(
            QString::fromLatin1(ModelNotifications::DocumentDidChangeNotification), portfolio,
            [this](const Notification &notification) { documentChanged(notification); }));
        // Whatever changes a canvas's active layer (a command, undo, the canvas view), the
        // window's selected layers follow it.
        m_documentTokens.push_back(portfolio->notificationCenter()->addObserver(
            QString::fromLatin1(ModelNotifications::ActiveLayerDidChangeNotification), nullptr,
            [this](const Notification &notification) {
                if (m_canvasCommands)
                    m_canvasCommands->activeLayerChanged(static_cast<const VTModel *>(notification.sender));
            }));
        // Page breaks are drawn over the canvas: whatever shows or hides them (the menu, the canvas
        // size palette, undo) redraws it.
        // A read-only document saved under a new name becomes writable, and its window with it.
        m_documentTokens.push_back(portfolio->notificationCenter()->addObserver(
            QString::fromLatin1(ReadOnlyRule::ReadOnlyDidChangeNotification), portfolio, [this](const Notification &) {
                if (m_viewModel && m_document)
                    m_viewModel->setReadOnly(m_document->readOnly());
            }));
        m_documentTokens.push_back(portfolio->observeViewFlags([this](const QString &name) {
            if (name == VTPortfolio::viewFlagName(VTPortfolio::ViewFlag::PageBreaksVisible))
                if (TavloView *view = tavloView())
                    view->invalidateAll();
        }));
    }
    m_documentTokens.push_back(NotificationCenter::defaultCenter().addObserver(
        VTAbstractDocument::DocumentNameDidChangeNotification, document.get(), [this](const Notification &) {
            synchronizeWindowTitleWithDocumentName();
            updateDocumentIcon();
        }));
    // Has to be in place before viewModelForDocument, which reads the ruler setting from it, and
    // before the setup, which reads zoom values, visible region and frame.
    setInitialPropertyListRepresentation(document->windowInfo());
    // The document's first window comes back as it was when it last closed.
    const bool firstWindow = !m_siblings || m_siblings(*this).size() <= 1;
    // The information remembered for the file replaces the document's own. A second window on the
    // same document keeps the document's, so it does not land exactly on the first.
    if (firstWindow) {
        if (const auto remembered = WindowRestoration::windowInfoFor(document->fileURL()))
            setInitialPropertyListRepresentation(*remembered);
    }
    m_hasInitialInfo = true;
    setViewModel(viewModelForDocument(*document));
    setupWindowAfterDocumentIsLoaded();
    // Comes after the setup, so the view model, the canvas and the frame are there when the rest
    // of the state is restored.
    if (firstWindow)
        WindowRestoration::restore(*this);
    synchronizeWindowTitleWithDocumentName();
    updateDocumentIcon();
    // A second window changes the title of the first as well: "Plan" becomes "Plan (1)" beside the
    // new "Plan (2)".
    if (m_siblings) {
        for (const TavloWindowController *other : m_siblings(*this))
            if (other != this)
                const_cast<TavloWindowController *>(other)->synchronizeWindowTitleWithDocumentName();
    }
}

// Fills the view model completely before setViewModel observes it, so none of these settings sets
// off the window's own handlers. setViewModel then calls the handlers it needs once by hand.
std::shared_ptr<TavloViewModel> TavloWindowController::viewModelForDocument(VTAbstractDocument &document)
{
    auto viewModel = TavloViewModel::make();
    viewModel->setTavloWindowController(this);
    viewModel->portfolio.set(document.portfolio());
    viewModel->setCurrentModel(documentCurrentModel(document));
    viewModel->rulersVisible.set(m_initialInfo.boolValue(WindowFrames::ShowRulerKey, false));
    viewModel->setReadOnly(document.readOnly());
    viewModel->stencilViewDataSource.set(WindowStencilViews::makeWindowDataSource(*viewModel));
    return viewModel;
}

// Swaps the view model in a fixed order: stop observing the old one, keep it alive for waiting
// events, store the new one, hand it to the views, then observe it. A null view model is handed
// round in the same way, and the method ends before the observers.
void TavloWindowController::setViewModel(const std::shared_ptr<TavloViewModel> &viewModel)
{
    if (viewModel == m_viewModel)
        return;
    m_viewModelTokens.clear();
    // The back pointer is cleared only while it still names this window; another controller may
    // have taken the view model over.
    if (m_viewModel && m_viewModel->tavloWindowController() == this)
        m_viewModel->setTavloWindowController(nullptr);
    // Palette views of the window may still hold the old view model, and events already
    // posted to them may still reach them: it goes once those have been handled.
    if (m_viewModel)
        ViewModelKeeper::keepUntilEventsAreHandled(m_viewModel);
    // Stored before the views are told, because what they call in return, such as currentModel,
    // reads this member.
    m_viewModel = viewModel;
    if (TavloView *view = tavloView())
        view->setViewModel(viewModel);
    if (m_window) {
        m_window->windowStatusBar()->setViewModel(viewModel);
        // The canvas view tells no change of canvas for the one it starts with: what follows
        // the canvas is decided here for it (a view model that shows the symbols has their bar).
        m_window->graphicViewController()->updateSelectionButtonText();
        m_window->graphicViewController()->updateReferenceObjectToolbarVisibility();
    }
    if (m_paletteSidebars)
        m_paletteSidebars->setViewModel(viewModel.get());
    // The style widgets follow the selection of this view model.
    for (WindowStyleTray *widget : {m_styleTray.get(), m_canvasStyleWidget.get()})
        if (widget)
            widget->setViewModel(viewModel);
    // With no view model, the views have been emptied above and there is nothing to observe.
    if (!viewModel)
        return;
    // The view model holds the window's palette arrangement for the palettes it feeds.
    if (m_paletteSidebars)
        viewModel->paletteModel.set(m_paletteSidebars->sharedPaletteModel());
    updateInspectorSidebarShown();
    // The view model decides what the window shows: the canvas and its zoom, and the title.
    NotificationCenter &center = viewModel->notificationCenter();
    // Names the sender, so that notifications of other view models on the same center do not reach
    // these handlers.
    TavloViewModel *model = viewModel.get();
    // The canvas left keeps where it was scrolled to; the canvas shown comes back there.
    m_viewModelTokens.push_back(center.addObserver(TavloViewModel::CurrentModelWillChangeNotification, model,
                                                   [this](const Notification &) {
                                                       // At this point the canvas being left is still the
                                                       // current one, so the visible rectangle is stored
                                                       // for it and not for the canvas about to be shown.
                                                       if (TavloView *view = tavloView(); view && m_viewModel)
                                                           m_viewModel->setScrollRect(view->visibleDocumentRect());
                                                   }));
    m_viewModelTokens.push_back(center.addObserver(TavloViewModel::CurrentModelDidChangeNotification, model,
                                                   [this](const Notification &) {
                                                       // Has to come before the scrolling, because it
                                                       // applies the canvas's zoom and
                                                       // scrollToDocumentPoint converts its point at the
                                                       // zoom in force.
                                                       viewModelShowedCanvas();
                                                       // A canvas not shown before shows the corner or edge
                                                       // its autosizing keeps fixed, or its middle.
                                                       GraphicViewController *canvasArea =
                                                           m_window ? m_window->graphicViewController() : nullptr;
                                                       // A null rectangle means that no scroll position was
                                                       // stored for this canvas yet.
                                                       if (m_viewModel->scrollRect().isNull() && canvasArea)
                                                           canvasArea->scrollCanvasToVisible();
                                                       else
                                                           scrollToDocumentPoint(m_viewModel->scrollRect().topLeft());
                                                   }));
    m_viewModelTokens.push_back(
        center.addObserver(TavloViewModel::ZoomLevelDidChange, model, [this](const Notification &) { applyZoom(); }));
    // The canvas's rulers show while the view model says so.
    auto showRulers = [this](bool visible) {
        // Used twice: as the observer of later changes and, called directly below, for the value
        // the view model starts with.
        if (auto *scroll = m_window ? qobject_cast<ZoomScrollView *>(m_window->scrollArea()) : nullptr)
            scroll->setRulersVisible(visible);
    };
    m_viewModelTokens.push_back(viewModel->rulersVisible.observe(showRulers));
    showRulers(viewModel->rulersVisible.get());
    // While the symbols are edited, the title names the focused graphic, so it has to follow the
    // focus.
    m_viewModelTokens.push_back(viewModel->observeFocusedGraphics([this](const auto &) { synchronizeWindowTitleWithDocumentName(); }));
    m_viewModelTokens.push_back(viewModel->observeCurrentSelection([this](const auto &) { validateWindowItems(); }));
    // An open font panel follows the selected graphics: a font changed in a palette, by undo or
    // by a script, and graphics selected or deselected within the selection.
    if (VTPortfolio *portfolio = viewModel->portfolio.get())
        m_viewModelTokens.push_back(center.addObserver(
            QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification), portfolio,
            [this](const Notification &notification) {
                // The portfolio reports changes on any of its canvases; the font panel is updated
                // just for those that touch the canvas shown.
                const VTModel *shown = m_viewModel ? m_viewModel->currentModel() : nullptr;
                if (shown && GraphicsDidChangeNotificationAffectsModel(notification, *shown))
                    FontPanel::sharedFontPanel().updateFromSelectionSoon();
            }));
    m_viewModelTokens.push_back(center.addObserver(
        QString::fromLatin1(ModelNotifications::GraphicsSelectionDidChangeNotification), nullptr,
        [this](const Notification &notification) {
            // Observed without a named sender, so selections other than the current one arrive
            // here too and are dropped by this comparison.
            if (m_viewModel && notification.sender && notification.sender == m_viewModel->currentSelection())
                FontPanel::sharedFontPanel().updateFromSelectionSoon();
        }));
    // The observers above report changes alone. These two calls do the same work for the state the
    // view model already has.
    viewModelShowedCanvas();
    validateWindowItems();
}

void TavloWindowController::scrollToDocumentPoint(const QPointF &point)
{
    TavloView *view = tavloView();
    if (!view || !m_window)
        return;
    QScrollArea *scroll = m_window->scrollArea();
    const QPointF topLeft = view->documentToView(point);
    // A QScrollBar limits the value to its range, so a point near the far edge scrolls as far as
    // possible and need not end up in the corner.
    scroll->horizontalScrollBar()->setValue(int(std::lround(topLeft.x())));
    scroll->verticalScrollBar()->setValue(int(std::lround(topLeft.y())));
}

// Runs for each change of canvas and once for a new view model. A canvas outside the portfolio's
// list has a negative index and leaves the stored index alone, so the document still opens on the
// last canvas from that list.
void TavloWindowController::viewModelShowedCanvas()
{
    // The file remembers the canvas shown last and opens on it again.
    if (VTModel *shown = currentModel(); shown && m_document)
        if (const int index = m_document->portfolio()->indexOfModel(shown); index >= 0)
            m_document->setCurrentModelIndex(index);
    if (m_automaticLayout)
        m_automaticLayout->setCanvas(currentModel());
    applyZoom();
    synchronizeWindowTitleWithDocumentName();
}

void TavloWindowController::selectionDidChange(const Notification &)
{
    // The canvas view repaints what the selection changed on it by itself.
    validateWindowItems();
}

// Null without a document. The static_cast is not checked at run time, so each document set on
// this controller must be a GraphDocument; setPrintInfo rests on the same rule.
const PrintInfo *TavloWindowController::printInfo() const
{
    // The page setup printing uses, as the model document keeps it.
    return m_document ? &static_cast<const GraphDocument &>(*m_document).printInfo() : nullptr;
}

bool TavloWindowController::setPrintInfo(const PrintInfo &info)
{
    return m_document && static_cast<GraphDocument &>(*m_document).setPrintInfo(info);
}

// Called from windowDidLoad and from setDocument; it does its work once there are both a canvas
// view and a document. The zoom values are loaded before the canvas is displayed, and the frame is
// restored before the delayed block fits the zoom to it.
void TavloWindowController::setupWindowAfterDocumentIsLoaded()
{
    TavloView *view = tavloView();
    if (!view || !m_document)
        return;
    // Information set earlier, from the document or from the last session, is kept.
    if (!m_hasInitialInfo) {
        setInitialPropertyListRepresentation(m_document->windowInfo());
        m_hasInitialInfo = true;
    }
    if (m_viewModel) {
        m_viewModel->setReadOnly(m_document->readOnly());
        WindowZoomValues::reloadZoomValues(*m_viewModel, *m_document->portfolio(),
                                           m_initialInfo.arrayValue(WindowFrames::ZoomValuesKey));
    }
    const QString visibleRegion = m_initialInfo.stringValue(WindowFrames::VisibleRegionKey);
    // A missing region is told apart from an empty one by its type, so that without a saved region
    // the canvas is not scrolled.
    const bool hasVisibleRegion = m_initialInfo.value(WindowFrames::VisibleRegionKey).isString();
    displayModel(documentCurrentModel(*m_document));
    applyZoom();
    // Naming the canvas view here makes resetLastKeyView give it the focus, even if a sidebar
    // field had that role before.
    m_lastKeyView = view;
    resetLastKeyView();
    if (m_tools)
        m_tools->documentLoaded();
    updateCanvasToolView();
    restoreWindowFrame();
    // Recorded by hand, so that saving writes a proper frame even if the window is not moved or
    // resized afterwards.
    m_currentWindowFrame = windowFrameInDesktop();
    view->setFocusPolicy(Qt::StrongFocus);

    // Once the window has its size: the zoom for it, then the saved part of the canvas in view.
    QPointer<TavloWindowController> self(this);
    // The window may be closed before this runs, hence the check of `self`. The region was copied
    // out above, so a change of the initial information in between does not matter.
    VFAfterDelayPerformBlock(0, [self, visibleRegion, hasVisibleRegion] {
        if (!self || !self->tavloView())
            return;
        // The zoom comes before the scrolling: a document point lies at another scroll value under
        // another zoom.
        self->updateForResize();
        if (hasVisibleRegion)
            self->scrollToDocumentPoint(WindowFrames::rectFromString(visibleRegion).topLeft());
    });
    // The problems of the load, once the window is up.
    m_presentingDialogs = true;
    VFAfterDelayPerformBlock(0, [self] {
        if (self)
            self->presentNextLoadDialog();
    });
}

// Shows the problems of the load one at a time. Each call takes one dialog from the document and
// hands on a function that starts the next call, until none is left or the window is closing; then
// m_presentingDialogs is cleared.
void TavloWindowController::presentNextLoadDialog()
{
    std::optional<VTDocumentLoadDialog> dialog;
    if (m_document && m_window && !m_isClosing)
        dialog = m_document->popNextDialog();
    if (!dialog) {
        m_presentingDialogs = false;
        return;
    }
    QPointer<TavloWindowController> self(this);
    auto next = [self] {
        // The next dialog waits for another turn of the event loop, so the one just finished can
        // close first. The controller is checked at both steps because it may go while a dialog is
        // open.
        if (self)
            VFAfterDelayPerformBlock(0, [self] {
                if (self)
                    self->presentNextLoadDialog();
            });
    };
    // A presenter takes the place of the message box. It has to call `next` when its dialog is
    // done, or the remaining dialogs stay unshown and m_presentingDialogs stays true.
    if (m_loadDialogPresenter) {
        m_loadDialogPresenter(*dialog, m_window, next);
        return;
    }
    auto *box = new QMessageBox(QMessageBox::Warning, dialog->title, dialog->messages.join(QLatin1Char('\n')),
                                QMessageBox::Ok, m_window);
    // `open` returns at once and the box deletes itself when closed. Being window-modal, it counts
    // as a sheet in hasAttachedSheet, so the window's commands are off until it is answered.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    connect(box, &QMessageBox::finished, this, next);
    box->open();
}

// Rebuilds the view model for the document after it was read again. The document's observers, the
// initial information and the window's frame stay, so the window keeps its place and size.
void TavloWindowController::windowDidReload()
{
    if (!m_document)
        return;
    // The stencils loaded for the document read before (its symbols canvas among them) are let
    // go: the new view model loads them from the document read now.
    if (m_viewModel)
        StencilViewDataSource::invalidateDataSources(*m_viewModel);
    // The old view model and its observers are gone before the new one is built from the same
    // document.
    setViewModel(nullptr);
    setViewModel(viewModelForDocument(*m_document));
    if (m_viewModel)
        WindowZoomValues::reloadZoomValues(*m_viewModel, *m_document->portfolio(),
                                           m_initialInfo.arrayValue(WindowFrames::ZoomValuesKey));
    // The new view model already has this canvas as its current one, so this call just applies the
    // zoom values loaded above.
    displayModel(documentCurrentModel(*m_document));
    m_lastKeyView = tavloView();
    resetLastKeyView();
    updateForResize();
    synchronizeWindowTitleWithDocumentName();
}

// Accessors ----------------------------------------------------------------------------------------

VTPortfolio *TavloWindowController::portfolio() const
{
    return m_document ? m_document->portfolio() : nullptr;
}

std::vector<VTModelPtr> TavloWindowController::currentModelArray() const
{
    return portfolio() ? portfolio()->models() : std::vector<VTModelPtr>();
}

VTModel *TavloWindowController::currentModel() const
{
    return m_viewModel ? m_viewModel->currentModel() : nullptr;
}

// An empty selection widens to the whole canvas: with nothing selected, all graphics are returned.
// Callers that need to know whether something is selected use selectedGraphics.
GraphicList TavloWindowController::currentlyActiveSelection() const
{
    if (!m_viewModel)
        return {};
    if (VTSelection *selection = m_viewModel->currentSelection()) {
        GraphicList selected = selection->orderedSelectedGraphics();
        if (!selected.empty())
            return selected;
    }
    VTModel *model = currentModel();
    return model ? model->allGraphics() : GraphicList();
}

TavloView *TavloWindowController::tavloView() const
{
    return m_window ? m_window->canvasView() : nullptr;
}

UndoManager *TavloWindowController::undoManager() const
{
    return m_document ? m_document->undoManager() : nullptr;
}

// Widgets may be used on the main thread alone, so another thread gets null. While closing, null
// is also returned once the window is no longer loaded.
VTWindow *TavloWindowController::window() const
{
    const QCoreApplication *application = QCoreApplication::instance();
    if (application && QThread::currentThread() != application->thread())
        return nullptr;
    if (m_isClosing && !isWindowLoaded())
        return nullptr;
    return m_window.data();
}

QWidget *TavloWindowController::documentWindow() const
{
    return window();
}

QString TavloWindowController::linkBaseURL() const
{
    return m_document ? m_document->fileURL() : QString();
}

QString TavloWindowController::debugDescription() const
{
    return QStringLiteral("<%1:%2 fileURL: %3>")
        .arg(QString::fromLatin1(metaObject()->className()))
        .arg(quintptr(this), 0, 16)
        .arg(linkBaseURL());
}

// Canvas and focus ------------------------------------------------------------------------------------

void TavloWindowController::displayModel(VTModel *model)
{
    // Asking for the canvas already shown applies its zoom again, because no change notice would
    // do so. A null canvas, or a missing view model, changes nothing.
    if (!m_viewModel || !model || model == m_viewModel->currentModel()) {
        if (m_viewModel && model)
            applyZoom();
        return;
    }
    // The view model's did-change notice brings the zoom and the title.
    m_viewModel->setCurrentModel(model);
}

// Picks the nearest surviving canvas, looking backwards before forwards. If the canvases were A,
// B, C, D and the shown C is deleted, B is chosen; if A and B went as well, D is. Null tells the
// caller that this list cannot decide: there is no former list, the shown canvas was not in it, or
// no canvas is left.
VTModel *TavloWindowController::canvasToShowAfterChange(const std::vector<VTModel *> &canvases,
                                                        const std::optional<std::vector<VTModel *>> &previous,
                                                        VTModel *shown)
{
    const auto contains = [&canvases](const VTModel *model) {
        return std::find(canvases.begin(), canvases.end(), model) != canvases.end();
    };
    // Here `shown` may point to a deleted canvas, so it is compared by address and not
    // dereferenced.
    if (contains(shown))
        return shown;
    if (!previous)
        return nullptr;
    const auto at = std::find(previous->begin(), previous->end(), shown);
    if (at == previous->end() || canvases.empty())
        return nullptr;
    if (canvases.size() == 1)
        return canvases.front();
    // A reverse iterator made from `at` refers to the element before it, so the walk starts with
    // the left neighbour and not with the missing canvas.
    for (auto before = std::make_reverse_iterator(at); before != previous->rend(); ++before)
        if (contains(*before))
            return *before;
    for (auto after = std::next(at); after != previous->end(); ++after)
        if (contains(*after))
            return *after;
    // Reached when none of the former canvases is left but several new ones are there.
    return canvases.front();
}

// Keeps a canvas on show that still exists. The master canvases are asked first; for an ordinary
// canvas they give null, and the ordinary canvases are asked next. The portfolio's first canvas is
// the last resort, and the check for an empty list guarantees there is one.
void TavloWindowController::documentChanged(const Notification &notification)
{
    VTPortfolio *portfolio = this->portfolio();
    if (!portfolio || portfolio->models().empty() || !m_viewModel)
        return;
    const auto raw = [](const std::vector<VTModelPtr> &models) {
        std::vector<VTModel *> list;
        for (const VTModelPtr &model : models)
            list.push_back(model.get());
        return list;
    };
    // The canvases from before the change, by identity: a deleted one is only compared.
    const auto previous = [&notification](const char *key) -> std::optional<std::vector<VTModel *>> {
        // A missing entry and an empty list mean different things: nullopt says that the
        // notification does not tell the former canvases.
        const auto entry = notification.userInfo.constFind(QString::fromLatin1(key));
        if (entry == notification.userInfo.constEnd())
            return std::nullopt;
        std::vector<VTModel *> list;
        for (const QVariant &model : entry->toList())
            list.push_back(model.value<VTModel *>());
        return list;
    };
    VTModel *shown = m_viewModel->currentModel();
    VTModel *chosen = canvasToShowAfterChange(raw(portfolio->masterModels()),
                                              previous(ModelNotifications::PreviousMasterModelsKey), shown);
    if (!chosen)
        chosen = canvasToShowAfterChange(raw(portfolio->models()), previous(ModelNotifications::PreviousModelsKey), shown);
    if (!chosen)
        chosen = portfolio->models().front().get();
    // Most changes leave the canvas as it is. Calling displayModel for them would apply the zoom
    // again for nothing.
    if (chosen != shown)
        displayModel(chosen);
    synchronizeWindowTitleWithDocumentName();
}

// Brings forward the first window whose document holds the canvas, its symbols canvas included,
// and answers whether one was found. The window is not switched to that canvas; that is left to
// the caller. A controller without a usable window is passed over.
bool TavloWindowController::displayWindowWithModel(const QList<TavloWindowController *> &controllers,
                                                   const VTModel *model)
{
    for (TavloWindowController *controller : controllers) {
        const std::vector<VTModelPtr> models = controller->currentModelArray();
        const bool shows = std::any_of(models.begin(), models.end(),
                                       [&](const VTModelPtr &candidate) { return candidate.get() == model; })
            || (controller->portfolio() && controller->portfolio()->referenceGraphicsModel().get() == model);
        if (shows && controller->window()) {
            controller->window()->show();
            controller->window()->raise();
            controller->window()->activateWindow();
            return true;
        }
    }
    return false;
}

// Gives the canvas view the focus unless another kind of widget holds the role. A null entry, as
// after that widget was destroyed, falls back to the canvas view.
void TavloWindowController::resetLastKeyView()
{
    TavloView *view = tavloView();
    QWidget *last = m_lastKeyView.data();
    if (last && !qobject_cast<TavloView *>(last))
        return; // another view (a sidebar field) keeps the focus role
    if (!last || last != view)
        m_lastKeyView = view;
    if (m_lastKeyView)
        m_lastKeyView->setFocus(Qt::OtherFocusReason);
}

// Titles ----------------------------------------------------------------------------------------------

QString TavloWindowController::windowTitleForDocumentDisplayName(const QString &displayName) const
{
    // This branch returns before the window number and the read-only mark are added, so titles for
    // the symbols carry neither.
    if (m_viewModel && m_viewModel->isEditingReferenceGraphics()) {
        const GraphicList focused = m_viewModel->focusedGraphics();
        if (!focused.empty() && focused.front()) {
            const QString name = focused.front()->graphicName();
            return QStringLiteral("%1: %2").arg(
                displayName, name.isEmpty() ? GraphicDescription::shortHumanReadableDescription(*focused.front()) : name);
        }
        return tr("Symbols: ") + displayName;
    }
    QString title = displayName;
    // Without a sibling lookup the window counts as the only one and gets no number.
    const QList<const TavloWindowController *> siblings =
        m_siblings ? m_siblings(*this) : QList<const TavloWindowController *> {this};
    if (siblings.size() > 1) {
        // Positions count from one, so the second window on "Plan" reads "Plan (2)". If that
        // document is a read-only template, the steps below make it "Template: Plan (2) [READ
        // ONLY]".
        const qsizetype position = siblings.indexOf(this) + 1;
        title = QStringLiteral("%1 (%2)").arg(title).arg(position);
    }
    if (m_document) {
        if (m_document->isPalette())
            title = tr("Stencil: ") + title;
        else if (m_document->isDiagramStyle())
            title = tr("Diagram Style: ") + title;
        else if (m_document->isTemplate())
            title = tr("Template: ") + title;
        else if (m_document->portfolio()->models().size() >= 2) {
            // The canvas title is added for ordinary documents with two canvases or more; a single
            // canvas needs no name to tell it apart.
            title += QStringLiteral(": ");
            if (VTModel *model = currentModel())
                title += model->sheetTitle();
        }
        if (m_document->readOnly())
            title += readOnlySuffix();
    }
    return title;
}

void TavloWindowController::synchronizeWindowTitleWithDocumentName()
{
    if (m_window && m_document)
        m_window->setWindowTitle(windowTitleForDocumentDisplayName(m_document->displayName()));
}

void TavloWindowController::updateDocumentIcon()
{
    // The window's icon is the document's: a miniature of its first canvas as last loaded or saved.
    if (m_window && m_document)
        m_window->setWindowIcon(m_document->documentPreviewIcon());
}

// Window information ---------------------------------------------------------------------------------

std::optional<PlistDictionary> TavloWindowController::propertyListRepresentation() const
{
    // Nullopt tells the caller that there is no window to describe, which differs from a window
    // with empty information.
    if (!isWindowLoaded())
        return std::nullopt;
    PlistDictionary info;
    info.insert(WindowFrames::ZoomValuesKey, m_viewModel && portfolio()
                                                 ? WindowZoomValues::zoomPropertyList(*m_viewModel, *portfolio())
                                                 : PlistArray());
    // Takes the frame last recorded by the setup, a move or a resize, rather than asking the
    // window now.
    info.insert(WindowFrames::FrameKey, WindowFrames::stringFromRect(m_currentWindowFrame));
    // Stencils are saved without a visible region, so nothing is scrolled to when they open.
    if (!(m_document && m_document->isPalette()) && tavloView())
        info.insert(WindowFrames::VisibleRegionKey, WindowFrames::stringFromRect(tavloView()->visibleDocumentRect()));
    // While presenting, the rulers as they were before.
    const bool rulers = m_presentation && m_presentation->isPresenting() ? m_presentation->rulersShownBefore()
                                                                         : m_viewModel && m_viewModel->rulersVisible.get();
    // Hidden rulers are written as a missing key, which viewModelForDocument reads back as false.
    if (rulers)
        info.insert(WindowFrames::ShowRulerKey, true);
    // The frame saved is the whole window: marked so, it comes back at its size instead of
    // growing by the width older records left out each time the document is opened.
    info.insert(WindowFrames::ShowInfoKey, true);
    return info;
}

void TavloWindowController::setInitialPropertyListRepresentation(const PlistDictionary &info)
{
    // Both sides are wrapped so that they are compared by value; receiving equal information again
    // leaves what is there untouched.
    if (m_hasInitialInfo && Plist(info) == Plist(m_initialInfo))
        return;
    m_initialInfo = info;
    m_hasInitialInfo = true;
}

QRectF TavloWindowController::windowFrameInDesktop() const
{
    if (!m_window)
        return {};
    // geometry() leaves out the decorations the window system adds. restoreWindowFrame sets the
    // geometry through the opposite conversion, so both ends must keep to the same kind of
    // rectangle.
    return WindowFrames::toDesktop(m_window->geometry(), WindowFrames::primaryScreenHeight());
}

QList<QRectF> TavloWindowController::otherWindowFrames() const
{
    QList<QRectF> frames;
    const double height = WindowFrames::primaryScreenHeight();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<VTWindow *>(widget);
        // Hidden windows and this one do not count, and the cast has already dropped top-level
        // widgets that are no document windows. An empty list therefore means that this is the
        // first window on screen.
        if (window && window != m_window && window->isVisible())
            frames.append(WindowFrames::toDesktop(window->geometry(), height));
    }
    return frames;
}

QRectF TavloWindowController::cascadedFrameAvoidingInspectors(const QRectF &start) const
{
    const QList<WindowFrames::Screen> screens = WindowFrames::currentScreens();
    // Without any screen a fixed area stands in, so the cascade still has bounds to work with.
    const QRectF visible = screens.isEmpty() ? WindowFrames::NoScreenArea : screens.front().visibleFrame;
    // No inspector windows float beside document windows: there is nothing else to avoid.
    return sharedCascade().nextWindowFrame(start, {}, otherWindowFrames(), visible);
}

// Gathers what the window needs around the canvas (scroll frame, menu bar, status bar, sidebars)
// and leaves the arithmetic to WindowFrames::standardFrame. Parts that are missing keep the
// defaults of the input.
QRectF TavloWindowController::standardFrame() const
{
    WindowFrames::StandardFrameInput input;
    const QList<WindowFrames::Screen> screens = WindowFrames::currentScreens();
    input.screenVisibleFrame = screens.isEmpty() ? WindowFrames::NoScreenArea : screens.front().visibleFrame;
    if (VTModel *model = currentModel()) {
        input.drawingSize = model->canvasSize();
        input.autosizesFreely = model->autosizingBehavior() != 0 && !model->canvasSizeIsMeasuredInPages() &&
                                model->canvasSizingMode() == VTCanvasSizingMode::Autosizing;
    }
    if (m_viewModel && currentModel()) {
        input.fitInWindow = m_viewModel->fitInWindowForModel(currentModel());
        // A canvas fitted to the window takes its zoom from the window's size, which is what is
        // being worked out here, so 1.0 is used instead.
        input.zoom = input.fitInWindow ? 1.0 : m_viewModel->zoomLevelForModel(currentModel());
    }
    if (m_window) {
        input.scrollFrameMargin = m_window->scrollArea()->frameWidth();
        // The menu bar sits above the canvas the way a toolbar does.
        const QMenuBar *menus = m_window->menuBar();
        // A native menu bar lies outside the window and takes no height from it.
        input.toolbarHeight = menus && !menus->isNativeMenuBar() ? menus->sizeHint().height() : 0;
        if (const QStatusBar *status = m_window->statusBar())
            input.toolbarHeight += status->sizeHint().height();
        // Whatever the layout asks for, the minimum is at least 200 by 150.
        input.minimumSize = m_window->minimumSizeHint().expandedTo(QSize(200, 150));
        if (m_paletteSidebars)
            input.sidebarsWidth = m_paletteSidebars->sidebarsWidth();
    }
    // Before a frame has been recorded, the window's actual geometry is used.
    input.currentFrame = m_currentWindowFrame.isEmpty() ? windowFrameInDesktop() : m_currentWindowFrame;
    return WindowFrames::standardFrame(input);
}

QRectF TavloWindowController::defaultWindowFrame() const
{
    const QList<WindowFrames::Screen> screens = WindowFrames::currentScreens();
    std::optional<WindowFrames::Screen> screen;
    if (!screens.isEmpty())
        screen = screens.front();
    // The first document window takes the screen's available area, as desktop windows do when
    // they have no size of their own, so that the canvas and the sidebars' lists get their room;
    // the windows opened while it is open take the standard frame and cascade past it.
    if (screen && otherWindowFrames().isEmpty())
        return WindowFrames::fillingFrame(*screen);
    // Both frames are passed as functions, because the cascade depends on the windows that are
    // open at the moment it is asked for.
    return WindowFrames::defaultFrame(
        screen, [this](const QRectF &) { return standardFrame(); },
        [this](const QRectF &frame) { return cascadedFrameAvoidingInspectors(frame); });
}

void TavloWindowController::restoreWindowFrame()
{
    bool consumedCascade = false;
    const QRectF frame = WindowFrames::restoredFrame(
        m_initialInfo, WindowFrames::currentScreens(), [this] { return defaultWindowFrame(); },
        [this](const QRectF &start) { return cascadedFrameAvoidingInspectors(start); }, &consumedCascade);
    // The cascade entry is good for one placement. Taking it out keeps a later run of the setup
    // from moving the window along again.
    if (consumedCascade) {
        PlistDictionary info = m_initialInfo;
        info.remove(WindowFrames::CascadeFrameKey);
        m_initialInfo = info;
    }
    // toAlignedRect gives the smallest whole-number rectangle that contains the frame, so rounding
    // does not cut anything off.
    m_window->setGeometry(WindowFrames::fromDesktop(frame, WindowFrames::primaryScreenHeight()).toAlignedRect());
}

// Brings the zoom from the view model to the canvas view and leaves the stored level as it is. The
// stored level is used unless the canvas is to fit the window; then the scroll view's own figure
// is taken if it is positive, and otherwise the fit is worked out here.
void TavloWindowController::applyZoom()
{
    TavloView *view = tavloView();
    VTModel *model = currentModel();
    if (!view || !model || !m_viewModel)
        return;
    double zoom = m_viewModel->zoomLevelForModel(model);
    auto *scroll = m_window ? qobject_cast<ZoomScrollView *>(m_window->scrollArea()) : nullptr;
    if (m_viewModel->fitInWindowForModel(model) && scroll && scroll->zoomLevelToFit() > 0) {
        zoom = scroll->zoomLevelToFit();
    } else if (m_viewModel->fitInWindowForModel(model)) {
        const QSize area = m_window->scrollArea()->viewport()->size();
        const QSizeF canvas = model->canvasSize();
        // The smaller ratio lets both sides fit: a viewport of 800 by 600 and a canvas of 1600 by
        // 900 give 0.5 and 0.67, so 0.5 is used. An empty canvas would divide by zero and gets
        // 1.0.
        zoom = canvas.isEmpty() ? 1.0
                                : std::min(area.width() / canvas.width(), area.height() / canvas.height());
    }
    // Stored and fitted zooms alike are held to the permitted range, so a huge canvas may still be
    // larger than the window at the smallest zoom.
    view->setZoomLevel(std::clamp(zoom, WindowZoomValues::MinimumZoom, WindowZoomValues::MaximumZoom));
}

// The canvas view may be absent or not a GraphicView; the cast then gives null. The cropping and
// gradient methods below use the same cast and do nothing, or answer null or false, in that case.
Graphic *TavloWindowController::centerGradientTarget() const
{
    const auto *view = qobject_cast<const GraphicView *>(tavloView());
    return view ? view->centerGradientTarget() : nullptr;
}

void TavloWindowController::centerGradientWithTarget(const GraphicPtr &target, const GraphicList &graphics)
{
    if (auto *view = qobject_cast<GraphicView *>(tavloView()))
        view->centerGradientWithTarget(target, graphics);
}

bool TavloWindowController::isThemeEditorVisible() const
{
    GraphicViewController *canvasArea = m_window ? m_window->graphicViewController() : nullptr;
    return canvasArea && canvasArea->isThemeEditorVisible();
}

void TavloWindowController::toggleThemeEditor()
{
    if (GraphicViewController *canvasArea = m_window ? m_window->graphicViewController() : nullptr)
        canvasArea->toggleThemeEditor();
}

void TavloWindowController::clearCenteringGradient()
{
    if (auto *view = qobject_cast<GraphicView *>(tavloView()))
        view->clearCenteringGradient();
}

bool TavloWindowController::isCropping() const
{
    const auto *view = qobject_cast<const GraphicView *>(tavloView());
    return view && view->isCropping();
}

void TavloWindowController::setIsCropping(bool cropping)
{
    if (auto *view = qobject_cast<GraphicView *>(tavloView()))
        view->setIsCropping(cropping);
}

GraphicPtr TavloWindowController::cropEditingGraphic() const
{
    const auto *view = qobject_cast<const GraphicView *>(tavloView());
    return view ? view->cropEditingGraphic() : nullptr;
}

void TavloWindowController::cropImageOf(const GraphicPtr &graphic)
{
    if (auto *view = qobject_cast<GraphicView *>(tavloView()))
        view->cropImageOf(graphic);
}

// A zoom that fits the window depends on the viewport's size and has to be found again after a
// resize. For a fixed zoom the same value is set once more.
void TavloWindowController::updateForResize()
{
    applyZoom();
}

// Window restoration ------------------------------------------------------------------------------------

PlistDictionary TavloWindowController::encodeRestorableState() const
{
    PlistDictionary state;
    if (m_viewModel) {
        // The sidebars' palette model holds the palette state while the window has one.
        if (!m_paletteSidebars) {
            // Without sidebars, the values kept from the last restoreState are written back, so
            // they are not lost between sessions.
            state.insert(QStringLiteral("groupSelectedPaletteType"), m_paletteRestoration.groupSelectedPaletteType);
            state.insert(QStringLiteral("containerCompactState"), m_paletteRestoration.containerCompactState);
            state.insert(QStringLiteral("GroupsCollapsed"), m_paletteRestoration.groupsCollapsed);
        }
        const GraphicViewController *canvasArea = m_window ? m_window->graphicViewController() : nullptr;
        // Without a canvas area to ask, the answer is the state restored earlier.
        state.insert(QStringLiteral("ThemeEditorVisible"),
                     canvasArea ? canvasArea->isThemeEditorVisible() : m_paletteRestoration.themeEditorVisible);
    }
    // Stands outside the view model's block, so the sidebars are saved even when there is no view
    // model. restoreState treats them the same way.
    if (m_paletteSidebars)
        m_paletteSidebars->encodeViewState(state);
    return state;
}

// Each entry is taken over only if its container and all of its elements have the expected type. A
// single wrong element leaves the former value of that entry in place, while the other entries are
// still read.
void TavloWindowController::restoreState(const PlistDictionary &state)
{
    if (m_paletteSidebars)
        m_paletteSidebars->restoreViewState(state);
    if (!m_viewModel)
        return;
    const Plist &selected = state.value(u"groupSelectedPaletteType");
    if (selected.isDictionary()) {
        const PlistDictionary &types = selected.toDictionary();
        // Palette group identifier -> palette type name.
        if (std::all_of(types.begin(), types.end(), [](const auto &entry) { return entry.second.isString(); }))
            m_paletteRestoration.groupSelectedPaletteType = types;
    }
    const Plist &compact = state.value(u"containerCompactState");
    if (compact.isDictionary()) {
        const PlistDictionary &flags = compact.toDictionary();
        if (std::all_of(flags.begin(), flags.end(), [](const auto &entry) { return entry.second.isBoolean(); }))
            m_paletteRestoration.containerCompactState = flags;
    }
    const Plist &collapsed = state.value(u"GroupsCollapsed");
    if (collapsed.isArray()) {
        const PlistArray &groups = collapsed.toArray();
        if (std::all_of(groups.begin(), groups.end(), [](const Plist &group) { return group.isString(); }))
            m_paletteRestoration.groupsCollapsed = groups;
    }
    m_paletteRestoration.viewRestorationFinished = true;
    // A missing key counts as a hidden editor. The canvas area offers a toggle and no setter, so
    // the state is compared below before it is flipped.
    m_paletteRestoration.themeEditorVisible = state.boolValue(u"ThemeEditorVisible", false);
    // The canvas styles editor comes back as it was.
    if (GraphicViewController *canvasArea = m_window ? m_window->graphicViewController() : nullptr;
        canvasArea && canvasArea->isThemeEditorVisible() != m_paletteRestoration.themeEditorVisible)
        canvasArea->toggleThemeEditor();
}

// Window delegate -----------------------------------------------------------------------------------------

bool TavloWindowController::windowShouldClose()
{
    // The close handler asks its questions and, when the window may go, tells it it is closing.
    if (m_closeHandler)
        return m_closeHandler(*this);
    // With no close handler, nobody else announces the closing, so it is done here before the
    // window is allowed to go.
    windowIsClosing();
    return true;
}

void TavloWindowController::windowIsClosing()
{
    // A presenting window gives back its toolbar and sidebars before it goes, so that what is
    // remembered of it is the window as it was.
    if (m_presentation && m_presentation->isPresenting())
        m_presentation->stop();
    // A layout still running for the canvas moves nothing once the window is gone.
    if (m_automaticLayout) {
        // The running layout is cancelled before the canvas is taken from it.
        m_automaticLayout->cancel();
        m_automaticLayout->setCanvas(nullptr);
    }
    // Saved after the presentation has ended, and read again by setDocument when the file's first
    // window opens.
    if (m_document)
        WindowRestoration::save(*this);
}

// Does not refuse: it ends any editing first, so that the document is not closed in the middle of
// it.
bool TavloWindowController::shouldCloseDocument()
{
    endEditing();
    return true;
}

void TavloWindowController::endEditing()
{
    // Canvas text ends through its own editor before the focus is taken, since clearing the focus
    // reaches just the widget that has it.
    if (VTModeController *modes = modeController(); modes && modes->textEditing())
        modes->textEditing()->endEditing();
    // Taking the focus from any field ends its editing too.
    if (m_window && m_window->focusWidget())
        m_window->focusWidget()->clearFocus();
}

// Canvas services ----------------------------------------------------------------------------------

bool TavloWindowController::documentExists() const
{
    const VTPortfolio *shown = portfolio();
    // A portfolio alone is not enough; the document must be a VTTavloDocument as well. Checking
    // the portfolio first also covers the case of no document.
    return shown && dynamic_cast<const VTTavloDocument *>(m_document.get());
}

void TavloWindowController::removeCanvasesAction(const std::vector<VTModelPtr> &canvases)
{
    if (m_canvasCommands)
        m_canvasCommands->removeCanvases(canvases);
}

void TavloWindowController::copyCanvasPaletteSelection()
{
    if (m_canvasCommands)
        m_canvasCommands->copyCanvasListSelection();
}

// Unlike currentlyActiveSelection, an empty selection stays empty here.
GraphicList TavloWindowController::selectedGraphics() const
{
    const TavloView *view = tavloView();
    return view && view->selection() ? view->selection()->selectedGraphics() : GraphicList{};
}

void TavloWindowController::clearAndSelectGraphics(const GraphicList &graphics)
{
    if (TavloView *view = tavloView(); view && view->selection())
        view->selection()->clearAndSelectGraphics(graphics);
}

bool TavloWindowController::isCanvasEditingText() const
{
    const VTModeController *modes = m_viewModel ? modeController() : nullptr;
    // Depends on an open editor, not on the focus, so text counts as edited even while a palette
    // field has the keyboard.
    return modes && modes->textEditing() && modes->textEditing()->editor();
}

std::vector<std::shared_ptr<VSStyle>> TavloWindowController::effectiveSelectedStyles() const
{
    const VTModeController *modes = m_viewModel ? modeController() : nullptr;
    const VSStyledTextView *editor = modes && modes->textEditing() ? modes->textEditing()->editor() : nullptr;
    // The styles come from the text being edited; without an open editor the list is empty, even
    // if graphics are selected.
    return editor ? editorSelectionStyles(*editor) : std::vector<std::shared_ptr<VSStyle>>();
}

void TavloWindowController::showFontPanel()
{
    FontPanel::sharedFontPanel().show();
}

void TavloWindowController::changeEditedTextAttributes(const std::function<void(CharacterAttributes &)> &character,
                                                       const std::function<void(ParagraphAttributes &)> &paragraph)
{
    const VTModeController *modes = m_viewModel ? modeController() : nullptr;
    VSStyledTextView *editor = modes && modes->textEditing() ? modes->textEditing()->editor() : nullptr;
    // Acts on the text being edited and on nothing else. Without an open editor the functions are
    // not called.
    if (editor)
        editor->changeSelectedAttributes(character, paragraph);
}

void TavloWindowController::resumeEditingTextArea()
{
    TavloView *view = tavloView();
    // The focus is given back to the canvas only if a graphic's text is still being edited there.
    if (view && editingGraphic() && view->window())
        view->setFocus(Qt::OtherFocusReason);
}

void TavloWindowController::makeCanvasFirstResponderOrClear()
{
    if (!m_window)
        return;
    // Without a canvas view, the focus is at least taken from the field that has it.
    if (TavloView *view = tavloView())
        view->setFocus(Qt::OtherFocusReason);
    else if (QWidget *focus = m_window->focusWidget())
        focus->clearFocus();
}

Graphic *TavloWindowController::openGroup() const
{
    const auto *view = qobject_cast<const GraphicView *>(tavloView());
    return view ? view->innermostOpenGroup() : nullptr;
}

QRectF TavloWindowController::visibleRect() const
{
    const TavloView *view = tavloView();
    return view ? view->visibleDocumentRect() : QRectF();
}

QRectF TavloWindowController::drawingBounds() const
{
    const TavloView *view = tavloView();
    QRectF bounds;
    if (view)
        for (const GraphicPtr &graphic : view->graphics())
            bounds = bounds.united(graphic->drawingBounds());
    // Uniting with a null rectangle gives the other one, so the origin does not creep into the
    // bounds. A canvas without graphics gives a null rectangle.
    return bounds;
}

double TavloWindowController::zoomLevel() const
{
    const TavloView *view = tavloView();
    return view ? view->zoom() : 1.0;
}

void TavloWindowController::setZoom(double zoom)
{
    if (auto *view = qobject_cast<GraphicView *>(tavloView()))
        view->setCanvasZoom(zoom);
}

void TavloWindowController::scrollToGraphics(const GraphicList &graphics)
{
    if (auto *view = qobject_cast<GraphicView *>(tavloView()))
        view->scrollGraphicsToVisible(graphics);
}

void TavloWindowController::ensureActiveLayerIsAvailableForOutliningIn(VTModel *model)
{
    if (model)
        model->ensureActiveLayerIsAvailableForOutlining();
}

void TavloWindowController::offsetGraphic(Graphic &graphic, Graphic *parent, Graphic *sibling)
{
    TavloView *view = tavloView();
    // The canvas shown is preferred; the graphic's own canvas serves when the view has none. With
    // neither, the graphic stays where it is.
    VTModel *model = view && view->graphModel() ? view->graphModel() : graphic.model();
    if (model)
        TreeCommands::offsetGraphic(*model, graphic, parent, sibling);
}

void TavloWindowController::zoomToGraphics(const GraphicList &graphics)
{
    if (GraphicViewController *canvasArea = m_window ? m_window->graphicViewController() : nullptr)
        canvasArea->zoomToGraphics(graphics);
}

// Ends the window from the code's side, without asking windowShouldClose. The document stays
// attached until the destructor.
void TavloWindowController::close()
{
    endEditing();
    // Set before the window is hidden, so that resizes and waiting load dialogs arriving from now
    // on are ignored.
    m_isClosing = true;
    disconnect(m_focusConnection);
    if (m_window) {
        // Removed before hiding, so that the window reports none of these steps back to this
        // controller.
        m_window->setDelegate(nullptr);
        m_window->hide();
        // Deleted later rather than at once, because this call may come from one of the window's
        // own event handlers.
        m_window->deleteLater();
    }
}

void TavloWindowController::windowDidResize()
{
    // The size taken for a presentation is not the user's, so this handler neither fits the zoom
    // to it nor records it as the window's frame.
    if (m_isClosing || (tavloView() && tavloView()->presentationMode()))
        return;
    updateForResize();
    m_currentWindowFrame = windowFrameInDesktop();
    // A popover stays where it was put: it closes rather than float away from its place.
    if (m_paletteSidebars)
        m_paletteSidebars->closePopoverPalettes();
}

void TavloWindowController::windowDidMove()
{
    // A move leaves the viewport's size alone, so the frame is recorded and the zoom is not
    // touched.
    m_currentWindowFrame = windowFrameInDesktop();
}

void TavloWindowController::windowDidBecomeKey()
{
    // A pending canvas check is settled before the palettes and the listeners of windowBecameKey
    // look at this window.
    processWindowDidUpdate();
    // The floating palettes and panels follow the document window that becomes key.
    if (m_paletteSidebars && m_viewModel)
        m_paletteSidebars->updateFloatingPalettes();
    emit windowBecameKey(this);
    // The font panel shows the font of this window's selection now.
    FontPanel::sharedFontPanel().updateFromSelection();
}

void TavloWindowController::windowDidResignKey()
{
    if (TavloView *view = tavloView())
        view->invalidateAll();
}

void TavloWindowController::processWindowDidUpdate()
{
    if (!m_shouldCheckCanvas)
        return;
    // Cleared before the work, so that one request leads to one update, and a request raised
    // during the update is kept for the next call.
    m_shouldCheckCanvas = false;
    updateForResize();
}

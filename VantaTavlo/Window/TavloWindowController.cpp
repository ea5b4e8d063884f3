#include "TavloWindowController.h"

#include "PaletteSidebars.h"
#include "VTWindow.h"
#include "WindowViewModel.h"

#include "Documents/VTAbstractDocument.h"
#include "Editing/EditingCommands.h"
#include "Shell/CommandIds.h"
#include "Shell/CommandRouter.h"

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <TavloUI/DrawingViews/TavloView.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFDispatch.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

/// The one cascade every window of the process places itself with.
const WindowFrames::WindowCascade &sharedCascade()
{
    static const WindowFrames::WindowCascade cascade;
    return cascade;
}

VTModel *documentCurrentModel(const VTAbstractDocument &document)
{
    const auto &models = document.portfolio()->models();
    if (models.empty())
        return nullptr;
    const int index = std::clamp(document.currentModelIndex(), 0, int(models.size()) - 1);
    return models[size_t(index)].get();
}

} // namespace

QString TavloWindowController::readOnlySuffix()
{
    static const QString suffix = QStringLiteral(" [%1]").arg(tr("READ ONLY"));
    return suffix;
}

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
    router.setContextForWidget(m_window, m_commands.get());
    m_paletteSidebars = std::make_unique<PaletteSidebars>(*m_window);
    windowDidLoad();
    new EditingCommands(*this);
}

TavloWindowController::~TavloWindowController()
{
    if (m_document)
        setDocument(nullptr);
    if (m_window) {
        m_window->setDelegate(nullptr);
        delete m_window.data();
    }
}

void TavloWindowController::windowDidLoad()
{
    if (m_hasInitialInfo && m_viewModel)
        m_viewModel->reloadZoomValues(m_initialInfo.arrayValue(WindowFrames::ZoomValuesKey));
    m_window->setMouseTracking(true);
    setupWindowAfterDocumentIsLoaded();
    m_window->setDelegate(this);
}

// Document and view model ------------------------------------------------------------------------

void TavloWindowController::setDocument(const std::shared_ptr<VTAbstractDocument> &document)
{
    if (document == m_document)
        return;
    m_documentTokens.clear();
    if (!document) {
        // Teardown: detach everything, then let the remaining windows renumber their titles.
        endEditing();
        std::weak_ptr<VTAbstractDocument> old = m_document;
        QList<QPointer<TavloWindowController>> remaining;
        if (m_siblings) {
            for (const TavloWindowController *other : m_siblings(*this))
                if (other != this)
                    remaining.append(const_cast<TavloWindowController *>(other));
        }
        if (m_viewModel) {
            m_viewModel->setUpdateGraphicPaletteDisabled(true);
            m_viewModel->invalidate();
        }
        setViewModel(nullptr);
        m_document.reset();
        if (TavloView *view = tavloView())
            view->setViewModel(nullptr);
        if (!old.expired() && !remaining.isEmpty()) {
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
    setViewModel(nullptr);
    m_document = document;
    m_documentTokens.push_back(NotificationCenter::defaultCenter().addObserver(
        VTAbstractDocument::DocumentRevertedNotification, document.get(), [this](const Notification &) {
            windowDidReload();
        }));
    setInitialPropertyListRepresentation(document->windowInfo());
    m_hasInitialInfo = true;
    setViewModel(viewModelForDocument(*document));
    setupWindowAfterDocumentIsLoaded();
    synchronizeWindowTitleWithDocumentName();
    if (m_siblings) {
        for (const TavloWindowController *other : m_siblings(*this))
            if (other != this)
                const_cast<TavloWindowController *>(other)->synchronizeWindowTitleWithDocumentName();
    }
}

std::shared_ptr<WindowViewModel> TavloWindowController::viewModelForDocument(VTAbstractDocument &document) const
{
    auto viewModel = std::make_shared<WindowViewModel>();
    viewModel->setTavloWindowController(const_cast<TavloWindowController *>(this));
    viewModel->setPortfolio(document.portfolio());
    viewModel->setCurrentModel(documentCurrentModel(document));
    viewModel->setRulersVisible(m_initialInfo.boolValue(WindowFrames::ShowRulerKey, false));
    viewModel->setReadOnly(document.readOnly());
    return viewModel;
}

void TavloWindowController::setViewModel(const std::shared_ptr<WindowViewModel> &viewModel)
{
    if (viewModel == m_viewModel)
        return;
    m_viewModel = viewModel;
    if (TavloView *view = tavloView())
        view->setViewModel(viewModel);
    if (viewModel)
        displayModel(viewModel->currentModel());
}

void TavloWindowController::setupWindowAfterDocumentIsLoaded()
{
    TavloView *view = tavloView();
    if (!view || !m_document)
        return;
    if (!m_hasInitialInfo) {
        setInitialPropertyListRepresentation(m_document->windowInfo());
        m_hasInitialInfo = true;
    }
    if (m_viewModel) {
        m_viewModel->setReadOnly(m_document->readOnly());
        m_viewModel->reloadZoomValues(m_initialInfo.arrayValue(WindowFrames::ZoomValuesKey));
    }
    const QString visibleRegion = m_initialInfo.stringValue(WindowFrames::VisibleRegionKey);
    const bool hasVisibleRegion = m_initialInfo.value(WindowFrames::VisibleRegionKey).isString();
    displayModel(documentCurrentModel(*m_document));
    applyZoom();
    m_lastKeyView = view;
    resetLastKeyView();
    restoreWindowFrame();
    m_currentWindowFrame = windowFrameInDesktop();
    view->setFocusPolicy(Qt::StrongFocus);

    // Once the window has its size: the zoom for it, then the saved part of the canvas in view.
    QPointer<TavloWindowController> self(this);
    VFAfterDelayPerformBlock(0, [self, visibleRegion, hasVisibleRegion] {
        if (!self || !self->tavloView())
            return;
        self->updateForResize();
        if (hasVisibleRegion) {
            const QRectF region = WindowFrames::rectFromString(visibleRegion);
            QScrollArea *scroll = self->m_window->scrollArea();
            const QPointF topLeft = self->tavloView()->documentToView(region.topLeft());
            scroll->horizontalScrollBar()->setValue(int(std::lround(topLeft.x())));
            scroll->verticalScrollBar()->setValue(int(std::lround(topLeft.y())));
        }
    });
    // The problems of the load, once the window is up.
    m_presentingDialogs = true;
    VFAfterDelayPerformBlock(0, [self] {
        if (self)
            self->presentNextLoadDialog();
    });
}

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
        if (self)
            VFAfterDelayPerformBlock(0, [self] {
                if (self)
                    self->presentNextLoadDialog();
            });
    };
    if (m_loadDialogPresenter) {
        m_loadDialogPresenter(*dialog, m_window, next);
        return;
    }
    auto *box = new QMessageBox(QMessageBox::Warning, dialog->title, dialog->messages.join(QLatin1Char('\n')),
                                QMessageBox::Ok, m_window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    connect(box, &QMessageBox::finished, this, next);
    box->open();
}

void TavloWindowController::windowDidReload()
{
    if (!m_document)
        return;
    setViewModel(nullptr);
    setViewModel(viewModelForDocument(*m_document));
    if (m_viewModel)
        m_viewModel->reloadZoomValues(m_initialInfo.arrayValue(WindowFrames::ZoomValuesKey));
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

VTWindow *TavloWindowController::window() const
{
    const QCoreApplication *application = QCoreApplication::instance();
    if (application && QThread::currentThread() != application->thread())
        return nullptr;
    if (m_isClosing && !isWindowLoaded())
        return nullptr;
    return m_window.data();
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
    if (!m_viewModel || !model || model == m_viewModel->currentModel()) {
        if (m_viewModel && model)
            applyZoom();
        return;
    }
    m_viewModel->setCurrentModel(model);
    applyZoom();
    synchronizeWindowTitleWithDocumentName();
}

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
    if (m_viewModel && m_viewModel->isEditingReferenceGraphics()) {
        const GraphicList focused = m_viewModel->focusedGraphics();
        if (!focused.empty() && focused.front()) {
            const QString name = focused.front()->graphicName();
            return QStringLiteral("%1: %2").arg(displayName, name.isEmpty() ? tr("Graphic") : name);
        }
        return tr("Symbols: ") + displayName;
    }
    QString title = displayName;
    const QList<const TavloWindowController *> siblings =
        m_siblings ? m_siblings(*this) : QList<const TavloWindowController *> {this};
    if (siblings.size() > 1) {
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

// Window information ---------------------------------------------------------------------------------

std::optional<PlistDictionary> TavloWindowController::propertyListRepresentation() const
{
    if (!isWindowLoaded())
        return std::nullopt;
    PlistDictionary info;
    info.insert(WindowFrames::ZoomValuesKey, m_viewModel ? m_viewModel->zoomPropertyList() : PlistArray());
    info.insert(WindowFrames::FrameKey, WindowFrames::stringFromRect(m_currentWindowFrame));
    if (!(m_document && m_document->isPalette()) && tavloView())
        info.insert(WindowFrames::VisibleRegionKey, WindowFrames::stringFromRect(tavloView()->visibleDocumentRect()));
    const bool rulers = m_viewModel && m_viewModel->rulersVisible();
    if (rulers)
        info.insert(WindowFrames::ShowRulerKey, true);
    // The frame saved is the whole window: marked so, it comes back at its size instead of
    // growing by the width older records left out each time the document is opened.
    info.insert(WindowFrames::ShowInfoKey, true);
    return info;
}

void TavloWindowController::setInitialPropertyListRepresentation(const PlistDictionary &info)
{
    if (m_hasInitialInfo && Plist(info) == Plist(m_initialInfo))
        return;
    m_initialInfo = info;
    m_hasInitialInfo = true;
}

QRectF TavloWindowController::windowFrameInDesktop() const
{
    if (!m_window)
        return {};
    return WindowFrames::toDesktop(m_window->geometry(), WindowFrames::primaryScreenHeight());
}

QList<QRectF> TavloWindowController::otherWindowFrames() const
{
    QList<QRectF> frames;
    const double height = WindowFrames::primaryScreenHeight();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<VTWindow *>(widget);
        if (window && window != m_window && window->isVisible())
            frames.append(WindowFrames::toDesktop(window->geometry(), height));
    }
    return frames;
}

QRectF TavloWindowController::cascadedFrameAvoidingInspectors(const QRectF &start) const
{
    const QList<WindowFrames::Screen> screens = WindowFrames::currentScreens();
    const QRectF visible = screens.isEmpty() ? WindowFrames::NoScreenArea : screens.front().visibleFrame;
    // No inspector windows float beside document windows: there is nothing else to avoid.
    return sharedCascade().nextWindowFrame(start, {}, otherWindowFrames(), visible);
}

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
    if (m_viewModel) {
        const WindowViewModel::ZoomState zoom = m_viewModel->zoomState(currentModel());
        input.fitInWindow = zoom.fitInWindow;
        input.zoom = zoom.fitInWindow ? 1.0 : zoom.zoomLevel;
    }
    if (m_window) {
        input.scrollFrameMargin = m_window->scrollArea()->frameWidth();
        // The menu bar sits above the canvas the way a toolbar does.
        const QMenuBar *menus = m_window->menuBar();
        input.toolbarHeight = menus && !menus->isNativeMenuBar() ? menus->sizeHint().height() : 0;
        input.minimumSize = m_window->minimumSizeHint().expandedTo(QSize(200, 150));
    }
    input.currentFrame = m_currentWindowFrame.isEmpty() ? windowFrameInDesktop() : m_currentWindowFrame;
    return WindowFrames::standardFrame(input);
}

QRectF TavloWindowController::defaultWindowFrame() const
{
    const QList<WindowFrames::Screen> screens = WindowFrames::currentScreens();
    std::optional<WindowFrames::Screen> screen;
    if (!screens.isEmpty())
        screen = screens.front();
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
    if (consumedCascade) {
        PlistDictionary info = m_initialInfo;
        info.remove(WindowFrames::CascadeFrameKey);
        m_initialInfo = info;
    }
    m_window->setGeometry(WindowFrames::fromDesktop(frame, WindowFrames::primaryScreenHeight()).toAlignedRect());
}

void TavloWindowController::applyZoom()
{
    TavloView *view = tavloView();
    VTModel *model = currentModel();
    if (!view || !model || !m_viewModel)
        return;
    const WindowViewModel::ZoomState state = m_viewModel->zoomState(model);
    double zoom = state.zoomLevel;
    if (state.fitInWindow) {
        const QSize area = m_window->scrollArea()->viewport()->size();
        const QSizeF canvas = model->canvasSize();
        zoom = canvas.isEmpty() ? 1.0
                                : std::min(area.width() / canvas.width(), area.height() / canvas.height());
    }
    view->setZoom(std::clamp(zoom, WindowViewModel::MinimumZoom, WindowViewModel::MaximumZoom));
}

void TavloWindowController::updateForResize()
{
    applyZoom();
}

// Window restoration ------------------------------------------------------------------------------------

PlistDictionary TavloWindowController::encodeRestorableState() const
{
    PlistDictionary state;
    if (m_viewModel) {
        state.insert(QStringLiteral("groupSelectedPaletteType"), m_viewModel->groupSelectedPaletteType);
        state.insert(QStringLiteral("containerCompactState"), m_viewModel->containerCompactState);
        state.insert(QStringLiteral("GroupsCollapsed"), m_viewModel->groupsCollapsed);
        state.insert(QStringLiteral("ThemeEditorVisible"), m_viewModel->themeEditorVisible);
    }
    return state;
}

void TavloWindowController::restoreState(const PlistDictionary &state)
{
    if (!m_viewModel)
        return;
    const Plist &selected = state.value(u"groupSelectedPaletteType");
    if (selected.isDictionary()) {
        const PlistDictionary &types = selected.toDictionary();
        // Palette group identifier -> palette type name.
        if (std::all_of(types.begin(), types.end(), [](const auto &entry) { return entry.second.isString(); }))
            m_viewModel->groupSelectedPaletteType = types;
    }
    const Plist &compact = state.value(u"containerCompactState");
    if (compact.isDictionary()) {
        const PlistDictionary &flags = compact.toDictionary();
        if (std::all_of(flags.begin(), flags.end(), [](const auto &entry) { return entry.second.isBoolean(); }))
            m_viewModel->containerCompactState = flags;
    }
    const Plist &collapsed = state.value(u"GroupsCollapsed");
    if (collapsed.isArray()) {
        const PlistArray &groups = collapsed.toArray();
        if (std::all_of(groups.begin(), groups.end(), [](const Plist &group) { return group.isString(); }))
            m_viewModel->groupsCollapsed = groups;
    }
    m_viewModel->viewRestorationFinished = true;
    m_viewModel->themeEditorVisible = state.boolValue(u"ThemeEditorVisible", false);
}

// Window delegate -----------------------------------------------------------------------------------------

bool TavloWindowController::windowShouldClose()
{
    if (m_closeHandler && !m_closeHandler(*this))
        return false;
    windowIsClosing();
    return true;
}

void TavloWindowController::windowIsClosing()
{
    // Automatic layout and presentation mode hook in here once they exist.
}

bool TavloWindowController::shouldCloseDocument()
{
    endEditing();
    return true;
}

void TavloWindowController::endEditing()
{
    // Taking the focus from any field or text editor ends its editing.
    if (m_window && m_window->focusWidget())
        m_window->focusWidget()->clearFocus();
}

void TavloWindowController::close()
{
    endEditing();
    m_isClosing = true;
    if (m_window) {
        m_window->setDelegate(nullptr);
        m_window->hide();
        m_window->deleteLater();
    }
}

void TavloWindowController::windowDidResize()
{
    if (m_isClosing || (tavloView() && tavloView()->presentationMode()))
        return;
    updateForResize();
    m_currentWindowFrame = windowFrameInDesktop();
}

void TavloWindowController::windowDidMove()
{
    m_currentWindowFrame = windowFrameInDesktop();
}

void TavloWindowController::windowDidBecomeKey()
{
    processWindowDidUpdate();
    emit windowBecameKey(this);
}

void TavloWindowController::windowDidResignKey()
{
    if (TavloView *view = tavloView())
        view->update();
}

void TavloWindowController::processWindowDidUpdate()
{
    if (!m_shouldCheckCanvas)
        return;
    m_shouldCheckCanvas = false;
    updateForResize();
}

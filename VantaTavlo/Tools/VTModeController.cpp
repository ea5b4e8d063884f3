#include "VTModeController.h"

#include "BasicTools.h"
#include "CreationTools.h"
#include "EditingTools.h"
#include "ToolOverlay.h"
#include "ToolStrings.h"
#include "VTToolManager.h"

#include "Canvas/GraphicView.h"
#include "Canvas/Overlay/OverlayView.h"
#include "Preferences/VTModePreferences.h"
#include "TextEditor/CanvasTextEditing.h"

#include <TavloUI/DrawingViews/TavloView.h>

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Graphics/ConnectedGraphic.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/Shapes/BezierShape.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QHash>
#include <QtCore/QScopeGuard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>

#include <algorithm>

namespace {

QHash<const TavloView *, VTModeController *> &controllers()
{
    static QHash<const TavloView *, VTModeController *> table;
    return table;
}

/// The window whose view each tool's construction over several clicks began in.
QHash<VTTool *, VTModeController *> &constructions()
{
    static QHash<VTTool *, VTModeController *> table;
    return table;
}

bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
}

} // namespace

VTModeController::VTModeController(VTToolManager &manager, Host host, QObject *parent)
    : QObject(parent), m_manager(manager), m_host(std::move(host))
{
    m_selectionToken = NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(ModelNotifications::GraphicsSelectionDidChangeNotification), nullptr,
        [this](const Notification &notification) { graphicSelectionChanged(notification.sender); });
    // Back in the application the tool shows its state again; leaving it, no target stays lit.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (!m_view || !m_currentTool)
            return;
        if (state == Qt::ApplicationActive)
            m_currentTool->becomeActiveTool(*m_view);
        else if (state == Qt::ApplicationInactive)
            setTargetGraphic(nullptr);
    });
    switchToSelectionMode();
}

VTModeController::~VTModeController()
{
    setGraphicView(nullptr);
}

VTModeController *VTModeController::forView(const TavloView *view)
{
    return controllers().value(view, nullptr);
}

void VTModeController::setGraphicView(TavloView *view)
{
    if (m_view == view)
        return;
    if (m_view) {
        endGestures();
        m_view->removeEventFilter(this);
        controllers().remove(m_view.data());
        delete m_overlay.data();
    }
    m_textEditing.reset();
    constructions().removeIf([this](const auto &entry) { return entry.value() == this; });
    m_view = view;
    if (!view)
        return;
    controllers().insert(view, this);
    view->installEventFilter(this);
    view->setMouseTracking(true);
    m_textEditing = std::make_unique<CanvasTextEditing>(*view);
    m_overlay = new ToolOverlay(*view, *this);
    connect(view, &QObject::destroyed, this, [this, view] {
        controllers().remove(view);
        if (m_textEditing)
            m_textEditing->viewWillDisappear();
        m_textEditing.reset();
    });
    setCurrentCursor();
}

TavloView *VTModeController::graphicView() const
{
    return m_view.data();
}

void VTModeController::invalidate()
{
    m_selectionToken = NotificationToken();
    setGraphicView(nullptr);
}

void VTModeController::endGestures()
{
    m_deferredKeyUp.reset();
    if (!m_view)
        return;
    TavloView &view = *m_view;
    if (m_tracking)
        cancelGesture();
    std::vector<VTTool *> begunHere;
    for (auto it = constructions().cbegin(); it != constructions().cend(); ++it) {
        if (it.value() == this)
            begunHere.push_back(it.key());
    }
    for (VTTool *tool : begunHere) {
        constructions().remove(tool);
        if (tool->isConstructing())
            tool->cancelTracking(view);
    }
    if (m_currentTool)
        m_currentTool->mouseExited(view);
    setTargetGraphic(nullptr);
    endEditing();
}

// Tool queries --------------------------------------------------------------------------------

std::vector<VTTool *> VTModeController::tools() const
{
    if (!documentReadOnly())
        return m_manager.toolbarTools();
    std::vector<VTTool *> result;
    VTTool *browse = nullptr;
    for (VTTool *tool : m_manager.toolbarTools()) {
        if (!tool->isReadOnly())
            continue;
        if (!browse && dynamic_cast<VTBrowseTool *>(tool))
            browse = tool;
        else
            result.push_back(tool);
    }
    if (browse)
        result.insert(result.begin(), browse);
    return result;
}

bool VTModeController::documentReadOnly() const
{
    return m_readOnly || (m_host.documentReadOnly && m_host.documentReadOnly());
}

VTTool *VTModeController::toolOfClass(const QString &className) const
{
    for (VTTool *tool : m_manager.tools()) {
        if (tool->className() != className)
            continue;
        if (documentReadOnly() && !tool->isReadOnly())
            return nullptr;
        return tool;
    }
    return nullptr;
}

VTTool *VTModeController::selectionTool() const
{
    return toolOfClass(QStringLiteral("VTSelectionTool"));
}

VTTool *VTModeController::browseTool() const
{
    return toolOfClass(QStringLiteral("VTBrowseTool"));
}

VTTool *VTModeController::toolForGraphic(const Graphic &graphic) const
{
    if (dynamic_cast<const LineGraphic *>(&graphic) || dynamic_cast<const ConnectedGraphic *>(&graphic))
        return toolOfClass(QStringLiteral("VTLineTool"));
    const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic);
    if (!solid)
        return nullptr;
    const auto fill = solid->fillStyle();
    const auto stroke = solid->strokeStyle();
    const bool shape = (fill && fill->draws()) || (stroke && stroke->drawsStroke()) || solid->textArea()->isEmpty()
        || solid->imageFill().has_value();
    if (!shape)
        return toolOfClass(QStringLiteral("VTTextTool"));
    const auto *shaped = dynamic_cast<const ShapedGraphic *>(solid);
    if (!shaped)
        return nullptr;
    if (dynamic_cast<const BezierShape *>(shaped->shape().get()))
        return toolOfClass(QStringLiteral("VTPenTool"));
    return toolOfClass(QStringLiteral("VTShapeTool"));
}

VTTool *VTModeController::toolForChar(char16_t character) const
{
    // Only the tools shown choose: a switched-off tool and the divider are never current.
    const std::vector<VTTool *> all = m_manager.toolsSplitAtDivider(false);
    for (VTTool *tool : all) {
        if (tool->hotKey() == character)
            return tool;
    }
    if (character >= u'1' && character <= u'9') {
        const size_t index = size_t(character - u'1');
        return index < all.size() ? all[index] : nullptr;
    }
    if (character == u'0')
        return all.size() >= 10 ? all[9] : nullptr;
    return nullptr;
}

VTTool *VTModeController::toolWithEvent(const QKeyEvent &event) const
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return nullptr;
    const char16_t key = VTTool::hotKeyForKey(event.key(), event.text());
    return key ? toolForChar(key) : nullptr;
}

VTTool *VTModeController::snapBackTool() const
{
    if (m_snapBackTool && m_currentTool && m_currentTool->isTemporary())
        return m_snapBackTool;
    if (m_isSticky)
        return m_currentTool;
    return selectionTool();
}

bool VTModeController::activeTextEditor() const
{
    // The canvas view may edit a text of its own too.
    return (m_textEditing && m_textEditing->editingGraphic()) || (m_view && m_view->editingGraphic());
}

bool VTModeController::presentationMode() const
{
    if (m_host.presentationMode)
        return m_host.presentationMode();
    return m_view && m_view->presentationMode();
}

VTSelection *VTModeController::currentSelection() const
{
    if (m_host.currentSelection)
        return m_host.currentSelection();
    return m_view ? m_view->selection() : nullptr;
}

// Tool changes --------------------------------------------------------------------------------

void VTModeController::switchToSelectionMode()
{
    VTTool *tool = selectionTool();
    setCurrentTool(tool ? tool : browseTool(), true);
    selectedToolDidChange();
}

void VTModeController::switchToActionMode()
{
    if (dynamic_cast<VTBrowseTool *>(m_currentTool))
        return;
    VTTool *tool = browseTool();
    setCurrentTool(tool ? tool : selectionTool(), true);
    selectedToolDidChange();
}

void VTModeController::switchToTool(VTTool *tool, bool overrideSticky)
{
    if (!tool)
        return;
    if (documentReadOnly() && !tool->isReadOnly())
        return;
    if (m_view && m_view->presentationMode() && !tool->isAllowedInPresentationMode()) {
        m_snapBackTool = nullptr;
        return;
    }
    const qint64 behaviour = VFPreference::preferenceForKey(VTModePreferences::StickyBehaviorKey)->integerValue();
    if (overrideSticky || behaviour == 0)
        setCurrentTool(tool, true);
    else if (behaviour == 2)
        setCurrentTool(tool, false);
    else if (tool->isTemporary())
        setCurrentTool(tool, false);
    else
        setCurrentTool(tool, tool == m_currentTool);
    selectedToolDidChange();
}

void VTModeController::setCurrentTool(VTTool *tool, bool makeSticky)
{
    if (tool == m_currentTool && makeSticky == m_isSticky)
        return;
    // A construction the tool has under way in another window stays there.
    if (tool != m_currentTool && m_currentTool && m_view && (constructingHere() || !m_currentTool->isConstructing())) {
        if (m_tracking == m_currentTool)
            cancelGesture();
        m_currentTool->resignActiveTool(*m_view);
    }
    m_lastTool = m_currentTool;
    if (m_currentTool)
        m_currentTool->setIsTemporary(false);
    m_currentTool = tool;
    m_isSticky = makeSticky;
}

void VTModeController::switchToTemporaryTool(VTTool *tool)
{
    if (m_snapBackTool)
        return;
    m_snapBackTool = m_currentTool;
    m_lastToolWasSticky = m_isSticky;
    switchToTool(tool, false);
    if (tool)
        tool->setIsTemporary(true);
}

void VTModeController::switchFromTemporaryTool(VTTool *tool)
{
    if (!m_snapBackTool || tool != m_currentTool)
        return;
    setCurrentTool(m_snapBackTool, m_lastToolWasSticky);
    m_snapBackTool = nullptr;
    selectedToolDidChange();
}

void VTModeController::selectedToolDidChange()
{
    for (VTTool *tool : tools()) {
        if (tool != m_currentTool)
            tool->setInspectTool(false);
        else if (tool->isInspectable())
            tool->setInspectTool(true);
    }
    setTargetGraphic(nullptr);
    if (auto *canvas = qobject_cast<GraphicView *>(m_view.data())) {
        canvas->clearCenteringGradient(); // a new tool ends adjusting a gradient centre
        // The hand tool shows no highlights or handles; other tools bring them back.
        canvas->invalidateAll();
        if (OverlayView *overlay = canvas->overlayView())
            overlay->update();
    }
    if (m_view && m_currentTool)
        m_currentTool->becomeActiveTool(*m_view);
    if (m_view && m_currentTool && m_currentTool->prototypeInModel(m_view->graphModel())) {
        if (VTSelection *selection = currentSelection())
            selection->clearSelection();
    }
    if (m_currentTool && m_currentTool->label() == QLatin1String("Selection")) {
        VTModel *model = m_view ? m_view->graphModel() : nullptr;
        GraphicList keep;
        for (const GraphicPtr &graphic : m_graphicsToBeSelected) {
            if (graphic->model() == model)
                keep.push_back(graphic);
        }
        VTSelection *selection = currentSelection();
        if (!keep.empty() && selection) {
            // A text begun by a held text tool stays in editing when its hot key goes up.
            const Graphic *edited = m_textEditing ? m_textEditing->editingGraphic() : nullptr;
            if (!edited || std::none_of(keep.begin(), keep.end(), [edited](const GraphicPtr &g) { return g.get() == edited; }))
                endEditing();
            selection->beginSelectionChange();
            selection->clearAndSelectGraphics(keep);
            selection->endSelectionChange();
        }
        m_graphicsToBeSelected.clear();
    } else if (m_view) {
        endEditing();
        m_view->setFocus();
    }
    NotificationCenter::defaultCenter().post(ToolStrings::ToolPreferencesChanged);
    setCurrentCursor();
    emit currentToolChanged();
}

void VTModeController::selectToolAction(Qt::KeyboardModifiers modifiers)
{
    if ((modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) && m_currentTool && m_view
        && m_currentTool->performToolDoubleClickAction(*m_view)) {
        switchToSelectionMode();
        return;
    }
    selectedToolDidChange();
}

void VTModeController::toolDefaultsWereReset()
{
    for (VTTool *tool : tools())
        tool->resetDefaults();
    NotificationCenter::defaultCenter().post(ToolStrings::ToolPreferencesChanged, this);
}

// Keys ----------------------------------------------------------------------------------------

bool VTModeController::handleKeyDown(const QKeyEvent &event)
{
    VTTool *tool = toolWithEvent(event);
    if (!tool)
        return false;
    if (m_view && m_view->presentationMode() && !tool->isAllowedInPresentationMode())
        return false;
    // A tool the document does not allow is refused, and the key goes on to the canvas.
    if (documentReadOnly() && !tool->isReadOnly())
        return false;
    if (event.isAutoRepeat()) {
        if (!tool->isTemporary()) {
            tool->setIsTemporary(true);
            return true;
        }
        const bool editing = activeTextEditor();
        if (editing && m_snapBackTool)
            switchFromTemporaryTool(tool);
        return !editing;
    }
    m_snapBackTool = m_currentTool;
    m_lastToolWasSticky = m_isSticky;
    switchToTool(tool, false);
    return true;
}

bool VTModeController::handleKeyUp(const QKeyEvent &event)
{
    VTTool *tool = toolWithEvent(event);
    if (!tool)
        return false;
    if (tool->isTemporary())
        switchFromTemporaryTool(tool);
    m_snapBackTool = nullptr;
    m_lastToolWasSticky = false;
    return !activeTextEditor();
}

// Mouse ---------------------------------------------------------------------------------------

void VTModeController::graphicViewPerformedMouseDown()
{
    if (m_isSticky || m_snapBackTool || constructingHere())
        return;
    VTTool *home = selectionTool();
    if (!home)
        home = browseTool();
    if (m_currentTool == home)
        return;
    if (presentationMode())
        switchToActionMode();
    else
        switchToSelectionMode();
}

void VTModeController::graphicSelectionChanged(const void *sender)
{
    if (presentationMode()) {
        switchToActionMode();
        return;
    }
    if (m_isSticky || !m_currentTool)
        return;
    if (m_currentTool->isTemporary() && m_snapBackTool)
        return;
    VTSelection *selection = currentSelection();
    if (sender && sender == selection && selection->count() > 0 && !m_currentTool->allowsGraphicSelectionChanges()
        && !m_tracking)
        switchToSelectionMode();
}

void VTModeController::graphicViewDidCreateGraphic(const GraphicPtr &graphic)
{
    if (m_view && m_currentTool && m_currentTool->prototypeInModel(m_view->graphModel())) {
        m_graphicsToBeSelected.push_back(graphic);
    } else if (VTSelection *selection = currentSelection()) {
        selection->selectGraphic(graphic);
    }
}

void VTModeController::setCurrentCursor()
{
    if (!m_view)
        return;
    setCurrentCursor(m_view->viewToDocument(m_view->mapFromGlobal(QCursor::pos())), QGuiApplication::queryKeyboardModifiers());
}

void VTModeController::setCurrentCursor(const QPointF &canvasPoint, Qt::KeyboardModifiers modifiers)
{
    if (!m_view || !m_currentTool)
        return;
    const QCursor cursor = m_currentTool->cursor(*m_view, canvasPoint, modifiers);
    if (m_view->cursor().shape() != cursor.shape() || cursor.shape() == Qt::BitmapCursor)
        m_view->setCursor(cursor);
}

// Target --------------------------------------------------------------------------------------

Graphic *VTModeController::targetGraphic() const
{
    return m_target.expired() ? nullptr : m_targetRaw;
}

void VTModeController::setTargetGraphic(Graphic *graphic, int targetInfo, int highlightMode)
{
    if (graphic == targetGraphic() && targetInfo == m_targetInfo && highlightMode == m_targetHighlight)
        return;
    m_target = graphic ? graphic->weak_from_this() : std::weak_ptr<Graphic>();
    m_targetRaw = graphic;
    m_targetInfo = graphic ? targetInfo : 0;
    m_targetHighlight = graphic ? highlightMode : 0;
    OverlayView::showTargetHighlight(m_view.data(), graphic, m_targetHighlight);
    if (m_overlay)
        m_overlay->update();
}

void VTModeController::updateActionTarget(const QPointF &point)
{
    if (!m_view)
        return;
    if (!m_view->visibleDocumentRect().contains(point)) {
        if (targetGraphic())
            setTargetGraphic(nullptr);
        return;
    }
    // Within the badge of the graphic it highlights the pointer stays on that graphic; over
    // another graphic's badge, that graphic is the candidate.
    auto *canvas = qobject_cast<GraphicView *>(m_view.data());
    OverlayView *badges = canvas ? canvas->overlayView() : nullptr;
    if (Graphic *current = targetGraphic();
        current && badges && current->badgeBounds(Graphic::LinkBadge, badges->drawingScale()).contains(point))
        return;
    VTModel *model = m_view->graphModel();
    const VTPortfolio *portfolio = model ? model->portfolio() : nullptr;
    const GraphicPtr badged = badges && portfolio && portfolio->linksVisible() ? badges->graphicWithBadgeAt(point) : nullptr;
    Graphic *candidate = badged.get();
    const GraphicPtr hit = candidate || !model ? nullptr : m_view->hitGraphic(point, model->allGraphics(), true);
    if (m_view->presentationMode() && hit) {
        candidate = hit.get();
    } else {
        for (Graphic *graphic = hit.get(); graphic; graphic = graphic->group()) {
            if (graphic->link()) {
                candidate = graphic;
                break;
            }
        }
    }
    // Presenting, the highlight looks as the presentation preferences say.
    if (candidate != targetGraphic())
        setTargetGraphic(candidate, 0, m_view->presentationMode() ? int(VTAbstractDrawingView::presentationHighlightMode()) : 8);
}

void VTModeController::stopFittingInWindow()
{
    if (m_host.stopFittingInWindow)
        m_host.stopFittingInWindow();
}

LinkWindowController *VTModeController::linkController() const
{
    return m_host.linkController ? m_host.linkController() : nullptr;
}

// Text ----------------------------------------------------------------------------------------

bool VTModeController::editText(const GraphicPtr &graphic, const QPointF *point)
{
    return m_textEditing && m_textEditing->beginEditing(graphic, point);
}

void VTModeController::endEditing()
{
    if (m_textEditing)
        m_textEditing->endEditing();
}

// The event filter ----------------------------------------------------------------------------

bool VTModeController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view.data() || !m_currentTool)
        return QObject::eventFilter(watched, event);
    TavloView &view = *m_view;
    const auto noted = qScopeGuard([this] { noteConstruction(); });
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // A construction in progress keeps the keyboard: menu shortcuts wait until it ends.
        if (constructingHere() && !activeTextEditor()
            && !isModifierKey(static_cast<QKeyEvent &>(*event).key())) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress: {
        auto &key = static_cast<QKeyEvent &>(*event);
        if (m_tracking && key.key() == Qt::Key_Escape) {
            cancelGesture();
            return true;
        }
        if (isModifierKey(key.key())) {
            m_currentTool->flagsChanged(VTTool::modifiersAfter(key), view);
            return false;
        }
        if (constructingHere() && !activeTextEditor()) {
            // The keys that end or shorten the construction reach the tool; the others choose
            // no tool meanwhile. The tool's own hot key pressed again keeps it chosen.
            if (!key.isAutoRepeat() && toolWithEvent(key) == m_currentTool)
                m_deferredKeyUp.reset();
            m_currentTool->keyPressed(key, view);
            replayDeferredKeyUp();
            return true;
        }
        if (activeTextEditor()) {
            // While the hot key of a held tool is down, nothing types into the text the tool
            // began: neither the key's repeats nor other keys. Its release hands back the tool.
            if (m_snapBackTool && m_currentTool && m_currentTool->isTemporary())
                return true;
            // A repeat marks the tool as held.
            if (key.isAutoRepeat() && m_snapBackTool && handleKeyDown(key))
                return true;
            return m_textEditing->keyPress(key);
        }
        if (handleKeyDown(key))
            return true;
        if (key.key() == Qt::Key_Escape && m_currentTool->sampleMode()) {
            m_currentTool->setSampleMode(false);
            return true;
        }
        return m_currentTool->keyPressed(key, view);
    }
    case QEvent::KeyRelease: {
        auto &key = static_cast<QKeyEvent &>(*event);
        if (isModifierKey(key.key())) {
            m_currentTool->flagsChanged(VTTool::modifiersAfter(key), view);
            return false;
        }
        if (key.isAutoRepeat())
            return true;
        if (constructingHere() && !activeTextEditor()) {
            if (toolWithEvent(key) == m_currentTool)
                m_deferredKeyUp.emplace(key.key(), key.text());
            return true;
        }
        return handleKeyUp(key);
    }
    case QEvent::InputMethod:
        if (m_textEditing && m_textEditing->editingGraphic()) {
            m_textEditing->inputMethod(static_cast<QInputMethodEvent &>(*event));
            return true;
        }
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const bool taken = mousePress(static_cast<QMouseEvent &>(*event), event->type() == QEvent::MouseButtonPress ? 1 : 2);
        replayDeferredKeyUp();
        return taken;
    }
    case QEvent::MouseMove:
        return mouseMove(static_cast<QMouseEvent &>(*event));
    case QEvent::MouseButtonRelease: {
        const bool taken = mouseRelease(static_cast<QMouseEvent &>(*event));
        replayDeferredKeyUp();
        return taken;
    }
    case QEvent::Leave:
        m_currentTool->mouseExited(view);
        return false;
    default:
        return QObject::eventFilter(watched, event);
    }
}

void VTModeController::replayDeferredKeyUp()
{
    if (!m_deferredKeyUp || constructingHere())
        return;
    const auto [key, text] = *std::exchange(m_deferredKeyUp, std::nullopt);
    const QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    handleKeyUp(release);
}

bool VTModeController::constructingHere() const
{
    if (!m_currentTool || !m_currentTool->isConstructing())
        return false;
    const VTModeController *owner = constructions().value(m_currentTool, nullptr);
    return !owner || owner == this;
}

void VTModeController::noteConstruction()
{
    if (!m_currentTool)
        return;
    if (m_currentTool->isConstructing()) {
        if (!constructions().contains(m_currentTool))
            constructions().insert(m_currentTool, this);
    } else if (constructions().value(m_currentTool, nullptr) == this)
        constructions().remove(m_currentTool);
}

void VTModeController::takeOverConstruction(VTTool *tool)
{
    VTModeController *owner = constructions().value(tool, nullptr);
    if (!owner || owner == this)
        return;
    constructions().remove(tool);
    if (tool->isConstructing() && owner->m_view)
        tool->cancelTracking(*owner->m_view);
}

bool VTModeController::mousePress(QMouseEvent &event, int clickCount)
{
    TavloView &view = *m_view;
    if (event.button() == Qt::RightButton)
        return false; // the context menu is the view's
    // The click that only focused the canvas on its selection changes nothing.
    auto *canvas = qobject_cast<GraphicView *>(&view);
    if (!m_tracking && event.button() == Qt::LeftButton && canvas
        && canvas->swallowsFocusingClick(view.viewToDocument(event.position()))) {
        m_swallowRelease = true;
        return true;
    }
    // A Meta-click opens the view's context menu, also while text is edited.
    if (event.button() == Qt::LeftButton && (event.modifiers() & Qt::MetaModifier))
        return false;
    if (m_tracking) {
        // A second button during a gesture cancels it.
        cancelGesture();
        return true;
    }
    ToolMouseEvent toolEvent = ToolMouseEvent::fromMouseEvent(event, view, clickCount);
    if (event.button() != Qt::LeftButton) {
        // Every button but the left and the right one scrolls with the hand tool.
        auto *hand = dynamic_cast<VTHandTool *>(toolOfClass(QStringLiteral("VTHandTool")));
        if (!hand)
            return event.button() == Qt::MiddleButton;
        if (hand->otherMouseDown(toolEvent, view) == VTTool::Press::Tracking) {
            m_tracking = hand;
            m_trackingButton = event.button();
        }
        setCurrentCursor();
        return true;
    }
    if (activeTextEditor() && m_textEditing->editingGraphic()) {
        if (m_textEditing->mousePress(toolEvent.point, clickCount, event.modifiers()))
            return true;
        endEditing();
    }
    VTTool *tool = m_currentTool;
    takeOverConstruction(tool);
    m_sampleAtPress = tool->sampleMode();
    m_passedToView = false;
    m_swallowRelease = false;
    if (canvas)
        canvas->pressWillReachTool();
    // The tool tips come back once the tool has taken the press (its gesture may go on).
    const auto toolTipsBack = qScopeGuard([canvas] {
        if (canvas)
            canvas->pressEnded();
    });
    switch (tool->mouseDown(toolEvent, view)) {
    case VTTool::Press::PassToView:
        m_passedToView = true;
        m_tracking = tool;
        m_trackingButton = Qt::LeftButton;
        return false;
    case VTTool::Press::Tracking:
        m_tracking = tool;
        m_trackingButton = Qt::LeftButton;
        return true;
    case VTTool::Press::Handled:
        m_swallowRelease = true;
        if (!m_sampleAtPress)
            graphicViewPerformedMouseDown();
        return true;
    }
    return true;
}

void VTModeController::cancelGesture()
{
    VTTool *tool = std::exchange(m_tracking, nullptr);
    const bool passed = std::exchange(m_passedToView, false);
    m_swallowRelease = true;
    if (!tool || !m_view)
        return;
    tool->cancelTracking(*m_view);
    if (auto *canvas = qobject_cast<GraphicView *>(m_view.data()); passed && canvas)
        canvas->cancelGesture();
    setCurrentCursor();
}

bool VTModeController::mouseMove(QMouseEvent &event)
{
    TavloView &view = *m_view;
    const ToolMouseEvent toolEvent = ToolMouseEvent::fromMouseEvent(event, view);
    if (m_tracking) {
        if (m_passedToView)
            return false;
        m_tracking->mouseDragged(toolEvent, view);
        return true;
    }
    if (event.buttons() != Qt::NoButton)
        return m_swallowRelease;
    if (activeTextEditor() && m_textEditing->mouseMove(toolEvent.point))
        return true;
    if (view.rect().contains(event.position().toPoint()) && (constructingHere() || !m_currentTool->isConstructing()))
        m_currentTool->mouseMoved(toolEvent, view);
    return false;
}

bool VTModeController::mouseRelease(QMouseEvent &event)
{
    TavloView &view = *m_view;
    if (!m_tracking) {
        if (activeTextEditor() && m_textEditing->mouseRelease())
            return true;
        return std::exchange(m_swallowRelease, false);
    }
    if (event.button() != m_trackingButton)
        return !m_passedToView;
    VTTool *tool = std::exchange(m_tracking, nullptr);
    const bool passed = std::exchange(m_passedToView, false);
    tool->mouseUp(ToolMouseEvent::fromMouseEvent(event, view), view);
    if (tool == m_currentTool && event.button() == Qt::LeftButton && !m_sampleAtPress)
        graphicViewPerformedMouseDown();
    setCurrentCursor();
    return !passed;
}

#include "GraphicView.h"

#include "CanvasGestures.h"
#include "Drawing/CanvasDrawingPass.h"
#include "Drawing/GraphicInvalidation.h"
#include "Drawing/MoveLayers.h"
#include "Editing/GuideCommands.h"
#include "GraphicViewAccessibility.h"
#include "GraphicViewController.h"
#include "LabelGesture.h"
#include "LineDoubleClick.h"
#include "NudgeRun.h"
#include "TextOnPathGesture.h"
#include "Overlay/OverlayView.h"
#include "Overlay/SelectionHudPresenter.h"
#include "Preferences/PreferencesController.h"
#include "Rulers/OriginDrag.h"

#include "Shell/CommandIds.h"
#include "Tools/EditingTools.h"
#include "Tools/VTModeController.h"
#include "Window/WindowCommandIds.h"
#include "Shell/CommandRouter.h"
#include "Window/TavloWindowController.h"

#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/DrawingViews/TavloViewModelInterface.h>

#include <TavloShapes/Drawing/GraphicPictureCache.h>
#include <TavloShapes/Graphics/GraphicTranslation.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/VTLabelConnection.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Interaction/GraphicTracker.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/SpatialIndex.h>
#include <TavloShapes/Shapes/BezierShape.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/UndoStrings.h>

#include <QtCore/QCoreApplication>

#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QDateTime>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QNativeGestureEvent>
#include <QtGui/QPainter>
#include <QtGui/QStyleHints>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>

#include <algorithm>
#include <cmath>
#include <utility>


namespace {

/// Paints what waits to be painted in the view's window before the event being handled ends,
/// ahead of the palettes, which catch up with a change on a later turn: with many graphics
/// changed their refresh takes as long as the painting.
void paintPendingNow(QWidget &view, QWidget *overlay)
{
    if (QWidget *top = view.window(); top && view.isVisible()) {
        // The views gather what to repaint for a later turn: that turn comes first.
        QCoreApplication::sendPostedEvents(&view, QEvent::MetaCall);
        if (overlay)
            QCoreApplication::sendPostedEvents(overlay, QEvent::MetaCall);
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(top, &request);
    }
}

} // namespace

namespace {

constexpr unsigned BodyHit = CanvasQuery::SearchMasterLayers | CanvasQuery::AllowLockedGraphics;

bool isToggle(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
}

/// A key that types a character: printable text, with no modifier but Shift.
bool typesText(const QKeyEvent &event)
{
    const QString text = event.text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    return !(event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
}

GraphicPtr sharedGraphic(Graphic *graphic)
{
    return graphic ? graphic->shared_from_this() : nullptr;
}

QMouseEvent pressAt(const QPointF &viewPoint, const QWidget &widget, Qt::KeyboardModifiers modifiers)
{
    return QMouseEvent(QEvent::MouseButtonPress, viewPoint, widget.mapToGlobal(viewPoint), Qt::LeftButton,
                       Qt::LeftButton, modifiers);
}

} // namespace

GraphicView::GraphicView(QWidget *parent)
    : TavloView(parent), m_commands(std::make_unique<CommandContext>()),
      m_drawingPass(std::make_unique<CanvasDrawingPass>(*this)), m_drawingCache(std::make_unique<GraphicPictureCache>()),
      m_moveLayers(std::make_unique<MoveLayers>(*this))
{
    m_nudgeRun = std::make_unique<NudgeRun>();
    m_nudgeRun->setShownGuidesObserver(
        [this](const std::vector<QLineF> &guides) { showActiveGuides(guides, m_nudgeRun->showsMeasurement()); });
    m_nudgeRun->setEndObserver([this] { m_moveLayers->nudgesEnded(); });
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Every frame paints its whole area, so Qt paints nothing under the view first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled, false); // typing on the canvas itself is refused
    installCommands();
    observeUndoGroups();
    observeScrollMargins();
    observeGraphicAnimations();
    observeUnitsAndOutlines();
    GraphicViewAccessibility::install();
}

GraphicView::~GraphicView()
{
    m_gesture.reset();
}

TavloWindowController *GraphicView::windowController() const
{
    const auto windowModel = std::dynamic_pointer_cast<TavloViewModel>(viewModel());
    return windowModel ? dynamic_cast<TavloWindowController *>(windowModel->tavloWindowController()) : nullptr;
}

bool GraphicView::isReadOnly() const
{
    const VTModel *model = graphModel();
    return model && model->portfolio() && model->portfolio()->readOnly();
}

// Open groups ------------------------------------------------------------------------------------

void GraphicView::resetOpenGroups(const Graphic *graphic)
{
    Group *enclosing = graphic ? graphic->group() : nullptr;
    if (enclosing == innermostOpenGroup())
        return;
    std::vector<Group *> groups;
    for (Group *g = enclosing; g; g = g->group())
        groups.push_back(g);
    setOpenGroups(std::move(groups));
}

void GraphicView::setOpenGroups(std::vector<Group *> groups)
{
    if (groups == m_openGroups)
        return;
    m_openGroups = std::move(groups);
    invalidateAll();
    emit openGroupsChanged();
}

namespace {

QRectF geometricBoundsOf(const GraphicList &graphics)
{
    QRectF bounds;
    for (const GraphicPtr &g : graphics)
        bounds = bounds.isNull() ? g->geometricBounds() : bounds.united(g->geometricBounds());
    return bounds;
}

/// The canvas points the knobs and the frame `group` of selected graphics bounded by
/// `selectedBounds` cover, at `knobScale` canvas points a window unit.
QRectF frameAreaAround(QRectF selectedBounds, const SelectionKnobs::Frame &group, double knobScale)
{
    // Knobs, the rotation knob and the frame of a multiple selection reach beyond the graphics.
    QRectF frame = selectedBounds;
    // A turned frame of several graphics reaches past their bounds at its corners.
    if (group.rotation != 0.0)
        frame = frame.united(group.transform().mapRect(group.rect));
    if (!frame.isNull()) {
        const double reach = (SelectionKnobs::RotationKnobDistance + SelectionKnobs::knobSize()) * knobScale;
        frame.adjust(-reach, -reach, reach, reach);
    }
    return frame;
}

} // namespace

bool GraphicView::hasSeveralSelected() const
{
    const VTSelection *sel = selection();
    return sel && sel->countUpTo(2) >= 2;
}

QRectF GraphicView::virtualGroupBounds() const
{
    // The frame of a multiple selection holds what moves and turns with it: neither locked
    // graphics nor the labels that go with their lines.
    return hasSeveralSelected() ? geometricBoundsOf(groupableSelectedGraphics()) : QRectF();
}

QRectF GraphicView::selectedGraphicsBounds() const
{
    const VTSelection *sel = selection();
    if (!sel)
        return {};
    // While a run of nudges moves them all, they are measured once.
    return m_moveLayers->runSelectionBounds(*sel, [sel] { return geometricBoundsOf(sel->selectedGraphics()); });
}

SelectionKnobs::Frame GraphicView::virtualGroupFrame() const
{
    if (!hasSeveralSelected())
        return {};
    return virtualGroupFrameOf(groupableSelectedGraphics());
}

SelectionKnobs::Frame GraphicView::virtualGroupFrameOf(const GraphicList &graphics)
{
    if (graphics.empty())
        return {};
    // Turned with the graphics when they are all turned alike (a rotation that is not a number
    // differs from every other).
    const double rotation = graphics.front()->rotation();
    const bool shared = std::all_of(graphics.begin(), graphics.end(),
                                    [rotation](const GraphicPtr &g) { return g->rotation() == rotation; });
    if (!shared || rotation == 0.0)
        return {geometricBoundsOf(graphics), 0.0};
    // The graphics' corners, turned back, bound the frame; its centre is turned forward again.
    QTransform back;
    back.rotate(-rotation);
    QPolygonF corners;
    for (const GraphicPtr &g : graphics) {
        const SelectionKnobs::Frame own = SelectionKnobs::Frame::ofGraphic(*g);
        for (int corner : {1, 3, 5, 7})
            corners << back.map(own.knobPoint(corner));
    }
    const QRectF unturned = corners.boundingRect();
    const QPointF centre = back.inverted().map(unturned.center());
    return {unturned.translated(centre - unturned.center()), rotation};
}

GraphicList GraphicView::movableSelectedGraphics() const
{
    GraphicList movable;
    for (const GraphicPtr &g : selectedGraphics()) {
        if (!g->isLocked() && !g->ancestorIsLocked() && !g->geometryLocked())
            movable.push_back(g);
    }
    return movable;
}

bool GraphicView::shouldDrawSelectionHighlights() const
{
    if (presentationMode() || hasAnimatingGraphics())
        return false;
    if (const VTModeController *modes = VTModeController::forView(this);
        modes && modes->currentTool() && modes->currentTool()->type() == ToolType::Hand)
        return false;
    // Control held while dragging hides them; asked of every graphic drawn, so the keys come
    // from the drag's last step rather than from the window system each time.
    if (const auto *move = dynamic_cast<const MoveGesture *>(m_gesture.get()); move && (move->modifiers() & Qt::ControlModifier))
        return false;
    return TavloView::shouldDrawSelectionHighlights();
}

bool GraphicView::graphicHasSelectionHighlight(const Graphic &graphic) const
{
    const VTSelection *current = selection();
    // Graphics flying to new places show no highlights until they land.
    if (!shouldDrawSelectionHighlights() || !current || &graphic == editingGraphic() || hasAnimatingGraphics())
        return false;
    if (m_selectedSetStale) {
        m_selectedSet = current->selectedGraphicsSet();
        m_selectedSetStale = false;
    }
    return m_selectedSet.count(&graphic) > 0;
}

bool GraphicView::isOwnSelectionNotice(const Notification &notification) const
{
    const VTSelection *own = selection();
    return own && notification.sender == own;
}

void GraphicView::selectionWillChange(const Notification &notification)
{
    // Other windows' selections post through the same centres.
    if (!isOwnSelectionNotice(notification))
        return;
    m_selectedSetStale = true;
    m_keptRestorer.reset();
    m_nudgeRun->clear();
    cancelTouchpadRotation();
    TavloView::selectionWillChange(notification);
}

void GraphicView::selectionDidChange(const Notification &notification)
{
    if (!isOwnSelectionNotice(notification))
        return;
    m_selectedSetStale = true;
    m_keptRestorer.reset();
    m_selectionActuallyChanged = VTSelection::notificationIncludesActualChange(notification);
    TavloView::selectionDidChange(notification);
    clearCenteringGradient();
    const GraphicList graphics = selectedGraphics();
    if (m_selectionActuallyChanged)
        endTypingOutside(graphics);
    if (graphics.size() == 1) {
        resetOpenGroups(graphics.front().get());
        makeLayerActiveForSelection(*graphics.front());
    }
    else if (Group *open = innermostOpenGroup(); open && !open->model())
        resetOpenGroups(nullptr);
    cropSelectionDidChange();
    invalidateSelectionFrame();
    if (selectionChangeShowsEverywhere())
        invalidateAll();
    GraphicViewAccessibility::selectionChanged(this);
    emit selectionChanged();
}

bool GraphicView::selectionChangeShowsEverywhere()
{
    // The selected graphics' highlights and handles are marked where they are; these reach
    // further: presenting shows only the selected artboards, the point editor and the pen
    // draw the selected shapes' control points wherever they lie, and without the overlay
    // the canvas draws the selected guides across it.
    const VTSelection *sel = selection();
    const bool guidesSelected = sel && !sel->selectedGuides().empty();
    const bool guidesChanged = !overlayView() && (guidesSelected || m_guidesWereSelected);
    m_guidesWereSelected = guidesSelected;
    const VTModeController *modes = VTModeController::forView(this);
    const VTTool *tool = modes ? modes->currentTool() : nullptr;
    return presentationMode() || guidesChanged || dynamic_cast<const VTBezierPointsTool *>(tool)
        || dynamic_cast<const VTPenTool *>(tool);
}

void GraphicView::endTypingOutside(const GraphicList &selected)
{
    const Graphic *edited = editingGraphic();
    if (!edited)
        return;
    // A line's label is typed in while its line is selected.
    const Graphic *owner = edited->isLineLabel() ? edited->labelConnectionLine() : edited;
    if (selected.size() == 1 && (selected.front().get() == edited || selected.front().get() == owner))
        return;
    endTextEditing();
}

void GraphicView::makeLayerActiveForSelection(const Graphic &graphic)
{
    VTModel *model = graphModel();
    if (!model || !graphic.layer()
        || !VFPreference::preferenceForKey(QStringLiteral("ChangeActiveLayerOnSelection"), false)->boolValue())
        return;
    model->setActiveLayer(graphic.layer()); // a layer of another canvas is refused there
}

QRectF GraphicView::selectionFrameArea() const
{
    return selectionFrameArea(virtualGroupFrame());
}

QRectF GraphicView::selectionFrameArea(const SelectionKnobs::Frame &group) const
{
    return frameAreaAround(geometricBoundsOf(selectedGraphics()), group, knobScale());
}

void GraphicView::invalidateSelectionFrame()
{
    // The frame is marked now: a check queued for it has nothing left to do.
    m_selectionFrameQueued = false;
    const GraphicList groupable = hasSeveralSelected() ? groupableSelectedGraphics() : GraphicList();
    const SelectionKnobs::Frame group = virtualGroupFrameOf(groupable);
    // An unturned frame of every selected graphic is their bounds: thousands nudged together
    // are not measured twice.
    const bool framesAll = !groupable.empty() && group.rotation == 0.0 && qsizetype(groupable.size()) == selection()->count();
    const QRectF frame = framesAll ? frameAreaAround(group.rect, group, knobScale()) : selectionFrameArea(group);
    if (!m_knobArea.isNull())
        invalidateRect(m_knobArea);
    if (!frame.isNull())
        invalidateRect(frame);
    m_knobArea = frame;
    m_knobFrame = group;
}

void GraphicView::moveSelectionFrameBy(const QPointF &move)
{
    m_selectionFrameQueued = false;
    if (!m_knobArea.isNull())
        invalidateRect(m_knobArea);
    m_knobArea.translate(move);
    m_knobFrame.rect.translate(move);
    if (!m_knobArea.isNull())
        invalidateRect(m_knobArea);
}

std::shared_ptr<VTManualGuide> GraphicView::guideUnderPoint(const QPointF &point) const
{
    // Two window units either side, whatever the zoom.
    const double tolerance = 2.0 * knobScale();
    return GuideCommands::guideUnderPoint(graphModel(), point, QSizeF(tolerance, tolerance));
}

// Commands ---------------------------------------------------------------------------------------

CanvasCommandState GraphicView::commandState() const
{
    CanvasCommandState state;
    state.canvas = graphModel();
    state.selection = selection();
    state.readOnly = isReadOnly();
    state.presentationMode = presentationMode();
    state.openGroup = innermostOpenGroup();
    if (state.canvas && state.canvas->portfolio())
        state.onReferenceCanvas = state.canvas->portfolio()->referenceGraphicsModel().get() == state.canvas;
    state.editingGraphic = editingGraphic();
    state.editingText = state.editingGraphic != nullptr;
    state.cropping = isCropping();
    state.canEditCrop = canEditCrop();
    state.target = m_targetGraphic.get();
    if (state.onReferenceCanvas && viewModel())
        state.focusedGraphics = viewModel()->focusedGraphics();
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        state.clipboard = QGuiApplication::clipboard()->mimeData();
    const QList<QDialog *> dialogs = window()->findChildren<QDialog *>(Qt::FindDirectChildrenOnly);
    state.sheetShown = std::any_of(dialogs.begin(), dialogs.end(), [](const QDialog *dialog) {
        return dialog->isVisible() && dialog->windowModality() == Qt::WindowModal;
    });
    return state;
}

CommandAnswer GraphicView::validateCommand(const QString &command) const
{
    return CanvasValidation::validateMenuItem(commandState(), command);
}

bool GraphicView::performCommand(const QString &command)
{
    if (m_commands->handles(command)) {
        CommandState state;
        m_commands->validate(command, state, {});
        if (state.enabled) {
            m_commands->run(command, {});
            return true;
        }
    } else if (m_router && m_router->perform(command)) {
        return true;
    }
    beep();
    return false;
}

namespace {

/// The tip of a move: where the graphic under the pointer now lies from the ruler origin; a
/// coordinate still at its start, or both once the pointer rests, show for editing.
void showMoveTip(GraphicView &view, const MoveGesture &gesture, bool resting = false)
{
    const VTModel *model = view.graphModel();
    if (!model || gesture.graphics().empty())
        return;
    GraphicPtr under = gesture.graphics().front();
    for (const GraphicPtr &g : gesture.graphics()) {
        if (g->bounds().contains(gesture.lastPoint())) {
            under = g;
            break;
        }
    }
    const QPointF now = under->bounds().topLeft() - model->rulerOrigin();
    const QPointF start = now - gesture.totalMove();
    view.showMouseTip(now.x(), now.y(), resting || now.x() == start.x(), resting || now.y() == start.y());
}

} // namespace

void GraphicView::beep()
{
    ++m_beeps;
    QApplication::beep();
}

void GraphicView::nudge(int right, int down, bool alternate, bool repeat)
{
    VTModel *model = graphModel();
    VTSelection *sel = selection();
    if (!model || !sel)
        return;
    // A read-only document is never edited by the arrow keys; presenting, only Shift or Alt
    // arrows nudge (the plain ones page through the artboards and canvases).
    if (isReadOnly() || (presentationMode() && !alternate)) {
        beep();
        return;
    }
    UndoManager *undo = model->undoManager();
    if (!alternate && !sel->selectedGuides().empty()) {
        for (const auto &guide : sel->selectedGuides()) {
            if (guide->isVertical() == (right != 0))
                model->setGuidePosition(guide, guide->position() + (right != 0 ? right : down));
        }
        invalidateAll();
    }
    // While a run of nudges alone changed the canvas, the next nudge moves what the last one did.
    bool broughtContents = false;
    const std::shared_ptr<const GraphicList> kept = m_moveLayers->keptNudgedGraphics();
    const std::shared_ptr<const GraphicList> moving = kept ? kept : std::make_shared<const GraphicList>(movableGraphics(true, &broughtContents));
    const GraphicList &movable = *moving;
    if (movable.empty())
        return;
    // What the nudge changed is painted once its notices are out, from the run's picture of the
    // canvas when the nudge did nothing but move the graphics.
    const auto paintFirst = qScopeGuard([this] { paintPendingNow(*this, overlayView()); });
    bool translated = false;
    m_moveLayers->nudgeWillMove();
    const auto pictured = qScopeGuard([&] { m_moveLayers->nudgeDidMove(moving, translated, !broughtContents); });
    // The moved graphics' changes go out as one notice when the nudge is done, however many move.
    VTPortfolio *portfolio = model->portfolio();
    if (portfolio)
        portfolio->setIsAccumulatingGraphicChanges(true);
    const auto accumulated = qScopeGuard([portfolio] {
        if (portfolio)
            portfolio->setIsAccumulatingGraphicChanges(false);
    });
    const auto grid = model->gridInfo();
    const bool snaps = grid && grid->snapsToGrid();
    const double gridStep = grid ? grid->minorGridSpacing()
                                 : GridInfo::defaultMajorGridSpacing() / GridInfo::defaultMinorGridSteps();
    const double screenPoint = 1.0 / std::max(zoom(), 1e-6);
    const double step = (snaps != alternate) ? gridStep : screenPoint;
    const QPointF delta(right * step, down * step);
    // The selected points of a lone line or free-form shape move, the rest of it stays.
    auto *line = movable.size() == 1 ? dynamic_cast<LineGraphic *>(movable.front().get()) : nullptr;
    auto *shaped = movable.size() == 1 ? dynamic_cast<ShapedGraphic *>(movable.front().get()) : nullptr;
    if (shaped && !shaped->isBezierShaped())
        shaped = nullptr;
    if ((line || shaped) && !sel->selectedKnobs().empty()) {
        if (undo)
            undo->beginUndoGrouping();
        if (line) {
            for (const VTKnob &knob : sel->selectedKnobs())
                line->moveKnob(knob.knobNumber, delta);
        } else {
            QRectF bounds;
            const auto moved = BezierShape::bezierShapeByMovingKnobs(shaped->bezierPath(), sel->selectedKnobIndexes(),
                                                                     delta, shaped, &bounds);
            if (moved && !bounds.isEmpty())
                shaped->setShape(moved, bounds);
        }
        if (undo) {
            undo->setActionName(UndoStrings::tr("Nudge"));
            undo->endUndoGrouping();
        }
        invalidateSelectionFrame();
        return;
    }
    if (movable.front()->group() && dynamic_cast<TableGroup *>(movable.front()->group()))
        return; // cells stay in their table
    // A lone label moves on its line: across it up and down, along it left and right.
    if (movable.size() == 1 && movable.front()->isLineLabel()) {
        const auto connection = movable.front()->labelConnection();
        const auto *labelLine = dynamic_cast<const LineGraphic *>(movable.front()->labelConnectionLine());
        if (connection && delta.y() != 0.0)
            connection->setOffset(std::clamp(connection->offset() - delta.y(), -LabelGesture::AcrossReach, LabelGesture::AcrossReach));
        if (connection && labelLine && delta.x() != 0.0 && labelLine->bezierLength() > 0.0)
            connection->setPosition(std::clamp(connection->position() + delta.x() / labelLine->bezierLength(), 0.0, 1.0));
        invalidateSelectionFrame();
        return;
    }
    const NudgeRun::Axis axis = down != 0 ? NudgeRun::Axis::Vertical : NudgeRun::Axis::Horizontal;
    const QPointF move = m_nudgeRun->moveFor(*model, m_nudgeRun->isRunning() ? GraphicList() : applicableGraphicsForGuides(),
                                             movable, delta, repeat, axis, pixelsPerPoint());
    if (undo)
        undo->beginUndoGrouping();
    GraphicTranslation::moveGraphicsBy(movable, move);
    translated = true;
    if (undo) {
        undo->setActionName(UndoStrings::tr("Nudge"));
        undo->endUndoGrouping();
    }
    emit selectionNudged(move);
    if (!repeat)
        m_nudgeRun->showTouchedGuides(movable, pixelsPerPoint());
    // The graphics of a run that changed nothing else moved as one, and their frame with them
    // (as the run's pictures draw it): thousands of graphics are not measured again.
    if (kept)
        moveSelectionFrameBy(move);
    else
        invalidateSelectionFrame();
}

void GraphicView::cancelOperation()
{
    // Cancelling while presenting ends the presentation.
    if (presentationMode()) {
        if (m_router)
            m_router->perform(WindowCommandIds::ShowPresentation);
        return;
    }
    VTSelection *sel = selection();
    if (!sel)
        return;
    if (isCropping()) {
        setIsCropping(false);
        return;
    }
    if (Group *open = innermostOpenGroup())
        sel->clearAndSelectGraphic(sharedGraphic(open->greatestAncestor()));
    else
        sel->clearSelection();
}

std::vector<double> GraphicView::zoomValues() const
{
    double custom = 1.0;
    if (auto windowModel = std::dynamic_pointer_cast<TavloViewModel>(viewModel()); windowModel && graphModel())
        custom = windowModel->customZoomLevelForModel(graphModel());
    return GraphicViewController::zoomValues(custom);
}

void GraphicView::applyZoom(double zoom)
{
    zoom = std::clamp(zoom, GraphicViewController::MinimumZoom, GraphicViewController::MaximumZoom);
    rescaleKeepingView(zoom);
    if (m_controller && m_controller->presentationMode())
        m_controller->showZoomToolTip();
    if (auto windowModel = std::dynamic_pointer_cast<TavloViewModel>(viewModel()); windowModel && graphModel()) {
        windowModel->setFitInWindowForModel(false, graphModel());
        windowModel->setZoomLevelForModel(zoom, graphModel());
    }
}

void GraphicView::zoomIn()
{
    stepZoom(true);
}

void GraphicView::zoomOut()
{
    stepZoom(false);
}

void GraphicView::stepZoom(bool in)
{
    const double zoom = std::clamp(GraphicViewController::nextZoom(zoomValues(), zoomLevel(), in),
                                   GraphicViewController::MinimumZoom, GraphicViewController::MaximumZoom);
    // This canvas first, keeping what was in sight; then one step on every canvas selected in
    // the canvases list, this one included.
    rescaleKeepingView(zoom);
    if (auto windowModel = std::dynamic_pointer_cast<TavloViewModel>(viewModel()); windowModel && graphModel()) {
        if (in)
            windowModel->zoomIn();
        else
            windowModel->zoomOut();
    }
    applyZoom(zoom);
}

void GraphicView::zoomTo100Percent()
{
    rescaleKeepingView(1.0);
    if (auto windowModel = std::dynamic_pointer_cast<TavloViewModel>(viewModel()); windowModel && graphModel())
        windowModel->setZoomLevelForSelectedCanvases(1.0);
    applyZoom(1.0);
}

void GraphicView::zoomToSelection()
{
    if (m_controller)
        m_controller->zoomToGraphics(selectedGraphics());
}

void GraphicView::currentModelChanged(const Notification &notification)
{
    TavloView::currentModelChanged(notification);
    m_keptRestorer.reset();
    m_drawingCache->clear();
    resetOpenGroups(nullptr);
    emit canvasChanged();
}

// Events -----------------------------------------------------------------------------------------

int GraphicView::clickCountFor(const QMouseEvent *event)
{
    const qint64 now = qint64(event->timestamp());
    const QPointF point = event->position();
    const QStyleHints *hints = QGuiApplication::styleHints();
    const bool near = (point - m_lastClickPoint).manhattanLength() <= hints->startDragDistance();
    const bool soon = now - m_lastClickTime <= hints->mouseDoubleClickInterval();
    if (event->type() == QEvent::MouseButtonDblClick)
        m_clickCount = (near && soon && m_clickCount >= 2) ? m_clickCount + 1 : 2;
    else
        m_clickCount = (near && soon && m_clickCount >= 2) ? m_clickCount + 1 : 1;
    m_lastClickTime = now;
    m_lastClickPoint = point;
    return m_clickCount;
}

void GraphicView::mousePressEvent(QMouseEvent *event)
{
    if (m_isMouseDown)
        return; // a press while one is handled is dropped
    if (event->button() == Qt::RightButton || (event->button() == Qt::LeftButton && (event->modifiers() & Qt::MetaModifier))) {
        if (isTracking())
            endGesture(false, {}, {});
        if (!presentationMode())
            popUpContextMenu(event->position(), event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) {
        if (isTracking())
            endGesture(false, {}, {}); // a second button cancels
        return;
    }
    m_isMouseDown = true;
    leftMouseDown(event, clickCountFor(event));
    m_isMouseDown = false;
}

void GraphicView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_isMouseDown) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    m_isMouseDown = true;
    leftMouseDown(event, clickCountFor(event));
    m_isMouseDown = false;
}

void GraphicView::leftMouseDown(QMouseEvent *event, int clickCount)
{
    const GraphicPtr pressTarget = std::exchange(m_nextPressTarget, nullptr);
    if (isTracking())
        endGesture(false, {}, {});
    VTSelection *sel = selection();
    if (!graphModel() || !sel)
        return;
    const QPointF viewPoint(event->position().toPoint());
    const QPointF point = viewToDocument(viewPoint);
    const Qt::KeyboardModifiers pressModifiers = event->modifiers();
    if (m_controller && m_controller->overlayView() && m_controller->overlayView()->graphicBadgeActionAt(point))
        return;
    if (startBackgroundCropGesture(point) || startGradientHandleGesture(point) || startCropGesture(point))
        return;

    if (swallowsFocusingClick(point))
        return;
    if (startKnobGesture(point, pressModifiers))
        return;
    // Shift or Ctrl keeps the selected points of a lone line: the click does nothing more.
    if (const GraphicList graphics = selectedGraphics(); isToggle(pressModifiers) && graphics.size() == 1
        && dynamic_cast<const LineGraphic *>(graphics.front().get()) && !sel->selectedKnobs().empty() && !isReadOnly()
        && !graphics.front()->isLocked() && !graphics.front()->geometryLocked()
        && !((pressModifiers & Qt::ControlModifier) && rotationKnobUnderPoint(*graphics.front(), point)))
        return;
    if (startGuideGesture(point, pressModifiers) || startOriginDrag(point, viewPoint, pressModifiers))
        return;

    GraphicPtr target = pressTarget ? pressTarget : clickedGraphic(point);
    Qt::KeyboardModifiers modifiers = event->modifiers();
    // Ctrl on the rotation knob moves the graphic instead, and toggles nothing.
    if (const GraphicList graphics = selectedGraphics(); graphics.size() == 1 && (modifiers & Qt::ControlModifier)
        && !isReadOnly() && !graphics.front()->isLocked() && !graphics.front()->geometryLocked()
        && rotationKnobUnderPoint(*graphics.front(), point)) {
        target = graphics.front();
        modifiers &= ~(Qt::ShiftModifier | Qt::ControlModifier);
    }
    // A double click opens groups and crops pictures; a third click counts as a single one.
    if (clickCount == 2) {
        // Back from the point editor, a double click on a shape's outline frees its points.
        const VTModeController *modes = VTModeController::forView(this);
        if (auto *shaped = dynamic_cast<ShapedGraphic *>(target.get()); shaped && modes
            && dynamic_cast<const VTBezierPointsTool *>(modes->lastTool()) && !isReadOnly() && !shaped->isLocked()
            && shaped->isStrokeHitByPoint(point, hitPadding()))
            shaped->convertToBezierShape();
        if (auto *group = dynamic_cast<Group *>(target.get()); group && !isToggle(modifiers)) {
            openGroupAt(target, point);
            return;
        }
        if (!isToggle(modifiers) && startCroppingByDoubleClick(target))
            return;
        if (!isToggle(modifiers) && editTextByDoubleClick(target, point))
            return;
        // On a line: a label or a point, as the tools page says.
        if (auto *line = dynamic_cast<LineGraphic *>(target.get());
            line && !isToggle(modifiers) && LineDoubleClick::perform(*this, *line, point, modifiers))
            return;
    }
    if (!target) {
        // Empty canvas: the band selects (Shift or Ctrl adds to the selection).
        startBandAt(viewPoint, modifiers);
        return;
    }
    // Alt drags copies out at once: the selection when the press was on it, else the graphic.
    if ((modifiers & Qt::AltModifier) && !target->isLocked() && !target->ancestorIsLocked() && !presentationMode()) {
        if (m_controller && m_controller->selectionHud())
            m_controller->selectionHud()->temporarilyHideSelectionHud();
        dragGraphics(sel->graphicIsSelected(target.get()) ? sel->orderedSelectedGraphics() : GraphicList {target},
                     viewPoint.toPoint());
        return;
    }
    m_waiting = {};
    m_waiting.active = true;
    m_waiting.pressPoint = point;
    m_waiting.pressViewPoint = viewPoint;
    m_waiting.modifiers = modifiers;
    m_waiting.target = target;
    m_waiting.targetWasSelected = sel->graphicIsSelected(target.get());
    m_waiting.selectionAtPress = sel->selectedGraphics();
    // Toggling a member of the open group needs no drag to wait for.
    if (isToggle(modifiers) && innermostOpenGroup() && target->group() == innermostOpenGroup())
        clickEnded();
    else if (!isToggle(modifiers))
        scheduleHoldGuides();
}

bool GraphicView::startKnobGesture(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    VTModel *model = graphModel();
    if (isReadOnly() || presentationMode())
        return false;
    const GraphicList graphics = selectedGraphics();
    const double scale = knobScale();
    if (graphics.size() == 1) {
        const GraphicPtr &g = graphics.front();
        if (g->isLocked() || g->ancestorIsLocked() || g->geometryLocked())
            return false;
        std::optional<VTKnob> knob = rotationKnobUnderPoint(*g, point);
        if (knob && (modifiers & Qt::ControlModifier))
            return false; // Ctrl on the rotation knob moves the graphic instead
        if (!knob)
            knob = g->knobUnderPoint(point, scale, selection());
        // The selection tool leaves a shape's path points to the point editor.
        if (!knob || knob->knobType == VTKnob::Move
            || (dynamic_cast<ShapedGraphic *>(g.get()) && knob->knobType >= VTKnob::PathPoint
                && knob->knobType <= VTKnob::ControlOut))
            return false;
        std::unique_ptr<GraphicTracker> tracker = g->beginTrackingKnob(*knob);
        if (!tracker)
            return false;
        selection()->setSelectedKnob(*knob);
        m_gesture = std::make_unique<TrackerGesture>(std::move(tracker), point);
        m_knobRotating = knob->knobType == VTKnob::Rotation ? std::weak_ptr<Graphic>(g) : std::weak_ptr<Graphic>();
        return true;
    }
    if (graphics.size() < 2)
        return false;
    const GraphicList movable = movableSelectedGraphics();
    if (movable.empty())
        return false;
    // The frame's rotation knob turns them together (Ctrl moves them instead).
    if (!(modifiers & Qt::ControlModifier) && startFrameRotation(point))
        return true;
    const SelectionKnobs::Frame frame = virtualGroupFrame();
    if (const int knob = SelectionKnobs::frameKnobUnderPoint(frame, point, scale)) {
        m_gesture = std::make_unique<ResizeGesture>(*model, movable, frame, knob);
        return true;
    }
    return false;
}

bool GraphicView::startGuideGesture(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    VTModel *model = graphModel();
    const auto guide = guideUnderPoint(point);
    if (!guide || isReadOnly())
        return false;
    VTSelection *sel = selection();
    std::vector<std::shared_ptr<VTManualGuide>> moving;
    const auto &selectedGuides = sel->selectedGuides();
    if (std::find(selectedGuides.begin(), selectedGuides.end(), guide) != selectedGuides.end())
        moving = selectedGuides;
    auto gesture = std::make_unique<GuideGesture>(*model, guide, point, visibleDocumentRect(), moving);
    installGuideDragHooks(*gesture, guide);
    m_gesture = std::move(gesture);
    m_waiting = {};
    m_waiting.modifiers = modifiers;
    return true;
}

bool GraphicView::isOnOriginMarker(const QPointF &point) const
{
    const VTModel *model = graphModel();
    const VTPortfolio *portfolio = model ? model->portfolio() : nullptr;
    if (!portfolio || !portfolio->originVisible() || portfolio->lockGuides())
        return false;
    // The marker is grabbed within two points of the origin, edges included.
    constexpr double Reach = 2.0;
    const QPointF offset = point - model->rulerOrigin();
    return std::abs(offset.x()) <= Reach && std::abs(offset.y()) <= Reach;
}

bool GraphicView::pressGoesToGuideOrOrigin(const QPointF &point) const
{
    const VTModel *model = graphModel();
    const bool guide = model && !isReadOnly() && !model->portfolio()->lockGuides() && guideUnderPoint(point);
    return guide || isOnOriginMarker(point);
}

bool GraphicView::startOriginDrag(const QPointF &point, const QPointF &viewPoint, Qt::KeyboardModifiers modifiers)
{
    if (!isOnOriginMarker(point))
        return false;
    m_originDrag = OriginDrag::begin(*this);
    if (!m_originDrag)
        return false;
    m_waiting = {};
    m_cursorBeforeOriginDrag = cursor();
    setCursor(Qt::SizeAllCursor);
    m_originDrag->track(viewPoint, modifiers);
    return true;
}

void GraphicView::finishOriginDrag(const QPointF &viewPoint, Qt::KeyboardModifiers modifiers)
{
    std::unique_ptr<OriginDrag> drag = std::move(m_originDrag);
    if (!drag)
        return;
    setCursor(m_cursorBeforeOriginDrag);
    drag->track(viewPoint, modifiers);
    drag->finish(false);
}

GraphicPtr GraphicView::lineLabelUnderPoint(const QPointF &point) const
{
    VTModel *model = graphModel();
    if (!model)
        return nullptr;
    const double padding = hitPadding();
    // A line's drawing bounds hold its labels: the canvas's index names the lines to ask.
    const QRectF near(point - QPointF(padding, padding), QSizeF(2 * padding, 2 * padding));
    for (const VTLayerPtr &layer : model->combinedLayers()) {
        // A shared layer's clone holds no graphics of its own.
        if (!layer->isVisible() || layer->isClone() || !layer->model())
            continue;
        for (const GraphicPtr &graphic : layer->model()->spatialIndex().graphicsIntersecting(near)) {
            if (graphic->layer() != layer.get())
                continue;
            const auto *line = dynamic_cast<const LineGraphic *>(graphic.get());
            if (!line || line->labels().empty())
                continue;
            if (GraphicPtr label = line->labelAtPoint(point, padding))
                return label;
        }
    }
    return nullptr;
}

GraphicPtr GraphicView::clickedGraphic(const QPointF &point) const
{
    // Labels lie over their lines and belong to no layer of their own.
    if (m_openGroups.empty())
        if (GraphicPtr label = lineLabelUnderPoint(point))
            return label;
    auto *self = const_cast<GraphicView *>(this);
    GraphicPtr hit = self->graphicUnderPoint(point, BodyHit);
    // Inside open groups the click reaches the members.
    while (auto *group = dynamic_cast<Group *>(hit.get())) {
        if (std::find(m_openGroups.begin(), m_openGroups.end(), group) == m_openGroups.end())
            break;
        GraphicPtr member = firstLevelHitGraphic(point, group->graphics(), hitPadding());
        if (!member)
            break;
        hit = member;
    }
    return hit;
}

void GraphicView::openGroupAt(const GraphicPtr &groupGraphic, const QPointF &point)
{
    auto *group = static_cast<Group *>(groupGraphic.get());
    const GraphicPtr member = firstLevelHitGraphic(point, group->graphics(), hitPadding());
    if (!member)
        return;
    resetOpenGroups(member.get());
    selection()->clearAndSelectGraphic(member);
}

void GraphicView::startBandAt(const QPointF &viewPoint, Qt::KeyboardModifiers modifiers)
{
    // A HUD that a drag hid for the moment comes back when a band starts.
    reshowSelectionHudAfterGesture();
    // A band works at the top level: the open groups close, and what was selected inside them
    // gives way to the top-level groups holding it, which Shift or Ctrl then toggles against.
    if (VTSelection *sel = selection()) {
        const GraphicList previous = sel->selectedGraphics();
        sel->beginSelectionChange();
        sel->clearSelection();
        resetOpenGroups(nullptr);
        selectOpenGroupsForPreviousSelection(previous);
        sel->endSelectionChange();
    }
    QMouseEvent press = pressAt(viewPoint, *this, modifiers);
    TavloView::mousePressEvent(&press);
}

void GraphicView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF viewPoint(event->position().toPoint());
    const QPointF point = viewToDocument(viewPoint);
    if (!(event->buttons() & Qt::LeftButton)) {
        updateGradientHandleCursor(point);
        TavloView::mouseMoveEvent(event);
        return;
    }
    if (dynamic_cast<LabelGesture *>(m_gesture.get()) && (event->modifiers() & Qt::MetaModifier)) {
        detachDraggedLabel(point, event->modifiers());
        return;
    }
    if (m_originDrag) {
        m_originDrag->track(viewPoint, event->modifiers());
        return;
    }
    if (m_gesture) {
        const GraphicPtr turning = m_knobRotating.lock();
        if (turning)
            invalidateRotatingGraphic(*turning);
        m_gesture->move(point, event->modifiers());
        if (turning)
            invalidateRotatingGraphic(*turning);
        echoMoveToRulers();
        if (const auto *moving = dynamic_cast<const MoveGesture *>(m_gesture.get()))
            showMoveTip(*this, *moving);
        if (dynamic_cast<GuideGesture *>(m_gesture.get()))
            invalidateAll();
        else
            invalidateSelectionFrame();
        return;
    }
    if (m_waiting.active) {
        const QPointF travel = viewPoint - m_waiting.pressViewPoint;
        if (std::abs(travel.x()) >= DragThreshold || std::abs(travel.y()) >= DragThreshold)
            dragStarted(point, event->modifiers());
        return;
    }
    TavloView::mouseMoveEvent(event);
}

void GraphicView::detachDraggedLabel(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    auto *slide = static_cast<LabelGesture *>(m_gesture.get());
    const GraphicPtr label = slide->label();
    const auto line = std::static_pointer_cast<LineGraphic>(slide->line().shared_from_this());
    const QPointF start = slide->startPoint();
    VTModel *model = graphModel();
    VTLayer *layer = line->layer();
    m_gesture->cancel();
    m_gesture.reset();
    if (!model || !layer)
        return;
    UndoManager *undo = model->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    m_detachingLabel = undo != nullptr;
    line->removeLabel(label);
    model->addGraphic(label, layer);
    selection()->clearAndSelectGraphic(label);
    auto gesture = std::make_unique<MoveGesture>(*this, *model, GraphicList {label}, start);
    gesture->setPointerSource([this] { return viewToDocument(QPointF(mapFromGlobal(QCursor::pos()))); });
    m_gesture = std::move(gesture);
    m_gesture->move(point, modifiers);
    invalidateAll();
}

void GraphicView::dragStarted(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    WaitForDrag waiting = m_waiting;
    m_waiting = {};
    clearHoldGuides();
    VTSelection *sel = selection();
    const GraphicPtr &target = waiting.target;
    const bool locked = target->isLocked() || target->ancestorIsLocked();
    if (isToggle(waiting.modifiers) || locked) {
        if (locked && !isToggle(waiting.modifiers))
            sel->clearSelection();
        startBandAt(waiting.pressViewPoint, waiting.modifiers);
        QMouseEvent move(QEvent::MouseMove, documentToView(point), mapToGlobal(documentToView(point)), Qt::NoButton,
                         Qt::LeftButton, modifiers);
        TavloView::mouseMoveEvent(&move);
        return;
    }
    if (!waiting.targetWasSelected)
        sel->clearAndSelectGraphic(target);
    if (isReadOnly() || presentationMode())
        return;
    GraphicList movable = movableGraphics(false);
    if (movable.empty())
        return;
    // A label alone slides along its line instead of moving freely.
    if (movable.size() == 1 && movable.front()->isLineLabel()) {
        if (auto slide = LabelGesture::make(movable.front(), graphModel()->undoManager(), waiting.pressPoint)) {
            m_gesture = std::move(slide);
            m_gesture->move(point, modifiers);
            invalidateSelectionFrame();
            return;
        }
    }
    // Text laid along its graphic's outline slides along it when the press was on its glyphs.
    if (movable.size() == 1) {
        if (auto slide = TextOnPathGesture::make(movable.front(), graphModel()->undoManager(), waiting.pressPoint)) {
            m_gesture = std::move(slide);
            m_gesture->move(point, modifiers);
            invalidateSelectionFrame();
            return;
        }
    }
    movable = ArtboardMoves::withArtboardContents(*graphModel(), movable);
    auto gesture = std::make_unique<MoveGesture>(*this, *graphModel(), movable, waiting.pressPoint);
    gesture->setGuideGraphics(applicableGraphicsForGuides());
    // Scrolled on, other graphics are in sight to line up with.
    gesture->setTickObserver([this, gesture = gesture.get(), seen = visibleDocumentRect()](bool resting) mutable {
        if (const QRectF now = visibleDocumentRect(); now != seen) {
            seen = now;
            gesture->setGuideGraphics(applicableGraphicsForGuides());
            echoMoveToRulers();
        }
        showMoveTip(*this, *gesture, resting);
    });
    gesture->setPointerSource([this] { return viewToDocument(QPointF(mapFromGlobal(QCursor::pos()))); });
    m_gesture = std::move(gesture);
    m_gesture->move(point, modifiers);
    invalidateSelectionFrame();
}

void GraphicView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // What a click changed shows before the palettes catch up with the selection it made.
    bool clicked = false;
    const auto paintFirst = qScopeGuard([this, &clicked] {
        if (clicked)
            paintPendingNow(*this, overlayView());
    });
    // A focused window keeps its focus selected rather than nothing.
    const auto keepFocus = qScopeGuard([this] { selectFocusIfNothingSelected(); });
    const QPointF point = viewToDocument(QPointF(event->position().toPoint()));
    if (m_originDrag) {
        finishOriginDrag(QPointF(event->position().toPoint()), event->modifiers());
        return;
    }
    if (m_gesture) {
        endGesture(true, point, event->modifiers());
        return;
    }
    if (m_waiting.active) {
        clickEnded();
        clicked = true;
        return;
    }
    TavloView::mouseReleaseEvent(event);
}

bool GraphicView::displayRotationControl()
{
    return PreferencesController::sharedPreferenceController().displayRotationControl();
}

std::optional<VTKnob> GraphicView::rotationKnobUnderPoint(const Graphic &graphic, const QPointF &point) const
{
    if (!displayRotationControl())
        return std::nullopt;
    return graphic.rotationKnobUnderPoint(point, knobScale());
}

void GraphicView::cancelGesture()
{
    if (isTracking())
        endGesture(false, {}, {});
}

void GraphicView::endGesture(bool commit, const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers pressModifiers = m_waiting.modifiers;
    m_waiting = {};
    clearHoldGuides();
    if (isTrackingRubberband()) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        TavloView::keyPressEvent(&escape);
    }
    std::unique_ptr<CanvasGesture> gesture = std::move(m_gesture);
    m_knobRotating.reset();
    if (!gesture)
        return;
    stopEchoingMoveToRulers();
    if (dynamic_cast<MoveGesture *>(gesture.get()))
        hideMouseTip();
    if (!commit) {
        gesture->cancel();
    } else if (auto *guides = dynamic_cast<GuideGesture *>(gesture.get())) {
        const bool dragged = guides->release(point, modifiers);
        if (!dragged) {
            // A click on a guide selects it; Shift or Ctrl toggles it unless graphics are selected.
            const auto guide = guideUnderPoint(point);
            VTSelection *sel = selection();
            if (guide && !isToggle(pressModifiers | modifiers)) {
                sel->clearAndSelectGuide(guide);
            } else if (guide && sel->selectedGraphics().empty() && sel->selectedKnobs().empty()) {
                const auto &selected = sel->selectedGuides();
                if (std::find(selected.begin(), selected.end(), guide) != selected.end())
                    sel->deselectGuide(guide);
                else
                    sel->selectGuide(guide);
            }
        }
    } else if (gesture->release(point, modifiers)) {
        if (const auto *moved = dynamic_cast<const MoveGesture *>(gesture.get())) {
            emit selectionMoved(moved->totalMove());
            // Once the move's own repaints are done.
            if (MoveGesture::scrollsToVisibleAfterMove())
                QTimer::singleShot(0, this, &GraphicView::scrollSelectionToVisible);
        }
    }
    if (std::exchange(m_detachingLabel, false)) {
        UndoManager *undo = graphModel()->undoManager();
        undo->setActionName(UndoStrings::tr("Move"));
        undo->endUndoGrouping();
        if (!commit)
            undo->undo(); // an abandoned drag puts the label back on its line
    }
    if (dynamic_cast<GuideGesture *>(gesture.get()))
        invalidateAll(); // guides cross the whole canvas
    else
        invalidateSelectionFrame();
}

void GraphicView::keyPressEvent(QKeyEvent *event)
{
    if (isTracking()) {
        if (event->key() == Qt::Key_Escape) {
            endGesture(false, {}, {});
        } else if (m_gesture) {
            m_gesture->modifiersChanged(VTTool::modifiersAfter(*event));
            invalidateSelectionFrame();
        } else {
            TavloView::keyPressEvent(event);
        }
        return;
    }
    const bool alternate = event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier);
    // Presenting, Up and Down go through the canvases; Up first lets go of a selection.
    if (presentationMode() && !alternate && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        VTSelection *sel = selection();
        if (event->key() == Qt::Key_Up && sel && sel->count() > 0)
            sel->clearSelection();
        else if (m_router)
            m_router->perform(event->key() == Qt::Key_Up ? WindowCommandIds::PreviousCanvas : WindowCommandIds::NextCanvas);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left: nudge(-1, 0, alternate, event->isAutoRepeat()); return;
    case Qt::Key_Right: nudge(1, 0, alternate, event->isAutoRepeat()); return;
    case Qt::Key_Up: nudge(0, -1, alternate, event->isAutoRepeat()); return;
    case Qt::Key_Down: nudge(0, 1, alternate, event->isAutoRepeat()); return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace: performCommand(CommandIds::Delete); return;
    case Qt::Key_Escape: cancelOperation(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return ends a crop, else edits the selection's first text; with none it beeps.
        if (isCropping())
            setIsCropping(false);
        else if (!selectCurrentText())
            beep();
        return;
    default: break;
    }
    // The canvas itself takes no text: a typed character that no tool or command answered beeps.
    if (typesText(*event)) {
        beep();
        return;
    }
    if (!event->isAutoRepeat())
        TavloView::keyPressEvent(event); // a held key that nothing answered does not run on
}

void GraphicView::keyReleaseEvent(QKeyEvent *event)
{
    if (m_gesture) {
        m_gesture->modifiersChanged(VTTool::modifiersAfter(*event));
        invalidateSelectionFrame();
        return;
    }
    TavloView::keyReleaseEvent(event);
}

void GraphicView::focusInEvent(QFocusEvent *event)
{
    if (event->reason() == Qt::MouseFocusReason) {
        m_becomingFocused = true;
        QTimer::singleShot(0, this, [this] { m_becomingFocused = false; });
    }
    focusTaken();
    TavloView::focusInEvent(event);
}

void GraphicView::focusOutEvent(QFocusEvent *event)
{
    // Menus that open take the focus without ending the gesture's meaning; anything else cancels.
    if (event->reason() != Qt::PopupFocusReason && isTracking())
        endGesture(false, {}, {});
    TavloView::focusOutEvent(event);
}

bool GraphicView::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture && nativeGesture(*static_cast<QNativeGestureEvent *>(event)))
        return true;
    // Tab moves text editing through the canvas instead of the focus through the window.
    if (event->type() == QEvent::KeyPress && !isTracking()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            selectAdjacentText(key == Qt::Key_Tab);
            return true;
        }
    }
    return TavloView::event(event);
}

// Drawing ----------------------------------------------------------------------------------------

QRectF GraphicView::rawInvalidationRectForGraphic(const Graphic &graphic) const
{
    const VTSelection *sel = selection();
    const bool alone = sel && sel->countUpTo(2) == 1 && sel->graphicIsSelected(&graphic);
    return GraphicInvalidation::rectForGraphic(graphic, TavloView::rawInvalidationRectForGraphic(graphic), alone,
                                               pixelsPerPoint());
}

void GraphicView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Parts of the view far apart (a selection's knobs and the strip under the status bar that
    // floats over the canvas) are drawn one by one: the rectangle around them all may hold
    // most of the canvas.
    const std::vector<QRect> areas = CanvasDrawingPass::areasToDraw(event->region());
    for (const QRect &area : areas) {
        if (areas.size() > 1)
            painter.setClipRect(area);
        // Without a canvas, or where a translucent canvas colour lets it through, what lies
        // under the view shows, as the scroll area paints it.
        if (!m_drawingPass->coversArea()) {
            const QWidget *under = parentWidget() ? parentWidget() : this;
            painter.fillRect(area, under->palette().brush(under->backgroundRole()));
        }
        if (!m_moveLayers->paint(painter, area)) {
            painter.save();
            painter.setTransform(documentTransform(), true);
            m_drawingPass->drawFrame(painter, viewToDocument(QRectF(area)));
            painter.restore();
        }
    }
    painter.setClipping(false);
    if (!overlayView()) {
        drawGuides(painter);
        drawSelectionKnobs(painter);
    }
    drawDropTarget(painter);
}

void GraphicView::setDropTargetRect(const QRectF &rect, const QImage &preview)
{
    // The old and the new outline, with room for the pen, or for a picture larger than the
    // outline where it is.
    const auto invalidate = [this](const QRectF &area, const QImage &image) {
        if (area.isNull())
            return;
        const QRectF inView = documentToView(area);
        const double dx = std::max(5.0, (image.width() / image.devicePixelRatio() - inView.width()) / 2);
        const double dy = std::max(5.0, (image.height() / image.devicePixelRatio() - inView.height()) / 2);
        update(inView.adjusted(-dx, -dy, dx, dy).toAlignedRect());
    };
    invalidate(m_dropTargetRect, m_dropTargetImage);
    m_dropTargetRect = rect;
    m_dropTargetImage = rect.isNull() ? QImage() : preview;
    invalidate(m_dropTargetRect, m_dropTargetImage);
}

void GraphicView::drawDropTarget(QPainter &painter) const
{
    if (m_dropTargetRect.isNull())
        return;
    painter.save();
    QPen pen(palette().color(QPalette::Highlight), 1.0, Qt::DashLine);
    pen.setCosmetic(true);
    painter.setPen(pen);
    QColor fill = palette().color(QPalette::Highlight);
    fill.setAlphaF(0.12);
    painter.setBrush(fill);
    const QRectF outline = documentToView(m_dropTargetRect);
    painter.drawRect(outline);
    if (!m_dropTargetImage.isNull())
        painter.drawImage(outline, m_dropTargetImage);
    painter.restore();
}

void GraphicView::drawGuides(QPainter &painter) const
{
    const VTModel *model = graphModel();
    if (!model || !model->portfolio() || !model->portfolio()->showGuides())
        return;
    const VTSelection *sel = selection();
    const QRectF area = rect();
    for (const auto &guide : model->allGuides()) {
        const bool selected = sel && std::find(sel->selectedGuides().begin(), sel->selectedGuides().end(), guide)
                                         != sel->selectedGuides().end();
        painter.setPen(QPen(guide->guideColor(), selected ? 2.0 : 1.0));
        const QPointF at = documentToView(QPointF(guide->position(), guide->position()));
        if (guide->isVertical())
            painter.drawLine(QPointF(at.x(), area.top()), QPointF(at.x(), area.bottom()));
        else
            painter.drawLine(QPointF(area.left(), at.y()), QPointF(area.right(), at.y()));
    }
}

void GraphicView::drawSelectionKnobs(QPainter &painter) const
{
    drawCropKnobs(painter);
    // A read-only window shows no handles, not even lock marks. Several graphics show the
    // frame of them all, which needs no list of them while a run of nudges moves it.
    const VTSelection *sel = selection();
    const qsizetype selected = sel ? sel->countUpTo(2) : 0;
    if (selected == 0 || isReadOnly() || !shouldDrawSelectionHighlights())
        return;
    // A target the pointer or a drag aims at shows its highlight instead of handles.
    const GraphicPtr target = overlayView() ? overlayView()->highlightedTarget() : nullptr;
    const QColor color = selectionHighlightColor().isValid() ? selectionHighlightColor() : QColor(0, 120, 255);
    // While the point editor or the pen is current, the tool draws the shapes' points: only
    // lines keep their handles, and nothing turns.
    const VTModeController *modes = VTModeController::forView(this);
    const VTTool *tool = modes ? modes->currentTool() : nullptr;
    if (dynamic_cast<const VTBezierPointsTool *>(tool) || dynamic_cast<const VTPenTool *>(tool)) {
        painter.save();
        painter.setTransform(documentTransform(), true);
        for (const GraphicPtr &graphic : selectedGraphics())
            if (dynamic_cast<const LineGraphic *>(graphic.get()) && !graphic->isLocked() && !graphic->geometryLocked())
                graphic->drawHandles(painter, selection(), knobScale(), color);
        painter.restore();
        return;
    }
    auto drawKnob = [&](const QPointF &documentPoint) {
        const QPointF at = documentToView(documentPoint);
        const double half = SelectionKnobs::knobSize() / 2.0;
        const QRectF square(at.x() - half, at.y() - half, SelectionKnobs::knobSize(), SelectionKnobs::knobSize());
        painter.setPen(QPen(color, 1.0));
        painter.setBrush(Qt::white);
        painter.drawRect(square);
    };
    if (selected == 1) {
        const GraphicList graphics = selectedGraphics();
        const Graphic &g = *graphics.front();
        // Nor while its text is typed in.
        if (target.get() == &g || editingGraphic())
            return;
        const bool locked = g.isLocked() || g.ancestorIsLocked() || g.geometryLocked();
        if (locked) {
            const auto frame = SelectionKnobs::Frame::ofGraphic(g);
            painter.setPen(QPen(lockedHighlightColor(), 1.0));
            painter.setBrush(Qt::NoBrush);
            for (int n = 1; n <= 8; n += 2) {
                const QPointF at = documentToView(frame.knobPoint(n));
                painter.drawLine(at - QPointF(3, 3), at + QPointF(3, 3));
                painter.drawLine(at - QPointF(3, -3), at + QPointF(3, -3));
            }
            return;
        }
        painter.save();
        painter.setTransform(documentTransform(), true);
        g.drawHandles(painter, selection(), knobScale(), color);
        // A picture being cropped keeps its handles but does not turn.
        if (g.canRotate() && !g.isConsideredALine() && displayRotationControl() && !isCropping())
            g.drawRotationControl(painter, knobScale(), color);
        painter.restore();
        return;
    }
    if (target)
        return;
    // While a run of nudges moves the selection, its frame moves with the run's pictures.
    const auto [frame, groupable] = m_moveLayers->runKnobFrame([this] {
        const GraphicList graphics = groupableSelectedGraphics();
        return MoveLayers::KnobFrame {virtualGroupFrameOf(graphics), graphics.size()};
    });
    painter.setPen(QPen(color, 1.0, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    QPolygonF outline;
    for (int corner : {1, 3, 5, 7})
        outline << documentToView(frame.knobPoint(corner));
    painter.drawPolygon(outline);
    for (int n = 1; n <= 8; ++n)
        drawKnob(frame.knobPoint(n));
    if (const GraphicPtr standIn = displayRotationControl() && groupable >= 2 ? frameRotationStandIn(frame) : nullptr) {
        painter.save();
        painter.setTransform(documentTransform(), true);
        standIn->drawRotationControl(painter, knobScale(), color);
        painter.restore();
    }
}

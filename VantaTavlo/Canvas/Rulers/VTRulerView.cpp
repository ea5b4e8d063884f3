/*
 * Draws a ruler beside the canvas and turns presses on it into guides and menu commands; the
 * corner view between the rulers does the same for the origin. To paint, the ends of the ruler are
 * turned into canvas points, RulerScale finds the marks between them, and each mark is turned back
 * into a ruler coordinate. A left press starts a RulerGuideDrag here or an OriginDrag in the
 * corner, mouse moves feed it, and the release settles it. The scroll view and its canvas are
 * looked up on use, and most paths do nothing when either is absent.
 */
#include "VTRulerView.h"

#include "OriginDrag.h"

#include "RulerGuideDrag.h"
#include "RulerScale.h"

#include "Canvas/CanvasCommandIds.h"
#include "Canvas/GraphicView.h"
#include "Canvas/GuideDragHooks.h"
#include "Canvas/ScrollView/ZoomScrollView.h"
#include "Editing/EditingCommandIds.h"
#include "Shell/CommandRouter.h"

#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/Inspectors/Units/UnitsViewModel.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Scale/DistanceUnit.h>
#include <TavloShapes/Scale/VTScale.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cmath>

VTRulerView::VTRulerView(ZoomScrollView *scrollView, Qt::Orientation orientation)
    : QWidget(scrollView), m_scrollView(scrollView), m_orientation(orientation)
{
    setObjectName(orientation == Qt::Horizontal ? QStringLiteral("horizontalRuler") : QStringLiteral("verticalRuler"));
}

// Defined where RulerGuideDrag is a complete type, which deleting it through a std::unique_ptr
// needs.
VTRulerView::~VTRulerView() = default;

int VTRulerView::requiredThickness() const
{
    return m_orientation == Qt::Horizontal ? RuleThickness + HorizontalMarkerThickness : RuleThickness;
}

QColor VTRulerView::rulerViewBackgroundColor()
{
    // Read from the application's palette, not a widget's, because the corner view shares this
    // colour without having a ruler at hand.
    return QApplication::palette().color(QPalette::Window);
}

QColor VTRulerView::rulerViewHashMarkColor()
{
    return QApplication::palette().color(QPalette::Mid);
}

VTModel *VTRulerView::model() const
{
    const TavloView *view = m_scrollView ? m_scrollView->canvasView() : nullptr;
    return view ? view->graphModel() : nullptr;
}

// The inverse of rulerCoordinateOf(). A ruler coordinate is taken as a viewport coordinate, so the
// ruler has to start level with the viewport. The other axis is passed as 0 and its result is
// ignored. Without a canvas the value comes back unchanged.
double VTRulerView::canvasPositionAt(double rulerCoordinate) const
{
    const TavloView *view = m_scrollView ? m_scrollView->canvasView() : nullptr;
    if (!view)
        return rulerCoordinate;
    const QPointF inViewport = m_orientation == Qt::Horizontal ? QPointF(rulerCoordinate, 0) : QPointF(0, rulerCoordinate);
    const QPointF document = view->viewToDocument(m_scrollView->viewportToCanvasView(inViewport));
    return m_orientation == Qt::Horizontal ? document.x() : document.y();
}

double VTRulerView::rulerCoordinateOf(double canvasPosition) const
{
    const TavloView *view = m_scrollView ? m_scrollView->canvasView() : nullptr;
    if (!view)
        return canvasPosition;
    // The position fills both coordinates because only the one along this ruler is read
    // afterwards.
    const QPointF inView = view->documentToView(QPointF(canvasPosition, canvasPosition));
    // mapTo() needs the viewport to be an ancestor of the canvas view.
    const QPointF inViewport = view->mapTo(m_scrollView->viewport(), inView);
    return m_orientation == Qt::Horizontal ? inViewport.x() : inViewport.y();
}

void VTRulerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), rulerViewBackgroundColor());
    const QColor marks = palette().color(QPalette::WindowText);
    painter.setPen(rulerViewHashMarkColor());
    if (m_orientation == Qt::Horizontal)
        painter.drawLine(0, height() - 1, width(), height() - 1);
    else
        painter.drawLine(width() - 1, 0, width() - 1, height());

    // The lines echoing a moving selection.
    painter.setPen(palette().color(QPalette::Highlight));
    for (double line : m_rulerlines) {
        // The half unit puts a one-pixel line in the middle of its pixel: a line at 12 is drawn at
        // 12.5.
        if (m_orientation == Qt::Horizontal)
            painter.drawLine(QPointF(line + 0.5, 0), QPointF(line + 0.5, height()));
        else
            painter.drawLine(QPointF(0, line + 0.5), QPointF(width(), line + 0.5));
    }

    const VTModel *canvas = model();
    const TavloView *view = m_scrollView ? m_scrollView->canvasView() : nullptr;
    // Without a canvas the ruler still has its background, its edge and any echo lines, but no
    // marks.
    if (!canvas || !view)
        return;
    const double length = m_orientation == Qt::Horizontal ? width() : height();
    const double from = canvasPositionAt(0), to = canvasPositionAt(length);
    const QPointF origin = canvas->rulerOrigin();
    const auto scale = canvas->displayScale();
    // marks() answers nothing unless its end lies beyond its start, so the two ends are put in
    // order first.
    const std::vector<RulerScale::Mark> found =
        RulerScale::marks(std::min(from, to), std::max(from, to), m_orientation == Qt::Horizontal ? origin.x() : origin.y(),
                          scale->rulerPointsPerUnit(), view->pixelsPerPoint());
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(marks);
    const int thickness = m_orientation == Qt::Horizontal ? height() : width();
    for (const RulerScale::Mark &mark : found) {
        // Rounded down like the places OriginDrag passes for its lines, so a mark and a line at
        // the same canvas position share a pixel: 37.8 is drawn at 37.5.
        const double at = std::floor(rulerCoordinateOf(mark.position)) + 0.5;
        // Labelled marks cross nearly the whole ruler, half steps half of it and the finest a
        // quarter: 15, 8 and 4 for a thickness of 16.
        const double tick = mark.level == 0 ? thickness - 1 : (mark.level == 1 ? thickness / 2.0 : thickness / 4.0);
        if (m_orientation == Qt::Horizontal) {
            // Ticks grow from the edge that carries the border line, leaving the far side to the
            // labels.
            painter.drawLine(QPointF(at, height() - tick), QPointF(at, height() - 1));
            if (!mark.label.isEmpty())
                painter.drawText(QPointF(at + 2, 10), mark.label);
        } else {
            painter.drawLine(QPointF(width() - tick, at), QPointF(width() - 1, at));
            if (!mark.label.isEmpty()) {
                // The shift and rotation are for this label only; without the restore the next
                // tick would be drawn in the turned system.
                painter.save();
                painter.translate(10, at + 2);
                painter.rotate(-90);
                // After the turn, text runs up the screen. Starting its own width plus 2 back
                // makes it end 4 units below the tick: a label 18 wide runs from 22 up to 4 below
                // it.
                painter.drawText(QPointF(-painter.fontMetrics().horizontalAdvance(mark.label) - 2, 0), mark.label);
                painter.restore();
            }
        }
    }
}

// Keeps one menu and refills it on each call, so titles, checks and available items match the
// canvas at that moment. Callers get a pointer to a menu that the ruler owns.
QMenu *VTRulerView::contextMenu()
{
    if (!m_menu) {
        m_menu = new QMenu(tr("Ruler Menu"), this);
        m_menu->setObjectName(QStringLiteral("rulerMenu"));
    }
    m_menu->clear();
    // clear() removes the actions but leaves the submenu widgets as children, which would pile up
    // with each opening.
    qDeleteAll(m_menu->findChildren<QMenu *>(Qt::FindDirectChildrenOnly));
    m_menu->addAction(tr("Hide Rulers"), this, [this] {
        if (auto *view = m_scrollView ? qobject_cast<GraphicView *>(m_scrollView->canvasView()) : nullptr)
            view->hideRulers();
    });
    m_menu->addSeparator();
    addRulerUnitsMenu(m_menu, m_scrollView ? m_scrollView->canvasView() : nullptr);
    // The origin commands are the units palette's: they leave a read-only document alone and
    // undo as one edit.
    QMenu *origin = m_menu->addMenu(tr("Origin"));
    // The command is a pointer to a member function, so the three items share this code. The units
    // view model is fetched when an item is chosen, not when the menu is built.
    const auto addOriginItem = [this, origin](const QString &title, void (UnitsViewModel::*command)()) {
        origin->addAction(title, this, [this, command] {
            if (const std::shared_ptr<UnitsViewModel> units = unitsViewModel())
                (units.get()->*command)();
            refreshRulers();
        });
    };
    addOriginItem(tr("Reset to Base Origin"), &UnitsViewModel::resetRulerOrigin);
    addOriginItem(tr("Set to Top-Left of Current Selection"), &UnitsViewModel::setRulerOriginToSelection);
    addOriginItem(tr("Set to Top-Left of Canvas Content"), &UnitsViewModel::setRulerOriginToContent);
    addGuidesMenu();
    return m_menu;
}

// Fills m_menu, so contextMenu() has to have created it first. It adds nothing when the canvas is
// not a GraphicView or has no model.
void VTRulerView::addGuidesMenu()
{
    auto *view = m_scrollView ? qobject_cast<GraphicView *>(m_scrollView->canvasView()) : nullptr;
    const VTModel *canvas = model();
    if (!view || !canvas)
        return;
    using namespace EditingCommandIds;
    // These titles are fallbacks, used when validation gives none of its own. Showing and locking
    // guides are offered even while guides are locked; the commands added below are not.
    std::vector<std::pair<QString, QString>> items {{CanvasCommandIds::ToggleManualGuides, tr("Hide Guides")}, {LockGuides, tr("Lock Guides")}};
    if (!(canvas->portfolio() && canvas->portfolio()->lockGuides())) {
        items.insert(items.end(), {{SelectGuides, tr("Select All Guides")},
                                   {NewHorizontalGuide, tr("New Horizontal Guide")},
                                   {NewVerticalGuide, tr("New Vertical Guide")},
                                   {ClearUnreachableGuides, tr("Delete Unreachable Guides")}});
    }
    // Being a child of m_menu, this menu is found and deleted by the next refill. It is shown only
    // once addMenu() is called at the end.
    QMenu *guides = new QMenu(tr("Guides"), m_menu);
    for (const auto &[command, title] : items) {
        // A command that nothing handles at present is left out, not shown disabled.
        if (!view->commands().handles(command))
            continue;
        CommandState state;
        view->commands().validate(command, state, {});
        QAction *action = guides->addAction(state.title.isEmpty() ? title : state.title);
        action->setData(command);
        action->setEnabled(state.enabled);
        // Only a command that reports a state becomes checkable, and a state other than On shows
        // as unchecked.
        if (state.state) {
            action->setCheckable(true);
            action->setChecked(*state.state == CommandState::Check::On);
        }
        // With the view as context the connection ends when the view goes, so the captured pointer
        // is not used after that. The command is copied because the list is local.
        connect(action, &QAction::triggered, view, [view, command] { view->performCommand(command); });
    }
    if (guides->isEmpty()) {
        // A submenu without a single item would be of no use, so it is dropped before it joins the
        // menu.
        delete guides;
        return;
    }
    m_menu->addMenu(guides);
}

// Works on the canvas it is given, not on a ruler's own. The submenu is added and returned even
// without a model, but is then empty.
QMenu *VTRulerView::addRulerUnitsMenu(QMenu *menu, TavloView *canvasView)
{
    QMenu *units = menu->addMenu(tr("Ruler Units"));
    VTModel *canvas = canvasView ? canvasView->graphModel() : nullptr;
    if (!canvas)
        return units;
    const DistanceUnit current = canvas->displayScale()->displayUnits();
    units->setTitle(tr("Ruler Units    ") + DistanceUnits::menuName(current));
    // The menu may outlive the canvas view. The guarded pointer then turns null, and choosing a
    // unit does nothing.
    const QPointer<TavloView> view = canvasView;
    bool first = true;
    for (const auto *group : {&DistanceUnits::screenAndPrintCases(), &DistanceUnits::metricCases(),
                              &DistanceUnits::imperialCases()}) {
        // Separators go between groups only, so the three groups get two.
        if (!first)
            units->addSeparator();
        first = false;
        for (DistanceUnit unit : *group) {
            QAction *action = units->addAction(DistanceUnits::menuName(unit));
            action->setCheckable(true);
            action->setChecked(unit == current);
            action->setData(DistanceUnits::rawValue(unit));
            connect(action, &QAction::triggered, units, [view, unit] { unitsMenuItemChosen(view, unit); });
        }
    }
    return units;
}

void VTRulerView::unitsMenuItemChosen(TavloView *canvasView, DistanceUnit unit)
{
    VTModel *canvas = canvasView ? canvasView->graphModel() : nullptr;
    if (!canvas)
        return;
    canvas->displayScale()->setRepresentativeFractionUnits(unit);
    // The action is named only while an undo group is open.
    if (UndoManager *undo = canvas->undoManager(); undo && undo->groupingLevel() > 0)
        undo->setActionName(UndoStrings::tr("Ruler Units"));
    refreshRulers(canvasView);
}

void VTRulerView::refreshRulers()
{
    refreshRulers(m_scrollView ? m_scrollView->canvasView() : nullptr);
}

// A GraphicView inside a zoom scroll view has its rulers updated; another kind of canvas view is
// only redrawn. Null is allowed, as qobject_cast passes it through.
void VTRulerView::refreshRulers(TavloView *canvasView)
{
    if (auto *graphicView = qobject_cast<GraphicView *>(canvasView); graphicView && graphicView->zoomScrollView())
        graphicView->zoomScrollView()->updateRulers();
    if (canvasView)
        canvasView->invalidateAll(); // the origin's cross-hair and the grid follow the origin
}

std::shared_ptr<UnitsViewModel> VTRulerView::unitsViewModel() const
{
    const TavloView *view = m_scrollView ? m_scrollView->canvasView() : nullptr;
    // The canvas may have no view model or one of another class; both end in a null result, which
    // the caller has to check.
    const auto window = view ? std::dynamic_pointer_cast<TavloViewModel>(view->viewModel()) : nullptr;
    return window ? window->unitsViewModel.get() : nullptr;
}

// A negative place stands for no line: (-1, 40) adds a line, (40, 55) moves it and (55, -1)
// removes it. The old line is found by exact comparison, so callers must pass the same number as
// before. Only one match is erased, so when two echoes share a place the other one keeps its line.
void VTRulerView::moveRulerline(double from, double to)
{
    if (from >= 0)
        if (auto at = std::find(m_rulerlines.begin(), m_rulerlines.end(), from); at != m_rulerlines.end())
            m_rulerlines.erase(at);
    if (to >= 0)
        m_rulerlines.push_back(to);
    update();
}

// Pulling guides -------------------------------------------------------------------------------------------

QPointF VTRulerView::canvasPointAt(const QPointF &globalPosition) const
{
    // Starting from the global position gives the right point even when the pointer has left the
    // ruler for the canvas. Without a canvas the answer is (0, 0).
    const TavloView *view = m_scrollView ? m_scrollView->canvasView() : nullptr;
    return view ? view->viewToDocument(view->mapFromGlobal(globalPosition)) : QPointF();
}

void VTRulerView::mousePressEvent(QMouseEvent *event)
{
    VTModel *canvas = model();
    TavloView *view = m_scrollView ? m_scrollView->canvasView() : nullptr;
    // Other buttons, a missing canvas and a read-only document go to the base class, and no drag
    // begins.
    if (event->button() != Qt::LeftButton || !view || !RulerGuideDrag::canPullGuide(canvas)) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The vertical ruler gives a vertical guide at the pointer's x, the horizontal one a
    // horizontal guide at its y.
    m_guideDrag = std::make_unique<RulerGuideDrag>(*canvas, m_orientation == Qt::Vertical,
                                                   canvasPointAt(event->globalPosition()), view->visibleDocumentRect());
    // The hooks need the guide, so they are set after the drag has made it. On a canvas that is
    // not a GraphicView the drag does without them.
    if (auto *canvasView = qobject_cast<GraphicView *>(view))
        m_guideDrag->setHooks(guideDragHooks(*canvasView, m_guideDrag->guide()));
    view->invalidateAll();
    event->accept();
}

void VTRulerView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_guideDrag) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    m_guideDrag->move(canvasPointAt(event->globalPosition()), event->modifiers());
    // The guide has moved in the model, so the canvas is redrawn after each step.
    if (TavloView *view = m_scrollView ? m_scrollView->canvasView() : nullptr)
        view->invalidateAll();
    event->accept();
}

void VTRulerView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_guideDrag || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Taken out of the member first, so an event that arrives while release() runs its hooks finds
    // no drag in progress.
    std::unique_ptr<RulerGuideDrag> drag = std::move(m_guideDrag);
    drag->release(canvasPointAt(event->globalPosition()), event->modifiers());
    if (TavloView *view = m_scrollView ? m_scrollView->canvasView() : nullptr)
        view->invalidateAll();
    event->accept();
}

void VTRulerView::keyPressEvent(QKeyEvent *event)
{
    // Escape takes the pulled guide away again. The mouse release that follows finds no drag and
    // goes to the base class.
    if (m_guideDrag && event->key() == Qt::Key_Escape) {
        m_guideDrag->cancel();
        m_guideDrag.reset();
        if (TavloView *view = m_scrollView ? m_scrollView->canvasView() : nullptr)
            view->invalidateAll();
        return;
    }
    QWidget::keyPressEvent(event);
}

void VTRulerView::contextMenuEvent(QContextMenuEvent *event)
{
    // popup() returns at once, so the menu has to live on after this call; it does, as a child
    // kept in m_menu.
    contextMenu()->popup(event->globalPos());
    event->accept();
}

// Corner -------------------------------------------------------------------------------------------------

VTZoomCornerView::VTZoomCornerView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("rulerCorner"));
    setToolTip(tr("Move Canvas Origin"));
}

// As for the ruler, the destructor stands where the drag's type, here OriginDrag, is complete.
VTZoomCornerView::~VTZoomCornerView() = default;

void VTZoomCornerView::mousePressEvent(QMouseEvent *event)
{
    // Accepted before any check, so presses of other buttons do not travel on to the parent widget
    // either.
    event->accept();
    auto *canvas = qobject_cast<GraphicView *>(m_client.data());
    if (event->button() != Qt::LeftButton || !canvas || !rect().contains(event->position().toPoint()))
        return;
    m_originDrag = OriginDrag::begin(*canvas);
    // A read-only document or a canvas without a model gives no drag, and the cursor then stays as
    // it was.
    if (!m_originDrag)
        return;
    // The pointer stays with the corner through the drag: it shows the origin cursor.
    setCursor(Qt::SizeAllCursor);
    // Hands over the press position in the canvas's coordinates. While that lies outside the
    // visible canvas the drag stays inactive and the origin does not move.
    m_originDrag->track(canvas->mapFromGlobal(event->globalPosition()), event->modifiers());
}

void VTZoomCornerView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_originDrag)
        return;
    // The corner keeps receiving moves while the button is held, so positions far out on the
    // canvas arrive here and only need mapping.
    if (TavloView *view = m_client.data())
        m_originDrag->track(view->mapFromGlobal(event->globalPosition()), event->modifiers());
}

void VTZoomCornerView::mouseReleaseEvent(QMouseEvent *event)
{
    std::unique_ptr<OriginDrag> drag = std::move(m_originDrag);
    TavloView *view = m_client.data();
    if (!drag || !view)
        return;
    unsetCursor();
    // The release position is tracked first, because finish() stores the origin that the last
    // track() call worked out.
    drag->track(view->mapFromGlobal(event->globalPosition()), event->modifiers());
    // Where the button is let go decides: inside the corner it counts as a click, elsewhere the
    // tracked origin is kept.
    drag->finish(rect().contains(event->position().toPoint()));
    if (auto *scroll = qobject_cast<ZoomScrollView *>(parentWidget()))
        scroll->updateRulers();
}

void VTZoomCornerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF b = rect();
    painter.fillRect(b, VTRulerView::rulerViewBackgroundColor());
    const QColor hash = VTRulerView::rulerViewHashMarkColor();
    painter.fillRect(QRectF(b.left() + b.width() - 1, 0, 1, b.height() - 1), hash);
    painter.fillRect(QRectF(0, 0, b.width(), 1), hash);
    painter.fillRect(QRectF(0, b.top() + b.height() - 1, b.width(), 1), palette().color(QPalette::PlaceholderText));
    // The origin mark: a small cross in a circle, centred.
    const double side = std::min(b.width(), b.height()) - 6;
    // The mark is 6 units smaller than the shorter side. In a corner of 16 by 16 it is 10 wide and
    // starts at 3. Rounding down keeps its top left on a whole unit.
    const QRectF mark(std::floor(float(b.left() + (b.width() - side) / 2)), std::floor(float(b.top() + (b.height() - side) / 2)),
                      side, side);
    // Switched on only after the plain fills, as the circle is what needs smooth edges.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1.0));
    // The circle is drawn 1.5 units inside the mark on each side, so the arms of the cross reach
    // out beyond it.
    painter.drawEllipse(mark.adjusted(1.5, 1.5, -1.5, -1.5));
    painter.drawLine(QPointF(mark.center().x(), mark.top()), QPointF(mark.center().x(), mark.bottom()));
    painter.drawLine(QPointF(mark.left(), mark.center().y()), QPointF(mark.right(), mark.center().y()));
}

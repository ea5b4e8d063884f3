/*
 * Turns wheel, resize and scroll events into zoom, scroll bar and layout changes for the canvas
 * widget. Ctrl+wheel events, whether they arrive directly or through the event filter, become a
 * stepped zoom that ends in setZoom, which corrects the scroll bars, lays out again and tells the
 * observer. Resizes, ruler toggles and zooms all end in tile, which aligns the canvas, reserves
 * the ruler bands as viewport margins and then places the tool view. The two rulers are created
 * together, so a check of the horizontal one stands for both.
 */
#include "ZoomScrollView.h"

#include "CanvasZoom.h"

#include "Canvas/GraphicView.h"
#include "Canvas/Overlay/OverlayView.h"
#include "Canvas/Rulers/VTRulerView.h"

#include <TavloUI/DrawingViews/TavloView.h>

#include <TavloUI/ToolPalette/CanvasPreviewPalette.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/NotificationCenter.h>

#include <TavloShapes/Model/VTModel.h>

#include <QtGui/QWheelEvent>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cmath>

// valueChanged also fires for values set in code, so the scrolling done by setZoom and
// snapRectToVisible is announced as well.
ZoomScrollView::ZoomScrollView(QWidget *parent) : QScrollArea(parent)
{
    // Every canvas navigator follows the scrolling of every canvas view.
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this,
                [] { NotificationCenter::defaultCenter().post(CanvasPreviewPalette::CanvasDidLiveScroll); });
}

ZoomScrollView::~ZoomScrollView() = default;

TavloView *ZoomScrollView::canvasView() const
{
    // Null without a widget or when the widget is no TavloView; callers have to check.
    return qobject_cast<TavloView *>(widget());
}

// Zoom -------------------------------------------------------------------------------------------

double ZoomScrollView::clampedZoom(double zoom)
{
    return std::clamp(zoom, MinimumZoom, MaximumZoom);
}

double ZoomScrollView::incrementedZoom(double current, double thirtieths)
{
    // ln 2 as the single-precision value, as zoom steps have always been taken.
    constexpr double Ln2 = 0.6931471824645996;
    // Steps are added to the base-2 logarithm, so `current` must be positive. From 1.0, 6
    // thirtieths give 2^0.2 = 1.1487, which rounds to 1.15.
    const double zoom = std::pow(2.0, thirtieths / 30.0 + std::log(current) / Ln2);
    // Rounded as text to two decimals, halves away from zero; where that would give the zoom
    // back unchanged (small steps at small zooms), to three significant digits, so repeated
    // steps keep moving.
    const double printed = QString::asprintf("%f", zoom).toDouble();
    const double rounded = std::round(printed * 100.0) / 100.0;
    if (rounded != current || thirtieths == 0)
        return rounded;
    // From 0.05, one thirtieth gives about 0.05117; two decimals would return 0.05 again, three
    // significant digits give 0.0512.
    return QString::number(zoom, 'g', 3).toDouble();
}

double ZoomScrollView::currentZoom() const
{
    const TavloView *view = canvasView();
    return view ? view->zoomLevel() : 1.0;
}

void ZoomScrollView::setZoom(double zoom)
{
    setZoom(zoom, QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
}

void ZoomScrollView::setZoom(double zoom, const QPointF &anchor)
{
    TavloView *view = canvasView();
    // Written as !(zoom > 0) so that NaN is turned away too; infinity fails the second test.
    if (!(zoom > 0) || !std::isfinite(zoom) || !view)
        return;
    zoom = clampedZoom(zoom);
    // Taken before the zoom changes, as the same viewport point maps to another canvas point
    // afterwards.
    const QPointF kept = view->viewToDocument(viewportToCanvasView(anchor));
    view->setZoomLevel(zoom);
    // The canvas point under the anchor stays there.
    const QPointF now = view->mapTo(viewport(), view->documentToView(kept));
    // If the kept point moved from x 100 to 130, the bar advances by 30 and brings it back. The
    // bars stop at their range, so near the canvas's edges the point may still shift.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + int(std::lround(now.x() - anchor.x())));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + int(std::lround(now.y() - anchor.y())));
    tile();
    // Reports the zoom the canvas ended up with, not the one asked for.
    if (m_zoomObserver)
        m_zoomObserver(view->zoomLevel());
}

void ZoomScrollView::incrementZoom(double thirtieths)
{
    // The logarithm in incrementedZoom needs a positive zoom; setZoom clamps the result.
    if (currentZoom() > 0)
        setZoom(incrementedZoom(currentZoom(), thirtieths));
}

void ZoomScrollView::wheelEvent(QWheelEvent *event)
{
    if (m_disableScrolling) {
        // Accepting the event keeps it from passing on to a parent widget.
        event->accept();
        return;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        // A wheel notch is 120 units, and finer wheels send fractions: 60 units are half a notch,
        // or 3 thirtieths of a doubling.
        const double notches = event->angleDelta().y() / 120.0;
        if (notches != 0 && currentZoom() > 0)
            setZoom(incrementedZoom(currentZoom(), notches * WheelZoomStep), event->position()); // viewport coordinates
        // Accepted even when no zoom took place, so a Ctrl+wheel event never scrolls the canvas.
        event->accept();
        return;
    }
    QScrollArea::wheelEvent(event);
}

// Layout -------------------------------------------------------------------------------------------

QPointF ZoomScrollView::viewportToCanvasView(const QPointF &point) const
{
    const TavloView *view = canvasView();
    return view ? view->mapFrom(viewport(), point) : point;
}

QSizeF ZoomScrollView::contentSizeWithoutRulers() const
{
    // tile keeps the rulers out of the viewport through its margins, so nothing has to be
    // subtracted here.
    return QSizeF(viewport()->size());
}

Qt::Alignment ZoomScrollView::canvasAlignment(int autosizing, bool fitInWindow)
{
    // One flag on either side is enough to give up centring on that axis. With AutosizeRight alone
    // and no fitting, the canvas sits at the left and stays centred vertically.
    const bool centreAcross = fitInWindow || !(autosizing & (VTModel::AutosizeRight | VTModel::AutosizeLeft));
    const bool centreDown = fitInWindow || !(autosizing & (VTModel::AutosizeTop | VTModel::AutosizeBottom));
    return (centreAcross ? Qt::AlignHCenter : Qt::AlignLeft) | (centreDown ? Qt::AlignVCenter : Qt::AlignTop);
}

void ZoomScrollView::updateCanvasAlignment()
{
    const TavloView *view = canvasView();
    const VTModel *model = view ? view->graphModel() : nullptr;
    if (!model)
        return;
    const auto windowModel = std::dynamic_pointer_cast<TavloViewModel>(view->viewModel());
    const Qt::Alignment wanted = canvasAlignment(model->autosizingBehavior(), windowModel && windowModel->fitInWindow());
    // tile and the event filter call this often; the comparison spares the canvas a new layout
    // when nothing changed.
    if (alignment() != wanted)
        setAlignment(wanted);
}

double ZoomScrollView::zoomLevelToFit() const
{
    const TavloView *view = canvasView();
    const VTModel *model = view ? view->graphModel() : nullptr;
    if (!model)
        return 0.0;
    const QRectF canvas = model->drawingRectWithPageSize(model->pageSize(), model->canvasSizeIsMeasuredInPages());
    // The fit is worked out in pixels per point and then converted by the view. In GraphicView,
    // 0.5 pixels per point at a model scale of 2 and a base factor of 1 is a zoom level of 0.25.
    return view->zoomLevelForPixelsPerPoint(CanvasZoom::zoomLevelToFit(contentSizeWithoutRulers(), canvas));
}

void ZoomScrollView::snapRectToVisible(const QRectF &rect)
{
    TavloView *view = canvasView();
    if (!view || rect.isEmpty())
        return;
    const QRectF inView = view->documentToView(rect);
    const QRectF visible(QPointF(view->mapFrom(viewport(), QPoint(0, 0))), QSizeF(viewport()->size()));
    // The rectangle must be in sight as a whole. One 900 wide in a viewport of 800 can never be,
    // so it scrolls to its top-left corner on each call.
    if (visible.intersected(inView) == inView)
        return;
    // A scroll bar's value is the view coordinate at the viewport's edge, so the converted corner
    // can be set directly; the bar limits it to its range.
    horizontalScrollBar()->setValue(int(std::lround(inView.left())));
    verticalScrollBar()->setValue(int(std::lround(inView.top())));
}

QRectF ZoomScrollView::visibleRect() const
{
    // This area still includes the ruler bands and the scroll bars, which is why tileToolView and
    // adjustOrigin take them off themselves.
    return QRectF(contentsRect());
}

QRect ZoomScrollView::cornerFrame() const
{
    if (!m_rulersVisible || !m_horizontalRuler || !m_verticalRuler)
        return {};
    const QRect inside = contentsRect();
    // The vertical ruler's thickness gives the width and the horizontal one's the height.
    return QRect(inside.left(), inside.top(), m_verticalRuler->requiredThickness(),
                 m_horizontalRuler->requiredThickness());
}

void ZoomScrollView::setRulersVisible(bool visible)
{
    if (visible == m_rulersVisible)
        return;
    m_rulersVisible = visible;
    if (visible && !m_horizontalRuler) {
        m_horizontalRuler = new VTRulerView(this, Qt::Horizontal);
        m_verticalRuler = new VTRulerView(this, Qt::Vertical);
    }
    if (visible && !m_cornerView)
        m_cornerView = new VTZoomCornerView(this);
    if (m_horizontalRuler) {
        m_horizontalRuler->setVisible(visible);
        m_verticalRuler->setVisible(visible);
    }
    if (m_cornerView)
        m_cornerView->setVisible(visible);
    // Claims the ruler bands, or gives their room back to the viewport.
    tile();
}

void ZoomScrollView::tile()
{
    updateCanvasAlignment();
    if (m_rulersVisible && m_horizontalRuler) {
        const int left = m_verticalRuler->requiredThickness();
        const int top = m_horizontalRuler->requiredThickness();
        // Must come before the viewport's geometry is read, because the margins move and shrink
        // the viewport that the rulers are placed against.
        setViewportMargins(left, top, 0, 0);
        const QRect port = viewport()->geometry();
        m_horizontalRuler->setGeometry(port.left(), port.top() - top, port.width(), top);
        m_verticalRuler->setGeometry(port.left() - left, port.top(), left, port.height());
        m_cornerView->setGeometry(cornerFrame());
        m_cornerView->setClient(canvasView());
        updateRulers();
    } else {
        setViewportMargins(0, 0, 0, 0);
    }
    tileToolView();
}

void ZoomScrollView::resizeEvent(QResizeEvent *event)
{
    // The base class goes first; the canvas is then sized, and perhaps zoomed to fit, before tile
    // places things around it.
    QScrollArea::resizeEvent(event);
    if (auto *view = qobject_cast<GraphicView *>(widget()))
        view->updateForResize();
    tile();
}

void ZoomScrollView::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    // Highlight cues belong to what was in sight; scrolling drops them.
    if (auto *view = qobject_cast<GraphicView *>(widget()); view && view->overlayView())
        view->overlayView()->clearAnimations();
    // The rulers lie outside the viewport, so scrolling its contents does not redraw them.
    updateRulers();
}

void ZoomScrollView::updateRulers()
{
    if (m_rulersVisible && m_horizontalRuler) {
        m_horizontalRuler->update();
        m_verticalRuler->update();
    }
}

void ZoomScrollView::echoMoveToRulers(const QRectF &frame, const std::array<QPointF, 3> &points, bool hasPoints)
{
    const TavloView *view = canvasView();
    if (!m_horizontalRuler || !view)
        return;
    const double zoom = view->zoom();
    const auto toRulers = [this](const QPointF &point) {
        // x is converted by the horizontal ruler and y by the vertical one, as each knows just its
        // own axis.
        return QPointF(m_horizontalRuler->rulerCoordinateOf(point.x()), m_verticalRuler->rulerCoordinateOf(point.y()));
    };
    const QRectF inRulers = frame.isEmpty() ? QRectF() : QRectF(toRulers(frame.topLeft()), frame.size() * zoom);
    std::array<QPointF, 3> pointsInRulers;
    // A null point counts as not given and is passed on as null instead of being converted.
    for (size_t i = 0; i < points.size(); ++i)
        pointsInRulers[i] = points[i].isNull() ? QPointF() : toRulers(points[i]);
    m_echo.update(inRulers, pointsInRulers, hasPoints,
                  [this](Qt::Orientation ruler, double from, double to) { moveRulerline(ruler, from, to); });
}

void ZoomScrollView::stopEchoingMoveToRulers()
{
    // Without rulers echoMoveToRulers returns early too, so there is no echo to end.
    if (!m_horizontalRuler)
        return;
    m_echo.stop([this](Qt::Orientation ruler, double from, double to) { moveRulerline(ruler, from, to); });
}

// Uses the ruler unchecked; both callers return first when the rulers have not been made.
void ZoomScrollView::moveRulerline(Qt::Orientation ruler, double from, double to)
{
    (ruler == Qt::Horizontal ? m_horizontalRuler : m_verticalRuler)->moveRulerline(from, to);
}

bool ZoomScrollView::eventFilter(QObject *watched, QEvent *event)
{
    // Wheel events over the canvas are the scroll view's: zooming or scrolling it.
    if (watched == widget() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // Plain wheel events are left to the normal handling; those with Ctrl, or with scrolling
        // disabled, are taken before the canvas sees them.
        if (m_disableScrolling || (wheel->modifiers() & Qt::ControlModifier)) {
            // wheelEvent expects viewport coordinates as its zoom anchor. With the canvas scrolled
            // by 300, a pointer at canvas x 350 is at viewport x 50.
            const QPointF at = widget()->mapTo(viewport(), wheel->position());
            QWheelEvent mapped(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                               wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
            wheelEvent(&mapped);
            return true;
        }
    }
    // Runs before the updates below, so that QScrollArea has already adjusted its scroll bars to
    // the canvas's new size.
    const bool handled = QScrollArea::eventFilter(watched, event);
    if (watched == widget() && event->type() == QEvent::Resize)
        updateCanvasAlignment();
    // Scrolling moves the canvas widget inside the viewport, so a move changes what the rulers
    // show just as a resize does.
    if (watched == widget() && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        updateRulers();
    return handled;
}

// Floating tool view ---------------------------------------------------------------------------------

void ZoomScrollView::setToolView(QWidget *view)
{
    // The scroll view owns its tool view: replacing it or passing null deletes the old one once
    // control returns to the event loop. Setting the same view again keeps it.
    if (m_toolView && m_toolView != view)
        m_toolView->deleteLater();
    m_toolView = view;
    if (view) {
        view->setParent(this);
        // setParent hides a widget, so it has to be shown again, and raised above the viewport and
        // rulers.
        view->show();
        view->raise();
        tileToolView();
    }
}

void ZoomScrollView::setToolViewLocation(ToolViewLocation location)
{
    // Stored only; the view moves at the next tileToolView.
    m_toolLocation = location;
}

void ZoomScrollView::tileToolView()
{
    if (!m_toolView || m_toolDragging)
        return;
    // The view may take its full size within the room; the room of a window that grew lets a
    // view held small before take that size again.
    const QSizeF room = toolViewRoom();
    // In a very small window the room can turn negative, hence the floor of 0.
    const QSize most(std::max(0, int(room.width())), std::max(0, int(room.height())));
    m_toolView->setMaximumSize(most);
    m_toolView->resize(m_toolView->sizeHint().boundedTo(most));
    const QRectF v = visibleRect();
    const QRectF k = cornerFrame();
    const QSizeF size = m_toolView->size();
    const double vScroller = verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0.0;
    const double hScroller = horizontalScrollBar()->isVisible() ? horizontalScrollBar()->height() : 0.0;
    const double leftX = (m_rulersVisible ? k.x() + k.width() : v.x()) + ToolViewInset;
    const double topY = (m_rulersVisible ? k.y() + k.height() : v.y()) + ToolViewInset;
    // With an area 800 wide from x 0, a view 200 wide and a scroll bar of 15, the left edge lands
    // at 800 - 200 - 10 - 15 = 575.
    const double rightX = v.x() + v.width() - size.width() - ToolViewInset - vScroller;
    const double bottomY = v.y() + v.height() - size.height() - m_statusBarHeight - ToolViewInset - hScroller;
    QPointF at;
    switch (m_toolLocation) {
    case ToolViewLocation::NorthWest:
        at = {leftX, topY};
        break;
    case ToolViewLocation::SouthWest:
        at = {leftX, bottomY};
        break;
    case ToolViewLocation::SouthEast:
        at = {rightX, bottomY};
        break;
    case ToolViewLocation::NorthEast:
        at = {rightX, topY};
        break;
    }
    m_toolView->move(at.toPoint());
}

QSizeF ZoomScrollView::toolViewRoom() const
{
    const QRectF v = visibleRect();
    QSizeF a = v.size();
    if (m_rulersVisible) {
        const QRectF k = cornerFrame();
        a.rwidth() -= k.x() + k.width();
        a.rheight() -= k.y() + k.height();
        if (verticalScrollBar()->isVisible())
            a.rwidth() -= verticalScrollBar()->width();
        if (horizontalScrollBar()->isVisible())
            a.rheight() -= horizontalScrollBar()->height();
    }
    // Without rulers, an area of 800 by 600 and a status bar of 20 leave 780 by 560. The result
    // may be negative; tileToolView limits it.
    return QSizeF(a.width() - 2 * ToolViewInset, a.height() - m_statusBarHeight - 2 * ToolViewInset);
}

QPointF ZoomScrollView::adjustOrigin(const QRectF &frame) const
{
    const QRectF v = visibleRect();
    const QRectF k = cornerFrame();
    const double minX = m_rulersVisible ? k.x() + k.width() : v.x();
    const double minY = m_rulersVisible ? k.y() + k.height() : v.y();
    const double maxX = v.x() + v.width() - ToolViewInset
                        - (verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0.0);
    const double maxY = v.y() + v.height() - ToolViewInset
                        - (horizontalScrollBar()->isVisible() ? horizontalScrollBar()->height() : 0.0);
    // The far edge is tested first. With maxX 790, a frame 200 wide at x 700 moves to 590; with
    // minX 0, one at x 3 moves to 10.
    const double x = frame.x() + frame.width() > maxX ? maxX - frame.width() : std::max(minX + ToolViewInset, frame.x());
    const double y = frame.y() + frame.height() > maxY ? maxY - frame.height() : std::max(minY + ToolViewInset, frame.y());
    return {x, y};
}

void ZoomScrollView::updateToolViewLocation(const QPointF &point)
{
    if (!m_toolView)
        return;
    // y grows downwards, so a larger y means south. A point exactly on either centre line gives
    // NorthWest.
    const QPointF mid = visibleRect().center();
    if (point.x() < mid.x())
        m_toolLocation = point.y() > mid.y() ? ToolViewLocation::SouthWest : ToolViewLocation::NorthWest;
    else if (point.x() > mid.x())
        m_toolLocation = point.y() > mid.y()   ? ToolViewLocation::SouthEast
                         : point.y() < mid.y() ? ToolViewLocation::NorthEast
                                               : ToolViewLocation::NorthWest;
    else
        m_toolLocation = ToolViewLocation::NorthWest;
}

QRectF ZoomScrollView::rectAvoidingToolView(const QRectF &rect) const
{
    if (!m_toolView || !parentWidget())
        return rect;
    // `rect` is in the coordinates of this scroll view's parent, so the tool view's frame is
    // mapped there before they are compared.
    const QRectF tool(m_toolView->parentWidget()->mapTo(parentWidget(), m_toolView->geometry().topLeft()),
                      m_toolView->size());
    if (!rect.intersects(tool))
        return rect;
    QRectF moved = rect;
    // The rectangle moves away from the side the tool view sits on, and its y stays. For a tool
    // view at the right starting at x 600, a rectangle 150 wide goes to 450.
    if (m_toolLocation == ToolViewLocation::SouthEast || m_toolLocation == ToolViewLocation::NorthEast)
        moved.moveLeft(tool.left() - rect.width());
    else
        moved.moveLeft(tool.left() + tool.width());
    return moved;
}


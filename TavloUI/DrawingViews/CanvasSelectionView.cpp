/*
 * Paints a canvas from a picture rendered once and overlays the user's current pick. Mouse events
 * are converted to document points and go through track(), which updates either the weakly held
 * graphic or m_selectedRect, the rectangle shared by point and rectangle mode. Two flags encode
 * the three modes, and the setters for a rectangle, a point and a graphic switch between them. The
 * delegate hears of a pick when the left button is released, not while the pointer moves or when a
 * setter is called.
 */
#include "CanvasSelectionView.h"

#include <TavloShapes/Model/VTModel.h>

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace {

// The canvas's finite rectangle, in document points.
QRectF canvasRect(const VTModel &model)
{
    return QRectF(QPointF(0, 0), model.canvasSize());
}

QColor pickColor(const QWidget &widget, double alpha)
{
    QColor color = widget.palette().color(QPalette::Active, QPalette::Highlight);
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

CanvasSelectionViewDelegate::~CanvasSelectionViewDelegate() = default;

CanvasSelectionView::CanvasSelectionView(QWidget *parent) : PaletteView(parent)
{
    // TavloView switches mouse tracking off; here moves must arrive without a button held, so that
    // the graphic under a hovering pointer can be followed.
    setMouseTracking(true);
    // Qt keeps erasing the background, which is needed because paintEvent() covers just the canvas
    // rectangle and paints nothing without a canvas.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

CanvasSelectionView::~CanvasSelectionView() = default;

CanvasSelectionView::Mode CanvasSelectionView::mode() const
{
    // The graphic flag has to be tested first: setSelectedGraphic() sets both flags, so
    // m_inPointMode alone does not mean point mode.
    if (m_inGraphicMode)
        return Mode::Graphic;
    return m_inPointMode ? Mode::Point : Mode::Rectangle;
}

void CanvasSelectionView::setSelectedRect(const QRectF &rect)
{
    m_selectedRect = rect;
    m_inPointMode = false;
    m_inGraphicMode = false;
    invalidateAll();
}

void CanvasSelectionView::setSelectedPoint(const QPointF &point)
{
    m_selectedRect = QRectF(point, QSizeF(0, 0));
    m_inPointMode = true;
    m_inGraphicMode = false;
    invalidateAll();
}

void CanvasSelectionView::setSelectedGraphic(const GraphicPtr &graphic)
{
    // The old pick is repainted before it is replaced, because invalidationRectForGraphic() adds
    // the outline's extra width just for the graphic currently held as the pick.
    if (GraphicPtr old = m_selectedGraphic.lock())
        invalidateRect(invalidationRectForGraphic(*old));
    m_selectedGraphic = graphic;
    if (graphic)
        invalidateRect(invalidationRectForGraphic(*graphic));
    // On entering graphic mode the cross hair or rectangle of the previous mode must vanish, and a
    // cross hair spans the whole view. A null graphic also enters this mode, with nothing picked.
    if (!m_inGraphicMode) {
        m_inGraphicMode = true;
        m_inPointMode = true;
        invalidateAll();
    }
}

QPointF CanvasSelectionView::centerPointOfSelection() const
{
    switch (mode()) {
    case Mode::Graphic:
        if (GraphicPtr graphic = m_selectedGraphic.lock())
            return graphic->center();
        // With nothing picked, or the picked graphic gone, the host stays where it is scrolled.
        return visibleDocumentRect().center();
    case Mode::Point:
        return selectedPoint();
    case Mode::Rectangle:
        return m_selectedRect.center();
    }
    return {};
}

void CanvasSelectionView::setGraphModel(VTModel *model)
{
    m_cachedGraphics = QImage();
    setSelectedGraphic(nullptr);
    PaletteView::setGraphModel(model);
    // PaletteView::setGraphModel() returns early when the canvas is unchanged. Resizing and
    // repainting here as well lets a repeated call with the same canvas rebuild the picture
    // dropped above.
    updateSize();
    invalidateAll();
}

QRectF CanvasSelectionView::invalidationRectForGraphic(const Graphic &graphic) const
{
    QRectF rect = PaletteView::invalidationRectForGraphic(graphic);
    if (&graphic == m_selectedGraphic.lock().get()) {
        // The pick's outline is six window points wide.
        const double p = 1.0 / std::max(pixelsPerPoint(), 1e-6);
        // Half the six-unit stroke, one more window unit and one document point. At 2 pixels per
        // point, p is 0.5 and grow is 1.5 + 0.5 + 1 = 3 document points.
        const double grow = 3 * p + p + 1;
        rect = rect.united(graphic.outlinePath().boundingRect().adjusted(-grow, -grow, grow, grow));
    }
    return rect;
}

void CanvasSelectionView::makeCachedGraphics()
{
    VTModel *model = graphModel();
    const QRectF r = canvasRect(*model);
    // Device pixels per document point. An 800 by 600 canvas at 0.25 pixels per point on a screen
    // of ratio 2 gives a 400 by 300 picture; the painter is scaled by 0.25 alone, since the image
    // carries the ratio.
    const double scale = pixelsPerPoint() * devicePixelRatioF();
    // Written as a negated test so that a NaN size is refused too. The cache then stays null and
    // paintEvent() stops after the canvas frame.
    if (!(r.width() >= 1 && r.height() >= 1))
        return;
    const QSize size(pixelExtent(r.width(), scale), pixelExtent(r.height(), scale));
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return;
    picture.fill(Qt::transparent);
    picture.setDevicePixelRatio(devicePixelRatioF());
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixelsPerPoint(), pixelsPerPoint());
    painter.translate(-r.topLeft());
    VTDrawingViewProperties settings = drawingProperties();
    settings.drawingRect = r;
    settings.model = model;
    // Reverse order paints the first layer last, so it ends up on top.
    for (auto it = model->layers().rbegin(); it != model->layers().rend(); ++it) {
        if (!(*it)->isVisible())
            continue;
        drawGraphics(painter, (*it)->graphics(), settings,
                     (*it)->isArtboardLayer() ? GraphicsPainter::LayerKind::Artboard : GraphicsPainter::LayerKind::Ordinary);
    }
    // Painting ends before the picture goes to the cache, as QImage makes a deep copy while a
    // painter is still active on it.
    painter.end();
    m_cachedGraphics = picture;
}

void CanvasSelectionView::paintEvent(QPaintEvent *)
{
    VTModel *model = graphModel();
    if (!model)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixelsPerPoint(), pixelsPerPoint());
    const QRectF r = canvasRect(*model);
    const double p = 1.0 / std::max(pixelsPerPoint(), 1e-6);
    painter.fillRect(r, canvasColor());
    painter.setPen(QPen(Qt::black, p));
    painter.drawRect(r);
    // Built at the first paint and kept until setGraphModel() drops it, so moving the pick costs
    // one image draw and not a rendering of the canvas.
    if (m_cachedGraphics.isNull())
        makeCachedGraphics();
    if (m_cachedGraphics.isNull())
        return;
    painter.drawImage(r, m_cachedGraphics);

    switch (mode()) {
    case Mode::Graphic:
        if (GraphicPtr graphic = m_selectedGraphic.lock()) {
            QPen pen(pickColor(*this, 0.75), 6 * p);
            pen.setMiterLimit(1);
            pen.setCapStyle(Qt::RoundCap);
            painter.strokePath(graphic->outlinePath(), pen);
        }
        break;
    case Mode::Point: {
        const QPointF point = selectedPoint();
        const QRectF bounds = viewToDocument(QRectF(rect()));
        QPainterPath path;
        path.moveTo(bounds.left(), point.y());
        path.lineTo(bounds.right(), point.y());
        path.moveTo(point.x(), bounds.top());
        path.lineTo(point.x(), bounds.bottom());
        path.addEllipse(QRectF(point, QSizeF()).adjusted(-3 * p, -3 * p, 3 * p, 3 * p));
        painter.strokePath(path, QPen(pickColor(*this, 1.0), p));
        break;
    }
    case Mode::Rectangle:
        painter.fillRect(m_selectedRect, pickColor(*this, 0.75));
        // One window unit, but at most one document point: at 0.25 pixels per point p is 4, and
        // the border is drawn 1 point wide.
        painter.setPen(QPen(pickColor(*this, 1.0), std::min(p, 1.0)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_selectedRect);
        break;
    }
}

GraphicPtr CanvasSelectionView::graphicAt(const QPointF &point) const
{
    const bool clickThrough = clickThroughUnfilled();
    // The first visible hit in the canvas's order wins; there is no preference for an exact hit
    // over one within the padding.
    for (const GraphicPtr &graphic : graphics())
        if (graphic->isVisible() && graphic->isHitByPoint(point, 5.0, clickThrough))
            return graphic;
    return nullptr;
}

void CanvasSelectionView::followPointer(const QPointF &point)
{
    if (!m_inGraphicMode)
        return;
    // Null over empty canvas, which clears the pick. Hovering and pressing both come through here,
    // so the comparison avoids repaints while the pointer stays on one graphic.
    GraphicPtr candidate = graphicAt(point);
    if (candidate != m_selectedGraphic.lock()) {
        setSelectedGraphic(candidate);
        invalidateAll();
    }
}

void CanvasSelectionView::track(const QPointF &point)
{
    switch (mode()) {
    case Mode::Graphic:
        followPointer(point);
        break;
    case Mode::Point:
        m_selectedRect = QRectF(point, QSizeF(0, 0));
        break;
    case Mode::Rectangle:
        if (m_movingRect) {
            // Offset from the rectangle as it was at the press, so rounding does not add up over
            // moves. A rectangle at (10, 10) grabbed at (15, 12) and dragged to (25, 20) goes to
            // (20, 18).
            m_selectedRect.moveTopLeft(m_rectAtClick.topLeft() + (point - m_clickPoint));
        } else {
            // The smaller coordinates form the corner, so dragging up or left works, and each side
            // is at least 1. From (50, 40) to (30, 40) the result starts at (30, 40) and measures
            // 20 by 1.
            const QPointF origin(std::min(point.x(), m_clickPoint.x()), std::min(point.y(), m_clickPoint.y()));
            m_selectedRect = QRectF(origin, QSizeF(std::max(std::abs(point.x() - m_clickPoint.x()), 1.0),
                                                   std::max(std::abs(point.y() - m_clickPoint.y()), 1.0)));
        }
        break;
    }
    invalidateAll();
}

void CanvasSelectionView::mousePressEvent(QMouseEvent *event)
{
    if (!graphModel() || event->button() != Qt::LeftButton)
        return;
    const QPointF point = viewToDocument(QPointF(event->position().toPoint()));
    m_tracking = true;
    m_clickPoint = point;
    m_rectAtClick = m_selectedRect;
    // Decided once per press: grabbing inside the existing rectangle moves it, pressing elsewhere
    // starts a new one.
    m_movingRect = mode() == Mode::Rectangle && m_selectedRect.contains(point);
    if (mode() == Mode::Rectangle && !m_movingRect)
        m_selectedRect = QRectF(point, QSizeF(1, 1));
    // Tracking the press point at once makes a plain click without any movement a complete pick.
    track(point);
}

void CanvasSelectionView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF point = viewToDocument(QPointF(event->position().toPoint()));
    if (m_tracking && (event->buttons() & Qt::LeftButton))
        track(point);
    else if (!m_tracking)
        followPointer(point);
    updateCursor(point);
}

void CanvasSelectionView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_tracking || event->button() != Qt::LeftButton)
        return;
    m_tracking = false;
    tellDelegate();
}

// Left empty, so the key event stays accepted: it reaches neither TavloView's handler nor the
// parent widget.
void CanvasSelectionView::keyPressEvent(QKeyEvent *) {}

void CanvasSelectionView::contextMenuEvent(QContextMenuEvent *) {}

void CanvasSelectionView::updateCursor(const QPointF &point)
{
    VTModel *model = graphModel();
    if (!model || mode() == Mode::Graphic) {
        unsetCursor();
        return;
    }
    // The arrow tells that a press here would move the rectangle, the cross that it would set a
    // new pick.
    if (mode() == Mode::Rectangle && !m_selectedRect.isNull() && m_selectedRect.contains(point))
        setCursor(Qt::ArrowCursor);
    else if (canvasRect(*model).contains(point))
        setCursor(Qt::CrossCursor);
    else
        unsetCursor();
}

void CanvasSelectionView::tellDelegate()
{
    if (m_delegate)
        m_delegate->canvasSelectionDidChange(*this);
}

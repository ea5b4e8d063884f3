/*
 * Turns a pointer drag into a new ruler origin. begin() makes the drag, track() takes pointer
 * positions from the owner and from a repeating timer, and finish() writes the result to the
 * model. Until then the candidate is kept in m_origin, lent to the view as its temporary origin
 * and shown as lines in the rulers. end() clears these previews once, whether it is reached from
 * finish() or from the destructor, so a drag destroyed without finish() leaves the model's origin
 * as it was.
 */
#include "OriginDrag.h"

#include "Canvas/GraphicView.h"
#include "Canvas/Rulers/VTRulerView.h"
#include "Canvas/ScrollView/CanvasSizing.h"
#include "Canvas/ScrollView/ZoomScrollView.h"

#include <TavloShapes/Guides/VTGuideCache.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>

#include <cmath>

std::unique_ptr<OriginDrag> OriginDrag::begin(GraphicView &view)
{
    VTModel *model = view.graphModel();
    if (!model || view.isReadOnly())
        return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<OriginDrag>(new OriginDrag(view, *model));
}

OriginDrag::OriginDrag(GraphicView &view, VTModel &model)
    : m_view(view), m_model(model), m_start(model.rulerOrigin()), m_origin(m_start),
      m_guides(std::make_unique<VTGuideCache>(view.applicableGraphicsForGuides(), &model))
{
    moveRulerLines(m_start);
    // While the pointer rests, the periodic events keep the canvas scrolling.
    m_periodic.setInterval(PeriodMilliseconds);
    connect(&m_periodic, &QTimer::timeout, this, [this] {
        track(m_view.mapFromGlobal(QCursor::pos()), QGuiApplication::queryKeyboardModifiers());
    });
    m_periodic.start();
}

OriginDrag::~OriginDrag()
{
    // end() calls into the view through a reference, so the view has to outlive the drag.
    end();
}

void OriginDrag::moveRulerLines(const std::optional<QPointF> &to)
{
    ZoomScrollView *scroll = m_view.zoomScrollView();
    if (!scroll || !scroll->rulersVisible() || !scroll->horizontalRuler())
        return;
    // A negative place stands for no line.
    const QPointF inRulers = to ? QPointF(std::floor(scroll->horizontalRuler()->rulerCoordinateOf(to->x())),
                                          std::floor(scroll->verticalRuler()->rulerCoordinateOf(to->y())))
                                : QPointF(-1.0, -1.0);
    // Each axis is compared alone, and whole ruler units keep tiny moves quiet: 120.2 and 120.9
    // both give 120 and move nothing. The ruler finds the old line by its exact value, so
    // m_rulerLines must hold just what was passed last.
    if (inRulers.x() != m_rulerLines.x())
        scroll->horizontalRuler()->moveRulerline(m_rulerLines.x(), inRulers.x());
    if (inRulers.y() != m_rulerLines.y())
        scroll->verticalRuler()->moveRulerline(m_rulerLines.y(), inRulers.y());
    m_rulerLines = inRulers;
}

QPointF OriginDrag::snapped(const QPointF &point, Qt::KeyboardModifiers modifiers) const
{
    m_guides->setReverseModifier(modifiers & Qt::ControlModifier);
    VTGuidePtr xGuide;
    VTGuidePtr yGuide;
    // The reach starts at 4 points and shrinks to the distance of a canvas guide that is found.
    // With one 1.5 points away in x, the smart guide search below is given 1.5 instead of 4.
    double xReach = GuideDistance;
    double yReach = GuideDistance;
    const VTPortfolio *portfolio = m_model.portfolio();
    // The guide search works on frames, so the point is passed as a frame without size.
    const QRectF at(point, QSizeF(0, 0));
    if (portfolio && portfolio->showGuides()) {
        const double unbounded = std::numeric_limits<double>::infinity();
        if ((xGuide = m_guides->findCanvasGuideForProposedFrame(at, true, -unbounded, unbounded, GuideDistance)))
            xReach = std::abs(xGuide->delta().x());
        if ((yGuide = m_guides->findCanvasGuideForProposedFrame(at, false, -unbounded, unbounded, GuideDistance)))
            yReach = std::abs(yGuide->delta().y());
    }
    if (m_guides->useSmartGuides()) {
        const QRectF visible = m_view.visibleDocumentRect();
        // The probe is a line across the whole visible area, so graphics anywhere along it can be
        // met. A hit replaces the canvas guide found above.
        if (auto abutment = m_guides->findYAbutmentForProposedFrame(QRectF(visible.left(), point.y(), visible.width(), 0), yReach))
            yGuide = abutment;
        if (auto abutment = m_guides->findXAbutmentForProposedFrame(QRectF(point.x(), visible.top(), 0, visible.height()), xReach))
            xGuide = abutment;
    }
    const QPointF interesting = CanvasSizing::nearestInterestingPoint(&m_model, point, m_view.pixelsPerPoint());
    // The axes fall back separately: x may come from a guide while y comes from the interesting
    // point.
    QPointF origin(xGuide ? point.x() + xGuide->delta().x() : interesting.x(),
                   yGuide ? point.y() + yGuide->delta().y() : interesting.y());
    // Shift: only the larger change from the start counts.
    if (modifiers & Qt::ShiftModifier) {
        // From a start of (0, 0), an origin of (30, 12) becomes (30, 0). Equal changes keep the
        // vertical one.
        if (std::abs(origin.x() - m_start.x()) > std::abs(origin.y() - m_start.y()))
            origin.setY(m_start.y());
        else
            origin.setX(m_start.x());
    }
    return origin;
}

void OriginDrag::track(const QPointF &viewPoint, Qt::KeyboardModifiers modifiers)
{
    if (m_ended)
        return;
    const QRectF visible = m_view.visibleDocumentRect();
    QPointF point = m_view.viewToDocument(viewPoint);
    // Nothing happens until the pointer first comes over the visible canvas.
    if (!m_active && !visible.contains(point))
        return;
    m_active = true;
    const QRectF bounds = m_view.viewToDocument(QRectF(m_view.rect()));
    // A pointer far outside the view counts as lying on its edge, so the origin goes there and the
    // canvas scrolls on in steps.
    point = QPointF(std::clamp(point.x(), bounds.left(), bounds.right()), std::clamp(point.y(), bounds.top(), bounds.bottom()));
    const QPointF origin = snapped(point, modifiers);
    m_origin = origin;
    // A press that leaves the origin at its start sets no temporary origin, but once one is set it
    // also follows back to the start.
    if (origin != m_start || m_view.temporaryOrigin())
        m_view.setTemporaryOrigin(origin);
    moveRulerLines(origin);
    // The margin is in window units and is turned into canvas points: at 2 pixels per point, 5
    // units are 2.5 points. The lower bound keeps the division away from zero.
    const double margin = AutoScrollMargin / std::max(m_view.pixelsPerPoint(), 1e-6);
    const QRectF square(origin - QPointF(margin, margin), QSizeF(2 * margin, 2 * margin));
    if (!visible.contains(square)) {
        m_view.ensureDocumentRectVisible(square);
        // Other graphics are in sight now.
        m_guides = std::make_unique<VTGuideCache>(m_view.applicableGraphicsForGuides(), &m_model);
        // Scrolling changes where the same origin falls on the rulers, so the lines are placed
        // again.
        moveRulerLines(origin);
    }
}

void OriginDrag::finish(bool clickInCorner)
{
    if (m_ended)
        return;
    VTPortfolio *portfolio = m_model.portfolio();
    if (clickInCorner && portfolio && portfolio->originVisible()) {
        portfolio->setOriginVisible(false);
        m_model.resetRulerOrigin();
    } else {
        // A click in the corner drops the tracked position, so it shows the marker without moving
        // the origin.
        if (clickInCorner)
            m_origin = m_model.rulerOrigin();
        if (portfolio)
            portfolio->setOriginVisible(true);
        m_model.setRulerOrigin(m_origin);
    }
    end();
}

void OriginDrag::end()
{
    // The flag is set before the clean-up, so the destructor's call after finish() returns here,
    // and track() does nothing from now on.
    if (std::exchange(m_ended, true))
        return;
    m_periodic.stop();
    m_view.setTemporaryOrigin(std::nullopt);
    moveRulerLines(std::nullopt);
    if (ZoomScrollView *scroll = m_view.zoomScrollView())
        scroll->updateRulers();
    m_view.update();
}

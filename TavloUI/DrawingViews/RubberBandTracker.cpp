/*
 * Turns pointer and modifier events into live selection changes. press(), move(),
 * modifiersChanged() and the timer lead to step(), which rebuilds the band from the press point
 * and the last point, asks the canvas for candidates and sends the selection just the difference
 * from m_currentSet. The selection change opened in press() is closed in finish(), which release()
 * and cancel() both reach. The canvas is held by reference and must outlive the tracker, whose
 * destructor may still call it.
 */
#include "RubberBandTracker.h"

#include "CanvasInterface.h"

#include <TavloShapes/Model/VTSelection.h>

#include <algorithm>

namespace {

bool contains(const GraphicList &list, const GraphicPtr &graphic)
{
    return std::find(list.begin(), list.end(), graphic) != list.end();
}

// Graphics in exactly one of the two lists: those of `a` first, then those of `b`.
GraphicList symmetricDifference(const GraphicList &a, const GraphicList &b)
{
    GraphicList result;
    for (const GraphicPtr &g : a)
        if (!contains(b, g))
            result.push_back(g);
    for (const GraphicPtr &g : b)
        if (!contains(a, g))
            result.push_back(g);
    return result;
}

bool sameMembers(const GraphicList &a, const GraphicList &b)
{
    // Order is ignored. Equal sizes plus one-way containment suffice as long as neither list holds
    // a graphic twice.
    return a.size() == b.size() && std::all_of(a.begin(), a.end(), [&](const GraphicPtr &g) { return contains(b, g); });
}

constexpr Qt::KeyboardModifiers ExtendModifiers = Qt::ShiftModifier | Qt::ControlModifier;

} // namespace

RubberBandTracker::RubberBandTracker(CanvasInterface &canvas, QObject *parent) : QObject(parent), m_canvas(canvas)
{
    m_timer.setInterval(PeriodMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_tracking)
            step();
    });
}

RubberBandTracker::~RubberBandTracker()
{
    if (m_tracking)
        cancel();
}

void RubberBandTracker::press(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    // Ends a gesture still open, so that its selection change is closed before the next one
    // begins.
    if (m_tracking)
        cancel();
    VTSelection *selection = m_canvas.selection();
    if (!selection)
        return;
    m_tracking = true;
    selection->beginSelectionChange();
    m_initial = selection->selectedGraphics();
    m_currentSet = m_initial;
    // Fixed for the whole gesture, while Alt is read anew in candidates() at each step.
    m_extend = (modifiers & ExtendModifiers) != 0;
    m_dragged = false;
    m_start = m_current = point;
    m_modifiers = modifiers;
    m_band = {};
    m_canvas.setRubberbandRect({}, {});
    m_timer.start();
    step();
}

void RubberBandTracker::move(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    if (!m_tracking)
        return;
    m_dragged = true;
    m_current = point;
    m_modifiers = modifiers;
    step();
}

void RubberBandTracker::modifiersChanged(Qt::KeyboardModifiers modifiers)
{
    if (!m_tracking || modifiers == m_modifiers)
        return;
    m_modifiers = modifiers;
    step();
}

QRectF RubberBandTracker::release()
{
    if (!m_tracking)
        return {};
    // Copied first, because finish() clears the band.
    const QRectF answer = m_dragged ? m_band : QRectF();
    finish();
    return answer;
}

void RubberBandTracker::cancel()
{
    if (!m_tracking)
        return;
    if (VTSelection *selection = m_canvas.selection()) {
        m_canvas.repaintDocumentRect(m_canvas.selectedDrawingBounds());
        selection->clearAndSelectGraphics(m_initial);
        m_canvas.repaintDocumentRect(m_canvas.selectedDrawingBounds());
    }
    finish();
}

void RubberBandTracker::finish()
{
    m_timer.stop();
    m_tracking = false;
    m_band = {};
    m_canvas.setRubberbandRect({}, {});
    m_initial.clear();
    m_currentSet.clear();
    if (VTSelection *selection = m_canvas.selection())
        selection->endSelectionChange();
}

GraphicList RubberBandTracker::candidates() const
{
    if (m_modifiers & Qt::AltModifier)
        return m_canvas.graphicsEnclosedByRect(m_band, CanvasQuery::Enclosed | CanvasQuery::SearchMasterLayers);
    // A band without extent is a click: one hit test, which also finds locked graphics.
    if (m_band.width() == 0 && m_band.height() == 0) {
        GraphicPtr hit = m_canvas.graphicUnderPoint(m_band.topLeft(), CanvasQuery::AllowLockedGraphics);
        return hit ? GraphicList {hit} : GraphicList {};
    }
    // A straight horizontal or vertical drag has one zero side, and TavloView refuses rectangles
    // that are not valid. The sliver keeps such a band picking what it crosses.
    QRectF query = m_band;
    query.setWidth(std::max(query.width(), 0.00001));
    query.setHeight(std::max(query.height(), 0.00001));
    return m_canvas.graphicsIntersectingRect(query, CanvasQuery::SearchMasterLayers);
}

void RubberBandTracker::step()
{
    VTSelection *selection = m_canvas.selection();
    // The selection can disappear during a gesture. finish() then stops the timer and resets the
    // state, with no selection change left to close.
    if (!selection) {
        finish();
        return;
    }
    m_band = QRectF(QPointF(std::min(m_start.x(), m_current.x()), std::min(m_start.y(), m_current.y())),
                    QPointF(std::max(m_start.x(), m_current.x()), std::max(m_start.y(), m_current.y())));
    m_canvas.setRubberbandRect(m_band, {});

    GraphicList picked = candidates();
    // Toggles against the initial selection, not the current one, so shrinking the band undoes its
    // effect. With A and B selected at the press and B and C under the band, the result is C and
    // A.
    if (m_extend)
        picked = symmetricDifference(picked, m_initial);
    if (!sameMembers(picked, m_currentSet)) {
        // Repainted before and after the change, since graphics leaving the selection are no
        // longer in the later bounds.
        m_canvas.repaintDocumentRect(m_canvas.selectedDrawingBounds());
        GraphicList added;
        for (const GraphicPtr &g : picked)
            if (!contains(m_currentSet, g))
                added.push_back(g);
        GraphicList removed;
        for (const GraphicPtr &g : m_currentSet)
            if (!contains(picked, g))
                removed.push_back(g);
        selection->selectGraphics(added);
        selection->deselectGraphics(removed);
        m_canvas.repaintDocumentRect(m_canvas.selectedDrawingBounds());
        m_currentSet = std::move(picked);
    }

    const double scale = m_canvas.pixelsPerPoint();
    // The margin is in window units: at 2 pixels per point, 10 becomes 5 document points, and a 10
    // by 10 point square around the pointer is scrolled into view.
    const double margin = ScrollMargin / (scale > 0 ? scale : 1.0);
    m_canvas.ensureDocumentRectVisible(QRectF(m_current - QPointF(margin, margin), QSizeF(2 * margin, 2 * margin)));
}

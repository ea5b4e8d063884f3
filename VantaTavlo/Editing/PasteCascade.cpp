/*
 * Decides by arithmetic on a few remembered values where pasted and duplicated graphics land; it
 * moves nothing itself. A paste goes through prepareForPaste, then placement, which only reads the
 * state, then placed, which records the corner used so that the next paste is measured from it.
 * Duplicates keep a separate delta and count, and only nudged touches the state of both.
 */
#include "PasteCascade.h"

#include "Canvas/ScrollView/CanvasSizing.h"

#include <TavloShapes/Model/VTModel.h>

#include <cmath>

namespace {

QPointF centre(const QRectF &rect) { return rect.center(); }

// Whole window units of a length.
double wholeUnits(double length, double unit) { return unit > 0 ? std::floor(length / unit) * unit : length; }

} // namespace

void PasteCascade::resetForCopy(const QPointF &corner, int changeCount, double minorGridSpacing,
                                const std::shared_ptr<VTLayer> &layer)
{
    m_useClick = false;
    m_layerOfLastCopy = layer;
    m_lastLocation = corner;
    m_changeCount = changeCount;
    // The copied original counts as the first placement, so a copy at (100, 100) with spacing 9 is
    // first pasted at (109, 109).
    m_number = 1;
    m_delta = QPointF(minorGridSpacing, minorGridSpacing);
}

void PasteCascade::prepareForPaste(int changeCount, double minorGridSpacing, bool snapsToGrid, const QSizeF &windowUnit)
{
    if (changeCount != m_changeCount) {
        m_changeCount = changeCount;
        // Zero marks content not placed yet, which keeps its own position when that is in view.
        m_number = 0;
        m_delta = QPointF(minorGridSpacing, minorGridSpacing);
    }
    if (!snapsToGrid)
        m_delta = QPointF(wholeUnits(m_delta.x(), windowUnit.width()), wholeUnits(m_delta.y(), windowUnit.height()));
}

PasteCascade::Placement PasteCascade::placement(const QRectF &bounds, const QRectF &visible, const VTModel &model,
                                                double devicePixelsPerPoint) const
{
    const QPointF origin = bounds.topLeft();
    const QSizeF size = bounds.size();
    const bool clickVisible = visible.contains(m_click);
    if (m_useClick && clickVisible) {
        // The half size is rounded to whole numbers, so a width of 15 shifts by 8 rather than 7.5.
        const QPointF half(std::nearbyint(size.width() / 2), std::nearbyint(size.height() / 2));
        const QPointF at = CanvasSizing::nearestInterestingPoint(&model, m_click, devicePixelsPerPoint, true);
        return {at - half - origin, true};
    }
    if ((m_number == 1 && clickVisible) || m_number >= 2) {
        QPointF offset = m_lastLocation + m_delta - origin;
        // Recentres only when both the new place and the last one are out of view.
        if (!bounds.translated(offset).intersects(visible) && !QRectF(m_lastLocation, size).intersects(visible))
            offset = centre(visible) - QPointF(size.width() / 2, size.height() / 2) - origin;
        return {offset, true};
    }
    if (bounds.intersects(visible))
        return {m_number == 0 ? QPointF() : m_lastLocation + m_delta - origin, true};
    return {model.gridPoint(centre(visible) - QPointF(size.width() / 2, size.height() / 2)) - origin, false};
}

bool PasteCascade::keepsLocation(bool preserveLocation, const std::shared_ptr<VTLayer> &activeLayer, bool inView)
{
    // A layer that has since been deleted locks to null and so differs from any live one.
    const bool otherLayer = activeLayer != m_layerOfLastCopy.lock();
    if (preserveLocation || (otherLayer && inView && !m_useClick)) {
        m_layerOfLastCopy = activeLayer;
        return true;
    }
    return false;
}

void PasteCascade::placed(const QPointF &corner)
{
    m_lastLocation = corner;
    ++m_number;
    m_useClick = false;
}

void PasteCascade::recordClick(const QPointF &point)
{
    m_click = point;
    m_useClick = true;
}

void PasteCascade::nudged(const QPointF &delta)
{
    // Moving both repeats the adjusted gap: last corner (109, 109), delta (9, 9) and a nudge of
    // (1, 0) put the next paste at (120, 118).
    m_delta += delta;
    m_lastLocation += delta;
    m_duplicateDelta += delta;
}

void PasteCascade::resetDuplicate(double minorGridSpacing)
{
    m_duplicateDelta = QPointF(minorGridSpacing, minorGridSpacing);
    m_duplicateCount = 0;
}

QPointF PasteCascade::duplicateOffset(const QRectF &bounds, const QRectF &drawingBounds, const QRectF &visible,
                                      const QRectF &viewBounds, double minorGridSpacing, bool snapsToGrid,
                                      const QSizeF &windowUnit) const
{
    if (m_duplicateCount > 0) {
        QPointF offset = m_duplicateDelta;
        const QRectF &r = drawingBounds;
        if (!r.intersects(visible) && !r.translated(offset).intersects(visible))
            offset = centre(visible) - QPointF(r.width() / 2, r.height() / 2) - r.topLeft();
        return offset;
    }
    const double s = minorGridSpacing;
    QPointF offset(s, s);
    if (!snapsToGrid) {
        // The signed distance to the nearest multiple: with spacing and delta 9 and a unit of 4 it
        // is 1, so the offset becomes 8.
        auto remainder = [](double x, double y) { return y > 0 ? std::remainder(x, y) : 0.0; };
        offset = QPointF(s - remainder(m_duplicateDelta.x(), windowUnit.width()),
                         s - remainder(m_duplicateDelta.y(), windowUnit.height()));
    }
    // A copy that would start beyond the view's far edge goes to 0 on that axis.
    const QPointF farCorner = viewBounds.bottomRight();
    // With the far edge at 500, a left of 495 plus 9 is beyond it, so the offset becomes -495.
    if (!(farCorner.x() > bounds.left() + offset.x()))
        offset.setX(-bounds.left());
    if (!(farCorner.y() > bounds.top() + offset.y()))
        offset.setY(-bounds.top());
    return offset;
}

/*
 * Collects the edges and centres of graphics, canvas and manual guides once, then answers each
 * proposed frame with the smallest correction that lines it up. A query for a moving graphic
 * handles the two axes separately: it tries the sorted graphic edges and the canvas first, then
 * the manual guides, and looks for equal spacing only on an axis where nothing lined up. Canvas
 * and abutment queries are separate entry points that take a bare frame. Frames are read at
 * construction, so a cache describes the graphics as they stood then.
 */
#include "VTGuideCache.h"

#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <algorithm>
#include <cmath>

VTGuide::~VTGuide() = default;

// Binary search for the first position not below the given one, then a comparison with its
// predecessor; a tie goes to the lower. For {10, 20} and 15 the search finds 20, both are 5 away,
// and 10 is returned. The pointer leads into the caller's vector and is valid only while that
// vector stays unchanged.
const double *VTPositionGuide::nearestGuideInArray(const std::vector<double> &positions, double position)
{
    if (positions.empty())
        return nullptr;
    auto it = std::lower_bound(positions.begin(), positions.end(), position);
    if (it == positions.end())
        return &positions.back();
    if (it != positions.begin() && position - *(it - 1) <= *it - position)
        --it;
    return &*it;
}

namespace {

// Left, centre and right (or top, middle and bottom) of a frame.
void extents(const QRectF &frame, bool vertical, double out[3])
{
    if (vertical) {
        out[0] = frame.left();
        out[1] = frame.center().x();
        out[2] = frame.right();
    } else {
        out[0] = frame.top();
        out[1] = frame.center().y();
        out[2] = frame.bottom();
    }
}

// Strict comparisons: frames that merely touch along the shared side do not count as overlapping.
bool overlapsAcross(const QRectF &a, const QRectF &b, bool vertical)
{
    // Side by side (vertical guides): the frames share some height; one above the other: width.
    return vertical ? a.top() < b.bottom() && b.top() < a.bottom() : a.left() < b.right() && b.left() < a.right();
}

} // namespace

VTGuideCache::VTGuideCache(const GraphicList &applicableGraphics, const VTModel *model)
{
    for (const GraphicPtr &graphic : applicableGraphics) {
        if (!graphic || !graphic->canBeInvolvedInGuides())
            continue;
        const QRectF frame = graphic->geometricBounds();
        // Graphics and frames grow in step, so this index, stored in each edge, finds both.
        // Skipped graphics take no index.
        const int index = int(m_frames.size());
        m_graphics.push_back(graphic);
        m_frames.push_back(frame);
        double xs[3], ys[3];
        extents(frame, true, xs);
        extents(frame, false, ys);
        for (int i = 0; i < 3; ++i) {
            m_xEdges.push_back({xs[i], index});
            m_yEdges.push_back({ys[i], index});
        }
    }
    // The lookup in nearestEdge uses a binary search and relies on this order.
    std::sort(m_xEdges.begin(), m_xEdges.end());
    std::sort(m_yEdges.begin(), m_yEdges.end());
    // Without a model there are no canvas or manual positions, and both switches keep their
    // default of on; guides between graphics still work.
    if (!model)
        return;
    const QRectF canvas = model->finiteCanvasRect();
    m_canvasX = {canvas.left(), canvas.center().x(), canvas.right()};
    m_canvasY = {canvas.top(), canvas.center().y(), canvas.bottom()};
    const VTPortfolio *portfolio = model->portfolio();
    if (portfolio) {
        m_smartGuides = portfolio->smartGuidesEnabled();
        m_distanceGuides = portfolio->distanceGuidesEnabled();
    }
    // Hidden manual guides are never loaded, so they cannot attract a move. A model without a
    // portfolio counts as showing them.
    if (!portfolio || portfolio->showGuides()) {
        for (const auto &guide : model->verticalGuides())
            m_manualX.push_back(guide->position());
        for (const auto &guide : model->horizontalGuides())
            m_manualY.push_back(guide->position());
        std::sort(m_manualX.begin(), m_manualX.end());
        std::sort(m_manualY.begin(), m_manualY.end());
    }
}

bool VTGuideCache::useSmartGuides() const
{
    // The modifier inverts the setting: on and reversed gives off, off and reversed gives on.
    return m_smartGuides != m_reverse;
}

// Tries the start, centre and end of the moving frame against every candidate in reach and keeps
// the smallest correction. With a reach of 5, a left edge at 98 and edges at 95 and 100, the
// corrections are -3 and 2, so 100 wins. With smart guides off nothing is found.
VTGuideCache::Match VTGuideCache::nearestEdge(const std::vector<Edge> &edges, const std::vector<double> &canvasPositions,
                                              const double moving[3], const Graphic *exclude, double closerThan) const
{
    Match best;
    auto consider = [&](double position, int frame, double from) {
        const double correction = position - from;
        // An equal correction does not replace the earlier one, so ties favour start over centre
        // over end, and within one of these a graphic's edge over the canvas.
        if (std::abs(correction) > closerThan || (best.found && std::abs(correction) >= std::abs(best.correction)))
            return;
        best = {correction, position, frame, true};
    };
    for (int i = 0; i < 3; ++i) {
        const double from = moving[i];
        if (useSmartGuides()) {
            // Walk out from the nearest edge in both directions while edges stay within reach.
            auto it = std::lower_bound(edges.begin(), edges.end(), Edge {from - closerThan, 0});
            // The scan begins at the lowest edge in reach and only goes upward, ending at the
            // first edge beyond reach. The moving graphic's own edges are passed over, as it would
            // otherwise snap to the place it came from.
            for (; it != edges.end() && it->position <= from + closerThan; ++it)
                if (m_graphics[size_t(it->frame)].get() != exclude)
                    consider(it->position, it->frame, from);
            for (double position : canvasPositions)
                consider(position, -1, from);
        }
    }
    return best;
}

std::vector<VTGuidePtr> VTGuideCache::guidesWithDelta(const QPointF &delta, const Graphic &graphic, double closerThan) const
{
    std::vector<VTGuidePtr> guides;
    if (!graphic.canBeInvolvedInGuides())
        return guides;
    // The delta is applied to the graphic's current bounds, so it must be measured from where the
    // graphic stands now. Corrections come on top of it.
    const QRectF frame = graphic.geometricBounds().translated(delta);
    for (bool vertical : {true, false}) {
        // On a constrained move, a guide that would push the graphic off its axis is skipped.
        if ((vertical && m_axisConstraint == 1) || (!vertical && m_axisConstraint == 2))
            continue;
        double moving[3];
        extents(frame, vertical, moving);
        // Starts from graphics and canvas; the manual guides below replace the match only when
        // strictly closer.
        Match match = nearestEdge(vertical ? m_xEdges : m_yEdges, vertical ? m_canvasX : m_canvasY, moving, &graphic,
                                  closerThan);
        // Manual guides snap whether smart guides are on or not.
        for (double position : vertical ? m_manualX : m_manualY)
            for (double from : moving)
                if (const double c = position - from;
                    std::abs(c) <= closerThan && (!match.found || std::abs(c) < std::abs(match.correction)))
                    match = {c, position, -1, true};
        // Equal spacing is a fallback for this axis alone; the other axis may still line up with
        // an edge.
        if (!match.found) {
            if (useSmartGuides() && m_distanceGuides)
                if (VTGuidePtr measured = measurementGuide(frame, graphic, vertical, closerThan))
                    guides.push_back(measured);
            continue;
        }
        auto guide = std::make_shared<VTPositionGuide>(vertical, match.position);
        const QRectF moved = frame.translated(vertical ? QPointF(match.correction, 0) : QPointF(0, match.correction));
        // The drawn line reaches from the corrected frame to the graphic it lines up with. Canvas
        // and manual guides carry frame -1, so their line is only as long as the moving frame.
        QRectF span = moved;
        if (match.frame >= 0)
            span = span.united(m_frames[size_t(match.frame)]);
        guide->setDelta(vertical ? QPointF(match.correction, 0) : QPointF(0, match.correction));
        guide->setSegment(vertical ? QLineF(match.position, span.top(), match.position, span.bottom())
                                   : QLineF(span.left(), match.position, span.right(), match.position));
        guides.push_back(guide);
    }
    return guides;
}

VTGuidePtr VTGuideCache::measurementGuide(const QRectF &frame, const Graphic &graphic, bool vertical, double closerThan) const
{
    // The nearest neighbours before and after the frame along the axis, among the graphics
    // that share its row (or column).
    int before = -1, after = -1;
    for (int i = 0; i < int(m_frames.size()); ++i) {
        const QRectF &other = m_frames[size_t(i)];
        if (m_graphics[size_t(i)].get() == &graphic || !overlapsAcross(frame, other, vertical))
            continue;
        const double otherEnd = vertical ? other.right() : other.bottom();
        const double otherStart = vertical ? other.left() : other.top();
        const double start = vertical ? frame.left() : frame.top();
        const double end = vertical ? frame.right() : frame.bottom();
        // Only graphics lying wholly before the frame qualify, and the one ending last is nearest.
        // The test for the other side mirrors this; a graphic overlapping the frame along the axis
        // is neither.
        if (otherEnd <= start && (before < 0 || otherEnd > (vertical ? m_frames[size_t(before)].right() : m_frames[size_t(before)].bottom())))
            before = i;
        if (otherStart >= end && (after < 0 || otherStart < (vertical ? m_frames[size_t(after)].left() : m_frames[size_t(after)].top())))
            after = i;
    }
    if (before < 0 || after < 0)
        return nullptr;
    const QRectF &b = m_frames[size_t(before)];
    const QRectF &a = m_frames[size_t(after)];
    const double gapBefore = vertical ? frame.left() - b.right() : frame.top() - b.bottom();
    const double gapAfter = vertical ? a.left() - frame.right() : a.top() - frame.bottom();
    // Half the difference evens out both gaps. With a neighbour ending at 100, a frame from 130 to
    // 180 and the next starting at 220, the gaps are 30 and 40; the correction is 5 and the
    // distance 35.
    const double correction = (gapAfter - gapBefore) / 2;
    if (std::abs(correction) > closerThan)
        return nullptr;
    // The guide holds a shared, non-const pointer. If no shared pointer owns the graphic, the lock
    // fails and the target is null.
    GraphicPtr target = std::const_pointer_cast<Graphic>(graphic.weak_from_this().lock());
    auto guide = std::make_shared<VTMeasurementGuide>(GraphicList {m_graphics[size_t(before)], m_graphics[size_t(after)]},
                                                      target, gapBefore + correction);
    guide->setDelta(vertical ? QPointF(correction, 0) : QPointF(0, correction));
    const double across = vertical ? frame.center().y() : frame.center().x();
    guide->setSegment(vertical ? QLineF(b.right(), across, a.left(), across) : QLineF(across, b.bottom(), across, a.top()));
    return guide;
}

// The range limits where the guide itself may lie, while closerThan limits the correction. Neither
// the axis constraint nor the graphics' edges play a part here.
VTGuidePtr VTGuideCache::findCanvasGuideForProposedFrame(const QRectF &frame, bool vertical, double min, double max,
                                                         double closerThan) const
{
    double moving[3];
    extents(frame, vertical, moving);
    std::vector<double> positions = vertical ? m_manualX : m_manualY;
    if (useSmartGuides()) {
        const std::vector<double> &canvas = vertical ? m_canvasX : m_canvasY;
        // Canvas positions are appended after the manual ones, so at equal distance a manual guide
        // wins.
        positions.insert(positions.end(), canvas.begin(), canvas.end());
    }
    Match best;
    for (double position : positions) {
        if (position < min || position > max)
            continue;
        for (double from : moving)
            if (const double c = position - from; std::abs(c) <= closerThan && (!best.found || std::abs(c) < std::abs(best.correction)))
                best = {c, position, -1, true};
    }
    if (!best.found)
        return nullptr;
    auto guide = std::make_shared<VTPositionGuide>(vertical, best.position);
    guide->setDelta(vertical ? QPointF(best.correction, 0) : QPointF(0, best.correction));
    guide->setSegment(vertical ? QLineF(best.position, frame.top(), best.position, frame.bottom())
                               : QLineF(frame.left(), best.position, frame.right(), best.position));
    return guide;
}

// Looks for opposite edges that nearly meet, whatever the smart guide setting. If another graphic
// ends at 100 and the frame starts at 103, the correction is -3 and the line lies at 100.
VTGuidePtr VTGuideCache::abutment(const QRectF &frame, bool vertical, double closerThan) const
{
    Match best;
    for (int i = 0; i < int(m_frames.size()); ++i) {
        const QRectF &other = m_frames[size_t(i)];
        // No graphic is passed in to exclude, so a frame equal to the proposed one is skipped
        // instead.
        if (!overlapsAcross(frame, other, vertical) || other == frame)
            continue;
        // The frame's start meets the other's end, or its end meets the other's start.
        const double pairs[2][2] = {{vertical ? other.right() : other.bottom(), vertical ? frame.left() : frame.top()},
                                    {vertical ? other.left() : other.top(), vertical ? frame.right() : frame.bottom()}};
        for (const auto &pair : pairs)
            if (const double c = pair[0] - pair[1];
                std::abs(c) <= closerThan && (!best.found || std::abs(c) < std::abs(best.correction)))
                best = {c, pair[0], i, true};
    }
    if (!best.found)
        return nullptr;
    const QRectF &other = m_frames[size_t(best.frame)];
    const QRectF moved = frame.translated(vertical ? QPointF(best.correction, 0) : QPointF(0, best.correction));
    // The line covers only the stretch both frames share. The correction runs along the other
    // axis, so the overlap tested above still holds after it.
    const double from = vertical ? std::max(moved.top(), other.top()) : std::max(moved.left(), other.left());
    const double to = vertical ? std::min(moved.bottom(), other.bottom()) : std::min(moved.right(), other.right());
    auto guide = vertical ? std::make_shared<VTGenericGuide>(QPointF(best.position, from), QPointF(best.position, to))
                          : std::make_shared<VTGenericGuide>(QPointF(from, best.position), QPointF(to, best.position));
    guide->setDelta(vertical ? QPointF(best.correction, 0) : QPointF(0, best.correction));
    return guide;
}

VTGuidePtr VTGuideCache::findXAbutmentForProposedFrame(const QRectF &frame, double closerThan) const
{
    return abutment(frame, true, closerThan);
}

VTGuidePtr VTGuideCache::findYAbutmentForProposedFrame(const QRectF &frame, double closerThan) const
{
    return abutment(frame, false, closerThan);
}

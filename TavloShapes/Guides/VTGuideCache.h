#pragma once
// The smart-guide search of one operation (a drag, a run of arrow keys, a drop): made once
// from the graphics guides may come from, then asked for every proposed move. Edges and
// centres are kept sorted, so a query costs a few binary searches, plus one pass over the
// graphics for equal-spacing and abutment guides.
//
// Guides come from the applicable graphics' left, centre and right (top, middle, bottom),
// from the canvas's edges and centre (smart guides) and from its manual guides (when shown).
// At most one guide per axis corrects a move, so the corrections of all returned guides add up.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Guides/VTGuide.h>

#include <QtCore/QRectF>

#include <vector>

class VTModel;

class TAVLOSHAPES_EXPORT VTGuideCache
{
public:
    VTGuideCache(const GraphicList &applicableGraphics, const VTModel *model);

    /// 0 free move; 1 the move runs along the vertical axis (only horizontal guides apply);
    /// 2 along the horizontal axis (only vertical guides apply).
    void setAxisConstraint(int constraint) { m_axisConstraint = constraint; }
    int axisConstraint() const { return m_axisConstraint; }
    /// The Command key: turns smart guides off while they are on, and on while off.
    void setReverseModifier(bool reverse) { m_reverse = reverse; }
    bool useSmartGuides() const;

    /// The guides the graphic would meet moved by `delta`, each within `closerThan` canvas
    /// points; with a zero move and a small distance, the guides it touches now.
    std::vector<VTGuidePtr> guidesWithDelta(const QPointF &delta, const Graphic &graphic, double closerThan) const;
    /// A guide of the canvas (edge, centre, manual guide) for the frame along one axis, whose
    /// position lies within `min` ... `max`; null when none is near.
    VTGuidePtr findCanvasGuideForProposedFrame(const QRectF &frame, bool vertical, double min, double max,
                                               double closerThan) const;
    /// A graphic whose edge the frame's opposite edge nearly touches, side by side (X) or one
    /// above the other (Y); null when none.
    VTGuidePtr findXAbutmentForProposedFrame(const QRectF &frame, double closerThan) const;
    VTGuidePtr findYAbutmentForProposedFrame(const QRectF &frame, double closerThan) const;

private:
    struct Edge
    {
        double position;
        int frame; // index into m_frames
        bool operator<(const Edge &other) const { return position < other.position; }
    };
    struct Match
    {
        double correction = 0;
        double position = 0;
        int frame = -1; // -1: a canvas guide
        bool found = false;
    };
    Match nearestEdge(const std::vector<Edge> &edges, const std::vector<double> &canvasPositions, const double moving[3],
                      const Graphic *exclude, double closerThan) const;
    VTGuidePtr measurementGuide(const QRectF &frame, const Graphic &graphic, bool vertical, double closerThan) const;
    VTGuidePtr abutment(const QRectF &frame, bool vertical, double closerThan) const;

    GraphicList m_graphics;
    std::vector<QRectF> m_frames;
    std::vector<Edge> m_xEdges;
    std::vector<Edge> m_yEdges;
    std::vector<double> m_canvasX; // canvas edges and centre
    std::vector<double> m_canvasY;
    std::vector<double> m_manualX; // manual guides
    std::vector<double> m_manualY;
    bool m_smartGuides = true;
    bool m_distanceGuides = true;
    int m_axisConstraint = 0;
    bool m_reverse = false;
};

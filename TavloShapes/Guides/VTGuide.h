#pragma once
// Smart guides: what a move snaps to, found by the guide cache (VTGuideCache) and drawn by
// the view. Every guide knows the correction (`delta`) that puts the moving graphic exactly on
// it and the segment to draw, in canvas coordinates.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QLineF>

#include <memory>
#include <vector>

class TAVLOSHAPES_EXPORT VTGuide
{
public:
    enum class Kind { Position, Measurement, Generic, Rotation };
    virtual ~VTGuide();

    virtual Kind kind() const = 0;
    /// Added to the proposed move, puts the moving graphic on the guide.
    QPointF delta() const { return m_delta; }
    void setDelta(const QPointF &delta) { m_delta = delta; }
    /// The segment the view draws.
    QLineF segment() const { return m_segment; }
    void setSegment(const QLineF &segment) { m_segment = segment; }

private:
    QPointF m_delta;
    QLineF m_segment;
};
using VTGuidePtr = std::shared_ptr<VTGuide>;

/// An edge or centre line the moving graphic lines up with: a vertical line at x, or a
/// horizontal one at y.
class TAVLOSHAPES_EXPORT VTPositionGuide : public VTGuide
{
public:
    VTPositionGuide(bool vertical, double position) : m_vertical(vertical), m_position(position) {}
    Kind kind() const override { return Kind::Position; }
    bool isVertical() const { return m_vertical; }
    double position() const { return m_position; }
    /// The position of `positions` (sorted ascending) nearest to `position`; null when empty.
    static const double *nearestGuideInArray(const std::vector<double> &positions, double position);

private:
    bool m_vertical;
    double m_position;
};

/// Equal spacing: the moving graphic (the target) is as far from one neighbour as the other
/// (the source graphics).
class TAVLOSHAPES_EXPORT VTMeasurementGuide : public VTGuide
{
public:
    VTMeasurementGuide(GraphicList sources, GraphicPtr target, double distance)
        : m_sources(std::move(sources)), m_target(std::move(target)), m_distance(distance) {}
    Kind kind() const override { return Kind::Measurement; }
    const GraphicList &sourceGraphics() const { return m_sources; }
    const GraphicPtr &targetGraphic() const { return m_target; }
    /// The equal gap, in canvas points.
    double distance() const { return m_distance; }

private:
    GraphicList m_sources;
    GraphicPtr m_target;
    double m_distance;
};

/// A plain segment from one point to another.
class TAVLOSHAPES_EXPORT VTGenericGuide : public VTGuide
{
public:
    VTGenericGuide(const QPointF &start, const QPointF &end) { setSegment(QLineF(start, end)); }
    Kind kind() const override { return Kind::Generic; }
    QPointF start() const { return segment().p1(); }
    QPointF end() const { return segment().p2(); }
};

/// Shows a turning graphic's angle, and the other graphics already at that angle.
class TAVLOSHAPES_EXPORT VTRotationGuide : public VTGuide
{
public:
    explicit VTRotationGuide(GraphicPtr rotating) : m_rotating(std::move(rotating)) {}
    Kind kind() const override { return Kind::Rotation; }
    const GraphicPtr &rotatingGraphic() const { return m_rotating; }
    void addGraphic(const GraphicPtr &graphic) { m_additional.push_back(graphic); }
    void removeAdditionalGraphics() { m_additional.clear(); }
    bool hasAdditionalGraphics() const { return !m_additional.empty(); }
    const GraphicList &additionalGraphics() const { return m_additional; }

private:
    GraphicPtr m_rotating;
    GraphicList m_additional;
};

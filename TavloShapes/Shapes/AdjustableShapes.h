#pragma once
// Shapes whose outline follows parameters the user drags or types: an arrow with adjustable
// head and shaft, a star with any number of points, a wedge (pie slice) of any angle.
// Parameters are clamped to their ranges; a change makes a new shape (shapes are values).

#include "Shape.h"

class TAVLOSHAPES_EXPORT VTAdjustableArrowShape : public Shape
{
public:
    /// `arrowWidth`: the head's length as a fraction of the width (0.05...1);
    /// `shaftHeightRatio`: the shaft's thickness as a fraction of the height (0.05...1).
    explicit VTAdjustableArrowShape(double arrowWidth = 0.5, double shaftHeightRatio = 0.5);
    double arrowWidth() const { return m_arrowWidth; }
    double shaftHeightRatio() const { return m_shaftHeightRatio; }
    std::shared_ptr<VTAdjustableArrowShape> withArrowWidth(double arrowWidth, double shaftHeightRatio) const;

    std::shared_ptr<Shape> copy() const override;
    bool isEqual(const Shape &other) const override;
    PlistDictionary shapeData() const override;
    std::shared_ptr<Shape> shapeWithShapeData(const PlistDictionary &data) const override;

private:
    double m_arrowWidth;
    double m_shaftHeightRatio;
};

class TAVLOSHAPES_EXPORT VTAdjustableStarShape : public Shape
{
public:
    static constexpr int MinimumPoints = 3;
    static constexpr int MaximumPoints = 100;
    /// `innerRadiusRatio`: the inner corners' distance from the centre as a fraction of the
    /// outer points' (0.05...1).
    explicit VTAdjustableStarShape(int pointCount = 5, double innerRadiusRatio = 0.382);
    int pointCount() const { return m_pointCount; }
    double innerRadiusRatio() const { return m_innerRadiusRatio; }

    std::shared_ptr<Shape> copy() const override;
    bool isEqual(const Shape &other) const override;
    PlistDictionary shapeData() const override;
    std::shared_ptr<Shape> shapeWithShapeData(const PlistDictionary &data) const override;

private:
    int m_pointCount;
    double m_innerRadiusRatio;
};

class TAVLOSHAPES_EXPORT VTAdjustableWedgeShape : public Shape
{
public:
    /// A slice of the ellipse filling the unit square, `angle` degrees (1...360) clockwise
    /// from `startAngle` degrees clockwise from the top.
    explicit VTAdjustableWedgeShape(double angle = 270.0, double startAngle = 0.0);
    double angle() const { return m_angle; }
    double startAngle() const { return m_startAngle; }
    /// Where the slice ends, clockwise from the top: its start plus its sweep, a turn less when
    /// that passes a full turn.
    double endAngle() const;
    /// The wedge running clockwise from `start` to `end`; the sweep between them is taken round
    /// the circle (an end at or a full turn past the start makes the whole ellipse).
    static std::shared_ptr<VTAdjustableWedgeShape> fromStartToEnd(double start, double end);

    std::shared_ptr<Shape> copy() const override;
    bool isEqual(const Shape &other) const override;
    PlistDictionary shapeData() const override;
    std::shared_ptr<Shape> shapeWithShapeData(const PlistDictionary &data) const override;

private:
    double m_angle;
    double m_startAngle;
};

#pragma once
// The scope symbol over the canvas at the centre of a radial gradient fill. Dragging it moves
// the gradient centre of the target and of the graphics that follow it: rounded to thousandths
// (twentieths with Alt), kept to one axis with Shift, snapped to the quarter lines of the
// target's frame when smart guides are in force.
//
// The centre is in the target's own frame of reference, in half widths and half heights from
// the middle of its geometric bounds before rotation: (0, 0) the middle, (+-1, +-1) the corners.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QLineF>
#include <QtCore/QPointF>
#include <QtCore/QSizeF>

#include <optional>
#include <vector>

class QPainter;

class VANTATAVLOAPP_EXPORT RadialGradientOffsetHandle
{
public:
    /// Canvas points within which a quarter line of the frame catches the handle.
    static constexpr double SnapDistance = 4.0;
    /// Side of the scope symbol in screen points.
    static constexpr double SymbolSize = 26.0;

    RadialGradientOffsetHandle(GraphicPtr target, GraphicList graphics);

    const GraphicPtr &target() const { return m_target; }
    void setTarget(GraphicPtr target) { m_target = std::move(target); }
    const GraphicList &graphics() const { return m_graphics; }

    /// The handle's centre in canvas coordinates.
    QPointF geometricHandleCenter() const;
    /// The symbol's size less 4 points each way (screen points).
    QSizeF handleSize() const;
    /// Draws the symbol at its screen size (painter in canvas coordinates); only for radial fills.
    void draw(QPainter &painter, double zoom) const;
    /// Whether the target's fill is one of the radial gradient kinds.
    bool targetHasRadialFill() const;

    struct Step
    {
        QPointF center;                 // the new gradient centre
        std::optional<double> guideX;   // a vertical quarter line the point snapped to
        std::optional<double> guideY;   // a horizontal quarter line the point snapped to
        QLineF verticalGuide, horizontalGuide;
    };
    /// One tracking step: `point` in canvas coordinates (drag offset added), `start` the centre
    /// the drag began with.
    Step stepForPoint(QPointF point, const QPointF &start, bool smartGuides, bool alt, bool shift) const;
    /// Gives every graphic `center` (those whose fill takes no centre keep their fill).
    void applyCenter(const QPointF &center) const;
    /// "x: 50 %\ny: -25 %".
    static QString tipText(const QPointF &center);

    // Tracking: a press on the symbol, the moves, the release.
    void beginTracking(const QPointF &pressPoint, bool respectDragOffset);
    Step track(const QPointF &point, bool smartGuides, bool alt, bool shift) const;

private:
    GraphicPtr m_target;
    GraphicList m_graphics;
    QPointF m_dragOffset;
    QPointF m_startCenter;
};

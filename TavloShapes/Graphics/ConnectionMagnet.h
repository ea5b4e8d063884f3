#pragma once
// One magnet of a graphic: a point where line ends attach. Its location is in the graphic's
// unit square: x and y from -0.5 to 0.5 across the graphic's bounds, y growing downwards,
// so magnets follow the graphic through moves, resizes, rotation and flips.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QPointF>

class TAVLOSHAPES_EXPORT ConnectionMagnet
{
public:
    ConnectionMagnet() = default;
    explicit ConnectionMagnet(const QPointF &location, bool atEdge = false)
        : m_location(location)
        , m_atEdge(atEdge)
    {
    }

    QPointF magnetLocation() const { return m_location; }
    void setMagnetLocation(const QPointF &location) { m_location = location; }
    /// A magnet at the edge sits where the ray from the centre through its location leaves
    /// the graphic's outline, so it stays on the outline of any shape.
    bool atEdge() const { return m_atEdge; }
    void setAtEdge(bool atEdge) { m_atEdge = atEdge; }

    /// Equal when the locations agree within a small tolerance (file round trips go through
    /// decimal text) and both sit at the edge or neither does.
    bool operator==(const ConnectionMagnet &other) const;
    bool operator!=(const ConnectionMagnet &other) const { return !(*this == other); }

private:
    QPointF m_location;
    bool m_atEdge = false;
};

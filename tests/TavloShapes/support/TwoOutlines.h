#pragma once
// Two unit outlines to give custom shapes of the same name, and which of them a path is.

#include <QtGui/QPainterPath>

namespace TwoOutlines {

inline QPainterPath triangle()
{
    QPainterPath path;
    path.moveTo(0, -0.5);
    path.lineTo(0.5, 0.5);
    path.lineTo(-0.5, 0.5);
    path.closeSubpath();
    return path;
}

inline QPainterPath notch()
{
    QPainterPath path;
    path.moveTo(-0.5, -0.5);
    path.lineTo(0.5, -0.5);
    path.lineTo(0.5, 0.5);
    path.lineTo(0, 0);
    path.lineTo(-0.5, 0.5);
    path.closeSubpath();
    return path;
}

/// "triangle", "notch" or "other", told by two points only one of them covers.
inline const char *outlineName(const QPainterPath &path)
{
    const bool triangleLike = path.contains(QPointF(0, 0.3)) && !path.contains(QPointF(-0.4, -0.4));
    const bool notchLike = !path.contains(QPointF(0, 0.3)) && path.contains(QPointF(-0.4, -0.4));
    return triangleLike ? "triangle" : notchLike ? "notch" : "other";
}

} // namespace TwoOutlines

#include "CombinedShapes.h"

#include "ShapedGraphic.h"

#include <TavloShapes/Shapes/Shape.h>

#include <algorithm>

namespace CombinedShapes {

std::vector<QPainterPath> parts(const QPainterPath &path)
{
    std::vector<QPainterPath> found;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            found.emplace_back();
            found.back().moveTo(e);
        } else if (e.isLineTo()) {
            if (found.empty())
                found.emplace_back();
            found.back().lineTo(e);
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            if (found.empty())
                found.emplace_back();
            found.back().cubicTo(e, path.elementAt(i + 1), path.elementAt(i + 2));
            i += 2;
        }
    }
    std::erase_if(found, [](const QPainterPath &p) { return p.boundingRect().isEmpty(); });
    return found;
}

std::vector<QPainterPath> combinedShapes(const ShapedGraphic &shape)
{
    // Each part begins at a move (the first may begin without one): an outline with fewer
    // than two beginnings has fewer than two parts, whatever their areas. Placing the shape's
    // unit outline in the graphic's frame keeps its elements, so they are counted there,
    // without placing it.
    const QPainterPath &unit = shape.shape()->unitStrokePath();
    int beginnings = unit.elementCount() > 0 && !unit.elementAt(0).isMoveTo() ? 1 : 0;
    for (int i = 0; i < unit.elementCount() && beginnings < 2; ++i)
        beginnings += unit.elementAt(i).isMoveTo() ? 1 : 0;
    if (beginnings < 2)
        return {};
    std::vector<QPainterPath> found = parts(shape.bezierPath());
    if (found.size() < 2)
        found.clear();
    return found;
}

} // namespace CombinedShapes

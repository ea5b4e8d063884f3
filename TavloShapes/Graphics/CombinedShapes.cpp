#include "CombinedShapes.h"

#include "ShapedGraphic.h"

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
    const QPainterPath outline = shape.bezierPath();
    // Each part begins at a move (the first may begin without one): an outline with fewer
    // than two beginnings has fewer than two parts, whatever their areas.
    int beginnings = outline.elementCount() > 0 && !outline.elementAt(0).isMoveTo() ? 1 : 0;
    for (int i = 0; i < outline.elementCount() && beginnings < 2; ++i)
        beginnings += outline.elementAt(i).isMoveTo() ? 1 : 0;
    if (beginnings < 2)
        return {};
    std::vector<QPainterPath> found = parts(outline);
    if (found.size() < 2)
        found.clear();
    return found;
}

} // namespace CombinedShapes

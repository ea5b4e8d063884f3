#pragma once
// What outline tests ask of a diagram's tree.

#include <TavloShapes/Graphics/LineGraphic.h>

namespace OutlineTestSupport {

/// The shapes that lines on the canvas lead from to `graphic`.
inline GraphicList parentsOf(const GraphicPtr &graphic)
{
    GraphicList parents;
    for (const GraphicPtr &g : graphic->connectedLinelikeGraphics())
        if (auto *line = dynamic_cast<LineGraphic *>(g.get()); line && line->model() && line->headGraphic() == graphic)
            parents.push_back(line->tailGraphic());
    return parents;
}

} // namespace OutlineTestSupport

/*
 * Collects the editable, visible solid graphics under a graphic by walking nested groups depth
 * first, in member order.
 */
#include "TypableTexts.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/SolidGraphic.h>

void appendTypableTexts(const GraphicPtr &graphic, GraphicList &texts)
{
    // This check comes before the members are visited, so a hidden group hides all its texts.
    if (!graphic || !graphic->isVisible())
        return;
    if (auto *group = dynamic_cast<const Group *>(graphic.get())) {
        for (const GraphicPtr &member : group->graphics())
            appendTypableTexts(member, texts);
        return;
    }
    if (dynamic_cast<const SolidGraphic *>(graphic.get()) && graphic->isEditable())
        texts.push_back(graphic);
}

GraphicList typableTextsOf(const GraphicPtr &graphic)
{
    GraphicList texts;
    appendTypableTexts(graphic, texts);
    return texts;
}

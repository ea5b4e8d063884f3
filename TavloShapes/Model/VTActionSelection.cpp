/*
 * Narrows a selection to what a click can run: picked graphics with a link of a type other than
 * None, in picking order, and for a picked group without one, the linked graphics inside it.
 */
#include "VTActionSelection.h"

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Graphics/Group.h>

VTActionSelection::VTActionSelection(const VFSelectionSet<Graphic> &selectionSet)
    : m_set(selectionSet)
{
}

GraphicList VTActionSelection::graphicsWithActions() const
{
    GraphicList acting;
    auto hasAction = [](const Graphic &g) { return g.link() && g.link()->linkType() != VTLinkType::None; };
    for (const GraphicPtr &graphic : graphics()) {
        if (hasAction(*graphic)) {
            acting.push_back(graphic);
            // A group with its own link stands for its members, which aren't searched.
            continue;
        }
        if (const auto *group = dynamic_cast<const Group *>(graphic.get()))
            for (const GraphicPtr &member : group->flattenedGraphics())
                if (hasAction(*member))
                    acting.push_back(member);
    }
    return acting;
}

#include "OpenGroupPlacement.h"

#include "EditingHost.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTModel.h>

namespace OpenGroupPlacement {

Group *place(EditingHost &host, const GraphicList &graphics)
{
    host.prepareToAddGraphics();
    VTModel *model = host.graphModel();
    Group *group = host.innermostOpenGroup();
    if (!model || !group || graphics.empty())
        return nullptr;
    while (group && group->isReferenceInstance())
        group = group->group();
    if (!group)
        return nullptr;
    if (group->isLocked()) {
        host.closeOpenGroups();
        return nullptr;
    }
    GraphicList members = group->graphics();
    bool added = false;
    // The last first, each in front of the ones before, so that the list keeps its order.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        if (group->geometryLocked()) {
            host.beep();
            break;
        }
        model->removeGraphic(*it);
        members.insert(members.begin(), *it);
        added = true;
    }
    if (!added)
        return nullptr;
    group->setGraphics(members);
    return group;
}

} // namespace OpenGroupPlacement

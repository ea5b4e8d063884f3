#include "OpenGroupPlacement.h"

#include "EditingHost.h"

#include "Preferences/PreferencesController.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTModel.h>

namespace OpenGroupPlacement {

namespace {

Group *receivingGroup(const EditingHost &host)
{
    Group *group = host.innermostOpenGroup();
    while (group && group->isReferenceInstance())
        group = group->group();
    return group;
}

bool outsideOf(const Group &group, const QPointF *dropPoint)
{
    return dropPoint && PreferencesController::sharedPreferenceController().closeGroupWhenEditingOutsideBounds()
           && !group.geometricBounds().contains(*dropPoint);
}

} // namespace

Group *dropTarget(const EditingHost &host, const QPointF &point)
{
    Group *group = receivingGroup(host);
    return group && !group->isLocked() && !outsideOf(*group, &point) ? group : nullptr;
}

Group *place(EditingHost &host, const GraphicList &graphics, const QPointF *dropPoint)
{
    VTModel *model = host.graphModel();
    Group *group = receivingGroup(host);
    if (!model || !group || graphics.empty())
        return nullptr;
    if (group->isLocked() || outsideOf(*group, dropPoint)) {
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

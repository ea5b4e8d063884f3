#include "OpenGroupPlacement.h"

#include "EditingHost.h"

#include "Preferences/PreferencesController.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <TavloUI/ViewModel/TavloViewModel.h>

namespace OpenGroupPlacement {

namespace {

Group *receivingGroup(const EditingHost &host)
{
    Group *group = host.innermostOpenGroup();
    if (!group)
        group = focusedSymbolGroup(host);
    while (group && group->isReferenceInstance())
        group = group->group();
    return group;
}

bool closesWhenEditingOutside(const EditingHost &host)
{
    return !isEditingSymbols(host) && PreferencesController::sharedPreferenceController().closeGroupWhenEditingOutsideBounds();
}

bool outsideOf(const EditingHost &host, const Group &group, const QPointF *dropPoint)
{
    return dropPoint && closesWhenEditingOutside(host) && !group.geometricBounds().contains(*dropPoint);
}

bool outOfSight(const EditingHost &host, const Group &group)
{
    const QRectF visible = host.visibleRect();
    const QRectF bounds = group.geometricBounds();
    return closesWhenEditingOutside(host) && !bounds.intersects(visible) && !visible.contains(bounds);
}

} // namespace

bool isEditingSymbols(const EditingHost &host)
{
    const VTModel *model = host.graphModel();
    const VTPortfolio *portfolio = model ? model->portfolio() : nullptr;
    return portfolio && portfolio->referenceGraphicsModel().get() == model;
}

Group *focusedSymbolGroup(const EditingHost &host)
{
    const TavloViewModel *viewModel = host.viewModel();
    if (!viewModel || !isEditingSymbols(host))
        return nullptr;
    const GraphicList focused = viewModel->focusedGraphics();
    auto *group = focused.size() == 1 ? dynamic_cast<Group *>(focused.front().get()) : nullptr;
    return group && !group->isLocked() ? group : nullptr;
}

Group *dropTarget(const EditingHost &host, const QPointF &point)
{
    Group *group = receivingGroup(host);
    return group && !group->isLocked() && !outsideOf(host, *group, &point) ? group : nullptr;
}

Group *place(EditingHost &host, const GraphicList &graphics, const QPointF *dropPoint, bool closeOutOfSight)
{
    host.prepareToAddGraphics();
    VTModel *model = host.graphModel();
    Group *group = receivingGroup(host);
    if (!model || !group || graphics.empty())
        return nullptr;
    if (group->isLocked() || outsideOf(host, *group, dropPoint) || (closeOutOfSight && outOfSight(host, *group))) {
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

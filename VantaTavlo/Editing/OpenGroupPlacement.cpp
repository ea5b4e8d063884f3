/*
 * Decides which group receives new graphics, then moves them there, closes the open groups or
 * beeps. The receiving group is looked up first, then tested for closing, and only then for
 * refusal. The drop preview and the paste check use the same tests without moving anything, so a
 * change to a rule belongs in the shared helpers.
 */
#include "OpenGroupPlacement.h"

#include "EditingHost.h"

#include "Preferences/PreferencesController.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <TavloUI/ViewModel/TavloViewModel.h>

namespace OpenGroupPlacement {

namespace {

// An open group comes before the focused symbol group. Passing on can climb past the outermost
// group and give null, which leaves the graphics on the canvas. With Refuse the instance itself is
// returned, so that refuses() can see it.
Group *receivingGroup(const EditingHost &host, Instances instances)
{
    Group *group = host.innermostOpenGroup();
    if (!group)
        group = focusedSymbolGroup(host);
    while (instances == Instances::PassOn && group && group->isReferenceInstance())
        group = group->group();
    return group;
}

bool refuses(const Group &group, Instances instances)
{
    return group.geometryLocked() || (instances == Instances::Refuse && group.isReferenceInstance());
}

// While symbols are edited, the preference has no effect.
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

/// Whether `group` closes instead of taking new graphics.
bool closes(const EditingHost &host, const Group &group, const QPointF *dropPoint, bool closeOutOfSight)
{
    // A locked group closes whatever the preference says; the other two tests depend on it.
    return group.isLocked() || outsideOf(host, group, dropPoint) || (closeOutOfSight && outOfSight(host, group));
}

} // namespace

bool isEditingSymbols(const EditingHost &host)
{
    // Compares identity: the model shown must be the very object the portfolio holds for its
    // symbols.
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
    Group *group = receivingGroup(host, Instances::PassOn);
    return group && !group->isLocked() && !outsideOf(host, *group, &point) ? group : nullptr;
}

Group *place(EditingHost &host, const GraphicList &graphics, const QPointF *dropPoint, bool closeOutOfSight,
             Instances instances)
{
    // Must come before the lookup, because it may open the group that receivingGroup then finds.
    host.prepareToAddGraphics();
    if (!host.graphModel() || graphics.empty())
        return nullptr;
    Group *group = receivingGroup(host, instances);
    if (!group)
        return nullptr;
    // Tested before refusal, so a locked symbol instance closes the groups instead of beeping.
    if (closes(host, *group, dropPoint, closeOutOfSight)) {
        host.closeOpenGroups();
        return nullptr;
    }
    if (refuses(*group, instances)) {
        host.beep();
        return nullptr;
    }
    VTModel *model = host.graphModel();
    GraphicList members = group->graphics();
    // The last first, each in front of the ones before, so that the list keeps its order.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        // Each graphic leaves the canvas before the group takes it. Placing A, B into a group of
        // X, Y gives A, B, X, Y.
        model->removeGraphic(*it);
        members.insert(members.begin(), *it);
    }
    group->setGraphics(members);
    return group;
}

bool refusesPastedGraphics(EditingHost &host)
{
    const Group *group = receivingGroup(host, Instances::Refuse);
    // Has to match the order of tests in place(). A group that would close does not stop the
    // paste, since the graphics then stay on the canvas. There is no drop point, so only lock and
    // visibility can close it.
    if (!group || closes(host, *group, nullptr, true) || !refuses(*group, Instances::Refuse))
        return false;
    host.beep();
    return true;
}

} // namespace OpenGroupPlacement

/*
 * Switches the selection between library shapes and free-form outlines, and recombines merged
 * groups. Both the menu item and the command rest on sort, which splits the unlocked graphics into
 * three kinds: validate turns the counts into a title and an enabled state, and run requires
 * exactly one kind before it changes anything. install ties the two to a single command
 * identifier, so one menu item serves both directions.
 */
#include "ShapePointsCommand.h"

#include "EditingCommandIds.h"
#include "EditingHost.h"
#include "NamedUndoStep.h"

#include "Shell/CommandRouter.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>

#include <QtCore/QCoreApplication>

#include <algorithm>

namespace ShapePointsCommand {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("ShapePointsCommand", text); }

bool recombine(VTModel &model, const std::shared_ptr<Group> &group, VTSelection &selection)
{
    // The merge type and the members are copied out first, because ungrouping takes apart the
    // group they come from; combineShapes then needs both to build the new shape.
    const auto type = VTModel::CombineType(group->drawMergedType());
    const GraphicList members = group->graphics();
    if (!model.ungroupGraphics({group}, selection))
        return false;
    return model.combineShapes(members, type, selection, true) != nullptr;
}

} // namespace

Candidates sort(const GraphicList &graphics, bool skipGeometryLocked)
{
    Candidates sorted;
    for (const GraphicPtr &graphic : graphics) {
        if (graphic->isLocked() || (skipGeometryLocked && graphic->geometryLocked()))
            continue;
        // A group is taken only when it is drawn merged. An ordinary group, or a graphic that is
        // neither a group nor a ShapedGraphic, lands in no list, so callers must expect three
        // empty lists from a selection that is not empty.
        if (auto *group = dynamic_cast<const Group *>(graphic.get())) {
            if (group->drawMerged())
                sorted.mergedGroups.push_back(graphic);
        } else if (auto *shaped = dynamic_cast<const ShapedGraphic *>(graphic.get())) {
            (shaped->isBezierShaped() ? sorted.customShapes : sorted.libraryShapes).push_back(graphic);
        }
    }
    return sorted;
}

void validate(const EditingHost &host, CommandState &state)
{
    const VTSelection *selection = host.selection();
    const Candidates sorted = sort(selection ? selection->selectedGraphics() : GraphicList(), true);
    const size_t editable = sorted.mergedGroups.size() + sorted.customShapes.size();
    const size_t convertible = sorted.libraryShapes.size();
    // The larger side names the item, and a tie goes to Make Points Editable. One custom and three
    // library shapes show that title, but the item stays disabled since both counts are above
    // zero; with none of either it is disabled too.
    state.title = editable <= convertible ? tr("Make Points Editable") : tr("Make Custom Shape");
    state.enabled = host.graphModel() && !host.isReadOnly() && !host.editingGraphic()
                    && (editable == 0) != (convertible == 0)
                    && host.validateCommand(EditingCommandIds::ToggleShapePointsEditable) != CommandAnswer::Disabled;
}

bool run(EditingHost &host)
{
    VTModel *model = host.graphModel();
    VTSelection *selection = host.selection();
    if (!model || !selection || host.isReadOnly())
        return false;
    const GraphicList selected = selection->selectedGraphics();
    const Candidates sorted = sort(selected, false);
    const bool merged = !sorted.mergedGroups.empty(), custom = !sorted.customShapes.empty(),
               library = !sorted.libraryShapes.empty();
    // Nothing unlocked is selected: nothing to refuse.
    if (std::none_of(selected.begin(), selected.end(),
                     [](const GraphicPtr &graphic) { return !graphic->isLocked(); }))
        return false;
    // One library and one custom shape add up to 2 and are refused. So is a lone unlocked group
    // that is not merged, which adds up to 0.
    if (int(merged) + int(custom) + int(library) != 1) {
        host.beep();
        return false;
    }
    bool complete = true;
    const QString name = library ? tr("Make Points Editable") : tr("Make Custom Shape");
    // Only one of the three lists holds anything here, so a single loop does work. The static
    // casts rely on sort having checked the types.
    namedStep(model->undoManager(), name, [&] {
        for (const GraphicPtr &graphic : sorted.libraryShapes)
            static_cast<ShapedGraphic &>(*graphic).contextMakeEditable();
        for (const GraphicPtr &graphic : sorted.customShapes)
            static_cast<ShapedGraphic &>(*graphic).contextMakeCustom();
        // Each group on its own: one that cannot be recombined beeps, the others go on.
        for (const GraphicPtr &graphic : sorted.mergedGroups) {
            // With three groups of which one fails, there is one beep, two new shapes and an
            // answer of false.
            if (!recombine(*model, std::static_pointer_cast<Group>(graphic), *selection)) {
                host.beep();
                complete = false;
            }
        }
    });
    host.redisplay();
    return complete;
}

void install(CommandContext &context, EditingHost &host)
{
    // The handlers keep this pointer, so the host must outlive the commands registered in the
    // context.
    EditingHost *target = &host;
    context.addCommand(
        EditingCommandIds::ToggleShapePointsEditable, [target](const QVariant &) { run(*target); },
        [target](CommandState &state, const QVariant &) { validate(*target, state); });
}

} // namespace ShapePointsCommand

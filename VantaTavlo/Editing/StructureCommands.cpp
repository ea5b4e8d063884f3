/*
 * Registers the commands that restructure a canvas and lays them out in menus. Most are rows of
 * one table: commands() pairs an identifier and title with a model call, install registers each
 * row with a shared validator, and run carries it out with the common checks, beep and redisplay.
 * Commands that need rules of their own, such as deleting, selecting all and the grid switches,
 * are registered separately in install. addMenuItems builds three submenus from the same table and
 * binds their actions to the router by identifier, so both sides must use the same identifiers.
 */
#include "StructureCommands.h"

#include "EditingCommandIds.h"
#include "EditingHost.h"
#include "GuideCommands.h"

#include "Canvas/CanvasCommandIds.h"
#include "Shell/CommandIds.h"
#include "Shell/CommandRouter.h"

#include <TavloUI/Palettes/PaletteType.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/TextStyles/TextToShapes.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QSet>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>

namespace StructureCommands {

namespace {

namespace Ids = EditingCommandIds;

// Free functions have no QObject::tr of their own, so the translation context is named here.
QString tr(const char *text) { return QCoreApplication::translate("StructureCommands", text); }

// The canvas's grid, made when it has none so that the switches have something to switch.
std::shared_ptr<GridInfo> gridOf(VTModel &model)
{
    // Only the switches' actions come through here. Their validators test gridInfo() for null
    // instead, so that merely showing a menu does not add a grid to the canvas.
    if (!model.gridInfo())
        model.setGridInfo(GridInfo::make());
    return model.gridInfo();
}

/// The canvas view's answer for `command`, or `fallback` where it has no rule.
bool answerOr(const EditingHost &host, const QString &command, bool fallback)
{
    // An explicit answer from the view wins in both directions; the fallback counts only for
    // Undecided. Validators that compare with Disabled instead let the view veto a command but not
    // enable it.
    const CommandAnswer answer = host.validateCommand(command);
    return answer == CommandAnswer::Undecided ? fallback : answer == CommandAnswer::Enabled;
}

// One selected graphic with an open text editor is enough to make this true.
bool isTypingText(const VTSelection &selection)
{
    for (const GraphicPtr &graphic : selection.selectedGraphics()) {
        if (auto *solid = dynamic_cast<SolidGraphic *>(graphic.get()); solid && solid->textArea()->personalEditor())
            return true;
    }
    return false;
}

} // namespace

// The table behind run, install and addMenuItems. Each function reports whether it did something,
// so calls that return a new object or a list are turned into a bool by testing for null or empty.
// The last field says whether a refusal beeps. Rows appear in their submenu in the order they have
// here.
const QList<Command> &commands()
{
    // Built once, on the first call, so the titles keep the language that is active at that
    // moment.
    static const QList<Command> list = {
        {Ids::HideGraphics, tr("Hide"),
         [](VTModel &m, VTSelection &s) { return m.hideGraphics(s.selectedGraphics()); }, false},
        {Ids::ShowGraphics, tr("Show"),
         [](VTModel &m, VTSelection &s) { return m.showGraphics(s.selectedGraphics()); }, false},
        {Ids::UnionShapes, tr("Union Shapes"),
         [](VTModel &m, VTSelection &s) { return m.unionShapesInSelection(s); }, true},
        {Ids::SubtractShapes, tr("Subtract Shapes"),
         [](VTModel &m, VTSelection &s) { return m.subtractShapesInSelection(s); }, true},
        {Ids::IntersectShapes, tr("Intersect Shapes"),
         [](VTModel &m, VTSelection &s) { return m.intersectShapesInSelection(s); }, true},
        {Ids::UncombineShapes, tr("Uncombine Shapes"),
         [](VTModel &m, VTSelection &s) { return m.uncombineShapesInSelection(s); }, false},
        {Ids::FlattenTransforms, tr("Flatten Transforms"),
         [](VTModel &m, VTSelection &s) { return m.flattenTransformsInSelection(s); }, true},
        {Ids::ConvertLineToShape, tr("Convert Line to Shape"),
         [](VTModel &m, VTSelection &s) { return m.convertSelectedLinesToShapes(s); }, false},
        {Ids::RemovePoints, tr("Remove Points"),
         [](VTModel &m, VTSelection &s) { return m.removePoints(s.selectedGraphics()); }, true},
        {Ids::SizeToFitImage, tr("Size to Fit Image"),
         [](VTModel &m, VTSelection &s) { return m.sizeSelectionToFitImage(s); }, false},
        {Ids::MakeNaturalSize, tr("Make Natural Size"),
         [](VTModel &m, VTSelection &s) { return m.makeSelectionNaturalSize(s); }, false},
        {Ids::GridCenters, tr("Center on Grid"),
         [](VTModel &m, VTSelection &s) { return m.centerSelectionOnGrid(s); }, false},
        {Ids::SizeToGrid, tr("Size to Grid"),
         [](VTModel &m, VTSelection &s) { return m.sizeSelectionToGrid(s); }, false},
        {Ids::AlignToGrid, tr("Align to Grid"),
         [](VTModel &m, VTSelection &s) { return m.adjustSelectionToGrid(s); }, false},
        {Ids::GroupAsSubgraph, tr("Group as Subgraph"),
         [](VTModel &m, VTSelection &s) { return m.groupSelectionAsSubgraph(s) != nullptr; }, true},
        {Ids::CollapseSubgraph, tr("Collapse Subgraph"),
         [](VTModel &m, VTSelection &s) { return m.collapseSubgraphsInSelection(s); }, true},
        {Ids::ExpandSubgraph, tr("Expand Subgraph"),
         [](VTModel &m, VTSelection &s) { return m.expandSubgraphsInSelection(s); }, true},
        {Ids::MakeTable, tr("Make Table"),
         [](VTModel &m, VTSelection &s) { return m.makeTableWithSelection(s) != nullptr; }, false},
        {Ids::MakeArtboard, tr("Make Artboard"),
         [](VTModel &m, VTSelection &s) { return !m.makeArtboardsFromSelection(s).empty(); }, true},
        {Ids::NewLayerFromSelection, tr("New Layer from Selection"),
         [](VTModel &m, VTSelection &s) { return m.newLayerFromSelection(s) != nullptr; }, true},
        {Ids::NewCanvasFromSelection, tr("New Canvas from Selection"),
         [](VTModel &m, VTSelection &s) { return m.newModelFromSelection(s) != nullptr; }, true},
    };
    return list;
}

// Removes the selected guides first, then the graphics. The guides are gone even when the model
// refuses to delete the graphics; such a refusal beeps, and an alert follows only if the selection
// is the whole content of a symbol.
void deleteSelection(EditingHost &host)
{
    VTModel *model = host.graphModel();
    VTSelection *selection = host.selection();
    if (!model || !selection || host.isReadOnly())
        return;
    for (const auto &guide : selection->selectedGuides())
        model->removeGuide(guide);
    selection->clearSelectedGuides();
    // With only guides selected the work is done here, and no beep follows.
    if (selection->count() == 0 || model->deleteSelection(*selection))
        return;
    host.beep();
    const GraphicPtr member = selection->selectedGraphics().front();
    const Group *group = member->group();
    // The first graphic's group stands for the whole selection, and the counts are compared: three
    // selected members of a symbol of three bring up the alert, two of three only the beep.
    if (!group || !group->isReference() || size_t(selection->count()) != group->graphics().size())
        return;
    // open() returns without waiting for the user, so the alert lives on the heap and deletes
    // itself when it is closed.
    auto *alert = new QMessageBox(QMessageBox::Warning, tr("Cannot Remove all Graphics"),
                                  tr("Cannot Remove all Graphics"), QMessageBox::Ok, host.dialogParent());
    alert->setObjectName(QStringLiteral("symbolDeleteAlert"));
    alert->setInformativeText(tr("This action would leave the symbol without any graphics."));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::ApplicationModal);
    alert->open();
}

// Picks the graphics from the narrowest scope that applies: the window's focused graphics, then
// the innermost open group, then the whole canvas. There is no read-only check, so it works in a
// read-only document as well.
void selectAll(EditingHost &host)
{
    VTModel *model = host.graphModel();
    VTSelection *selection = host.selection();
    if (!model || !selection)
        return;
    const TavloViewModel *viewModel = host.viewModel();
    // A window focused on a group (the reference-objects editor) selects the group's members.
    if (GraphicList focused = viewModel ? viewModel->focusedGraphics() : GraphicList(); !focused.empty()) {
        // Only the first focused graphic is tested for being a group. Neither branch here filters
        // out locked or hidden graphics, unlike the general case below.
        if (const auto *group = dynamic_cast<const Group *>(focused.front().get()))
            selection->clearAndSelectGraphics(group->graphics());
        else
            selection->selectGraphics(focused);
        return;
    }
    // The list is a copy, so filtering it leaves the group or the canvas as it was.
    GraphicList chosen = host.innermostOpenGroup() ? host.innermostOpenGroup()->graphics() : model->graphics();
    std::erase_if(chosen, [](const GraphicPtr &graphic) { return graphic->isLocked() || !graphic->isVisible(); });
    selection->clearAndSelectGraphics(chosen);
}

// Carries out one row of the table and answers whether it changed anything. Grouping as a subgraph
// has a follow-up: the first selected graphic is taken to be the new subgraph, and its background
// is opened for typing. An empty selection, a graphic of another type or a background that is not
// a SolidGraphic fails a cast and skips that step.
bool run(const Command &command, EditingHost &host)
{
    VTModel *model = host.graphModel();
    VTSelection *selection = host.selection();
    if (!model || !selection || host.isReadOnly())
        return false;
    // With guides selected, Align to Grid puts the guides on the grid.
    if (command.identifier == Ids::AlignToGrid && !selection->selectedGuides().empty()) {
        // Guides take precedence: graphics selected along with them are not aligned, and the
        // answer is true whatever the guides did.
        GuideCommands(host).alignGuidesToGrid();
        return true;
    }
    // A refusal is silent for rows that do not ask for the beep; the caller can still tell from
    // the answer.
    const bool changed = command.run(*model, *selection);
    if (!changed && command.beepOnRefusal)
        host.beep();
    host.redisplay();
    // A new subgraph is named at once: its background's text goes into editing.
    if (changed && command.identifier == Ids::GroupAsSubgraph)
        if (const auto subgraph = std::dynamic_pointer_cast<Subgraph>(selection->selectedGraphics().empty()
                                                                         ? nullptr
                                                                         : selection->selectedGraphics().front()))
            if (std::dynamic_pointer_cast<SolidGraphic>(subgraph->backgroundGraphic()))
                host.editText(subgraph->backgroundGraphic());
    return changed;
}

// Registers the actions with their validators. The lambdas hold a pointer to the host, which must
// outlive them, and ask it for the model and selection at each call, so they follow a change of
// canvas.
void install(CommandContext &context, EditingHost &host)
{
    EditingHost *target = &host;
    // The row is captured by value, so the action does not depend on the loop variable.
    for (const Command &command : commands())
        context.addCommand(
            command.identifier, [target, command](const QVariant &) { run(command, *target); },
            [target, identifier = command.identifier](CommandState &state, const QVariant &) {
                // Guides alone are enough to enable any row of the table; whether a command can
                // use the selection is left to the view's veto and to the command itself.
                VTSelection *selection = target->selection();
                state.enabled = target->graphModel() && !target->isReadOnly() && selection
                                && (selection->count() > 0 || !selection->selectedGuides().empty())
                                && target->validateCommand(identifier) != CommandAnswer::Disabled;
            });
    // Text to shapes: only for text that is not being typed.
    context.addCommand(
        Ids::ConvertTextToShapes,
        [target](const QVariant &) {
            VTModel *model = target->graphModel();
            VTSelection *selection = target->selection();
            if (!model || !selection || target->isReadOnly())
                return;
            // A refusal is silent.
            TextToShapes::convertTextInSelectedGraphicsToShapes(*model, *selection);
            target->redisplay();
        },
        [target](CommandState &state, const QVariant &) {
            VTModel *model = target->graphModel();
            VTSelection *selection = target->selection();
            // The order matters: the null checks come first because the later tests dereference
            // both pointers.
            state.enabled = model && selection && !target->isReadOnly() && !isTypingText(*selection)
                            && TextToShapes::graphicsHaveConvertibleText(*model, selection->selectedGraphics())
                            && target->validateCommand(Ids::ConvertTextToShapes) != CommandAnswer::Disabled;
        });
    // The active layer goes with its graphics; a canvas keeps at least one layer.
    context.addCommand(
        Ids::DeleteActiveLayer,
        [target](const QVariant &) {
            VTModel *model = target->graphModel();
            VTLayer *layer = model ? model->activeLayer() : nullptr;
            // A missing model also gives a null layer, so the first test covers both and
            // deleteLayers is reached only with a valid model.
            if (!layer || target->isReadOnly() || !model->deleteLayers({layer}))
                target->beep();
            target->redisplay();
        },
        [target](CommandState &state, const QVariant &) {
            VTModel *model = target->graphModel();
            // With one layer the item is disabled, with two it is enabled. The title is chosen
            // separately, and a null active layer fails the cast and gets the plain wording.
            state.enabled = model && !target->isReadOnly() && model->activeLayer() && model->layers().size() > 1
                            && target->validateCommand(Ids::DeleteActiveLayer) != CommandAnswer::Disabled;
            // A shared layer's instance goes from this canvas only.
            if (model)
                state.title = dynamic_cast<const VTLayerClone *>(model->activeLayer()) ? tr("Delete Active Layer from This Canvas")
                                                                                       : tr("Delete Active Layer");
        });
    // Delete: the selected guides and graphics; a refusal beeps, and says why when it would
    // empty a symbol.
    context.addCommand(
        CommandIds::Delete, [target](const QVariant &) { deleteSelection(*target); },
        [target](CommandState &state, const QVariant &) {
            const VTSelection *selection = target->selection();
            // The selection test is only the fallback. When the view answers Enabled or Disabled,
            // that decides, even with nothing selected.
            state.enabled = answerOr(*target, CommandIds::Delete, selection && !target->isReadOnly()
                                                                     && (selection->count() > 0 || !selection->selectedGuides().empty()));
        });
    // Select All: the focused graphics when there are any, else what is visible and unlocked.
    context.addCommand(
        CommandIds::SelectAll, [target](const QVariant &) { selectAll(*target); },
        [target](CommandState &state, const QVariant &) {
            // Needs no selection, only a canvas, unless the view has an answer of its own.
            state.enabled = answerOr(*target, CommandIds::SelectAll, target->graphModel() != nullptr);
        });
    // Switches of the canvas's grid and the document's page breaks.
    const std::pair<QString, std::function<void(VTModel &)>> switches[] = {
        {QStringLiteral("arrange.toggleSnapsToGrid"),
         [](VTModel &m) { gridOf(m)->setSnapsToGrid(!gridOf(m)->snapsToGrid()); }},
        {QStringLiteral("view.toggleGrid"), [](VTModel &m) { gridOf(m)->setShowsGrid(!gridOf(m)->showsGrid()); }},
        {QStringLiteral("view.togglePageBreaks"),
         [](VTModel &m) {
             // Page breaks belong to the portfolio, so the switch acts on the whole document and
             // does nothing for a canvas without one.
             if (VTPortfolio *portfolio = m.portfolio())
                 portfolio->setPageBreaksVisible(!portfolio->pageBreaksVisible());
         }},
    };
    // The array ends with this function, so each lambda takes its own copy of the identifier and
    // of the function.
    for (const auto &[identifier, flip] : switches)
        context.addCommand(
            identifier,
            [target, flip = flip](const QVariant &) {
                if (VTModel *model = target->graphModel()) {
                    flip(*model);
                    target->redisplay();
                }
            },
            [target, identifier = identifier](CommandState &state, const QVariant &) {
                VTModel *model = target->graphModel();
                state.enabled = model != nullptr;
                bool on = false;
                // The state is looked up by identifier, and whatever is not one of the two grid
                // switches is read as page breaks. A further switch in the array needs a branch of
                // its own here. A canvas without a grid shows both grid switches as off.
                if (model && identifier == u"arrange.toggleSnapsToGrid")
                    on = model->gridInfo() && model->gridInfo()->snapsToGrid();
                else if (model && identifier == u"view.toggleGrid")
                    on = model->gridInfo() && model->gridInfo()->showsGrid();
                else if (model && model->portfolio())
                    on = model->portfolio()->pageBreaksVisible();
                state.state = on ? CommandState::Check::On : CommandState::Check::Off;
            });
}

// Fills the three submenus and attaches each to the router once its items are in. The titles given
// here are starting texts; a validator that sets state.title, as the one for deleting the active
// layer does, supplies its own.
void addMenuItems(QMenu &menu, CommandRouter &router)
{
    // The identifier doubles as the object name, so an action can be found by the command it runs.
    auto add = [&router](QMenu *submenu, const QString &identifier, const QString &title) {
        QAction *action = submenu->addAction(title);
        action->setObjectName(identifier);
        router.bindAction(action, identifier);
    };
    QMenu *shapes = menu.addMenu(tr("Shapes"));
    QMenu *grid = menu.addMenu(tr("Grid"));
    QMenu *structure = menu.addMenu(tr("Structure"));
    // These rows are listed by name because the test on the identifier's text below cannot tell
    // them apart from shape commands.
    const QSet<QString> structureCommands {Ids::GroupAsSubgraph, Ids::CollapseSubgraph, Ids::ExpandSubgraph,
                                           Ids::MakeTable, Ids::MakeArtboard, Ids::NewLayerFromSelection,
                                           Ids::NewCanvasFromSelection};
    for (const Command &command : commands()) {
        // The set is asked first, then the word "grid" in any case, and the rest goes to Shapes. A
        // new row therefore lands under Shapes unless it is added to the set or its identifier
        // contains that word.
        QMenu *submenu = structureCommands.contains(command.identifier)                     ? structure
                         : command.identifier.contains(u"grid", Qt::CaseInsensitive) ? grid
                                                                                          : shapes;
        add(submenu, command.identifier, command.title);
    }
    add(structure, Ids::DeleteActiveLayer, tr("Delete Layer"));
    // The canvas view's own table and layout commands.
    structure->addSeparator();
    add(structure, CanvasCommandIds::InsertTableRow, tr("Insert Table Row"));
    add(structure, CanvasCommandIds::InsertTableColumn, tr("Insert Table Column"));
    add(structure, CanvasCommandIds::SelectTableRow, tr("Select Table Row"));
    add(structure, CanvasCommandIds::SelectTableColumn, tr("Select Table Column"));
    structure->addSeparator();
    add(structure, CanvasCommandIds::AutoLayout, tr("Lay Out Diagram"));
    add(structure, CanvasCommandIds::AutoLayoutSelection, tr("Apply Diagram Layout"));
    // The layout palette, where the diagram's layout is set up.
    QAction *configure = structure->addAction(tr("Configure Diagram Layout"));
    // Built without the helper because the command shows palettes in general: the action's data
    // says which one, and the object name is its own instead of the shared identifier.
    configure->setObjectName(QStringLiteral("configureDiagramLayout"));
    configure->setData(PaletteTypes::rawValue(PaletteType::layout));
    router.bindAction(configure, CommandIds::ShowPalette);
    router.attachMenu(structure);
    // One item for both directions; ShapePointsCommand::validate sets the title to Make Custom
    // Shape when that is what the selection calls for.
    add(shapes, Ids::ToggleShapePointsEditable, tr("Make Points Editable"));
    add(shapes, Ids::ConvertTextToShapes, tr("Convert Text to Shapes"));
    add(shapes, Ids::EditCropping, tr("Mask Image"));
    // These identifiers are plain strings and must match the ones in install's array of switches
    // letter for letter, or the items would not reach their commands.
    add(grid, QStringLiteral("arrange.toggleSnapsToGrid"), tr("Snap to Grid"));
    add(grid, QStringLiteral("view.toggleGrid"), tr("Show Grid"));
    add(grid, QStringLiteral("view.togglePageBreaks"), tr("Show Page Breaks"));
    router.attachMenu(shapes);
    router.attachMenu(grid);
}

} // namespace StructureCommands

/*
 * Turns the command names of menu items in the layers outline into checks and actions on the
 * current canvas. A command arrives as a QAction, whose object name is the command and whose data
 * is its argument, or as a name with a QVariant. Validation and execution both work out the target
 * rows from the click and the selection, and both try the layer commands before the graphic
 * commands. Targets and canvas are looked up afresh through the coordinator each time, so
 * validation hands nothing on to execution. Changes then go to the model, the canvas selection or
 * the window controller. The Delete key and pasted data come in through two methods of their own
 * at the end.
 */
#include "LayersSidebarCommands.h"

#include <TavloUI/Pasteboard/PasteboardHelper.h>
#include <TavloUI/Pasteboard/PasteboardMimeData.h>
#include <TavloUI/Pasteboard/PasteboardTypes.h>
#include <TavloUI/Styles/VTStyleMatrix.h>
#include <TavloUI/Inspectors/Themes/GraphicThemeViewModel.h>
#include <TavloUI/Palettes/PaletteType.h>
#include <TavloUI/Sidebar/GraphicRowControls.h>
#include <TavloUI/Sidebar/LayersOutlineCoordinator.h>
#include <TavloUI/Sidebar/PaletteNSOutlineView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/TavloViewModelTypes.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Model/CommandSupport.h>
#include <TavloShapes/Model/GraphicDuplication.h>
#include <TavloShapes/Model/GroupMembers.h>
#include <TavloShapes/Model/SharedLayerCommands.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QItemSelectionModel>
#include <QtCore/QMimeData>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <algorithm>
#include <functional>

namespace {

using Check = Qt::CheckState;

// The graphics that may be grouped together: the editable top-level ones of `canvas`.
GraphicList groupableGraphics(const VTModel &canvas, const GraphicList &graphics)
{
    return CommandSupport::editableGraphics(canvas, graphics, true);
}

// The groups of `graphics` that the canvas ungroups: those it may change, with members, at the
// top level or inside a group whose members may change.
GraphicList ungroupableGraphics(const VTModel &canvas, const GraphicList &graphics)
{
    // Passing false lets in graphics inside groups as well, which is why the next step has to drop
    // those whose group keeps its members. With true, as for grouping, nested groups would not be
    // offered at all.
    GraphicList groups = GraphicRowControls::ungroupableGraphics(CommandSupport::editableGraphics(canvas, graphics, false));
    std::erase_if(groups, [](const GraphicPtr &g) { return GroupMembers::inGroupKeepingItsMembers(*g); });
    return groups;
}

// A change of each graphic in row order, as one undo step.
void changeEach(VTModel &canvas, const QString &actionName, const GraphicList &graphics,
                const std::function<void(Graphic &)> &change)
{
    // Returning before runCommand means that an empty list opens no command, so undo gets no step
    // that changes nothing.
    if (graphics.empty())
        return;
    CommandSupport::runCommand(canvas, actionName, [&] {
        for (const GraphicPtr &graphic : graphics)
            change(*graphic);
    });
}

// The row numbers from the top level down: rows compare in the order the list shows them.
std::vector<int> pathOf(QModelIndex index)
{
    // Vectors compare element by element, and a prefix sorts before the longer path. Child 2 of
    // top row 0 gives {0, 2}: it comes after its parent {0} and before the next top row {1}, just
    // as the list shows them. Comparing row() alone would mix rows of different parents.
    std::vector<int> path;
    for (; index.isValid(); index = index.parent())
        path.insert(path.begin(), index.row());
    return path;
}

// Off for none of `count`, on for all, mixed otherwise.
void setStateFrom(QAction &item, qsizetype having, qsizetype count)
{
    // With 3 graphics of which 2 match, the item is unchecked but its checkState property is
    // PartiallyChecked; with 3 of 3 both say checked. QAction has no mixed state of its own, hence
    // the extra property. For 0 of 0 the test for zero comes first, so the property says
    // Unchecked, in line with the count > 0 test above it.
    item.setCheckable(true);
    item.setChecked(count > 0 && having == count);
    item.setProperty("checkState", having == 0 ? int(Check::Unchecked) : having == count ? int(Check::Checked) : int(Check::PartiallyChecked));
}

// A null layer gives false, since dynamic_cast of a null pointer is null. Callers use this to pass
// the first target without testing it: no target is simply not a clone.
bool isClone(const VTLayer *layer)
{
    return dynamic_cast<const VTLayerClone *>(layer) != nullptr;
}

// The result borrows: its pointers are good while the shared pointers in `layers`, or other
// owners, keep the layers alive. Callers hold on to their vector until the window or model call
// returns.
std::vector<VTLayer *> raw(const std::vector<VTLayerPtr> &layers)
{
    std::vector<VTLayer *> plain;
    for (const VTLayerPtr &layer : layers)
        plain.push_back(layer.get());
    return plain;
}

// The check mark in validate() and the switch in perform() both go through this lookup, so they
// read and write the same preference.
VFPreference *thumbnailsPreference()
{
    return VFPreference::preferenceForKey(LayerViewDisplayThumbnailsPreference, true);
}


// Cut, Delete and the Delete key leave locked layers where they are.
std::vector<VTLayerPtr> unlocked(std::vector<VTLayerPtr> layers)
{
    std::erase_if(layers, [](const VTLayerPtr &layer) { return layer->isLocked(); });
    return layers;
}

} // namespace

// One list serves three purposes: the formats written when graphics or layers are copied, the
// formats that enable pasting on a layer, and those addItemsFromPasteboard() accepts. A type added
// here changes all of them. The layer type is not part of it and is tested separately wherever it
// matters.
QStringList LayersSidebarCommands::pasteBoardTypes()
{
    return {PasteboardTypes::GraphicsPasteboardType, PasteboardTypes::PDF, PasteboardTypes::PNG, PasteboardTypes::TIFF};
}

LayersSidebarCommands::LayersSidebarCommands(PaletteOutlineViewCoordinator &coordinator) : m_coordinator(coordinator) {}

TavloViewModel *LayersSidebarCommands::viewModel() const
{
    return m_coordinator.viewModel();
}

// Null without a view model. validate(), perform() and deleteSelection() test this first, and the
// helpers they call then use the canvas without asking again.
VTModel *LayersSidebarCommands::canvas() const
{
    return viewModel() ? viewModel()->currentModel() : nullptr;
}

VTSelection *LayersSidebarCommands::canvasSelection() const
{
    return viewModel() ? viewModel()->currentSelection() : nullptr;
}

WindowControllerInterface *LayersSidebarCommands::windowController() const
{
    return viewModel() ? viewModel()->tavloWindowController() : nullptr;
}

// Three things must hold: there is a canvas, its portfolio is not read-only, and the view model is
// not read-only. A canvas without a portfolio passes the second test. viewModel() needs no null
// test of its own here, because a canvas can only have come from one.
bool LayersSidebarCommands::writable() const
{
    const VTModel *model = canvas();
    return model && !(model->portfolio() && model->portfolio()->readOnly()) && !viewModel()->readOnly();
}

// Targets --------------------------------------------------------------------------------------------

std::vector<const void *> LayersSidebarCommands::selectedRows(bool layers) const
{
    // Gives the selected rows in the order of the list, from top to bottom. With `layers` set the
    // graphics' rows are skipped, otherwise the layers' rows are, so a mixed selection answers
    // both questions. The addresses returned own nothing; layersOf() and graphicsOf() turn them
    // back into owning pointers.
    PaletteNSOutlineView *view = m_coordinator.outlineView();
    if (!view || !view->selectionModel())
        return {};
    QModelIndexList rows = view->selectionModel()->selectedRows();
    // The sort matters because the selection model does not promise rows in display order, while
    // several commands treat the first target specially: it gives the new state of a toggle, the
    // place of a new layer and the destination of a paste.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return pathOf(a) < pathOf(b); });
    std::vector<const void *> items;
    for (const QModelIndex &index : rows) {
        if (layers) {
            if (const VTLayerPtr layer = m_coordinator.layerAt(index))
                items.push_back(layer.get());
        } else if (const GraphicPtr graphic = m_coordinator.graphicAt(index)) {
            items.push_back(graphic.get());
        }
    }
    return items;
}

std::vector<const void *> LayersSidebarCommands::targetRows(bool layers) const
{
    // Follows the usual rule of context menus: a click on a selected row means the whole
    // selection, a click on another row means that row alone. With rows 1 and 2 selected, a click
    // on 2 targets both and a click on 5 targets just 5. Without a clicked row there are no
    // targets, and callers that want the selection instead must ask for it themselves.
    PaletteNSOutlineView *view = m_coordinator.outlineView();
    const QModelIndex clicked = view ? view->clickedIndex() : QModelIndex();
    if (!clicked.isValid())
        return {};
    // The test needs the parent too, as row numbers start again at 0 under each parent.
    if (view->selectionModel() && view->selectionModel()->isRowSelected(clicked.row(), clicked.parent()))
        return selectedRows(layers);
    if (layers) {
        if (const VTLayerPtr layer = m_coordinator.layerAt(clicked))
            return {layer.get()};
    } else if (const GraphicPtr graphic = m_coordinator.graphicAt(clicked)) {
        return {graphic.get()};
    }
    return {};
}

namespace {

// Looks each address up in the outline again instead of casting it back, so the caller gets a
// pointer that shares ownership. An address that no longer leads to a layer is dropped, and the
// result can be shorter than `rows`. The order is kept.
std::vector<VTLayerPtr> layersOf(const PaletteOutlineViewCoordinator &coordinator, const std::vector<const void *> &rows)
{
    std::vector<VTLayerPtr> layers;
    for (const void *item : rows)
        if (VTLayerPtr layer = coordinator.layerAt(coordinator.indexOfItem(item)))
            layers.push_back(std::move(layer));
    return layers;
}

// The counterpart of layersOf() for graphics, with the same dropping of addresses that lead
// nowhere and the same order.
GraphicList graphicsOf(const PaletteOutlineViewCoordinator &coordinator, const std::vector<const void *> &rows)
{
    GraphicList graphics;
    for (const void *item : rows)
        if (GraphicPtr graphic = coordinator.graphicAt(coordinator.indexOfItem(item)))
            graphics.push_back(std::move(graphic));
    return graphics;
}

} // namespace

std::vector<VTLayerPtr> LayersSidebarCommands::targetLayers() const
{
    return layersOf(m_coordinator, targetRows(true));
}

GraphicList LayersSidebarCommands::targetGraphics() const
{
    return graphicsOf(m_coordinator, targetRows(false));
}

// Ignores the clicked row, unlike targetLayers(). It serves the Delete key and is the fallback for
// copying and pasting when no row was clicked.
std::vector<VTLayerPtr> LayersSidebarCommands::selectedLayers() const
{
    return layersOf(m_coordinator, selectedRows(true));
}

GraphicList LayersSidebarCommands::selectedGraphics() const
{
    return graphicsOf(m_coordinator, selectedRows(false));
}

std::vector<VTLayerPtr> LayersSidebarCommands::selectedUnlockedLayers() const
{
    return unlocked(selectedLayers());
}

// Leaves out graphics that are locked or whose geometry is locked. Deleting, cutting, duplicating
// and moving pass through here, so a mixed selection acts on the free graphics and leaves the
// others alone. The test looks at the graphic's own flags and not at those of its layer.
GraphicList LayersSidebarCommands::editableGraphics(const GraphicList &graphics)
{
    GraphicList editable;
    for (const GraphicPtr &graphic : graphics)
        if (!graphic->isLocked() && !graphic->geometryLocked())
            editable.push_back(graphic);
    return editable;
}

// Validation -----------------------------------------------------------------------------------------

bool LayersSidebarCommands::validate(QAction &item) const
{
    // Besides answering whether the item is enabled, this sets its check mark and properties, so
    // it has to run before the menu shows. Without a canvas everything is off, even the thumbnails
    // switch, which matches perform() doing nothing then.
    if (!canvas())
        return false;
    const QString command = item.objectName();
    // An item without an object name carries no command for this class and stays enabled.
    if (command.isEmpty())
        return true;
    if (command == DisplayThumbnails) {
        item.setCheckable(true);
        item.setChecked(thumbnailsPreference()->boolValue());
        return true;
    }
    // The layer comes from the item's data, not from the clicked row. It is compared with the
    // active layer of its own model, so a layer that has no model stays unchecked.
    if (command == ActiveLayer) {
        auto *layer = item.data().value<VTLayer *>();
        if (!layer)
            return false;
        item.setCheckable(true);
        item.setChecked(layer->model() && layer->model()->activeLayer() == layer);
        return true;
    }
    if (command == RevealCanvasSelection)
        return canvasSelection() && !canvasSelection()->selectedGraphics().empty();
    // An empty optional means that the name is no layer command, which differs from a false that
    // says disabled. Only then is the graphic half asked, and it answers true for names it has no
    // rule for.
    if (const std::optional<bool> layerCommand = validateLayerCommand(command, item))
        return *layerCommand;
    return validateGraphicCommand(command, item);
}

// Used by validation and again just before the move, so both apply the same conditions. It looks
// at the canvas selection, not at the rows of the list, and tests the portfolio of the target
// layer's model.
bool LayersSidebarCommands::mayMoveSelectionTo(const VTLayer *target) const
{
    const VTModel *model = target ? target->model() : nullptr;
    const VTSelection *selection = canvasSelection();
    if (!model || !model->portfolio() || !selection || !model->layerTakesGraphics(target) || model->portfolio()->readOnly()
        || model->isMasterModel())
        return false;
    // One movable graphic is enough. Locked graphics, members of groups and graphics without a
    // layer do not count. If a locked graphic on another layer and a free one already on the
    // target are selected, the answer is false; add a free one from another layer and it becomes
    // true.
    for (const GraphicPtr &graphic : selection->selectedGraphics()) {
        if (graphic->isLocked() || graphic->group() || !graphic->layer())
            continue;
        if (graphic->layer() != target)
            return true;
    }
    return false;
}

std::optional<bool> LayersSidebarCommands::validateLayerCommand(const QString &command, QAction &item) const
{
    const std::vector<VTLayerPtr> layers = targetLayers();
    const VTLayer *first = layers.empty() ? nullptr : layers.front().get();
    // Cut and Delete leave the canvas a layer, and never start with a locked one.
    const auto mayRemove = [&] {
        // Only the first target's lock is tested here; execution filters out the other locked
        // ones. On a canvas of 3 layers, 2 targets pass (2 < 3) while 3 targets do not (3 < 3
        // fails), so a layer remains.
        return writable() && first && !first->isLocked() && first->model() && first->model()->layers().size() >= 2
               && layers.size() < first->model()->layers().size();
    };
    // Takes a test for one layer and sets the item's mark from how many targets pass it. The
    // qsizetype cast fits the count to setStateFrom().
    const auto stateOf = [&](auto having) {
        setStateFrom(item, std::count_if(layers.begin(), layers.end(), having), qsizetype(layers.size()));
    };
    // Canvases that hold a master, and the canvas of reference graphics, get no further layers.
    // The portfolio may be null, in which case the second rule does not apply.
    if (command == NewLayerAtLayer || command == NewSharedLayerAtLayer) {
        const VTModel *model = canvas();
        const VTPortfolio *portfolio = model->portfolio();
        return writable() && !model->isMasterModel() && !(portfolio && portfolio->referenceGraphicsModel().get() == model);
    }
    if (command == CutLayers || command == DeleteLayers)
        return mayRemove();
    if (command == CopyLayers)
        return !layers.empty();
    // Copied layers are accepted as well as plain graphics in one of the shared formats. The
    // clipboard can have no data object at all, hence the null test before any format is looked
    // up.
    if (command == PasteLayers) {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        if (!writable() || !data)
            return false;
        const QStringList graphics = pasteBoardTypes();
        return data->hasFormat(PasteboardTypes::LayerPasteboardType)
               || std::any_of(graphics.begin(), graphics.end(), [data](const QString &type) { return data->hasFormat(type); });
    }
    if (command == DuplicateLayers)
        return writable() && !layers.empty();
    if (command == DeleteClonedLayers || command == DeleteAllClonedLayers)
        return writable() && isClone(first);
    if (command == SelectAllInLayer)
        return !layers.empty();
    if (command == MoveSelectedGraphicsToLayer)
        return mayMoveSelectionTo(first);
    if (command == MergeLayerDown) {
        if (!writable() || !first || isClone(first) || !first->model())
            return false;
        // The combined list runs from top to bottom, so the element after a layer is the one below
        // it. The last layer has nothing below and cannot merge, and a clone can be neither the
        // upper nor the lower half of a merge.
        const std::vector<VTLayerPtr> combined = first->model()->combinedLayers();
        const auto at = std::find_if(combined.begin(), combined.end(), [first](const VTLayerPtr &l) { return l.get() == first; });
        return at != combined.end() && at + 1 != combined.end() && !isClone((at + 1)->get());
    }
    if (command == ToggleLayerVisible || command == ToggleLayerPrint || command == ToggleLayerLocked
        || command == ToggleLayerShared || command == ToggleLayerArtboard) {
        if (layers.empty())
            return false;
        // The lock item counts the layers that are not locked, so its check mark stands for
        // unlocked: with 1 of 3 targets locked it is mixed. The marks are set before the write
        // check, so a read-only document still shows the right state on a disabled item.
        if (command == ToggleLayerVisible)
            stateOf([](const VTLayerPtr &l) { return l->isVisible(); });
        else if (command == ToggleLayerPrint)
            stateOf([](const VTLayerPtr &l) { return l->isPrintable(); });
        else if (command == ToggleLayerLocked)
            stateOf([](const VTLayerPtr &l) { return !l->isLocked(); });
        else if (command == ToggleLayerShared)
            stateOf([](const VTLayerPtr &l) { return isClone(l.get()); });
        else
            stateOf([](const VTLayerPtr &l) { return l->isArtboardLayer(); });
        return writable();
    }
    return std::nullopt;
}

bool LayersSidebarCommands::validateGraphicCommand(const QString &command, QAction &item) const
{
    const GraphicList graphics = targetGraphics();
    VTModel *model = canvas();
    const VTPortfolio *portfolio = model->portfolio();
    const VTModel *reference = portfolio ? portfolio->referenceGraphicsModel().get() : nullptr;
    const bool onReferenceCanvas = reference && reference == model;
    // False for an empty target list, so the commands that rely on it are off when no graphic row
    // is targeted.
    const auto any = [&](auto test) { return std::any_of(graphics.begin(), graphics.end(), test); };
    // Null unless exactly one graphic is targeted. A dynamic_cast of null gives null, so the style
    // commands below turn off for none or several without a count test.
    const Graphic *single = graphics.size() == 1 ? graphics.front().get() : nullptr;
    // Counts what is left after filtering, not the targets: of two graphics with one not editable,
    // a single one remains and grouping is off. Being a lambda, the filter runs only for the
    // commands that ask.
    const auto groupable = [&] { return groupableGraphics(*model, graphics).size() > 1; };
    const bool canChange = writable();

    // An open table takes no pasted graphics from here. The cast gives null both for no open group
    // and for a group of another kind, and both allow the paste.
    if (command == PasteGraphicsAbove) {
        const WindowControllerInterface *window = windowController();
        return canChange && window && !dynamic_cast<const TableGroup *>(window->openGroup())
               && PasteboardHelper::holdsPastableGraphics(QGuiApplication::clipboard()->mimeData());
    }
    if (command == PasteObjectStyle) {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        return canChange && data && data->hasFormat(VTStyleMatrix::GraphicStyleType)
               && any([](const GraphicPtr &g) { return !g->isLocked(); });
    }
    if (command == SaveObjectStyle)
        return dynamic_cast<const SolidGraphic *>(single) != nullptr;
    if (command == SaveTextStyle) {
        const auto *solid = dynamic_cast<const SolidGraphic *>(single);
        return solid && !solid->textArea()->isEmpty();
    }
    if (command == SaveLineStyle)
        return dynamic_cast<const LineGraphic *>(single) != nullptr;
    if (command == ClearTheme) {
        item.setProperty("indentation", 1);
        return canChange && model->theme();
    }
    if (command == SetThemeStyleToBase || command == SetThemeStyleToVariant) {
        item.setProperty("indentation", 1);
        // One graphic that follows the theme is enough to enable the item, yet the mark below is
        // counted over all targets, whether they follow or not.
        if (!model->theme() || !any([](const GraphicPtr &g) { return g->followTheme(); }))
            return false;
        // The base style is treated as a variant with a reserved index; the others bring their
        // index in the item's data. If 2 of 3 targets have that index, the item shows the mixed
        // state.
        const int variant = command == SetThemeStyleToBase ? Graphic::noThemeVariant : item.data().toInt();
        setStateFrom(item,
                     std::count_if(graphics.begin(), graphics.end(),
                                   [variant](const GraphicPtr &g) { return g->themeVariantIndex() == variant; }),
                     qsizetype(graphics.size()));
        return canChange;
    }
    if (command == ClearLocalChanges)
        return canChange && GraphicThemeViewModel::hasThemeStyleOverrides(graphics);
    if (command == SelectSimilar || command == SelectConnected) {
        // Runs the same search as execution would. The item is off when the search finds nothing
        // or just returns the list it started from.
        const GraphicList found = command == SelectSimilar ? model->similarGraphics(graphics) : model->relatedGraphics(graphics);
        return !found.empty() && found != graphics;
    }
    if (command == Unlock)
        return canChange && any([](const GraphicPtr &g) { return g->isLocked(); });
    if (command == Lock)
        return canChange && any([](const GraphicPtr &g) { return !g->isLocked(); });
    if (command == Hide)
        return canChange && any([](const GraphicPtr &g) { return g->isVisible(); });
    if (command == Show)
        return canChange && any([](const GraphicPtr &g) { return !g->isVisible(); });
    if (command == Group || command == GroupAsTable || command == GroupAsSubgraph)
        return canChange && groupable();
    if (command == Ungroup)
        return canChange && !ungroupableGraphics(*model, graphics).empty();
    if (command == CollapseSubgraph || command == ExpandSubgraph) {
        // Expanding needs a collapsed subgraph and collapsing an open one, so a mixed selection
        // enables both items. Execution picks the subgraphs by the same comparison.
        const bool collapsed = command == ExpandSubgraph;
        return canChange && any([collapsed](const GraphicPtr &g) {
                   const auto *subgraph = dynamic_cast<const Subgraph *>(g.get());
                   return subgraph && subgraph->isCollapsed() == collapsed;
               });
    }
    if (command == MoveGraphicsToLayer) {
        auto *layer = item.data().value<VTLayer *>();
        if (!layer)
            return false;
        // The mark is set before the answer, so the submenu shows where the graphics are even when
        // they may not move. A layer holding 1 of 2 targets is shown as mixed.
        setStateFrom(item,
                     std::count_if(graphics.begin(), graphics.end(), [layer](const GraphicPtr &g) { return g->layer() == layer; }),
                     qsizetype(graphics.size()));
        return canChange && !onReferenceCanvas && model->layerTakesGraphics(layer);
    }
    if (command == MoveGraphicsToCanvas) {
        auto *destination = item.data().value<VTModel *>();
        if (!destination || onReferenceCanvas)
            return false;
        item.setCheckable(true);
        // The current canvas is checked but not disabled by this; choosing it does nothing, since
        // execution skips a destination equal to the current canvas.
        item.setChecked(destination == model);
        return canChange;
    }
    if (command == NewLayerFromGraphics || command == NewCanvasFromGraphics)
        return canChange && !onReferenceCanvas;
    if (command == CreateReferenceObjects) {
        const Graphic *first = graphics.empty() ? nullptr : graphics.front().get();
        if (!first || first->isReferenceInstance())
            return false;
        // Only the first target is examined. A graphic that already has its master on the
        // document's canvas of symbols is refused; one without a reference, or whose reference
        // lies on some other canvas, is accepted.
        const GraphicPtr referenced = first->referenceGraphic();
        const VTModel *referenceCanvas = referenced && referenced->layer() ? referenced->layer()->model() : nullptr;
        // A document gets its canvas of symbols with its first symbol: a graphic that is no
        // symbol's master may become one.
        const VTPortfolio *shown = viewModel()->portfolio.get();
        const VTModel *symbols = shown ? shown->referenceGraphicsModel().get() : nullptr;
        return canChange && (!referenceCanvas || referenceCanvas != symbols);
    }
    // Changes of the document need one that may change; copies, reveals and zooms do not.
    if (command == CutGraphics || command == DuplicateGraphics || command == DeleteGraphics || command == NewLayer
        || command == NewSharedLayer)
        return canChange;
    return true;
}

// Commands -------------------------------------------------------------------------------------------

void LayersSidebarCommands::perform(const QAction &item)
{
    perform(item.objectName(), item.data());
}

// This does not call validate(), so a command may arrive here from elsewhere than an enabled menu
// item. The branches below therefore repeat the checks they depend on, such as writable(), a
// window or a non-empty list.
void LayersSidebarCommands::perform(const QString &command, const QVariant &argument)
{
    if (!canvas())
        return;
    if (command == DisplayThumbnails) {
        thumbnailsPreference()->setBoolValue(!thumbnailsPreference()->boolValue());
        return;
    }
    if (command == RevealCanvasSelection) {
        m_coordinator.revealCanvasSelection();
        return;
    }
    if (command == ActiveLayer) {
        if (auto *layer = argument.value<VTLayer *>())
            canvas()->setActiveLayer(layer);
        return;
    }
    // Both halves run for each remaining command, and each ignores the names it does not know. An
    // early return in the first half ends only that half. A name handled in both would be carried
    // out twice, so a new command belongs in one of them.
    performLayerCommand(command, argument);
    performGraphicCommand(command, argument);
}

void LayersSidebarCommands::announceNewLayer(VTLayer *layer)
{
    // Expects the list to be reloaded already: both callers do so first, because the layer needs a
    // row before it can be expanded and selected. Null, meaning that no layer was made, is
    // ignored.
    if (!layer)
        return;
    if (PaletteNSOutlineView *view = m_coordinator.outlineView())
        if (const QModelIndex index = m_coordinator.indexOfLayer(layer); index.isValid())
            view->expand(index);
    // The list selects the new layer and starts renaming it.
    NotificationCenter::defaultCenter().post(PaletteNSOutlineView::SelectAndEditLayerNotification, viewModel(),
                                             {{PaletteNSOutlineView::SelectAndEditLayerKey, QVariant::fromValue(layer)}});
}

void LayersSidebarCommands::newLayerNextTo(VTLayer *reference, bool shared, bool activate)
{
    VTModel *model = canvas();
    if (!writable())
        return;
    // Remembered before anything changes, as the active layer is used as the place marker for the
    // new one and must be put back when the creation fails or `activate` is false.
    VTLayer *previous = model->activeLayer();
    // The canvas makes a new layer above its active layer: the reference first becomes active.
    if (reference && reference->model() == model && !isClone(reference))
        model->setActiveLayer(reference);
    VTLayer *made = shared ? model->newSharedLayer() : model->newLayer();
    if (!made) {
        model->setActiveLayer(previous);
        return;
    }
    // From a graphic's row the new layer should not take over, so the earlier active layer
    // returns, provided it still belongs to this canvas. From a layer's row `activate` is true and
    // the new layer stays active.
    if (!activate && previous && previous->model() == model)
        model->setActiveLayer(previous);
    // The order counts: the reload gives the new layer its row, and the announcement then looks
    // that row up.
    m_coordinator.reload();
    announceNewLayer(made);
}

void LayersSidebarCommands::copyGraphicsAs(const GraphicList &graphics, const QStringList &types) const
{
    WindowControllerInterface *window = windowController();
    if (!window || graphics.empty())
        return;
    // Ownership splits here: QClipboard takes over the object handed to setMimeData(), so it is
    // deleted only on the path where the clipboard did not get it. Deleting it in both cases would
    // free it twice.
    auto *data = new PasteboardMimeData;
    // A copy that holds nothing leaves the clipboard as it was.
    if (window->copyGraphics(graphics, types, 1.0, *data) && !data->formats().isEmpty())
        QGuiApplication::clipboard()->setMimeData(data);
    else
        delete data;
}

void LayersSidebarCommands::copyLayers(const std::vector<VTLayerPtr> &layers) const
{
    if (layers.empty())
        return;
    // The layers' graphics first (for a paste on a canvas and for other programs), then the layers.
    GraphicList graphics;
    std::vector<const VTLayer *> copied;
    for (const VTLayerPtr &layer : layers) {
        const GraphicList own = shownGraphics(*layer);
        graphics.insert(graphics.end(), own.begin(), own.end());
        copied.push_back(layer.get());
    }
    // One data object carries both forms, so a paste can choose between the layers and their plain
    // graphics. Layers without graphics skip the first part but are still put on the clipboard as
    // layers.
    auto *data = new PasteboardMimeData;
    if (WindowControllerInterface *window = windowController(); window && !graphics.empty())
        window->copyGraphics(graphics, pasteBoardTypes(), 1.0, *data);
    PasteboardHelper().loadLayers(copied, *data);
    QGuiApplication::clipboard()->setMimeData(data);
}

void LayersSidebarCommands::pasteLayers()
{
    VTModel *model = canvas();
    const std::vector<VTLayerPtr> layers = targetLayers();
    // The first target decides where the paste goes, with the active layer standing in when no
    // layer row is targeted. Without either, or in a read-only document, nothing happens.
    VTLayer *destination = layers.empty() ? model->activeLayer() : layers.front().get();
    WindowControllerInterface *window = windowController();
    if (!destination || !window || !writable())
        return;
    // Pasted layers: the first becomes the active layer, and undo brings the previous one back.
    VTLayer *active = model->activeLayer();
    // The undo action can outlive the layer, so it holds a weak pointer. When undone, it restores
    // the layer only if it still exists and still belongs to the canvas.
    const std::weak_ptr<VTLayer> previous = active ? active->weak_from_this() : std::weak_ptr<VTLayer>();
    CommandSupport::runCommand(*model, tr("Paste"), [&] {
        // No layers come back when the paste yielded none, for instance from plain graphics, and
        // the active layer is then left alone. The same goes for layers that ended up in another
        // model.
        const WindowControllerInterface::LayerPaste pasted = window->layerPalettePasteTo(destination);
        if (pasted.layers.empty() || pasted.layers.front()->model() != model)
            return;
        // Switching the active layer is not recorded here by itself; the action registered right
        // after it belongs to the same command, so one undo takes back both the paste and the
        // switch.
        model->setActiveLayer(pasted.layers.front().get());
        model->registerUndo([previous](VTModel &canvas) {
            if (const VTLayerPtr layer = previous.lock(); layer && layer->model() == &canvas)
                canvas.setActiveLayer(layer.get());
        });
    });
}

void LayersSidebarCommands::mergeLayerDown(VTLayer &layer)
{
    // The layer's own model does the merge, and it can differ from the canvas on show. Both are
    // needed: `owner` for merging, `canvas()` for the active layer.
    VTModel *owner = layer.model();
    // Kept in a local so that the iterators stay valid and the layers stay owned while the merge
    // changes the model's own list.
    const std::vector<VTLayerPtr> combined = owner->combinedLayers();
    const auto at = std::find_if(combined.begin(), combined.end(), [&layer](const VTLayerPtr &l) { return l.get() == &layer; });
    if (at == combined.end() || at + 1 == combined.end())
        return;
    // The layer below takes the graphics and becomes the active layer; undo brings back the
    // previous active layer with the merged one.
    const VTLayerPtr result = *(at + 1);
    VTModel *model = canvas();
    VTLayer *active = model->activeLayer();
    const std::weak_ptr<VTLayer> previous = active ? active->weak_from_this() : std::weak_ptr<VTLayer>();
    CommandSupport::runCommand(*owner, tr("Merge Layers"), [&] {
        // The active layer changes only after a successful merge, only when the resulting layer is
        // on the shown canvas, and only if it is not active already. Otherwise no extra undo
        // action is registered.
        if (!owner->mergeLayerDown(&layer) || result->model() != model || model->activeLayer() == result.get())
            return;
        model->setActiveLayer(result.get());
        model->registerUndo([previous](VTModel &shown) {
            if (const VTLayerPtr back = previous.lock(); back && back->model() == &shown)
                shown.setActiveLayer(back.get());
        });
    });
}

void LayersSidebarCommands::performLayerCommand(const QString &command, const QVariant &)
{
    VTModel *model = canvas();
    const std::vector<VTLayerPtr> layers = targetLayers();
    VTLayer *first = layers.empty() ? nullptr : layers.front().get();
    WindowControllerInterface *window = windowController();

    if (command == NewLayerAtLayer || command == NewSharedLayerAtLayer) {
        newLayerNextTo(first, command == NewSharedLayerAtLayer, true);
    } else if (command == CopyLayers) {
        // Copying also works from the keyboard, where no row was clicked and the targets are
        // empty; the selection then takes their place.
        copyLayers(layers.empty() ? selectedLayers() : layers);
    } else if (command == CutLayers) {
        // Locked layers are dropped before the copy, so what lands on the clipboard is what gets
        // removed. The copy comes first because it reads the layers while they are still on the
        // canvas.
        const std::vector<VTLayerPtr> removable = unlocked(layers);
        if (removable.empty() || !writable())
            return;
        copyLayers(removable);
        if (window)
            window->removeLayersAction(raw(removable));
    } else if (command == PasteLayers) {
        pasteLayers();
    } else if (command == DuplicateLayers) {
        if (first && writable())
            model->duplicateLayer(first);
    } else if (command == DeleteLayers) {
        if (const std::vector<VTLayerPtr> removable = unlocked(layers); !removable.empty() && window && writable())
            window->removeLayersAction(raw(removable));
    } else if (command == DeleteClonedLayers) {
        // Rows of ordinary layers in the same selection are filtered out, so this removes clones
        // from the canvas and leaves the rest.
        std::vector<VTLayer *> clones = raw(layers);
        std::erase_if(clones, [](VTLayer *layer) { return !isClone(layer); });
        if (!clones.empty() && window && writable())
            window->removeLayersAction(clones);
    } else if (command == DeleteAllClonedLayers) {
        VTPortfolio *portfolio = model->portfolio();
        if (!portfolio || !writable())
            return;
        std::vector<VTModel *> masters;
        for (const VTLayerPtr &layer : layers)
            if (const auto *clone = dynamic_cast<const VTLayerClone *>(layer.get()); clone && clone->masterLayer())
                masters.push_back(clone->masterLayer()->model());
        if (masters.empty())
            return;
        CommandSupport::runCommand(*model, tr("Delete from All Canvases"), [&] {
            for (VTModel *master : masters)
                portfolio->deleteMasterModel(master);
        });
    } else if (command == SelectAllInLayer) {
        VTSelection *selection = canvasSelection();
        if (!selection || layers.empty())
            return;
        // Gathers the graphics of all target layers first and selects them in one call, since each
        // call clears the selection before it; selecting layer by layer would keep just the last
        // one's.
        GraphicList graphics;
        for (const VTLayerPtr &layer : layers) {
            const GraphicList own = shownGraphics(*layer);
            graphics.insert(graphics.end(), own.begin(), own.end());
        }
        selection->clearAndSelectGraphics(graphics);
    } else if (command == MoveSelectedGraphicsToLayer) {
        if (VTSelection *selection = canvasSelection(); selection && first && mayMoveSelectionTo(first))
            model->moveSelection(*selection, first);
    } else if (command == MergeLayerDown) {
        if (first && first->model() && writable())
            mergeLayerDown(*first);
    } else if (command == ToggleLayerVisible) {
        // The first target decides for all, so a mixed selection ends up uniform. With the first
        // layer visible and the second hidden, the new value is !true and both become hidden; the
        // next use shows both. Printing and locking below follow the same rule.
        if (first && writable())
            model->setLayersVisible(raw(layers), !first->isVisible());
    } else if (command == ToggleLayerPrint) {
        if (first && writable())
            model->setLayersPrintable(raw(layers), !first->isPrintable());
    } else if (command == ToggleLayerLocked) {
        if (first && writable())
            model->setLayersLocked(raw(layers), !first->isLocked());
    } else if (command == ToggleLayerShared || command == ToggleLayerArtboard) {
        if (layers.empty() || !writable())
            return;
        const bool shared = command == ToggleLayerShared;
        // All target layers are converted within one command opened on the shown canvas, while
        // each conversion goes through the layer's own model. A layer without a model is skipped.
        CommandSupport::runCommand(*model, shared ? tr("Shared Layer") : tr("Artboard Layer"), [&] {
            for (const VTLayerPtr &layer : layers)
                if (VTModel *owner = layer->model(); owner && shared)
                    owner->convertLayer(layer.get(), true);
                else if (owner)
                    owner->convertLayerToArtboards(layer.get());
        });
    }
}

void LayersSidebarCommands::inspect(const GraphicList &graphics)
{
    PaletteNSOutlineView *view = m_coordinator.outlineView();
    WindowControllerInterface *window = windowController();
    VTSelection *selection = canvasSelection();
    if (!view || !window || !selection || graphics.empty())
        return;
    // Beside the first graphic's row; a row out of sight has nothing to open beside.
    const QModelIndex row = m_coordinator.indexOfGraphic(graphics.front().get());
    const QRect shown = row.isValid() ? view->visualRect(row) : QRect();
    if (!shown.isValid() || !view->viewport()->rect().intersects(shown))
        return;
    selection->clearAndSelectGraphics(graphics);
    // Widens the row to the full width of the viewport, so the popover sits beside the list and
    // not beside the indented text. A row at y 48 with height 24 in a viewport 240 wide gives (0,
    // 48, 240, 24), whose corner is then mapped to screen coordinates.
    const QRect whole(0, shown.y(), view->viewport()->width(), shown.height());
    window->presentPalettePopoverBeside(PaletteTypes::rawValue(PaletteType::smart),
                                        QRect(view->viewport()->mapToGlobal(whole.topLeft()), whole.size()));
}

void LayersSidebarCommands::performGraphicCommand(const QString &command, const QVariant &argument)
{
    using Window = WindowControllerInterface::GraphicCommand;
    VTModel *model = canvas();
    const GraphicList graphics = targetGraphics();
    WindowControllerInterface *window = windowController();
    VTSelection *selection = canvasSelection();
    // Passes a command to the window unless there is no window or the list is empty. `variant`
    // carries a number where a command needs one: the theme variant, or the position of the
    // destination canvas.
    const auto onCanvas = [&](Window kind, const GraphicList &list, int variant = 0) {
        if (window && !list.empty())
            window->runGraphicCommand(kind, list, variant);
    };
    const bool canChange = writable();

    if (command == CopyGraphics) {
        copyGraphicsAs(graphics, pasteBoardTypes());
    } else if (command == CutGraphics) {
        // Copying is allowed in a read-only document, where a cut turns into a copy. All targets
        // are copied but only the editable ones deleted: of 3 rows with 1 locked, 3 are copied and
        // 2 go.
        copyGraphicsAs(graphics, pasteBoardTypes());
        if (canChange)
            onCanvas(Window::Delete, editableGraphics(graphics));
    } else if (command == CopyAsPDF || command == CopyAsPNG || command == CopyAsTIFF || command == CopyAsSVG) {
        const QString type = command == CopyAsPDF   ? PasteboardTypes::PDF
                             : command == CopyAsPNG ? PasteboardTypes::PNG
                             : command == CopyAsTIFF ? PasteboardTypes::TIFF
                                                     : PasteboardTypes::SVG;
        copyGraphicsAs(graphics, {type});
    } else if (command == CopyAsJavascript) {
        onCanvas(Window::CopyAsJavaScript, graphics);
    } else if (command == CopyAsVantaLink) {
        onCanvas(Window::CopyAsVantaLink, graphics);
    } else if (command == RevealOnCanvas) {
        if (window)
            window->scrollToGraphics(graphics);
    } else if (command == ZoomToSelection) {
        if (window)
            window->zoomToGraphics(graphics);
    } else if (command == InspectGraphics) {
        inspect(graphics);
    } else if (command == SelectSimilar || command == SelectConnected) {
        if (selection)
            selection->clearAndSelectGraphics(command == SelectSimilar ? model->similarGraphics(graphics)
                                                                       : model->relatedGraphics(graphics));
    } else if (command == CopyObjectStyle) {
        // Each row's style in turn: the clipboard ends with the last one's.
        if (window)
            for (const GraphicPtr &graphic : graphics)
                window->copyGraphicStyle(*graphic);
    } else if (command == SaveObjectStyle || command == SaveLineStyle || command == SaveTextStyle) {
        // A favourite style belongs to the application, not the document: read-only ones too.
        if (window)
            for (const GraphicPtr &graphic : graphics)
                command == SaveTextStyle ? window->saveTextStyle(graphic) : window->saveShapeStyle(graphic);
    }
    // The dividing line of the method: what stands above leaves the document's graphics unchanged
    // and works when it is read-only, what stands below needs write access. A new command that
    // changes the document belongs below it.
    if (!canChange)
        return;
    if (command == PasteGraphicsAbove) {
        // Calls the window directly instead of through onCanvas, which would swallow the command
        // when no graphic row is targeted. A paste makes sense with an empty list too.
        if (window)
            window->runGraphicCommand(Window::PasteAbove, graphics);
    } else if (command == DuplicateGraphics) {
        // The rows' unlocked graphics, else the whole canvas selection, locked graphics too:
        // each copy stays on its original's layer.
        GraphicList chosen = editableGraphics(graphics);
        if (chosen.empty() && !selection)
            return;
        if (chosen.empty())
            chosen = selection->selectedGraphics();
        if (model)
            GraphicDuplication::duplicateGraphicsAndPreserveLayer(*model, chosen, selection);
    } else if (command == DeleteGraphics) {
        onCanvas(Window::Delete, editableGraphics(graphics));
    } else if (command == PasteObjectStyle) {
        // Each row in turn, all of them one undo step.
        UndoManager *undo = model->undoManager();
        if (!window || graphics.empty())
            return;
        // The grouping must be closed on the way out, or later changes would join this step. That
        // is why the early return stands before it and nothing returns between begin and end.
        if (undo)
            undo->beginUndoGrouping();
        for (const GraphicPtr &graphic : graphics)
            window->pasteGraphicStyle(graphic);
        if (undo)
            undo->endUndoGrouping();
    } else if (command == SetThemeStyleToBase) {
        // Without a theme there is nothing to apply and no command is opened, so undo gets no
        // empty step.
        if (const VTModelPtr theme = model->theme())
            changeEach(*model, UndoStrings::tr("Change Style Variant"), graphics, [&theme](Graphic &graphic) {
                graphic.setFollowTheme(true);
                GraphicThemeViewModel::clearVariantOfMagnetic(graphic);
                theme->applyToGraphic(graphic);
            });
    } else if (command == SetThemeStyleToVariant) {
        onCanvas(Window::ThemeVariant, graphics, argument.toInt());
    } else if (command == ClearTheme) {
        changeEach(*model, UndoStrings::tr("Clear Theme"), graphics, [](Graphic &graphic) {
            graphic.setFollowTheme(false);
            GraphicThemeViewModel::clearVariantOfMagnetic(graphic);
        });
    } else if (command == ClearLocalChanges) {
        // Locked graphics and those that do not follow the theme are left out, since applying the
        // theme to them would restyle graphics that are not bound to it. If none remain,
        // changeEach() does nothing.
        GraphicList following;
        std::copy_if(graphics.begin(), graphics.end(), std::back_inserter(following),
                     [](const GraphicPtr &g) { return !g->isLocked() && g->followTheme(); });
        if (const VTModelPtr theme = model->theme())
            changeEach(*model, UndoStrings::tr("Clear Theme Overrides"), following, [&theme](Graphic &graphic) {
                graphic.resetInheritance();
                theme->applyToGraphic(graphic);
            });
    } else if (command == Lock || command == Unlock || command == Hide || command == Show) {
        // Each row's own flag, whatever its layer or group, as the switches of the row set it.
        const bool on = command == Lock || command == Show;
        const bool locking = command == Lock || command == Unlock;
        const QString name = command == Lock     ? UndoStrings::tr("Lock")
                             : command == Unlock ? UndoStrings::tr("Unlock")
                             : command == Hide   ? UndoStrings::tr("Hide")
                                                 : UndoStrings::tr("Show");
        changeEach(*model, name, graphics, [on, locking](Graphic &graphic) {
            locking ? graphic.setIsLocked(on) : graphic.setIsVisible(on);
        });
    } else if (command == Group || command == GroupAsTable || command == GroupAsSubgraph) {
        // Filtered again with the same helper that validation uses, and at least two graphics must
        // remain. The canvas selection is required because the grouping calls take it as an
        // argument.
        const GraphicList groupable = groupableGraphics(*model, graphics);
        if (!selection || groupable.size() < 2)
            return;
        if (command == Group)
            model->groupGraphics(groupable, *selection);
        else if (command == GroupAsTable)
            model->makeTableWithGraphics(groupable, *selection);
        else
            model->groupAsSubgraph(graphics, *selection); // every graphic of the rows
    } else if (command == Ungroup) {
        if (const GraphicList groups = ungroupableGraphics(*model, graphics); selection && !groups.empty())
            model->ungroupGraphics(groups, *selection);
    } else if (command == CollapseSubgraph || command == ExpandSubgraph) {
        // Only the subgraphs that change: open ones collapse, collapsed ones open.
        const bool collapse = command == CollapseSubgraph;
        std::vector<Subgraph *> changing;
        for (const GraphicPtr &graphic : graphics)
            if (auto *subgraph = dynamic_cast<Subgraph *>(graphic.get()); subgraph && subgraph->isCollapsed() != collapse)
                changing.push_back(subgraph);
        // No command is opened when nothing would change, for example when collapsing subgraphs
        // that are all collapsed.
        if (!changing.empty())
            CommandSupport::runCommand(*model, collapse ? UndoStrings::tr("Collapse") : UndoStrings::tr("Expand"), [&] {
                for (Subgraph *subgraph : changing)
                    collapse ? subgraph->collapse() : subgraph->expand();
            });
    } else if (command == MoveGraphicsToLayer) {
        // The rows' graphics go; the canvas selection stays as it was.
        if (auto *layer = argument.value<VTLayer *>())
            SharedLayerCommands::moveGraphics(*model, editableGraphics(graphics), layer);
    } else if (command == MoveGraphicsToCanvas) {
        // Onto the destination's first visible, unlocked layer, as the canvas's Move to Canvas does.
        auto *destination = argument.value<VTModel *>();
        const VTPortfolio *portfolio = model->portfolio();
        if (!destination || destination == model || !portfolio)
            return;
        // The window takes the destination as a position, not a pointer, so it is looked up in the
        // portfolio: the third canvas gives 2. A destination that is not in the list matches
        // nothing and the graphics stay. Begin and end must come from this one container for the
        // search and the subtraction to hold.
        const auto &canvases = portfolio->models();
        const auto at = std::find_if(canvases.begin(), canvases.end(),
                                     [destination](const VTModelPtr &each) { return each.get() == destination; });
        if (at != canvases.end())
            onCanvas(Window::MoveToCanvas, editableGraphics(graphics), int(at - canvases.begin()));
    } else if (command == NewLayerFromGraphics) {
        if (selection) {
            // The canvas makes the new layer active; from the list the active layer stays as it
            // was (and undo and redo leave it so too).
            VTLayer *active = model->activeLayer();
            const std::weak_ptr<VTLayer> previous = active ? active->weak_from_this() : std::weak_ptr<VTLayer>();
            VTLayer *made = model->newLayerFromGraphics(graphics, *selection);
            // The previous layer is made active again only if a new layer was made and the old one
            // still exists on this canvas. Otherwise the active layer is whatever the model left.
            if (const VTLayerPtr back = previous.lock(); made && back && back->model() == model)
                model->setActiveLayer(back.get());
            m_coordinator.reload();
            announceNewLayer(made);
        }
    } else if (command == NewCanvasFromGraphics) {
        if (selection)
            model->newModelFromGraphics(graphics, *selection);
    } else if (command == CreateReferenceObjects) {
        onCanvas(Window::CreateReferenceObjects, graphics);
    } else if (command == NewLayer || command == NewSharedLayer) {
        // The new layer goes next to the layer of the first targeted graphic, and the last
        // argument keeps the active layer as it was. Without a targeted graphic that lies on a
        // layer, nothing is made.
        if (!graphics.empty() && graphics.front()->layer())
            newLayerNextTo(graphics.front()->layer(), command == NewSharedLayer, false);
    }
}

// The Delete key and the paste -----------------------------------------------------------------------

void LayersSidebarCommands::deleteSelection()
{
    VTModel *model = canvas();
    if (!model || !writable())
        return;
    // Layers win over graphics: if any unlocked layer is selected, the selected graphics are not
    // deleted on their own. When only locked layers are selected, the method goes on to the
    // graphics.
    if (const std::vector<VTLayerPtr> layers = selectedUnlockedLayers(); !layers.empty()) {
        // The canvas keeps a layer of its own: when every one would go, nothing goes.
        const auto own = std::count_if(layers.begin(), layers.end(), [](const VTLayerPtr &l) { return !isClone(l.get()); });
        if (size_t(own) >= model->layers().size())
            return;
        if (WindowControllerInterface *window = windowController())
            window->removeLayersAction(raw(layers));
        return;
    }
    const GraphicList graphics = editableGraphics(selectedGraphics());
    if (WindowControllerInterface *window = windowController(); window && !graphics.empty())
        window->runGraphicCommand(WindowControllerInterface::GraphicCommand::Delete, graphics);
}

bool LayersSidebarCommands::addItemsFromPasteboard(const QMimeData &data)
{
    // Layers are tested first because copied layers bring their graphics along in the other
    // formats; in reverse order they would be pasted as loose graphics.
    if (data.hasFormat(PasteboardTypes::LayerPasteboardType)) {
        pasteLayers();
        return true;
    }
    // `data` is only asked for its formats; the contents are not passed on, and the window's paste
    // calls get just a destination or a list of graphics. The result tells whether a format was
    // recognised, so it is true even when a read-only document takes nothing.
    const QStringList types = pasteBoardTypes();
    if (std::any_of(types.begin(), types.end(), [&data](const QString &type) { return data.hasFormat(type); })) {
        WindowControllerInterface *window = windowController();
        if (window && writable()) {
            // Onto the first target or selected layer: graphics go on it as a paste on a layer does.
            std::vector<VTLayerPtr> layers = targetLayers();
            if (layers.empty())
                layers = selectedLayers();
            if (!layers.empty())
                window->layerPalettePasteTo(layers.front().get());
            else
                window->runGraphicCommand(WindowControllerInterface::GraphicCommand::PasteAbove, targetGraphics());
        }
        return true;
    }
    return false;
}

/*
 * Fills the layers list's context menu from the targets the commands object reports, trying
 * graphics first, then layers, then the bare canvas. The fill methods propose items in a fixed
 * order, and addItem asks the commands object to validate each one, dropping those it refuses.
 * What validation does not settle is decided in fillGraphicMenu, which works out whether the
 * graphics may be removed and whether they lie inside symbol instances. A chosen item hands its
 * command name and argument back to the same commands object.
 */
#include "LayersContextMenus.h"

#include <TavloUI/Controls/MenuItemState.h>
#include <TavloUI/Sidebar/LayersOutlineCoordinator.h>
#include <TavloUI/Sidebar/LayersSidebarCommands.h>
#include <TavloUI/Sidebar/PaletteNSOutlineView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

#include <algorithm>

namespace {

using Commands = LayersSidebarCommands;

// The submenu joins its parent before it has items, so it is there even if validation later
// refuses everything meant for it. The parent menu owns it.
QMenu *addSubmenu(QMenu &menu, const QString &title)
{
    QMenu *submenu = menu.addMenu(title);
    return submenu;
}

} // namespace

// Both arguments are kept as references and must outlive this object and the menus it fills. The
// outline's coordinator owns the commands and passes itself.
LayersContextMenus::LayersContextMenus(PaletteOutlineViewCoordinator &coordinator, LayersSidebarCommands &commands)
    : m_coordinator(coordinator), m_commands(commands)
{
}

QAction *LayersContextMenus::addItem(QMenu &menu, const QString &title, const QString &command, const QVariant &argument)
{
    // The command travels as the object name and the argument as the data, so both must be set
    // before validate looks at the item.
    auto *item = new QAction(title, &menu);
    item->setObjectName(command);
    item->setData(argument);
    if (!m_commands.validate(*item)) {
        // The item has not joined the menu yet, but it is already its child, so without the delete
        // it would linger until the menu itself is destroyed.
        delete item;
        return nullptr;
    }
    if (MenuItemState::shown(*item) == Qt::PartiallyChecked)
        MenuItemState::show(*item, Qt::PartiallyChecked);
    // Read after validate, which gets the item by reference and may have set the property. The
    // indent is the same at any depth: values 1 and 3 both put four spaces in front.
    if (item->property("indentation").toInt() > 0)
        item->setText(QStringLiteral("    ") + item->text());
    menu.addAction(item);
    Commands *commands = &m_commands;
    // The item is also the connection's context, so the connection ends with it. The lambda holds
    // the commands object and copies of the two values, not this builder.
    QObject::connect(item, &QAction::triggered, item, [commands, command, argument] { commands->perform(command, argument); });
    return item;
}

void LayersContextMenus::menuNeedsUpdate(QMenu &menu)
{
    // The same menu object can be filled again and again; without clearing it, each opening would
    // add to the last one. Graphics are asked for first, so a target list with graphics wins over
    // layers. That test also gives fillGraphicMenu the non-empty list it relies on.
    menu.clear();
    if (!m_commands.targetGraphics().empty())
        fillGraphicMenu(menu);
    else if (!m_commands.targetLayers().empty())
        fillLayerMenu(menu);
    else
        fillCanvasMenu(menu);
}

void LayersContextMenus::addActiveLayerMenu(QMenu &menu)
{
    // Without a canvas the submenu stays empty. A layer whose display name is a null string is
    // skipped, while an empty but non-null name would be listed. The argument is a bare layer
    // pointer, which does not keep the layer alive.
    QMenu *layers = addSubmenu(menu, tr("Active Layer", "active layer label"));
    if (VTModel *canvas = m_coordinator.canvas())
        for (const VTLayerPtr &layer : canvas->combinedLayers())
            if (const QString name = layer->displayName(); !name.isNull())
                addItem(*layers, name, Commands::ActiveLayer, QVariant::fromValue(layer.get()));
}

void LayersContextMenus::fillCanvasMenu(QMenu &menu)
{
    // Uses the same "at layer" commands as the layer menu, although no layer is targeted here; the
    // graphics menu uses NewLayer and NewSharedLayer under the same titles.
    addItem(menu, tr("New Layer", "new layer action"), Commands::NewLayerAtLayer);
    addItem(menu, tr("New Shared Layer", "new shared layer action"), Commands::NewSharedLayerAtLayer);
    // Separators are added whether or not the items around them survive validation. QMenu by
    // default hides leading and trailing separators and merges neighbouring ones.
    menu.addSeparator();
    addItem(menu, tr("Paste", "paste action"), Commands::PasteLayers);
    menu.addSeparator();
    addItem(menu, tr("Reveal Canvas Selection", "reveal canvas selection action"), Commands::RevealCanvasSelection);
    addActiveLayerMenu(menu);
    menu.addSeparator();
    addItem(menu, tr("Show Layer Thumbnails", "layer menu action"), Commands::DisplayThumbnails);
}

void LayersContextMenus::fillLayerMenu(QMenu &menu)
{
    addItem(menu, tr("New Layer", "new layer action"), Commands::NewLayerAtLayer);
    addItem(menu, tr("New Shared Layer", "new shared layer action"), Commands::NewSharedLayerAtLayer);
    if (!menu.actions().isEmpty())
        menu.addSeparator();
    addItem(menu, tr("Cut", "cut action"), Commands::CutLayers);
    addItem(menu, tr("Copy", "copy action"), Commands::CopyLayers);
    addItem(menu, tr("Paste", "paste action"), Commands::PasteLayers);
    addItem(menu, tr("Duplicate", "duplicate action"), Commands::DuplicateLayers);
    addItem(menu, tr("Delete", "delete action"), Commands::DeleteLayers);
    // Three forms of delete are proposed one after another, and validation decides which of them
    // remain for the targeted layers.
    addItem(menu, tr("Delete from This Canvas", "delete cloned layer action"), Commands::DeleteClonedLayers);
    addItem(menu, tr("Delete from All Canvases", "delete all cloned layers action"), Commands::DeleteAllClonedLayers);
    menu.addSeparator();
    addItem(menu, tr("Select All in Layer", "select all in layer action"), Commands::SelectAllInLayer);
    addItem(menu, tr("Move Selected Objects to This Layer", "move selection to layer action"),
            Commands::MoveSelectedGraphicsToLayer);
    addItem(menu, tr("Merge Layer Down", "merge layer action"), Commands::MergeLayerDown);
    // The settings are toggles that act on the targeted layers, unlike the Active Layer submenu,
    // whose items each carry a layer of their own.
    QMenu *settings = addSubmenu(menu, tr("Layer Settings", "layer settings label"));
    addItem(*settings, tr("Visible", "visible layer action"), Commands::ToggleLayerVisible);
    addItem(*settings, tr("Printable", "printable layer action"), Commands::ToggleLayerPrint);
    addItem(*settings, tr("Unlocked", "unlock layer action"), Commands::ToggleLayerLocked);
    settings->addSeparator();
    addItem(*settings, tr("Shared Layer", "convert to shared layer action"), Commands::ToggleLayerShared);
    addItem(*settings, tr("Artboard Layer", "convert to artboard layer action"), Commands::ToggleLayerArtboard);
    menu.addSeparator();
    addItem(menu, tr("Reveal Canvas Selection", "reveal canvas selection action"), Commands::RevealCanvasSelection);
    addActiveLayerMenu(menu);
    addItem(menu, tr("Show Layer Thumbnails", "layer menu action"), Commands::DisplayThumbnails);
}

// Needs at least one target graphic: the list's front is read further down without a check, and
// the all_of test would be true for an empty list. menuNeedsUpdate makes sure of this, so any
// other caller must too.
void LayersContextMenus::fillGraphicMenu(QMenu &menu)
{
    const GraphicList graphics = m_commands.targetGraphics();
    VTModel *canvas = m_coordinator.canvas();
    TavloViewModel *viewModel = m_coordinator.viewModel();
    // Canvas, view model and portfolio may each be null. The flags below then take their plain
    // values and the parts that need the missing object are left out.
    VTPortfolio *portfolio = canvas ? canvas->portfolio() : nullptr;
    const bool editingReferences = canvas && portfolio && portfolio->referenceGraphicsModel().get() == canvas;

    // What the graphics allow: removal, and whether they all lie inside symbol instances.
    bool mayRemove = false;
    // Stays false outside symbol editing, so the Arrange submenu is withheld only when the edited
    // symbol's own group is the single target.
    bool referenceGroupOnly = false;
    if (editingReferences) {
        // The symbol being edited: the group the list shows at its top.
        const GraphicList focused = viewModel ? viewModel->focusedGraphics() : GraphicList();
        // Without a focused group at the front, removal stays forbidden while a symbol is edited.
        const GraphicPtr group = !focused.empty() && focused.front()->asGroup() ? focused.front() : nullptr;
        if (group) {
            // A symbol must keep at least one member. With members A, B and C, targeting A and B
            // leaves C, so Cut and Delete are offered; targeting all three leaves nothing, and
            // they are not. Targeting the group itself rules removal out as well.
            const GraphicList &members = group->asGroup()->graphics();
            const bool holdsGroup = std::find(graphics.begin(), graphics.end(), group) != graphics.end();
            const bool othersRemain = std::any_of(members.begin(), members.end(), [&](const GraphicPtr &member) {
                return std::find(graphics.begin(), graphics.end(), member) == graphics.end();
            });
            mayRemove = othersRemain && !holdsGroup;
            referenceGroupOnly = graphics.size() == 1 && graphics.front() == group;
        }
    } else {
        // One graphic outside any symbol instance is enough to offer removal, even if the others
        // lie inside one.
        mayRemove = std::any_of(graphics.begin(), graphics.end(), [](const GraphicPtr &g) { return !g->referenceInstanceGroup(); });
    }
    // The instance itself does not count as inside, hence the comparison with g. Every target must
    // be inside: with one instance member and one free shape this is false, and the editing items
    // below are proposed.
    const bool insideInstancesOnly = std::all_of(graphics.begin(), graphics.end(), [](const GraphicPtr &g) {
        const Graphic *instance = g->referenceInstanceGroup();
        return instance && instance != g.get();
    });

    // Copy needs no such test, since it takes nothing away from the canvas.
    if (mayRemove)
        addItem(menu, tr("Cut", "cut action"), Commands::CutGraphics);
    addItem(menu, tr("Copy", "copy action"), Commands::CopyGraphics);
    // "Applescript" is not offered: this system runs no AppleScript.
    QMenu *copyAs = addSubmenu(menu, tr("Copy As", "copy as actions label"));
    addItem(*copyAs, tr("PDF", "copy as pdf action"), Commands::CopyAsPDF);
    addItem(*copyAs, tr("PNG", "copy as png action"), Commands::CopyAsPNG);
    addItem(*copyAs, tr("TIFF", "copy as tiff action"), Commands::CopyAsTIFF);
    addItem(*copyAs, tr("SVG", "copy as svg action"), Commands::CopyAsSVG);
    addItem(*copyAs, tr("Javascript", "copy as javascript action"), Commands::CopyAsJavascript);
    addItem(*copyAs, tr("Vanta Link", "copy as vanta link action"), Commands::CopyAsVantaLink);
    // Pasting above, duplicating, locking and grouping would change what an instance is made of,
    // so they are withheld when every target lies inside one.
    if (!insideInstancesOnly) {
        addItem(menu, tr("Paste Above", "paste above action"), Commands::PasteGraphicsAbove);
        addItem(menu, tr("Duplicate", "duplicate action"), Commands::DuplicateGraphics);
    }
    if (mayRemove)
        addItem(menu, tr("Delete", "delete action"), Commands::DeleteGraphics);
    menu.addSeparator();
    // Unlike Lock, this is proposed for graphics inside instances too; validation has the last
    // word.
    addItem(menu, tr("Unlock", "unlock action"), Commands::Unlock);
    if (!insideInstancesOnly) {
        addItem(menu, tr("Lock", "lock action"), Commands::Lock);
        addItem(menu, tr("Group", "group action"), Commands::Group);
        addItem(menu, tr("Ungroup", "ungroup action"), Commands::Ungroup);
    }
    menu.addSeparator();

    QMenu *format = addSubmenu(menu, tr("Format", "format menu"));
    addItem(*format, tr("Copy Object Style", "copy object style action"), Commands::CopyObjectStyle);
    addItem(*format, tr("Paste Object Style", "paste object style action"), Commands::PasteObjectStyle);
    addItem(*format, tr("Save to Favorite Object Styles", "save to favorite object style action"), Commands::SaveObjectStyle);
    addItem(*format, tr("Save to Favorite Text Styles", "save to favorite text style action"), Commands::SaveTextStyle);
    addItem(*format, tr("Save to Favorite Line Styles", "save to favorite line style action"), Commands::SaveLineStyle);
    format->addSeparator();
    // A heading, not a command: it is added directly and disabled, so it does not pass through
    // validation. It shows even when the canvas has no theme and nothing follows it.
    format->addAction(tr("Canvas Styles", "canvas styles action title"))->setEnabled(false);
    if (const VTModelPtr theme = canvas ? canvas->theme() : nullptr) {
        addItem(*format, tr("Base Style", "base style action"), Commands::SetThemeStyleToBase);
        const auto variants = theme->variants();
        // Titles count from 1 while the argument is the index from 0: with three variants,
        // "Variant 1" carries 0 and "Variant 3" carries 2. The command must therefore read the
        // argument as an index.
        for (size_t i = 0; i < variants.size(); ++i)
            addItem(*format, tr(qPrintable(QStringLiteral("Variant %1").arg(i + 1)), "variant style action"),
                    Commands::SetThemeStyleToVariant, int(i));
        addItem(*format, tr("Don't Use Canvas Styles", "dont use canvas styles action"), Commands::ClearTheme);
        format->addSeparator();
        addItem(*format, tr("Clear Local Changes", "clear local canvas style changes action"), Commands::ClearLocalChanges);
    }
    format->addSeparator();

    QMenu *select = addSubmenu(menu, tr("Select", "select menu"));
    addItem(*select, tr("Similar Objects", "select similar objects action"), Commands::SelectSimilar);
    addItem(*select, tr("Connected Objects", "select connected objects action"), Commands::SelectConnected);

    if (!referenceGroupOnly) {
        QMenu *arrange = addSubmenu(menu, tr("Arrange", "arrange menu"));
        addItem(*arrange, tr("Hide", "hide action"), Commands::Hide);
        addItem(*arrange, tr("Show", "show action"), Commands::Show);
        // Hide and Show remain available for graphics inside instances; the items that build or
        // fold groups do not.
        if (!insideInstancesOnly) {
            addItem(*arrange, tr("Make Table", "make table action"), Commands::GroupAsTable);
            addItem(*arrange, tr("Group as Subgraph", "group as subgraph action"), Commands::GroupAsSubgraph);
            addItem(*arrange, tr("Collapse Subgraph", "collapse subgraph action"), Commands::CollapseSubgraph);
            addItem(*arrange, tr("Expand Subgraph", "expand subgraph action"), Commands::ExpandSubgraph);
        }
    }

    // A symbol being edited has no layers or canvases to move its parts to, and parts of an
    // instance cannot leave it, so the whole block, Create Symbol included, is skipped for both.
    if (canvas && !editingReferences && !insideInstancesOnly) {
        QMenu *toLayer = addSubmenu(menu, tr("Move to Layer", "move to layer menu"));
        addItem(*toLayer, tr("New Layer", "new layer context menu action"), Commands::NewLayerFromGraphics);
        toLayer->addSeparator();
        for (const VTLayerPtr &layer : canvas->combinedLayers())
            if (const QString name = layer->displayName(); !name.isNull())
                addItem(*toLayer, name, Commands::MoveGraphicsToLayer, QVariant::fromValue(layer.get()));
        // Other canvases are reached through the portfolio, so a canvas without one gets the layer
        // submenu alone.
        if (portfolio) {
            QMenu *toCanvas = addSubmenu(menu, tr("Move to Canvas", "move to canvas menu"));
            addItem(*toCanvas, tr("New Canvas", "new canvas context menu action"), Commands::NewCanvasFromGraphics);
            toCanvas->addSeparator();
            // The current canvas is not filtered out here. As with layers, the argument is a bare
            // pointer that must still be valid when the item is chosen.
            for (const VTModelPtr &destination : portfolio->models())
                addItem(*toCanvas, destination->sheetTitle(), Commands::MoveGraphicsToCanvas,
                        QVariant::fromValue(destination.get()));
        }
        addItem(menu, tr("Create Symbol…", "context menu"), Commands::CreateReferenceObjects);
    }
    // The canvas's own menu of a symbol instance, for the first graphic.
    WindowControllerInterface *window = viewModel ? viewModel->tavloWindowController() : nullptr;
    // The window may answer null, in which case no submenu is added. Several targets still get one
    // symbol menu, the first one's.
    if (window && graphics.front()->isReferenceInstance())
        if (QMenu *symbol = window->instancePopupMenu(graphics.front(), &menu)) {
            // Once added to another menu, its title is the text of the entry that opens it.
            symbol->setTitle(tr("Symbol", "context menu"));
            menu.addMenu(symbol);
        }
    menu.addSeparator();
    addItem(menu, tr("Inspect", "inspect action"), Commands::InspectGraphics);
    addItem(menu, tr("Reveal Canvas Selection", "reveal canvas selection action"), Commands::RevealCanvasSelection);
    addItem(menu, tr("Reveal on Canvas", "reveal on canvas action"), Commands::RevealOnCanvas);
    addItem(menu, tr("Zoom to Selection", "zoom to selection action"), Commands::ZoomToSelection);
    menu.addSeparator();
    // These are not the "at layer" commands of the other two menus, because the targets here are
    // graphics.
    addItem(menu, tr("New Layer", "new layer action"), Commands::NewLayer);
    addItem(menu, tr("New Shared Layer", "new shared layer action"), Commands::NewSharedLayer);
}

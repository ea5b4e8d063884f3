// The canvas's context menu, built for each click: the guide menu over a guide, the graphic
// menu over a graphic (which becomes the selection when it was not selected), else the canvas
// menu. Items "added if valid" appear only when their command is enabled now; the others
// appear whenever some part of the window answers their command, disabled when it is. A
// command nothing here answers leaves its item out.

#include "GraphicView.h"

#include "CanvasCommandIds.h"
#include "Rulers/VTRulerView.h"
#include "Editing/EditingCommandIds.h"
#include "Shell/CommandIds.h"
#include "Shell/CommandRouter.h"
#include "Shell/TavloAppDelegate.h"
#include "Window/WindowCommandIds.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <TavloUI/Palettes/PaletteType.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <QtCore/QTimer>
#include <QtWidgets/QMenu>

#include <algorithm>

namespace {

// Always still leaves an item out when nothing answers its command. The two differ for a command
// that is answered but disabled: Always shows it greyed, IfValid drops it.
enum class Adding { Always, IfValid };

// One entry of a menu, in one of three shapes told apart by title and command.
// ContextMenuBuilder::add looks at the title first, so a null title makes a separator whatever
// else is set.
struct MenuItem
{
    QString command; ///< empty with no title: a separator; empty with a title: a heading
    // An untranslated literal, passed through GraphicView::tr when the item is added. A title
    // given by the command's state replaces it.
    const char *title;
    Adding adding;
    // Goes to the validation as well as to the run, so items sharing one command, such as the
    // variants of a theme, are enabled each for its own argument.
    QVariant argument = {};
};

} // namespace

/// Builds one context menu: items are validated as they are added.
class ContextMenuBuilder
{
public:
    using StateOf = std::function<std::optional<CommandState>(const QString &, const QVariant &)>;
    using Perform = std::function<void(const QString &, const QVariant &)>;

    // The two callbacks are the builder's whole link to the view. instanceMenu relies on this to
    // offer items by other rules than contextCommandState.
    ContextMenuBuilder(StateOf stateOf, Perform perform) : m_stateOf(std::move(stateOf)), m_perform(std::move(perform)) {}

    /// Whether `command` would be added as `adding` says.
    bool isValid(const QString &command, const QVariant &argument = {}) const
    {
        // No state at all, meaning that nothing answers the command, counts as not valid.
        const auto state = m_stateOf(command, argument);
        return state && state->enabled;
    }

    // Adds one item and returns its action, or null for a separator and for an item left out.
    // `title` is for text known at run time, such as a layer's name, and takes the place of the
    // item's own title.
    QAction *add(QMenu *into, const MenuItem &item, const QString &title = {}) const
    {
        if (!item.title) {
            separatorIfNotEmpty(into);
            return nullptr;
        }
        const QString shown = title.isEmpty() ? GraphicView::tr(item.title) : title;
        if (item.command.isEmpty()) {
            QAction *heading = into->addAction(shown);
            // A heading is a disabled action without a command, so it can't be chosen.
            heading->setEnabled(false);
            return heading;
        }
        const auto state = m_stateOf(item.command, item.argument);
        // The item is judged once, as the menu is built. What it shows does not follow later
        // changes, which is why performContextCommand checks again.
        if (!state || (item.adding == Adding::IfValid && !state->enabled))
            return nullptr;
        // The command's own title wins, so a menu entry called Mask Image reads End Masking while
        // a crop is being edited.
        QAction *action = into->addAction(state->title.isEmpty() ? shown : state->title);
        action->setEnabled(state->enabled);
        action->setData(item.command);
        // A command that reports a check state becomes checkable even when it is off; one that
        // reports none gets no check mark at all.
        if (state->state) {
            action->setCheckable(true);
            action->setChecked(*state->state == CommandState::Check::On);
        }
        // Command, argument and callback are copied into the connection, because the builder and
        // the item are gone by the time the user chooses. The menu is the receiver, so the
        // connection ends with it.
        QObject::connect(action, &QAction::triggered, into,
                         [perform = m_perform, command = item.command, argument = item.argument] { perform(command, argument); });
        return action;
    }

    void fill(QMenu *into, std::initializer_list<MenuItem> items) const
    {
        for (const MenuItem &item : items)
            add(into, item);
    }

    // Drops a separator that would open the menu or follow another one. Item lists can therefore
    // place separators freely, though the items between them may be left out. One at the end is
    // still possible and is left to trimSeparators.
    static void separatorIfNotEmpty(QMenu *menu)
    {
        if (!menu->isEmpty() && !menu->actions().constLast()->isSeparator())
            menu->addSeparator();
    }

    static void trimSeparators(QMenu *menu)
    {
        while (!menu->isEmpty() && menu->actions().constLast()->isSeparator())
            menu->removeAction(menu->actions().constLast());
    }

    /// A submenu of `items` under `menu`, left out when it comes out empty.
    void submenu(QMenu &menu, const char *title, std::initializer_list<MenuItem> items) const
    {
        // The submenu is a child of the menu and is deleted with it, unless attach deletes it
        // sooner.
        auto *sub = new QMenu(GraphicView::tr(title), &menu);
        fill(sub, items);
        attach(&menu, sub);
    }

    /// Attaches `sub` to `menu` unless it came out empty.
    static void attach(QMenu *menu, QMenu *sub)
    {
        // Trimming comes first, since a submenu holding nothing but a separator would not count as
        // empty. A heading does count as content and keeps its submenu in place.
        trimSeparators(sub);
        // An empty submenu is deleted on the spot, so the pointer must not be used after this
        // call.
        if (sub->isEmpty())
            delete sub;
        else
            menu->addMenu(sub);
    }

private:
    // Answers the state of a command, or nothing when no one handles it.
    StateOf m_stateOf;
    Perform m_perform;
};

namespace {

const MenuItem separator {{}, nullptr, Adding::Always};

/// The items a graphic offers of its own, for the Transform submenu.
void addGraphicContextualItems(QMenu &menu, const ContextMenuBuilder &builder, const Graphic &graphic)
{
    namespace Ids = EditingCommandIds;
    // Lines are tested first, then shapes and groups; a graphic of any other kind adds nothing.
    if (dynamic_cast<const LineGraphic *>(&graphic))
        builder.add(&menu, {Ids::RemovePoints, "Remove Points", Adding::IfValid});
    else if (dynamic_cast<const ShapedGraphic *>(&graphic) || dynamic_cast<const Group *>(&graphic))
        builder.add(&menu, {Ids::ToggleShapePointsEditable, "Make Points Editable", Adding::IfValid});
}

} // namespace

// Looks for the command's state among the view's own commands first, then along the router's chain
// starting at this view. An empty answer means that nothing handles the command, which is
// different from a state that is disabled: the builder leaves the first out and may show the
// second greyed.
std::optional<CommandState> GraphicView::contextCommandState(const QString &command, const QVariant &argument) const
{
    CommandState result;
    // The view's own commands take precedence over the window's, and performContextCommand keeps
    // the same order, so the item shown and the command run belong together.
    if (m_commands->handles(command)) {
        m_commands->validate(command, result, argument);
        return result;
    }
    if (!m_router)
        return std::nullopt;
    // The canvas's own menu asks from the canvas, wherever the keyboard focus is.
    const QList<CommandContext *> chain = m_router->chainFrom(this);
    // The chain is searched for a handler beforehand, so that a command no one handles comes back
    // as an empty answer and not as some default state.
    if (std::none_of(chain.begin(), chain.end(), [&](CommandContext *context) { return context->handles(command); }))
        return std::nullopt;
    return m_router->validate(command, argument, this);
}

// Validates again when an item is chosen, as the state may have changed since the menu was built.
// A command of the view that is now disabled beeps instead of running, and so does one the router
// does not perform.
void GraphicView::performContextCommand(const QString &command, const QVariant &argument)
{
    if (m_commands->handles(command)) {
        CommandState state;
        m_commands->validate(command, state, argument);
        if (state.enabled)
            m_commands->run(command, argument);
        else
            beep();
    } else if (!m_router || !m_router->perform(command, argument, this)) {
        beep();
    }
}

// Returns a menu in every case, a child of the view; without a selection or canvas, or during a
// presentation, it is empty. Otherwise a guide under the point comes first, then the graphic, and
// the canvas menu is what remains. Building it can change the selection.
QMenu *GraphicView::contextMenuForPoint(const QPointF &point)
{
    VTSelection *sel = selection();
    auto *menu = new QMenu(this);
    VTModel *canvas = graphModel();
    if (!sel || !canvas || presentationMode())
        return menu;
    const ContextMenuBuilder builder(
        [this](const QString &command, const QVariant &argument) { return contextCommandState(command, argument); },
        [this](const QString &command, const QVariant &argument) { performContextCommand(command, argument); });
    using namespace CommandIds;
    namespace Ids = EditingCommandIds;

    GraphicPtr graphic = graphicUnderPoint(point);
    // Goes down through open groups to the graphic the user is working on. With G open and a
    // closed group H inside it, a click on a shape in H passes G and stops at H. Where no member
    // of an open group is hit, the graphic becomes null and the canvas menu is built.
    while (auto *group = dynamic_cast<Group *>(graphic.get())) {
        if (std::find(m_openGroups.begin(), m_openGroups.end(), group) == m_openGroups.end())
            break;
        graphic = firstLevelHitGraphic(point, group->graphics(), hitPadding());
    }

    if (const auto guide = guideUnderPoint(point)) {
        const auto &selected = sel->selectedGuides();
        // A click on one of several selected guides keeps them all, so the commands reach each of
        // them; a click on another guide selects that one alone.
        if (std::find(selected.begin(), selected.end(), guide) == selected.end())
            sel->clearAndSelectGuide(guide);
        builder.fill(menu, {{Delete, "Delete", Adding::Always},
                            {Ids::ResetGuideColor, "Use Default Color", Adding::Always},
                            {Ids::AlignGuidesToGrid, "Align to Grid", Adding::Always},
                            {WindowCommandIds::InspectGuides, "Inspect", Adding::Always},
                            separator,
                            {CanvasCommandIds::ToggleManualGuides, "Hide Guides", Adding::Always},
                            {Ids::LockGuides, "Lock Guides", Adding::Always},
                            {Ids::SelectGuides, "Select All Guides", Adding::Always}});
        if (sel->allGuidesSimilar())
            builder.add(menu, {SelectSimilar, "Select Guides with This Color", Adding::Always});
        // Asked directly from the canvas's validation, so the item is missing, not greyed, when
        // there is nothing to delete.
        if (validateCommand(Ids::ClearUnreachableGuides) == CommandAnswer::Enabled)
            builder.add(menu, {Ids::ClearUnreachableGuides, "Delete Unreachable Guides", Adding::Always});
        ContextMenuBuilder::trimSeparators(menu);
        return menu;
    }

    // Paste and Paste Above of the menu put the pasted graphics at the click.
    saveMouseClickPoint(point);
    // The canvas menu leaves the selection as it stands, which is why Zoom to Selection and Move
    // Selection to Active Layer can appear in it.
    if (!graphic) {
        addCanvasMenuItems(*menu, builder, point);
        return menu;
    }

    // An already selected graphic keeps the whole selection, and the menu then speaks for all of
    // it. Otherwise the layer selection is emptied first and the graphic becomes the single
    // selected one.
    if (!sel->graphicIsSelected(graphic.get())) {
        if (auto model = std::dynamic_pointer_cast<TavloViewModel>(viewModel()))
            model->selectedLayers.set({});
        sel->clearAndSelectGraphic(graphic);
    }
    // The menu's commands may act on the graphic it was opened on, until the menu goes.
    // A menu closing late does not take the target of a newer one.
    m_targetGraphic = graphic;
    m_targetMenu = menu;
    // Tied to the menu's destruction and not to its hiding: showMenuAt deletes a hidden menu
    // later, so the command of a chosen item still finds its target. The captured pointer is only
    // compared here, not used as a menu.
    connect(menu, &QObject::destroyed, this, [this, menu] {
        if (m_targetMenu == menu) {
            m_targetGraphic.reset();
            m_targetMenu = nullptr;
        }
    });
    addGraphicMenuItems(*menu, builder, graphic, point);
    return menu;
}

// Fills the menu for a click beside all graphics. `point` is the click in document coordinates and
// travels as an argument to the commands that open something there. Relies on a canvas being
// shown, which contextMenuForPoint has checked.
void GraphicView::addCanvasMenuItems(QMenu &menu, const ContextMenuBuilder &builder, const QPointF &point)
{
    using namespace CommandIds;
    namespace Ids = EditingCommandIds;
    namespace Window = WindowCommandIds;
    auto submenu = [&](const char *title, std::initializer_list<MenuItem> items) { builder.submenu(menu, title, items); };
    VTModel *canvas = graphModel();
    builder.fill(&menu, {{Paste, "Paste", Adding::Always},
                         {SelectAll, "Select All", Adding::Always},
                         {Ids::EditCropping, "Mask Image", Adding::IfValid},
                         separator,
                         {CanvasCommandIds::AutoLayout, "Lay Out Diagram", Adding::IfValid},
                         {Window::ConfigureDiagramLayout, "Configure Diagram Layout", Adding::Always, point},
                         {CanvasCommandIds::EditCanvasTheme, "Edit Canvas Styles", Adding::Always},
                         separator,
                         {QStringLiteral("arrange.toggleSnapsToGrid"), "Snap to Grid", Adding::Always},
                         separator});
    // Always items without a handler in the window are left out, yet the Extras heading remains,
    // so this submenu is attached in any case.
    submenu("View", {{Window::ShowPresentation, "Start Presentation", Adding::Always},
                     separator,
                     {ZoomIn, "Zoom In", Adding::Always},
                     {ZoomOut, "Zoom Out", Adding::Always},
                     {ActualSize, "Zoom to Actual Size", Adding::Always},
                     {ZoomToSelection, "Zoom to Selection", Adding::Always},
                     {PreviousZoom, "Previous Zoom", Adding::Always},
                     {FitInWindow, "Auto-Zoom", Adding::Always},
                     separator,
                     {{}, "Extras", Adding::Always},
                     {Window::ToggleLinksVisible, "Actions", Adding::Always},
                     {QStringLiteral("view.toggleGrid"), "Grid Lines", Adding::Always},
                     {Ids::ShowGuides, "Guide Lines", Adding::Always},
                     {Window::ToggleMagnetsVisible, "Magnets", Adding::Always},
                     {Window::ToggleNotesVisible, "Notes", Adding::Always},
                     {Window::ToggleOriginVisible, "Origin", Adding::Always},
                     {QStringLiteral("view.togglePageBreaks"), "Page Breaks", Adding::Always},
                     {Window::ToggleRulers, "Rulers", Adding::Always},
                     {Window::ToggleReferenceGraphicsBadgesVisible, "Reference Graphics", Adding::Always}});
    // The canvas's display units, the current ones checked: the rulers' own submenu.
    VTRulerView::addRulerUnitsMenu(&menu, this);
    // The layer items act on the active layer, which the window's commands take by its place.
    const std::vector<VTLayerPtr> layers = canvas->combinedLayers();
    // Finds the place of the active layer in the combined list. With layers A, B and C and B
    // active the index is 1; it is -1 when the active layer is not among them.
    const auto active = std::find_if(layers.begin(), layers.end(),
                                     [canvas](const VTLayerPtr &layer) { return layer.get() == canvas->activeLayer(); });
    const QVariant activeIndex = QVariant(active == layers.end() ? -1 : int(active - layers.begin()));
    // Each item here is added if valid, so the whole submenu disappears when none of its commands
    // is enabled.
    submenu("Layers", {{Window::NewLayer, "New Layer", Adding::IfValid},
                                       {Window::NewSharedLayer, "New Shared Layer", Adding::IfValid},
                                       separator,
                                       {Window::DuplicateLayer, "Duplicate Active Layer", Adding::IfValid},
                                       {Ids::DeleteActiveLayer, "Delete Active Layer", Adding::IfValid},
                                       {Window::DeleteAllClones, "Delete Active Layer from All Canvases", Adding::IfValid},
                                       separator,
                                       {Window::SelectAllInLayer, "Select All in Active Layer", Adding::IfValid},
                                       {Window::MoveToLayer, "Move Selection to Active Layer", Adding::IfValid, activeIndex},
                                       {Window::MergeLayerDown, "Merge Active Layer Down", Adding::IfValid}});
    // The two smart guide settings stay visible though disabled, while the commands for manual
    // guides come and go with what can be done.
    submenu("Guides", {{Ids::SmartGuides, "Smart Alignment Guides", Adding::Always},
                       {Ids::DistanceGuides, "Smart Distance Guides", Adding::Always},
                       separator,
                       {{}, "Manual Guides", Adding::Always},
                       {CanvasCommandIds::ToggleManualGuides, "Hide Guides", Adding::IfValid},
                       {Ids::LockGuides, "Lock Guides", Adding::IfValid},
                       {Ids::SelectGuides, "Select All Guides", Adding::IfValid},
                       {Ids::NewHorizontalGuide, "New Horizontal Guide", Adding::IfValid},
                       {Ids::NewVerticalGuide, "New Vertical Guide", Adding::IfValid},
                       {Ids::ClearUnreachableGuides, "Delete Unreachable Guides", Adding::IfValid}});
    // Each item opens its canvas inspector in a popover at the click.
    const auto canvasInspector = [&point](const char *title, int index) {
        // The argument is a list of two, the inspector's index and the click. The point is copied
        // into it at once, so the reference held by the lambda matters only while this menu is
        // being built.
        return MenuItem {Window::InspectCanvas, title, Adding::Always, QVariantList {index, point}};
    };
    // The numbers select the inspector, not the place in the menu. Reordering the items is
    // harmless as long as each title keeps its number.
    submenu("Inspect", {canvasInspector("Canvas Appearance", 0), canvasInspector("Canvas Data", 1),
                        canvasInspector("Canvas Image", 2), canvasInspector("Canvas Size", 3),
                        canvasInspector("Document", 4), canvasInspector("Grid", 5), canvasInspector("Margins", 6),
                        canvasInspector("Units", 7)});
    ContextMenuBuilder::separatorIfNotEmpty(&menu);
    auto *canvases = new QMenu(tr("Canvases"), &menu);
    builder.fill(canvases, {{NewCanvas, "New Canvas", Adding::IfValid},
                            {Window::DuplicateCanvas, "Duplicate Canvas", Adding::IfValid},
                            {Window::DeleteCanvas, "Delete Canvas", Adding::IfValid}});
    // Going to the next or previous canvas makes sense from two canvases on; a canvas without a
    // portfolio gets neither item.
    if (canvas->portfolio() && canvas->portfolio()->models().size() >= 2) {
        canvases->addSeparator();
        builder.fill(canvases, {{Window::NextCanvas, "Go to Next Canvas", Adding::Always},
                                {Window::PreviousCanvas, "Go to Previous Canvas", Adding::Always}});
    }
    ContextMenuBuilder::attach(&menu, canvases);
    // The last submenu may have come out empty, which would leave the separator before it at the
    // end of the menu.
    ContextMenuBuilder::trimSeparators(&menu);
}

// Fills the menu for a graphic. Most items work on the selection, and `graphic` decides just which
// items of its own the Transform submenu gets. contextMenuForPoint has made sure that the graphic
// is selected, so the selection is not empty here.
void GraphicView::addGraphicMenuItems(QMenu &menu, const ContextMenuBuilder &builder, const GraphicPtr &graphic,
                                      const QPointF &point)
{
    Q_UNUSED(point);
    using namespace CommandIds;
    namespace Ids = EditingCommandIds;
    auto submenu = [&](const char *title, std::initializer_list<MenuItem> items) { builder.submenu(menu, title, items); };
    VTModel *canvas = graphModel();
    VTSelection *sel = selection();
    VTPortfolio *portfolio = canvas->portfolio();
    // On the canvas that holds the symbols themselves, moving to a layer or canvas and creating a
    // symbol are not offered. Without a portfolio this is false.
    const bool onReferenceCanvas = portfolio && portfolio->referenceGraphicsModel().get() == canvas;

    // Cut goes away when it can't be done, while Copy and the Copy As formats stay in their places
    // and turn grey.
    builder.fill(&menu, {{Cut, "Cut", Adding::IfValid}, {Copy, "Copy", Adding::Always}});
    submenu("Copy As", {{Ids::CopyAsPDF, "PDF", Adding::Always},
                        {Ids::CopyAsPNG, "PNG", Adding::Always},
                        {Ids::CopyAsTIFF, "TIFF", Adding::Always},
                        {Ids::CopyAsSVG, "SVG", Adding::Always},
                        {Ids::CopyAsJavaScript, "JavaScript", Adding::Always},
                        {Ids::CopyAsVantaLink, "Vanta Link", Adding::Always}});
    // Lock and Unlock, like Group and Ungroup, are each shown if valid, so the menu carries the
    // ones that apply to the selection as it is.
    builder.fill(&menu, {{Ids::PasteAbove, "Paste Above", Adding::Always},
                         {Duplicate, "Duplicate", Adding::IfValid},
                         {Delete, "Delete", Adding::IfValid},
                         separator,
                         {Lock, "Lock", Adding::IfValid},
                         {Unlock, "Unlock", Adding::IfValid},
                         {GroupSelection, "Group", Adding::IfValid},
                         {UngroupSelection, "Ungroup", Adding::IfValid},
                         {Ids::EditCropping, "Mask Image", Adding::IfValid},
                         separator});

    // Format: the object style, then the canvas styles of the theme.
    auto *format = new QMenu(tr("Format"), &menu);
    builder.fill(format, {{CopyGraphicStyle, "Copy Object Style", Adding::Always},
                          {PasteGraphicStyle, "Paste Object Style", Adding::Always},
                          {CanvasCommandIds::SaveStyle, "Save to Favorite Shape Styles", Adding::IfValid},
                          {CanvasCommandIds::SaveTextStyle, "Save to Favorite Text Styles", Adding::IfValid},
                          separator,
                          {{}, "Canvas Style", Adding::Always},
                          {Ids::ResetThemeVariantToBase, "Base Style", Adding::IfValid}});
    const VTModelPtr theme = canvas->theme();
    // A canvas without a theme has no variants, and both loops over them add nothing.
    const size_t variants = theme ? theme->variants().size() : 0;
    // The argument counts from 0 and the title from 1: the first variant is passed as 0 and shown
    // as Variant 1.
    for (size_t i = 0; i < variants; ++i)
        builder.add(format, {Ids::ChangeThemeVariant, "Variant %1", Adding::IfValid, int(i)},
                    tr("Variant %1").arg(i + 1));
    builder.fill(format, {{Ids::ClearTheme, "Don't Use Canvas Styles", Adding::Always},
                          separator,
                          {Ids::ClearThemeOverrides, "Clear Local Changes", Adding::Always}});
    // The Canvas Style heading keeps this submenu from being empty, so it is attached even when no
    // style command is answered.
    ContextMenuBuilder::attach(&menu, format);

    submenu("Select", {{SelectSimilar, "Similar Objects", Adding::Always},
                       {SelectRelated, "Connected Objects", Adding::Always},
                       {SelectAncestors, "Ancestors", Adding::IfValid},
                       {SelectDescendants, "Descendants", Adding::IfValid},
                       {CanvasCommandIds::SelectTableRow, "Table Row", Adding::IfValid},
                       {CanvasCommandIds::SelectTableColumn, "Table Column", Adding::IfValid}});
    // Order: the front pair when Bring To Front would move anything, the back pair likewise.
    const bool front = builder.isValid(BringToFront);
    // Each end is asked once and decides for its pair. A graphic already in front gets no Bring
    // items, one at the back no Send items, and with neither the Order submenu is not made at all.
    const bool back = builder.isValid(SendToBack);
    if (front || back) {
        auto *order = new QMenu(tr("Order"), &menu);
        if (front)
            builder.fill(order, {{BringToFront, "Bring To Front", Adding::Always}, {BringForward, "Bring Forward", Adding::Always}});
        if (back)
            builder.fill(order, {{SendToBack, "Send To Back", Adding::Always}, {SendBackward, "Send Backward", Adding::Always}});
        // Added directly, without the check for an empty submenu: at least one pair was valid, so
        // there is something in it.
        menu.addMenu(order);
    }
    auto *transform = new QMenu(tr("Transform"), &menu);
    // The submenu is gathered from three sources: the shape commands, the graphic's own items,
    // then flipping and sizing. Apart from the separators each item needs an enabled command, so
    // for many selections just a few remain.
    builder.fill(transform, {{Ids::UnionShapes, "Unite Shapes", Adding::IfValid},
                             {Ids::IntersectShapes, "Intersect Shapes", Adding::IfValid},
                             {Ids::SubtractShapes, "Subtract Shapes", Adding::IfValid},
                             {Ids::UncombineShapes, "Uncombine Shapes", Adding::IfValid},
                             separator,
                             {Ids::ConvertTextToShapes, "Convert Text to Shapes", Adding::IfValid},
                             {Ids::ConvertLineToShape, "Convert Line to Shape", Adding::IfValid},
                             {Ids::FlattenTransforms, "Flatten all Transformations", Adding::IfValid}});
    // The graphic's own items, unless it is locked or belongs to a symbol being edited in place.
    const Group *openGroup = innermostOpenGroup();
    if (!graphic->isLocked() && !(openGroup && openGroup->referenceInstanceGroup())) {
        ContextMenuBuilder::separatorIfNotEmpty(transform);
        addGraphicContextualItems(*transform, builder, *graphic);
    }
    // The leading separator is dropped when nothing has been added before it or when one is there
    // already.
    builder.fill(transform, {separator,
                             {FlipHorizontally, "Flip Horizontally", Adding::IfValid},
                             {FlipVertically, "Flip Vertically", Adding::IfValid},
                             separator,
                             {MakeSameWidth, "Make Same Width", Adding::IfValid},
                             {MakeSameHeight, "Make Same Height", Adding::IfValid},
                             {MakeSameSize, "Make Same Size", Adding::IfValid},
                             {Ids::MakeNaturalSize, "Make Natural Size", Adding::IfValid},
                             {Ids::SizeToFitImage, "Size to Fit Image", Adding::IfValid}});
    ContextMenuBuilder::attach(&menu, transform);
    // Hide and Show, as well as Collapse and Expand, are each validated by themselves, so of a
    // pair the menu shows what can be done now.
    submenu("Arrange", {{Ids::HideGraphics, "Hide", Adding::IfValid},
                        {Ids::ShowGraphics, "Show", Adding::IfValid},
                        {Ids::MakeTable, "Make Table", Adding::IfValid},
                        {Ids::GroupAsSubgraph, "Group as Subgraph", Adding::IfValid},
                        {Ids::CollapseSubgraph, "Collapse Subgraph", Adding::IfValid},
                        {Ids::ExpandSubgraph, "Expand Subgraph", Adding::IfValid},
                        {CanvasCommandIds::InsertTableRow, "Insert Table Row", Adding::IfValid},
                        {CanvasCommandIds::InsertTableColumn, "Insert Table Column", Adding::IfValid},
                        separator,
                        {CanvasCommandIds::AutoLayoutSelection, "Apply Diagram Layout", Adding::IfValid}});
    if (!onReferenceCanvas) {
        auto *toLayer = new QMenu(tr("Move to Layer"), &menu);
        // Making a new layer comes before the list of existing ones. If it is left out, the
        // separator below is too, and the layers start the submenu.
        builder.add(toLayer, {Ids::NewLayerFromSelection, "New Layer", Adding::IfValid});
        ContextMenuBuilder::separatorIfNotEmpty(toLayer);
        const std::vector<VTLayerPtr> layers = canvas->combinedLayers();
        // The position in the combined layers is what the command receives, so this loop has to
        // use the same list and order as the command. Layers the selection can't be moved to are
        // left out by validation.
        for (size_t i = 0; i < layers.size(); ++i)
            builder.add(toLayer, {CanvasCommandIds::MoveSelectionToLayer, "%1", Adding::IfValid, int(i)},
                        layers[i]->displayName());
        ContextMenuBuilder::attach(&menu, toLayer);
        auto *toCanvas = new QMenu(tr("Move to Canvas"), &menu);
        builder.add(toCanvas, {Ids::NewCanvasFromSelection, "New Canvas", Adding::IfValid});
        ContextMenuBuilder::separatorIfNotEmpty(toCanvas);
        // Without a portfolio the list is empty and the loop adds nothing. The const reference
        // keeps the empty list alive to the end of the block.
        const std::vector<VTModelPtr> &canvases = portfolio ? portfolio->models() : std::vector<VTModelPtr> {};
        // As with the layers, the index into the portfolio's canvases is the argument and the
        // canvas's title is just what is shown.
        for (size_t i = 0; i < canvases.size(); ++i)
            builder.add(toCanvas, {CanvasCommandIds::MoveSelectionToCanvas, "%1", Adding::IfValid, int(i)},
                        canvases[i]->sheetTitle());
        ContextMenuBuilder::attach(&menu, toCanvas);
        builder.add(&menu, {Ids::CreateReferenceObjects, "Create Symbol\u2026", Adding::IfValid});
    }
    // A single instance of a symbol gets the Symbol submenu, any other single graphic the Theme
    // submenu, except on a master canvas. With several graphics selected neither appears, and the
    // styles are reached through Format.
    if (sel->count() == 1 && sel->selectedGraphics().front()->isReferenceInstance()) {
        submenu("Symbol", {{Ids::EditReferenceOfSelection, "Edit Symbol", Adding::IfValid},
                           {Ids::CopyInstanceStyleToReference, "Copy Style to Symbol", Adding::IfValid}});
    } else if (sel->count() == 1 && !canvas->isMasterModel()) {
        // The canvas styles the one graphic can take.
        auto *styles = new QMenu(tr("Theme"), &menu);
        builder.add(styles, {Ids::ResetThemeVariantToBase, "Base Style", Adding::Always});
        // Unlike in Format, the variants are added whether enabled or not, so the list keeps its
        // length and a variant that can't be applied is greyed.
        for (size_t i = 0; i < variants; ++i)
            builder.add(styles, {Ids::ChangeThemeVariant, "Variant %1", Adding::Always, int(i)}, tr("Variant %1").arg(i + 1));
        builder.fill(styles, {separator,
                              {Ids::ClearThemeOverrides, "Clear Local Changes", Adding::Always},
                              {Ids::ClearTheme, "Don't Use Canvas Styles", Adding::Always}});
        ContextMenuBuilder::attach(&menu, styles);
    }
    builder.fill(&menu, {separator,
                         {WindowCommandIds::InspectSelection, "Inspect", Adding::Always},
                         {WindowCommandIds::AlignSelection, "Align\u2026", Adding::Always},
                         {WindowCommandIds::RevealInLayersPalette, "Reveal in Layers Palette", Adding::Always},
                         {ZoomToSelection, "Zoom to Selection", Adding::IfValid}});
    // The items after the last separator may all have been left out.
    ContextMenuBuilder::trimSeparators(&menu);
}

namespace {

// The items of a symbol's badge: an instance edits its symbol or gives it its style; a symbol
// on the symbols canvas is duplicated as a new one.
void fillBadgeMenu(QMenu *menu, const ContextMenuBuilder &builder, bool instance)
{
    namespace Ids = EditingCommandIds;
    // The items are added even when disabled, so a badge shows what it offers although the command
    // can't run now.
    if (instance)
        builder.fill(menu, {{Ids::EditReferenceOfSelection, "Edit Symbol", Adding::Always},
                            {Ids::CopyInstanceStyleToReference, "Copy Style to Symbol", Adding::Always}});
    else
        builder.fill(menu, {{Ids::DuplicateAsReference, "Duplicate as Symbol", Adding::Always}});
}

} // namespace

// Builds the menu of a symbol's badge and selects the graphic straight away, because the items are
// validated against the selection as they are added. Without a graphic or a selection, or during a
// presentation, the menu is empty and the selection is not touched.
QMenu *GraphicView::badgeMenu(const GraphicPtr &graphic, bool instance)
{
    auto *menu = new QMenu(this);
    VTSelection *sel = selection();
    if (!sel || !graphic || presentationMode())
        return menu;
    sel->clearAndSelectGraphic(graphic);
    const ContextMenuBuilder builder(
        [this](const QString &command, const QVariant &argument) { return contextCommandState(command, argument); },
        [this](const QString &command, const QVariant &argument) { performContextCommand(command, argument); });
    fillBadgeMenu(menu, builder, instance);
    return menu;
}

// Builds the same items for an instance without selecting it first. The menu belongs to `parent`
// and not to the view. It comes back empty when the graphic is not an instance of a symbol, and
// also during a presentation.
QMenu *GraphicView::instanceMenu(const GraphicPtr &instance, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    if (!selection() || !instance || !instance->isReferenceInstance() || presentationMode())
        return menu;
    // Held weakly, so that an open menu does not keep a deleted instance alive; both callbacks
    // lock it and cope with its being gone.
    const std::weak_ptr<Graphic> named = instance;
    // Opening the menu leaves the selection alone: the instance becomes the selection when an
    // item is chosen, and the command is checked again then. Until then an item is offered as
    // the instance alone selected would offer it, or, while other graphics are selected, as the
    // document allows a change.
    const auto selectedAlone = [this, named] {
        // Evaluated while the menu is being filled. True when the instance still exists and is the
        // whole selection, in which case the ordinary validation already speaks about the right
        // graphic.
        const GraphicPtr graphic = named.lock();
        const GraphicList selected = selection() ? selection()->selectedGraphics() : GraphicList();
        return graphic && selected.size() == 1 && selected.front() == graphic;
    };
    const ContextMenuBuilder builder(
        [this, selectedAlone](const QString &command, const QVariant &argument) -> std::optional<CommandState> {
            if (selectedAlone())
                return contextCommandState(command, argument);
            CommandState state;
            // Editing the symbol is offered even in a read-only document; passing the style on
            // changes the symbol and so needs one that can be edited.
            state.enabled = command == EditingCommandIds::EditReferenceOfSelection || !isReadOnly();
            return state;
        },
        [this, named](const QString &command, const QVariant &argument) {
            const GraphicPtr graphic = named.lock();
            // Between opening the menu and choosing, the instance may have been deleted or another
            // canvas shown. It is then not selected: the view beeps and the selection stays.
            if (!graphic || !selection() || graphic->model() != graphModel()) {
                beep();
                return;
            }
            // Selecting has to come first, since performContextCommand validates and runs against
            // the current selection.
            selection()->clearAndSelectGraphic(graphic);
            performContextCommand(command, argument);
        });
    fillBadgeMenu(menu, builder, true);
    return menu;
}

void GraphicView::popUpBadgeMenu(const GraphicPtr &graphic, bool instance, const QPoint &globalPoint)
{
    showMenuAt(badgeMenu(graphic, instance), globalPoint);
}

// `viewPoint` decides what was clicked, `globalPoint` where on the screen the menu opens. During a
// presentation contextMenuForPoint would return an empty menu, so none is opened.
void GraphicView::popUpContextMenu(const QPointF &viewPoint, const QPoint &globalPoint)
{
    if (presentationMode())
        return;
    showMenuAt(contextMenuForPoint(viewToDocument(viewPoint)), globalPoint);
}

// Takes charge of the menu: it is opened once control is back in the event loop and deleted after
// it has been hidden. Callers must not delete it themselves.
void GraphicView::showMenuAt(QMenu *menu, const QPoint &globalPoint)
{
    m_openMenu = menu;
    // The notes' tool tips stay away while the menu is open.
    connect(menu, &QMenu::aboutToHide, menu, [menu] {
        if (TavloAppDelegate *app = TavloAppDelegate::sharedController())
            app->enableToolTips();
        // Deleted later and not at once, because the menu is still in the middle of hiding and the
        // chosen item may yet have to run.
        menu->deleteLater();
    });
    // After the event that asked for it has been handled.
    QTimer::singleShot(0, menu, [menu, globalPoint] {
        // The menu is the timer's context as well as its subject: if it is destroyed before the
        // timer fires, the call is dropped and the pointer is not used. The tool tips are turned
        // off just before it opens, so a menu that never opens does not leave them off.
        if (TavloAppDelegate *app = TavloAppDelegate::sharedController())
            app->disableToolTips();
        menu->popup(globalPoint);
    });
}

/*
 * Adds relatives to a graphic, either as copies placed and joined by lines on the canvas or as new
 * items made by the window's outline. The copy path finds its graphic, ends any typing, adds the
 * copy inside one named undo step and then resumes the typing in the copy. The outline path leaves
 * creation to the outline provider and maps the resulting nodes back to graphics for selection and
 * text editing. Placement on the copy path goes through offsetDirection, which follows the canvas
 * layout or falls back to the positions of the relatives. The command tables are indexed by
 * relationship, so their order and the enum must stay in step.
 */
#include "TreeCommands.h"

#include "EditingCommandIds.h"
#include "EditingHost.h"
#include "NamedUndoStep.h"

#include "Shell/CommandRouter.h"

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/VTConnection.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Model/PrototypeManager.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/UndoStrings.h>

#include <TavloUI/ViewModel/OutliningSidebarLogicProvider.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace Ids = EditingCommandIds;

namespace {

QString tr(const char *text) { return QCoreApplication::translate("TreeCommands", text); }

// Holds a reference to the identifier, not a copy; addMenuItems relies on this when it compares
// addresses. The title is the untranslated source text, translated where it is used.
struct MenuCommand
{
    const QString &identifier;
    const char *title;
};

// The outline commands in menu order; the first five are the relationships' in code order.
const MenuCommand outlineCommands[] = {
    {Ids::AddChild, QT_TRANSLATE_NOOP("TreeCommands", "Add Child")},
    {Ids::AddSibling, QT_TRANSLATE_NOOP("TreeCommands", "Add Sibling")},
    {Ids::AddParent, QT_TRANSLATE_NOOP("TreeCommands", "Add Parent")},
    {Ids::AddSpouse, QT_TRANSLATE_NOOP("TreeCommands", "Add Spouse")},
    {Ids::AddAunt, QT_TRANSLATE_NOOP("TreeCommands", "Add Aunt")},
    {Ids::IndentItem, QT_TRANSLATE_NOOP("TreeCommands", "Indent")},
    {Ids::OutdentItem, QT_TRANSLATE_NOOP("TreeCommands", "Outdent")},
};

// The copy commands in menu order, by relationship (child, sibling, parent).
const MenuCommand copyCommands[] = {
    {Ids::AddChildToGraphic, QT_TRANSLATE_NOOP("TreeCommands", "Add Copy as Child")},
    {Ids::AddSiblingToGraphic, QT_TRANSLATE_NOOP("TreeCommands", "Add Copy as Sibling")},
    {Ids::AddParentToGraphic, QT_TRANSLATE_NOOP("TreeCommands", "Add Copy as Parent")},
};

// Turns the direction in which children are placed into the one for a parent: where children go
// right, the parent goes left. A value that is not one of the four single directions gives Down.
unsigned reversed(unsigned direction)
{
    switch (direction) {
    case DirectionalCommands::Left: return DirectionalCommands::Right;
    case DirectionalCommands::Right: return DirectionalCommands::Left;
    case DirectionalCommands::Up: return DirectionalCommands::Down;
    case DirectionalCommands::Down: return DirectionalCommands::Up;
    default: return DirectionalCommands::Down;
    }
}

// The last line glued to `graphic` that ends at it (`incoming`), else starts at it; null when
// there is none.
const LineGraphic *lastLine(const Graphic &graphic, bool incoming)
{
    // Walking the lines backwards makes the first match the last one glued. Connected graphics
    // that are not lines fail the cast and are passed over.
    const GraphicList lines = graphic.connectedLinelikeGraphics();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        const auto *line = dynamic_cast<const LineGraphic *>(it->get());
        if (line && (incoming ? line->headGraphic() : line->tailGraphic()).get() == &graphic)
            return line;
    }
    return nullptr;
}

// An end glued to `graphic` with `targetInfo`, a magnet of a solid graphic only when it has one.
VTConnection connectionTo(const GraphicPtr &graphic, const QPointF &point, int targetInfo)
{
    // The point matters just for solid graphics, where the connection is made at that place; other
    // graphics are glued by targetInfo alone.
    if (const auto *solid = dynamic_cast<const SolidGraphic *>(graphic.get()))
        return solid->createConnectionAtPoint(point, targetInfo);
    return VTConnection(graphic, targetInfo);
}

} // namespace

// Under a layout of type 1 the orientation decides, and siblings run across the direction in which
// children go: orientation 0 puts a child to the right and the next sibling below. Otherwise the
// direction comes from which relatives are given and, when both are, from how they lie to each
// other.
unsigned TreeCommands::offsetDirection(const VTModel *model, const Graphic *parent, const Graphic *sibling)
{
    const auto layout = model ? model->layoutInfo() : nullptr;
    if (layout && layout->layoutType() == 1) {
        const bool withSibling = sibling != nullptr;
        switch (layout->hierarchicalOrientation()) {
        case 0: return withSibling ? DirectionalCommands::Down : DirectionalCommands::Right;
        case 1: return withSibling ? DirectionalCommands::Right : DirectionalCommands::Down;
        case 2: return withSibling ? DirectionalCommands::Down : DirectionalCommands::Left;
        case 3: return withSibling ? DirectionalCommands::Right : DirectionalCommands::Up;
        default: return DirectionalCommands::Right;
        }
    }
    if (!parent && !sibling)
        return DirectionalCommands::Down;
    if (parent && !sibling)
        return DirectionalCommands::Right;
    if (sibling && !parent)
        return DirectionalCommands::Down;
    // A sibling 120 right of and 30 below its parent gives d = (120, 30); the tree grows sideways
    // there, so the next sibling goes down. With d = (10, 80) it goes right, and so does an exact
    // tie.
    const QPointF d = sibling->geometricBounds().center() - parent->geometricBounds().center();
    return std::abs(d.x()) > std::abs(d.y()) ? DirectionalCommands::Down : DirectionalCommands::Right;
}

void TreeCommands::offsetGraphic(VTModel &model, Graphic &graphic, const Graphic *parent, const Graphic *sibling)
{
    // The search skips the graphic itself, which may already be on the canvas, and stops at the
    // first other one from the end of the list. That one then serves as the sibling, for the
    // direction as well as the position.
    if (!parent && !sibling) {
        const GraphicList graphics = model.graphics();
        for (auto it = graphics.rbegin(); it != graphics.rend() && !sibling; ++it)
            if (it->get() != &graphic)
                sibling = it->get();
    }
    // No other graphic exists, so the frame's top left corner is moved to one row space across and
    // one column space down. Subtracting the present corner turns that target into a relative
    // move.
    if (!parent && !sibling) {
        graphic.moveBy(QPointF(model.spaceBetweenObjectsInRow(), model.spaceBetweenObjectsInColumn()) - graphic.frame().topLeft());
        return;
    }
    // With both given, the graphic is placed from the sibling and the parent merely influences the
    // direction.
    DirectionalCommands::offsetGraphic(graphic, sibling ? *sibling : *parent, offsetDirection(&model, parent, sibling),
                                       model.spaceBetweenObjectsInRow(), model.spaceBetweenObjectsInColumn());
}

unsigned TreeCommands::offsetDirection(const Graphic *parent, const Graphic *sibling) const
{
    return offsetDirection(m_host.graphModel(), parent, sibling);
}

// Does nothing when there is no model or the copy is not a line. The tail is glued to the parent
// and the head to the child, which is the direction the searches for parents and children read.
void TreeCommands::addCopyOfLine(const LineGraphic &line, const GraphicPtr &parent, const GraphicPtr &child)
{
    VTModel *model = m_host.graphModel();
    const auto copy = std::dynamic_pointer_cast<LineGraphic>(line.copy());
    if (!model || !copy)
        return;
    const QPointF from = parent->geometricBounds().center();
    const QPointF to = child->geometricBounds().center();
    // The points are the two centres, and the same points are passed on to the connections made
    // below.
    copy->setPoints({from, to});
    // Glued once on the canvas, so that undo lets go of the ends before the line leaves.
    model->addGraphic(copy);
    copy->setTail(connectionTo(parent, from, line.tail().targetInfo()));
    copy->setHead(connectionTo(child, to, line.head().targetInfo()));
    // The path is rebuilt after both ends are glued, and the change is announced last, when the
    // line is complete.
    copy->resetPath();
    copy->didChange(GraphicChangeKind::Data);
}

// Answers an empty addition when the graphic is null or cannot be copied; in that case no line has
// been copied either.
TreeCommands::Addition TreeCommands::addSibling(const GraphicPtr &graphic)
{
    if (!graphic)
        return {};
    // The lines from the graphic's parents, in the order they were glued.
    std::vector<std::pair<const LineGraphic *, GraphicPtr>> incoming;
    // This list must live until the lines are copied, since the pairs in incoming hold plain
    // pointers to its lines.
    const GraphicList lines = graphic->connectedLinelikeGraphics();
    for (const GraphicPtr &g : lines) {
        const auto *line = dynamic_cast<const LineGraphic *>(g.get());
        const GraphicPtr parent = line ? line->tailGraphic() : nullptr;
        // A line with a free tail has no parent to offer, and one that loops back to the graphic
        // would make it its own parent, so both are left out.
        if (line && line->headGraphic() == graphic && parent && parent != graphic)
            incoming.emplace_back(line, parent);
    }
    const GraphicPtr sibling =
        m_directions.addGraphicInDirection(offsetDirection(nullptr, graphic.get()), graphic, false);
    if (!sibling)
        return {};
    // A graphic with two parents thus yields a sibling with two lines, each keeping the style and
    // glue of the line it was copied from.
    for (const auto &[line, parent] : incoming)
        addCopyOfLine(*line, parent, sibling);
    return {sibling, graphic};
}

// When a parent exists, that parent is copied and placed as its sibling, and it is also recorded
// as the original. Without one the graphic itself is the original, and its copy goes opposite to
// where a child would go, for instance left when children go right.
TreeCommands::Addition TreeCommands::addParent(const GraphicPtr &graphic)
{
    if (!graphic)
        return {};
    const LineGraphic *line = lastLine(*graphic, true);
    Addition parent;
    if (const GraphicPtr existing = line ? line->tailGraphic() : nullptr)
        parent = {m_directions.addGraphicInDirection(offsetDirection(nullptr, existing.get()), existing, false), existing};
    else
        parent = {m_directions.addGraphicInDirection(reversed(offsetDirection(graphic.get(), nullptr)), graphic, false),
                  graphic};
    if (!parent.made)
        return {};
    // The line is added here because both calls above pass false and leave the new graphic
    // unjoined; addChild passes true instead.
    DirectionalCommands::addLineBetween(parent.made, graphic);
    return parent;
}

TreeCommands::Addition TreeCommands::addChild(const GraphicPtr &graphic)
{
    if (!graphic)
        return {};
    // The last child has to be looked up before the new one is added, or the line to the new child
    // would be found as the last.
    const LineGraphic *line = lastLine(*graphic, false);
    const GraphicPtr existing = line ? line->headGraphic() : nullptr;
    const GraphicPtr child = m_directions.addGraphicInDirection(offsetDirection(graphic.get(), nullptr), graphic, true);
    if (!child)
        return {};
    // The child was first placed from its parent; with an earlier child it is moved again to
    // follow that one, so that children line up instead of piling up in one place.
    if (existing) {
        const VTModel *model = m_host.graphModel();
        DirectionalCommands::offsetGraphic(*child, *existing, offsetDirection(nullptr, existing.get()),
                                           model->spaceBetweenObjectsInRow(), model->spaceBetweenObjectsInColumn());
    }
    return {child, graphic};
}

GraphicPtr TreeCommands::addSiblingToGraphic(const GraphicPtr &graphic)
{
    return addSibling(graphic).made;
}

GraphicPtr TreeCommands::addParentToGraphic(const GraphicPtr &graphic)
{
    return addParent(graphic).made;
}

GraphicPtr TreeCommands::addChildToGraphic(const GraphicPtr &graphic)
{
    return addChild(graphic).made;
}

GraphicPtr TreeCommands::graphicToCopy() const
{
    if (GraphicPtr target = m_host.contextMenuTarget())
        return target;
    // A missing selection counts as an empty one. The typed-in graphic comes last, so a selection
    // takes precedence over it.
    const GraphicList selected = m_host.selection() ? m_host.selection()->selectedGraphics() : GraphicList {};
    return selected.empty() ? m_host.editingGraphic() : selected.back();
}

GraphicPtr TreeCommands::addCopyToGraphic(Relationship relationship)
{
    VTModel *model = m_host.graphModel();
    VTSelection *selection = m_host.selection();
    const GraphicPtr graphic = graphicToCopy();
    // The bound on the relationship also guards the index into copyCommands, which has just the
    // three entries up to Parent.
    if (!model || !selection || !graphic || m_host.isReadOnly() || relationship > Parent)
        return nullptr;
    // Typed text is kept first, so that a copy of the graphic typed in has it too.
    const GraphicPtr typedIn = m_host.editingGraphic();
    // Both the graphic to copy and the one typed in were fetched above, since ending the typing
    // would lose the latter and with it graphicToCopy's last resort.
    if (typedIn)
        m_host.endTextEditing();
    Addition added;
    namedStep(model->undoManager(), tr(copyCommands[relationship].title), [&] {
        switch (relationship) {
        case Child: added = addChild(graphic); break;
        case Sibling: added = addSibling(graphic); break;
        default: added = addParent(graphic); break;
        }
        // Inside the step, so that redo brings this selection back.
        if (added.made)
            selection->clearAndSelectGraphic(added.made);
    });
    // A refusal is noticed after the step has closed, and the selection is then unchanged.
    if (!added.made) {
        m_host.beep();
        return nullptr;
    }
    m_host.redisplay();
    // The typing goes on in the copy's text at the place of the text typed in.
    const GraphicPtr typing = typedIn ? DirectionalCommands::textAtTheSamePlace(added.original, added.made, typedIn) : nullptr;
    if (!typing || !m_host.editText(typing))
        m_host.scrollSelectionToVisible();
    return added.made;
}

namespace {

// Null without a view model, or when the view model holds no outline provider; callers take either
// as having no outline.
OutliningSidebarLogicProvider *outlineOf(const EditingHost &host)
{
    TavloViewModel *viewModel = host.viewModel();
    return viewModel ? viewModel->outliningData.get().get() : nullptr;
}

} // namespace

GraphicList TreeCommands::addOutlineItems(Relationship relationship)
{
    VTModel *model = m_host.graphModel();
    VTSelection *selection = m_host.selection();
    OutliningSidebarLogicProvider *outline = outlineOf(m_host);
    if (!model || !selection || !outline || m_host.isReadOnly())
        return {};
    // Declared outside the step because the nodes are needed again after it, to find their
    // graphics for the result and the typing.
    VTOutlineNodeList nodes;
    // Only a canvas that has the keys takes the new item's selection and typing; from the
    // outline or a palette field the keys stay where they are.
    const bool onCanvas = m_host.canvasHasKeys();
    namedStep(model->undoManager(), tr(outlineCommands[relationship].title), [&] {
        // With nothing selected there is no item to be a sibling of, so a first item is created
        // with no parent node.
        if (relationship == Sibling && selection->selectedGraphics().empty()) {
            if (VTOutlineNodePtr node = outline->createNewItemAsChild(0, nullptr, model, false))
                nodes.push_back(node);
        } else {
            // The cast passes the number straight through, so this enum must keep the same values
            // as the provider's.
            nodes = outline->createFromSelection(OutliningSidebarLogicProvider::Relationship(relationship));
        }
        // Inside the step, so that redo brings this selection back.
        const GraphicList made = OutliningSidebarLogicProvider::existingGraphicsForNodes(nodes);
        if (onCanvas && !made.empty())
            selection->clearAndSelectGraphic(made.front());
    });
    const GraphicList made = OutliningSidebarLogicProvider::existingGraphicsForNodes(nodes);
    m_host.redisplay();
    if (onCanvas && !made.empty()) {
        m_host.scrollSelectionToVisible();
        // Text editing starts just for a solid graphic; another kind is still selected and
        // scrolled to.
        if (dynamic_cast<SolidGraphic *>(made.front().get()))
            m_host.editText(made.front());
    }
    return made;
}

void TreeCommands::indentSelection(bool indent)
{
    VTModel *model = m_host.graphModel();
    OutliningSidebarLogicProvider *outline = outlineOf(m_host);
    if (!model || !outline || m_host.isReadOnly())
        return;
    namedStep(model->undoManager(), indent ? tr("Indent") : tr("Outdent"), [&] {
        if (indent)
            outline->indentSelectedNodes();
        else
            outline->outdentSelectedNodes();
    });
    m_host.redisplay();
}

// Tells whether a command is enabled. The copy commands are tested first because they work without
// an outline, and an Undecided answer from the canvas is enough for them.
bool TreeCommands::canPerform(const QString &identifier) const
{
    if (!m_host.graphModel() || m_host.isReadOnly())
        return false;
    for (const MenuCommand &command : copyCommands)
        if (identifier == command.identifier)
            return m_host.validateCommand(identifier) != CommandAnswer::Disabled
                   && DirectionalCommands::canCopy(graphicToCopy().get());
    OutliningSidebarLogicProvider *outline = outlineOf(m_host);
    if (!outline)
        return false;
    // These three look at the outline nodes themselves once the canvas has not refused. Add Aunt
    // shares the outdent test, so it is off wherever the selected nodes cannot be outdented.
    if (identifier == Ids::IndentItem || identifier == Ids::OutdentItem || identifier == Ids::AddAunt) {
        if (m_host.validateCommand(identifier) == CommandAnswer::Disabled)
            return false;
        const VTOutlineNodeList nodes = outline->selectedNodes();
        return identifier == Ids::IndentItem ? OutliningSidebarLogicProvider::canIndent(nodes)
                                             : OutliningSidebarLogicProvider::canOutdent(nodes);
    }
    // The remaining commands need a definite Enabled, so here Undecided leaves the command off.
    return m_host.validateCommand(identifier) == CommandAnswer::Enabled;
}

// The handlers keep a pointer to this object, so it must outlive its use by the context.
void TreeCommands::install(CommandContext &context)
{
    for (size_t i = 0; i < std::size(outlineCommands); ++i) {
        const QString &identifier = outlineCommands[i].identifier;
        context.addCommand(
            identifier,
            [this, i](const QVariant &) {
                // Indices 0 to 4 are the relationships. Of the seven entries, 7 - 2 = 5 is Indent
                // and the remaining 6 is Outdent, so an entry added at the end of the table would
                // break this test.
                if (i <= size_t(Aunt))
                    addOutlineItems(Relationship(i));
                else
                    indentSelection(i == std::size(outlineCommands) - 2);
            },
            [this, identifier](CommandState &state, const QVariant &) { state.enabled = canPerform(identifier); });
    }
    // The index doubles as the relationship, which holds while the table lists child, sibling and
    // parent in that order.
    for (size_t i = 0; i < std::size(copyCommands); ++i) {
        const QString &identifier = copyCommands[i].identifier;
        context.addCommand(
            identifier, [this, i](const QVariant &) { addCopyToGraphic(Relationship(i)); },
            [this, identifier](CommandState &state, const QVariant &) { state.enabled = canPerform(identifier); });
    }
}

void TreeCommands::addMenuItems(QMenu &menu, CommandRouter &router)
{
    QMenu *tree = menu.addMenu(tr("Tree"));
    const auto add = [&](const QString &identifier, const char *title) {
        QAction *action = tree->addAction(tr(title));
        action->setObjectName(identifier);
        router.bindAction(action, identifier);
    };
    for (const MenuCommand &command : outlineCommands) {
        // Compares addresses, not text: the table entry refers to the very identifier object, so
        // the separator lands just before Indent.
        if (&command.identifier == &Ids::IndentItem)
            tree->addSeparator();
        add(command.identifier, command.title);
    }
    tree->addSeparator();
    for (const MenuCommand &command : copyCommands)
        add(command.identifier, command.title);
    router.attachMenu(tree);
}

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
#include <TavloShapes/UndoStrings.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace Ids = EditingCommandIds;

namespace {

QString tr(const char *text) { return QCoreApplication::translate("TreeCommands", text); }

const LineGraphic *asLine(const GraphicPtr &graphic)
{
    return dynamic_cast<const LineGraphic *>(graphic.get());
}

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

// The other end of the last line of `graphic` that ends (`incoming`) or starts at it.
GraphicPtr lastNeighbour(const GraphicPtr &graphic, bool incoming)
{
    const GraphicList lines = graphic->connectedLinelikeGraphics();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        const LineGraphic *line = asLine(*it);
        if (line && (incoming ? line->headGraphic() : line->tailGraphic()) == graphic)
            return incoming ? line->tailGraphic() : line->headGraphic();
    }
    return nullptr;
}

// Whether `graphic` can be a node of a tree: unlocked, no line, geometry free.
bool isNode(const Graphic &graphic)
{
    return !graphic.isLocked() && !graphic.isConsideredALine() && !graphic.geometryLocked();
}

} // namespace

unsigned TreeCommands::offsetDirection(const Graphic *parent, const Graphic *sibling) const
{
    VTModel *model = m_host.graphModel();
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
    const QPointF d = sibling->geometricBounds().center() - parent->geometricBounds().center();
    return std::abs(d.x()) > std::abs(d.y()) ? DirectionalCommands::Down : DirectionalCommands::Right;
}

GraphicPtr TreeCommands::addLine(const GraphicPtr &tail, const GraphicPtr &head, const Graphic *like)
{
    VTModel *model = m_host.graphModel();
    // A copy of the given line, else a line in the line tool's style.
    GraphicPtr made;
    if (like)
        made = like->copy();
    else if (const GraphicPtr prototype = model->prototypeManager().linePrototype())
        made = prototype->copy();
    auto line = std::dynamic_pointer_cast<LineGraphic>(made);
    if (!line)
        line = LineGraphic::make();
    line->setPoints({tail->geometricBounds().center(), head->geometricBounds().center()});
    // Glued once on the canvas, so that undo lets go of the ends before the line leaves.
    model->addGraphic(line, head->layer() ? head->layer() : model->layerToAddGraphics());
    const auto *source = dynamic_cast<const LineGraphic *>(like);
    line->setTail(VTConnection(tail, source ? source->tail().targetInfo() : 0));
    line->setHead(VTConnection(head, source ? source->head().targetInfo() : 0));
    line->resetPath();
    return line;
}

GraphicPtr TreeCommands::addSiblingToGraphic(const GraphicPtr &graphic)
{
    // The graphic's parents, each with the line that comes in from it.
    std::vector<std::pair<GraphicPtr, GraphicPtr>> parents;
    for (const GraphicPtr &g : graphic->connectedLinelikeGraphics()) {
        const LineGraphic *line = asLine(g);
        if (line && line->headGraphic() == graphic && line->tailGraphic() && line->tailGraphic() != graphic)
            parents.emplace_back(line->tailGraphic(), g);
    }
    const GraphicPtr sibling = m_directions.addGraphicInDirection(offsetDirection(nullptr, graphic.get()), graphic, false);
    if (!sibling)
        return nullptr;
    for (const auto &[parent, line] : parents)
        addLine(parent, sibling, line.get());
    return sibling;
}

GraphicPtr TreeCommands::addParentToGraphic(const GraphicPtr &graphic)
{
    const GraphicPtr existing = lastNeighbour(graphic, true);
    GraphicPtr parent = existing
        ? m_directions.addGraphicInDirection(offsetDirection(nullptr, existing.get()), existing, false)
        : m_directions.addGraphicInDirection(reversed(offsetDirection(graphic.get(), nullptr)), graphic, false);
    if (parent)
        addLine(parent, graphic);
    return parent;
}

GraphicPtr TreeCommands::addChildToGraphic(const GraphicPtr &graphic)
{
    const GraphicPtr existing = lastNeighbour(graphic, false);
    const GraphicPtr child = m_directions.addGraphicInDirection(offsetDirection(graphic.get(), nullptr), graphic, true);
    if (child && existing) {
        VTModel *model = m_host.graphModel();
        DirectionalCommands::offsetGraphic(*child, *existing, offsetDirection(nullptr, existing.get()),
                                           model->spaceBetweenObjectsInRow(), model->spaceBetweenObjectsInColumn());
    }
    return child;
}

GraphicPtr TreeCommands::add(Relationship relationship)
{
    VTModel *model = m_host.graphModel();
    VTSelection *selection = m_host.selection();
    if (!model || !selection || m_host.isReadOnly())
        return nullptr;
    GraphicPtr node;
    const GraphicList chosen = selection->orderedSelectedGraphics();
    for (auto it = chosen.rbegin(); it != chosen.rend() && !node; ++it)
        if (isNode(**it))
            node = *it;
    GraphicPtr added;
    const QString names[] = {UndoStrings::tr("Add Child"), UndoStrings::tr("Add Sibling"), UndoStrings::tr("Add Parent")};
    namedStep(model->undoManager(), names[relationship], [&] {
        if (!node && relationship == Sibling && chosen.empty()) {
            // A first shape of a new tree, at the canvas's spacing from its corner.
            if (const GraphicPtr prototype = model->prototypeManager().shapePrototype()) {
                added = prototype->copy();
                added->moveBy(QPointF(model->spaceBetweenObjectsInRow(), model->spaceBetweenObjectsInColumn())
                              - added->frame().topLeft());
                model->addGraphic(added, model->layerToAddGraphics());
                selection->clearAndSelectGraphic(added);
            }
            return;
        }
        if (!node)
            return;
        switch (relationship) {
        case Child: added = addChildToGraphic(node); break;
        case Sibling: added = addSiblingToGraphic(node); break;
        case Parent: added = addParentToGraphic(node); break;
        }
        // Inside the step, so that redo brings this selection back.
        if (added)
            selection->clearAndSelectGraphic(added);
    });
    if (!added) {
        m_host.beep();
        return nullptr;
    }
    m_host.scrollSelectionToVisible();
    m_host.redisplay();
    return added;
}

void TreeCommands::install(CommandContext &context)
{
    const std::pair<QString, Relationship> commands[] = {
        {Ids::AddChild, Child}, {Ids::AddSibling, Sibling}, {Ids::AddParent, Parent}};
    for (const auto &[identifier, relationship] : commands)
        context.addCommand(
            identifier, [this, relationship = relationship](const QVariant &) { add(relationship); },
            [this, identifier = identifier](CommandState &state, const QVariant &) {
                const CommandAnswer answer = m_host.validateCommand(identifier);
                state.enabled = m_host.graphModel() && !m_host.isReadOnly() && answer == CommandAnswer::Enabled;
            });
}

void TreeCommands::addMenuItems(QMenu &menu, CommandRouter &router)
{
    QMenu *tree = menu.addMenu(tr("Tree"));
    const std::pair<QString, QString> items[] = {
        {Ids::AddChild, tr("Add Child")}, {Ids::AddSibling, tr("Add Sibling")}, {Ids::AddParent, tr("Add Parent")}};
    for (const auto &[identifier, title] : items) {
        QAction *action = tree->addAction(title);
        action->setObjectName(identifier);
        router.bindAction(action, identifier);
    }
    router.attachMenu(tree);
}

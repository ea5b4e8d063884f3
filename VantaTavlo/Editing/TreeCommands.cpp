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

#include <TavloUI/ViewModel/OutliningSidebarLogicProvider.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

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

} // namespace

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
    const QPointF d = sibling->geometricBounds().center() - parent->geometricBounds().center();
    return std::abs(d.x()) > std::abs(d.y()) ? DirectionalCommands::Down : DirectionalCommands::Right;
}

unsigned TreeCommands::offsetDirection(const Graphic *parent, const Graphic *sibling) const
{
    return offsetDirection(m_host.graphModel(), parent, sibling);
}

void TreeCommands::offsetGraphic(VTModel &model, Graphic &graphic, const Graphic *parent, const Graphic *sibling)
{
    if (!parent && !sibling) {
        const GraphicList graphics = model.graphics();
        for (auto it = graphics.rbegin(); it != graphics.rend() && !sibling; ++it)
            if (it->get() != &graphic)
                sibling = it->get();
    }
    if (!parent && !sibling) {
        graphic.moveBy(QPointF(model.spaceBetweenObjectsInRow(), model.spaceBetweenObjectsInColumn()) - graphic.frame().topLeft());
        return;
    }
    DirectionalCommands::offsetGraphic(graphic, sibling ? *sibling : *parent, offsetDirection(&model, parent, sibling),
                                       model.spaceBetweenObjectsInRow(), model.spaceBetweenObjectsInColumn());
}

GraphicPtr TreeCommands::addLine(const GraphicPtr &tail, const GraphicPtr &head, const GraphicPtr &like)
{
    // A copy of the given line, else a line in the line tool's style.
    if (!like)
        return DirectionalCommands::addLineBetween(tail, head);
    return m_host.graphModel()->addNewLineFromTail(tail, head, like);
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
        addLine(parent, sibling, line);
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

namespace {

struct OutlineCommand
{
    const QString &identifier;
    const char *title;
};

// The outline commands in menu order; the first five are the relationships' in code order.
const OutlineCommand outlineCommands[] = {
    {Ids::AddChild, QT_TRANSLATE_NOOP("TreeCommands", "Add Child")},
    {Ids::AddSibling, QT_TRANSLATE_NOOP("TreeCommands", "Add Sibling")},
    {Ids::AddParent, QT_TRANSLATE_NOOP("TreeCommands", "Add Parent")},
    {Ids::AddSpouse, QT_TRANSLATE_NOOP("TreeCommands", "Add Spouse")},
    {Ids::AddAunt, QT_TRANSLATE_NOOP("TreeCommands", "Add Aunt")},
    {Ids::IndentItem, QT_TRANSLATE_NOOP("TreeCommands", "Indent")},
    {Ids::OutdentItem, QT_TRANSLATE_NOOP("TreeCommands", "Outdent")},
};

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
    VTOutlineNodeList nodes;
    namedStep(model->undoManager(), tr(outlineCommands[relationship].title), [&] {
        if (relationship == Sibling && selection->selectedGraphics().empty()) {
            if (VTOutlineNodePtr node = outline->createNewItemAsChild(0, nullptr, model, false))
                nodes.push_back(node);
        } else {
            nodes = outline->createFromSelection(OutliningSidebarLogicProvider::Relationship(relationship));
        }
        // Inside the step, so that redo brings this selection back.
        const GraphicList made = OutliningSidebarLogicProvider::existingGraphicsForNodes(nodes);
        if (!made.empty())
            selection->clearAndSelectGraphic(made.front());
    });
    const GraphicList made = OutliningSidebarLogicProvider::existingGraphicsForNodes(nodes);
    if (made.empty()) {
        m_host.beep();
        return {};
    }
    m_host.scrollSelectionToVisible();
    m_host.redisplay();
    if (dynamic_cast<SolidGraphic *>(made.front().get()))
        m_host.editText(made.front());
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

bool TreeCommands::canPerform(const QString &identifier) const
{
    if (!m_host.graphModel() || m_host.isReadOnly())
        return false;
    OutliningSidebarLogicProvider *outline = outlineOf(m_host);
    if (!outline)
        return false;
    if (identifier == Ids::IndentItem || identifier == Ids::OutdentItem || identifier == Ids::AddAunt) {
        if (m_host.validateCommand(identifier) == CommandAnswer::Disabled)
            return false;
        const VTOutlineNodeList nodes = outline->selectedNodes();
        return identifier == Ids::IndentItem ? OutliningSidebarLogicProvider::canIndent(nodes)
                                             : OutliningSidebarLogicProvider::canOutdent(nodes);
    }
    return m_host.validateCommand(identifier) == CommandAnswer::Enabled;
}

void TreeCommands::install(CommandContext &context)
{
    for (size_t i = 0; i < std::size(outlineCommands); ++i) {
        const QString &identifier = outlineCommands[i].identifier;
        context.addCommand(
            identifier,
            [this, i](const QVariant &) {
                if (i <= size_t(Aunt))
                    addOutlineItems(Relationship(i));
                else
                    indentSelection(i == std::size(outlineCommands) - 2);
            },
            [this, identifier](CommandState &state, const QVariant &) { state.enabled = canPerform(identifier); });
    }
}

void TreeCommands::addMenuItems(QMenu &menu, CommandRouter &router)
{
    QMenu *tree = menu.addMenu(tr("Tree"));
    for (const OutlineCommand &command : outlineCommands) {
        if (&command.identifier == &Ids::IndentItem)
            tree->addSeparator();
        QAction *action = tree->addAction(tr(command.title));
        action->setObjectName(command.identifier);
        router.bindAction(action, command.identifier);
    }
    router.attachMenu(tree);
}

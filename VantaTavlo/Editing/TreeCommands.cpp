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
    // Only a canvas that has the keys takes the new item's selection and typing; from the
    // outline or a palette field the keys stay where they are.
    const bool onCanvas = m_host.canvasHasKeys();
    namedStep(model->undoManager(), tr(outlineCommands[relationship].title), [&] {
        if (relationship == Sibling && selection->selectedGraphics().empty()) {
            if (VTOutlineNodePtr node = outline->createNewItemAsChild(0, nullptr, model, false))
                nodes.push_back(node);
        } else {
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

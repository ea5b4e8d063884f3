/*
 * Supplies the widget for the outlining palette and ties Paste, Duplicate and Delete to its tree.
 * registerContent() installs a maker; each tab it makes for a document window gets an
 * OutlineTabCommands child, which registers a command context for the tree widget with the
 * window's router. The commands look the coordinator up when they run or are validated, so they
 * follow the tab's present state.
 */
#include "OutlineTab.h"

#include "Shell/CommandIds.h"
#include "Shell/CommandRouter.h"
#include "TavloWindowController.h"

#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/Sidebar/OutliningView.h>
#include <TavloUI/Sidebar/PaletteNSOutlineView.h>
#include <TavloUI/Sidebar/PaletteNodesOutlineViewCoordinator.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTSelection.h>

#include <QtCore/QPointer>

#include <memory>

namespace {

// The tree's own answers to the Edit menu, for as long as the tab lives.
class OutlineTabCommands : public QObject
{
public:
    // Being a child of the tab, the object is deleted with it and needs no other owner.
    OutlineTabCommands(OutliningView &tab, CommandRouter &router) : QObject(&tab), m_tab(&tab), m_router(&router)
    {
        // Looked up on each call and null once the tab is gone, so each command tests the result
        // before using it.
        const auto coordinator = [this] { return m_tab ? m_tab->coordinator() : nullptr; };
        m_context.addCommand(
            CommandIds::Paste, [coordinator](const QVariant &) {
                if (PaletteNodesOutlineViewCoordinator *tree = coordinator())
                    tree->paste();
            },
            [this](CommandState &state, const QVariant &) { state.enabled = writable(); });
        m_context.addCommand(
            CommandIds::Duplicate, [coordinator](const QVariant &) {
                if (PaletteNodesOutlineViewCoordinator *tree = coordinator())
                    tree->duplicate();
            },
            [this](CommandState &state, const QVariant &) {
                // Duplicate depends on the graphics selected on the canvas, unlike Delete below,
                // which depends on the nodes selected in the tree. writable() has already shown
                // that the tab and its coordinator exist, so they are used here without another
                // test.
                TavloViewModel *viewModel = writable() ? m_tab->coordinator()->viewModel() : nullptr;
                state.enabled = viewModel && viewModel->currentSelection()
                                && !viewModel->currentSelection()->selectedGraphics().empty();
            });
        m_context.addCommand(
            CommandIds::Delete, [coordinator](const QVariant &) {
                if (PaletteNodesOutlineViewCoordinator *tree = coordinator())
                    tree->deleteSelectedNodes();
            },
            [this](CommandState &state, const QVariant &) {
                state.enabled = writable() && !m_tab->coordinator()->selectedNodes().empty();
            });
        if (PaletteNSOutlineView *tree = tab.outlineView())
            router.setContextForWidget(tree, &m_context);
    }

    ~OutlineTabCommands() override
    {
        // The router was given the address of m_context, a member, so it has to let go before the
        // member is destroyed. The QPointer covers a router that went first.
        if (m_router)
            m_router->removeContext(&m_context);
    }

private:
    // True only when the whole path from tab to current model exists and the view model is not
    // read-only. The validators rely on this order: they dereference the coordinator only after it
    // returned true.
    bool writable() const
    {
        PaletteNodesOutlineViewCoordinator *tree = m_tab ? m_tab->coordinator() : nullptr;
        TavloViewModel *viewModel = tree ? tree->viewModel() : nullptr;
        return viewModel && viewModel->currentModel() && !viewModel->readOnly();
    }

    QPointer<OutliningView> m_tab;
    QPointer<CommandRouter> m_router;
    CommandContext m_context;
};

} // namespace

void OutlineTab::registerContent()
{
    PaletteContentRegistry::registerMaker(PaletteType::outlining, [](const Palette &palette, const PaletteEnvironment &environment) -> QWidget * {
        auto *viewModel = dynamic_cast<TavloViewModel *>(environment.viewModel);
        auto *tab = new OutliningView(viewModel, palette.userDisplayMode());
        // Without a view model of this type, or without a window controller behind it, the tab is
        // still made but gets no commands of its own.
        if (auto *window = viewModel ? dynamic_cast<TavloWindowController *>(viewModel->tavloWindowController()) : nullptr)
            new OutlineTabCommands(*tab, window->router());
        return tab;
    });
}

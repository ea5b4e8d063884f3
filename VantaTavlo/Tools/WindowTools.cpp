#include "WindowTools.h"

#include "ToolBar.h"
#include "VTModeController.h"
#include "VTToolManager.h"

#include "Canvas/GraphicViewController.h"
#include "Canvas/Overlay/SelectionHudPresenter.h"
#include "Shortcuts/CommandShortcuts.h"
#include "Shortcuts/KeyboardShortcutsController.h"
#include "Shortcuts/KeyboardShortcutsWindow.h"
#include "ToolStrings.h"
#include "TextEditor/GraphTextView.h"
#include "Window/TavloWindowController.h"
#include "Window/VTWindow.h"
#include "Window/WindowToolServices.h"

#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include "Documents/VTAbstractDocument.h"

namespace {

/// "Keyboard Shortcuts…" at the end of the Edit menu opens the shortcut editor.
void addShortcutEditorItem(QMenuBar &menuBar)
{
    for (QAction *top : menuBar.actions()) {
        QMenu *menu = top->menu();
        if (!menu || MenuKeyboardShortcut::plainTitle(top->text()) != QLatin1String("Edit"))
            continue;
        menu->addSeparator();
        QAction *item = menu->addAction(ToolStrings::localized("Keyboard Shortcuts\u2026"));
        item->setObjectName(QStringLiteral("editKeyboardShortcuts"));
        QObject::connect(item, &QAction::triggered, &KeyboardShortcutsWindow::showSharedWindow);
        return;
    }
}

} // namespace

WindowTools::WindowTools(TavloWindowController &controller) : m_controller(controller)
{
    GraphTextView::install();
    VTModeController::Host host;
    host.documentReadOnly = [this] {
        const VTAbstractDocument *document = m_controller.tavloDocument();
        return document && document->readOnly();
    };
    host.stopFittingInWindow = [this] {
        if (const auto viewModel = m_controller.viewModel())
            viewModel->setFitInWindow(false);
    };
    // Actions followed with the browse tool jump and show layers in this window.
    host.linkController = [this]() -> LinkWindowController * { return &m_controller; };
    host.showSelectionHUD = [this] {
        VTWindow *window = m_controller.window();
        if (SelectionHudPresenter *hud = window ? window->graphicViewController()->selectionHud() : nullptr)
            hud->showSelectionHud();
    };
    m_modes = std::make_unique<VTModeController>(VTToolManager::sharedToolManager(), std::move(host));
    m_modes->setGraphicView(controller.tavloView());
    m_services = std::make_unique<WindowToolServices>(*m_modes);
    if (VTWindow *window = controller.window()) {
        addShortcutEditorItem(*window->menuBar());
        // The keys of tools and menu commands come from the active shortcut set.
        KeyboardShortcutsController::sharedController().adoptMenuBar(*window->menuBar());
        m_toolBar = new ToolBar(*m_modes, window);
        window->addToolBar(Qt::TopToolBarArea, m_toolBar);
    }
}

WindowTools::~WindowTools()
{
    m_modes->invalidate();
}

void WindowTools::documentLoaded()
{
    m_modes->switchToSelectionMode();
    if (m_toolBar)
        m_toolBar->reload();
}

#include "WindowTools.h"

#include "ToolBar.h"
#include "VTModeController.h"
#include "VTToolManager.h"

#include "TextEditor/GraphTextView.h"
#include "Window/TavloWindowController.h"
#include "Window/VTWindow.h"

#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include "Documents/VTAbstractDocument.h"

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
    m_modes = std::make_unique<VTModeController>(VTToolManager::sharedToolManager(), std::move(host));
    m_modes->setGraphicView(controller.tavloView());
    if (VTWindow *window = controller.window()) {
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

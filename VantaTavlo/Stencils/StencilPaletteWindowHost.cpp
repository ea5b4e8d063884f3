#include "StencilPaletteWindowHost.h"

#include "Canvas/GraphicView.h"
#include "Canvas/Overlay/OverlayView.h"
#include "Documents/VTDocumentController.h"
#include "Editing/NamedUndoStep.h"
#include "Shell/TavloAppDelegate.h"
#include "Stencils/Menus/StencilMenu.h"
#include "Tools/VTModeController.h"
#include "Tools/VTTool.h"
#include "Window/TavloWindowController.h"
#include "Window/VTWindow.h"

#include <TavloUI/Pasteboard/PasteboardHelper.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/Error.h>

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

namespace {

QPointer<VTWindow> &lastActiveWindow()
{
    static QPointer<VTWindow> window;
    return window;
}

void noteActiveWindow(QWidget *widget)
{
    if (auto *window = widget ? qobject_cast<VTWindow *>(widget->window()) : nullptr)
        lastActiveWindow() = window;
}

/// Runs `make` on the application's documents; a failure is shown as the stencil menus show
/// theirs, over `anchor`. Without the application nothing is made.
void makeStencilDocument(const QPointer<QWidget> &anchor,
                         const std::function<VTDocumentController::DocumentPtr(VTDocumentController &, Error *)> &make)
{
    TavloAppDelegate *application = TavloAppDelegate::sharedController();
    if (!application)
        return;
    Error error;
    // A new document may rebuild the palette that asked for it: the anchor is looked at again.
    if (!make(application->documentController(), &error) && !error.isNull())
        StencilMenu::showError(error, anchor.data());
}

std::shared_ptr<TavloViewModel> viewModelOf(const VTWindow *window)
{
    TavloWindowController *controller = window ? window->delegate() : nullptr;
    return controller ? controller->viewModel() : nullptr;
}

} // namespace

StencilPaletteWindowHost::StencilPaletteWindowHost(std::weak_ptr<TavloViewModel> viewModel)
    : m_viewModel([viewModel = std::move(viewModel)] { return viewModel.lock(); })
{
}

StencilPaletteWindowHost::StencilPaletteWindowHost(std::function<std::shared_ptr<TavloViewModel>()> viewModel)
    : m_viewModel(std::move(viewModel))
{
}

std::unique_ptr<StencilPaletteWindowHost> StencilPaletteWindowHost::forFrontWindow()
{
    trackFrontWindow();
    return std::unique_ptr<StencilPaletteWindowHost>(new StencilPaletteWindowHost(&frontWindowViewModel));
}

void StencilPaletteWindowHost::trackFrontWindow()
{
    static const bool tracking = [] {
        noteActiveWindow(QApplication::activeWindow());
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget *, QWidget *now) { noteActiveWindow(now); });
        return true;
    }();
    (void)tracking;
}

std::shared_ptr<TavloViewModel> StencilPaletteWindowHost::frontWindowViewModel()
{
    if (VTWindow *window = lastActiveWindow(); window && window->isVisible())
        if (auto viewModel = viewModelOf(window))
            return viewModel;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<VTWindow *>(widget);
        if (window && window->isVisible())
            if (auto viewModel = viewModelOf(window))
                return viewModel;
    }
    return nullptr;
}

int StencilPaletteWindowHost::currentToolType() const
{
    const auto viewModel = m_viewModel();
    return viewModel ? viewModel->currentToolType() : 0;
}

VTTool *StencilPaletteWindowHost::windowTool() const
{
    const auto viewModel = m_viewModel();
    auto *window = viewModel ? dynamic_cast<TavloWindowController *>(viewModel->tavloWindowController()) : nullptr;
    VTModeController *modes = window ? window->modeController() : nullptr;
    return modes ? modes->currentTool() : nullptr;
}

void StencilPaletteWindowHost::toolMouseMovedWithEvent(QMouseEvent *event)
{
    if (VTTool *tool = windowTool(); tool && m_view && event)
        tool->mouseMoved(ToolMouseEvent::fromMouseEvent(*event, *m_view), *m_view);
}

void StencilPaletteWindowHost::toolMouseDownWithEvent(QMouseEvent *event)
{
    if (VTTool *tool = windowTool(); tool && m_view && event)
        tool->mouseDown(ToolMouseEvent::fromMouseEvent(*event, *m_view), *m_view);
}

void StencilPaletteWindowHost::copyStencilGraphic(const GraphicPtr &graphic, bool resetInheritance)
{
    const auto viewModel = m_viewModel();
    VTModel *canvas = viewModel ? viewModel->currentModel() : nullptr;
    if (!graphic || !canvas || canvas == graphic->model())
        return;
    WindowControllerInterface *window = viewModel->tavloWindowController();
    auto *tavloWindow = dynamic_cast<TavloWindowController *>(window);
    // A document that may not change takes nothing in, as a drop on it would not.
    if (viewModel->readOnly() || (canvas->portfolio() && canvas->portfolio()->readOnly())
        || (tavloWindow && !tavloWindow->isDocumentWritable())) {
        QApplication::beep();
        return;
    }
    PasteboardHelper helper;
    Error error;
    bool copied = false;
    namedStep(canvas->undoManager(), UndoStrings::tr("Copy from Stencil"), [&] {
        copied = helper.copyGraphics({graphic}, canvas, resetInheritance, &error);
        // The copy lands in the middle of what the window shows.
        const QRectF visible = tavloWindow ? tavloWindow->visibleRect() : QRectF();
        if (!copied || visible.isEmpty())
            return;
        QRectF bounds;
        for (const GraphicPtr &copy : helper.graphics())
            bounds = bounds.isNull() ? copy->geometricBounds() : bounds.united(copy->geometricBounds());
        const QPointF delta = visible.center() - bounds.center();
        for (const GraphicPtr &copy : helper.graphics())
            copy->moveBy(delta);
    });
    if (!copied) {
        // The click must not seem to do nothing: the window tells why.
        if (tavloWindow)
            tavloWindow->displayError(error);
        else
            QApplication::beep();
        return;
    }
    if (window)
        window->clearAndSelectGraphics(helper.graphics());
    if (auto *view = tavloWindow ? qobject_cast<GraphicView *>(tavloWindow->graphicView()) : nullptr)
        view->scrollSelectionToVisible();
}

void StencilPaletteWindowHost::copyAndEditPalette(const QUrl &stencilFile)
{
    if (!stencilFile.isLocalFile())
        return;
    const QString path = stencilFile.toLocalFile();
    makeStencilDocument(QPointer<QWidget>(m_view.data()), [&path](VTDocumentController &documents, Error *error) {
        return documents.copyAndEditPalette(path, error);
    });
}

void StencilPaletteWindowHost::newPalette()
{
    makeStencilDocument(QPointer<QWidget>(m_view.data()),
                        [](VTDocumentController &documents, Error *error) { return documents.newPalette(error); });
}

void StencilPaletteWindowHost::drawLinkTarget(QPainter &painter, const Graphic &graphic, double drawingScale) const
{
    OverlayView::drawActionBadge(painter, graphic, drawingScale);
}

#include "StencilPaletteWindowHost.h"

#include "Editing/NamedUndoStep.h"

#include <TavloUI/Pasteboard/PasteboardHelper.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/Error.h>

#include <QtCore/QDebug>

StencilPaletteWindowHost::StencilPaletteWindowHost(std::weak_ptr<TavloViewModel> viewModel)
    : m_viewModel(std::move(viewModel))
{
}

int StencilPaletteWindowHost::currentToolType() const
{
    const auto viewModel = m_viewModel.lock();
    return viewModel ? viewModel->currentToolType() : 0;
}

void StencilPaletteWindowHost::copyStencilGraphic(const GraphicPtr &graphic, bool resetInheritance)
{
    const auto viewModel = m_viewModel.lock();
    VTModel *canvas = viewModel ? viewModel->currentModel() : nullptr;
    if (!graphic || !canvas || canvas == graphic->model())
        return;
    PasteboardHelper helper;
    Error error;
    bool copied = false;
    namedStep(canvas->undoManager(), UndoStrings::tr("Copy from Stencil"),
              [&] { copied = helper.copyGraphics({graphic}, canvas, resetInheritance, &error); });
    if (!copied) {
        qWarning().noquote() << QStringLiteral("copyStencilGraphic: %1").arg(error.localizedDescription());
        return;
    }
    if (WindowControllerInterface *window = viewModel->tavloWindowController())
        window->clearAndSelectGraphics(helper.graphics());
}

#pragma once
// What a stencil view in a document window's palette asks of that window: the current tool,
// and copying a stencil graphic into the canvas the window shows.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloUI/Stencils/StencilPaletteView.h>

#include <memory>

class TavloViewModel;

class VANTATAVLOAPP_EXPORT StencilPaletteWindowHost : public StencilPaletteHost
{
public:
    explicit StencilPaletteWindowHost(std::weak_ptr<TavloViewModel> viewModel);

    int currentToolType() const override;
    // The window's tools take no events from other views: the style brush does not reach stencils.
    void toolMouseMovedWithEvent(QMouseEvent *) override {}
    void toolMouseDownWithEvent(QMouseEvent *) override {}
    /// A copy of the graphic goes onto the window's current canvas, as one undoable step, and
    /// becomes the selection.
    void copyStencilGraphic(const GraphicPtr &graphic, bool resetInheritance) override;
    // Stencil files are copied and made from the File menu.
    void copyAndEditPalette(const QUrl &) override {}
    void newPalette() override {}

private:
    std::weak_ptr<TavloViewModel> m_viewModel;
};

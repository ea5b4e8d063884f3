#pragma once
// What a stencil view asks of the document window it works for: the current tool, the
// window's style brush taking the view's mouse events, copying a stencil graphic into the
// canvas the window shows, and new stencil documents (a copy of the stencil, or an empty one). A stencil view in a window's palette works for that window; a
// floating stencil window works for the document window in front.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloUI/Stencils/StencilPaletteView.h>

#include <QtCore/QPointer>

#include <functional>
#include <memory>

class TavloViewModel;
class VTTool;

class VANTATAVLOAPP_EXPORT StencilPaletteWindowHost : public StencilPaletteHost
{
public:
    /// Works for the window of `viewModel`.
    explicit StencilPaletteWindowHost(std::weak_ptr<TavloViewModel> viewModel);
    /// Works for the document window in front at each request.
    static std::unique_ptr<StencilPaletteWindowHost> forFrontWindow();
    /// The view model of the document window that was active last (else any shown one).
    static std::shared_ptr<TavloViewModel> frontWindowViewModel();
    /// Starts following which document window is active; called when a floating stencil opens.
    static void trackFrontWindow();

    /// The view whose events the window's tools are handed.
    void setView(StencilPaletteView *view) { m_view = view; }

    int currentToolType() const override;
    void toolMouseMovedWithEvent(QMouseEvent *event) override;
    void toolMouseDownWithEvent(QMouseEvent *event) override;
    /// A copy of the graphic goes onto the window's current canvas, as one undoable step, and
    /// becomes the selection.
    void copyStencilGraphic(const GraphicPtr &graphic, bool resetInheritance) override;
    /// The application's documents open an untitled copy of the stencil file for editing.
    void copyAndEditPalette(const QUrl &stencilFile) override;
    /// The application's documents open a new untitled stencil.
    void newPalette() override;
    /// The badge of what a click on the graphic's link does, as a presentation shows it.
    void drawLinkTarget(QPainter &painter, const Graphic &graphic, double drawingScale) const override;

private:
    explicit StencilPaletteWindowHost(std::function<std::shared_ptr<TavloViewModel>()> viewModel);
    VTTool *windowTool() const;

    std::function<std::shared_ptr<TavloViewModel>()> m_viewModel;
    QPointer<StencilPaletteView> m_view;
};

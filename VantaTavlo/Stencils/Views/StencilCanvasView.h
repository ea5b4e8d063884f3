#pragma once
// A stencil canvas shown live, as the canvas draws itself, as wide as the section and as high
// as the canvas's proportions make it, on the stencil's background colour. Selecting,
// dragging out and double-clicking are the stencil view's own; Copy, Cut and Delete work on
// its selection; its menus and the graphics dropped on it are the palette's, as for a grid,
// and the menu beside the graphics also offers an editable copy of the stencil and a new stencil.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

class CommandRouter;
class GraphicCollectionViewModel;
class StencilCollectionHost;
class StencilPaletteView;
class StencilPaletteWindowHost;
class StencilPopoverWindow;
class TavloViewModel;
class VTIStencilPresenter;

class VANTATAVLOAPP_EXPORT StencilCanvasView : public QWidget
{
    Q_OBJECT

public:
    /// Works for the window of `viewModel`; the Edit menu's commands reach the stencil of
    /// `presenter` through `router` (either may be null: no edit commands).
    StencilCanvasView(GraphicCollectionViewModel &collection, StencilCollectionHost &palette,
                      const std::weak_ptr<TavloViewModel> &viewModel,
                      VTIStencilPresenter *presenter, CommandRouter *router, QWidget *parent = nullptr);
    ~StencilCanvasView() override;

    StencilPaletteView *paletteView() const { return m_view; }
    /// Shows the canvas of `collection`; the view is told only when the canvas is another.
    void setCollection(GraphicCollectionViewModel &collection);
    /// The information popover of `graphic`, pointing at it on the canvas; nothing when the
    /// canvas shown does not hold it.
    void showGraphicPopover(const GraphicPtr &graphic);
    StencilPopoverWindow *graphicPopover() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    GraphicCollectionViewModel *m_collection;
    std::unique_ptr<StencilPaletteWindowHost> m_host;
    StencilPaletteView *m_view;
    QPointer<StencilPopoverWindow> m_info;
};

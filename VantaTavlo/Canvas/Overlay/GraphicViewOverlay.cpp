// The canvas view's side of its overlay: the handles and guides the overlay draws above the
// graphics, and the radial gradient handle (set while the centre of a gradient is adjusted,
// dropped when the selection changes; a press on it drags the centre).

#include "Canvas/GraphicView.h"

#include "GradientHandleGesture.h"
#include "OverlayView.h"
#include "RadialGradientOffsetHandle.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTModel.h>

OverlayView *GraphicView::overlayView() const
{
    return m_controller ? m_controller->overlayView() : nullptr;
}

void GraphicView::centerGradientWithTarget(const GraphicPtr &target, const GraphicList &graphics)
{
    OverlayView *overlay = overlayView();
    if (!overlay || !target)
        return;
    overlay->setGradientOffsetHandle(std::make_unique<RadialGradientOffsetHandle>(target, graphics));
    gradientHandleChanged();
}

void GraphicView::clearCenteringGradient()
{
    OverlayView *overlay = overlayView();
    if (!overlay || !overlay->gradientOffsetHandle())
        return;
    if (dynamic_cast<GradientHandleGesture *>(m_gesture.get()))
        endGesture(false, {}, {});
    overlay->setGradientOffsetHandle(nullptr);
    gradientHandleChanged();
}

Graphic *GraphicView::centerGradientTarget() const
{
    const OverlayView *overlay = overlayView();
    const RadialGradientOffsetHandle *handle = overlay ? overlay->gradientOffsetHandle() : nullptr;
    return handle ? handle->target().get() : nullptr;
}

void GraphicView::gradientHandleChanged()
{
    if (auto windowModel = std::dynamic_pointer_cast<TavloViewModel>(viewModel()))
        windowModel->updateGradientHandleViewModelState();
}

bool GraphicView::startGradientHandleGesture(const QPointF &point)
{
    OverlayView *overlay = overlayView();
    RadialGradientOffsetHandle *handle = overlay ? overlay->gradientOffsetHandle() : nullptr;
    VTModel *model = graphModel();
    if (!handle || !model || isReadOnly() || !overlay->gradientHandleContains(point))
        return false;
    m_gesture = std::make_unique<GradientHandleGesture>(*handle, *model, overlay, point);
    return true;
}

void GraphicView::updateGradientHandleCursor(const QPointF &point)
{
    // The cross-hair is only taken back where this set it: tools show their own cursors.
    const OverlayView *overlay = overlayView();
    const bool over = overlay && overlay->gradientHandleContains(point);
    if (over && !m_gradientCursor)
        setCursor(Qt::CrossCursor);
    else if (!over && m_gradientCursor)
        unsetCursor();
    m_gradientCursor = over;
}

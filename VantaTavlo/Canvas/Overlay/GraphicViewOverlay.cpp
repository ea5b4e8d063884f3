// The canvas view's side of its overlay: the handles and guides the overlay draws above the
// graphics, and the radial gradient handle (set while the centre of a gradient is adjusted,
// dropped when the selection changes; a press on it drags the centre).

#include "Canvas/GraphicView.h"

#include "GradientHandleGesture.h"
#include "OverlayView.h"
#include "RadialGradientOffsetHandle.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/VTMagneticGraphic.h>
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
    setCropEditingGraphic(nullptr); // the handle and the crop knobs never show together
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

void GraphicView::animateTargetWithMagnet(const ConnectionMagnet *magnet, Graphic *graphic)
{
    OverlayView *overlay = overlayView();
    const auto *magnetic = dynamic_cast<const VTMagneticGraphic *>(graphic);
    if (!overlay) {
        TavloView::animateTargetWithMagnet(magnet, graphic); // the window shows it, when it can
        return;
    }
    if (!magnetic || !magnet)
        return;
    const std::vector<ConnectionMagnet> &magnets = magnetic->magnets();
    for (int n = 0; n < int(magnets.size()); ++n)
        if (&magnets[size_t(n)] == magnet) {
            overlay->animateTargetWithMagnet(n, graphic->shared_from_this());
            return;
        }
}

void GraphicView::setTemporaryOrigin(const std::optional<QPointF> &origin)
{
    if (origin == m_temporaryOrigin)
        return;
    m_temporaryOrigin = origin;
    // The cross-hair spans the visible area.
    update();
}

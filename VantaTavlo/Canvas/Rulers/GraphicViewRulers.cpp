// The canvas view's side of the rulers: the frame of the graphics being moved echoed as
// lines on both rulers (and the smart guides it snaps to shown on the overlay).

#include "Canvas/GraphicView.h"

#include "Canvas/CanvasGestures.h"
#include "Canvas/Overlay/OverlayView.h"
#include "Canvas/Overlay/SelectionHudPresenter.h"
#include "Canvas/ScrollView/ZoomScrollView.h"
#include "Shell/CommandRouter.h"
#include "Window/WindowCommandIds.h"

void GraphicView::echoMoveToRulers()
{
    auto *move = dynamic_cast<MoveGesture *>(m_gesture.get());
    if (!move)
        return;
    // The smart guides the move snapped to show on the overlay.
    showActiveGuides(move->activeGuides(), move->showsMeasurement());
    ZoomScrollView *scroll = zoomScrollView();
    if (!scroll)
        return;
    QRectF frame;
    for (const GraphicPtr &graphic : movableSelectedGraphics())
        frame = frame.isNull() ? graphic->frame() : frame.united(graphic->frame());
    scroll->echoMoveToRulers(frame);
}

void GraphicView::showActiveGuides(const std::vector<QLineF> &guides, bool measuring)
{
    // The selection HUD would cover the distance marks.
    if (m_controller && m_controller->selectionHud())
        m_controller->selectionHud()->giveWayToDistanceGuides(measuring);
    if (OverlayView *overlay = overlayView(); overlay && (!guides.empty() || !overlay->activeGuides().empty()))
        overlay->setActiveGuides(guides);
}

void GraphicView::stopEchoingMoveToRulers()
{
    if (OverlayView *overlay = overlayView(); overlay && !overlay->activeGuides().empty())
        overlay->setActiveGuides({});
    if (ZoomScrollView *scroll = zoomScrollView())
        scroll->stopEchoingMoveToRulers();
}

void GraphicView::hideRulers()
{
    if (m_router)
        m_router->perform(WindowCommandIds::ToggleRulers, {}, this);
}

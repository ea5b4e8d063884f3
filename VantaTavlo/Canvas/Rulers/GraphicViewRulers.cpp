// The canvas view's side of the rulers: the frame of the graphics being moved echoed as
// lines on both rulers.

#include "Canvas/GraphicView.h"

#include "Canvas/CanvasGestures.h"
#include "Canvas/ScrollView/ZoomScrollView.h"

void GraphicView::echoMoveToRulers()
{
    ZoomScrollView *scroll = zoomScrollView();
    if (!scroll || !dynamic_cast<MoveGesture *>(m_gesture.get()))
        return;
    QRectF frame;
    for (const GraphicPtr &graphic : movableSelectedGraphics())
        frame = frame.isNull() ? graphic->frame() : frame.united(graphic->frame());
    scroll->echoMoveToRulers(frame);
}

void GraphicView::stopEchoingMoveToRulers()
{
    if (ZoomScrollView *scroll = zoomScrollView())
        scroll->stopEchoingMoveToRulers();
}

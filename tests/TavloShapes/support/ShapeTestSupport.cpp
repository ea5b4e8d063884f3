/*
 * Sets up a canvas with hand-grouped undo, and paints graphics into images whose pixels tests can
 * probe.
 */
#include "ShapeTestSupport.h"

#include <TavloShapes/Drawing/GraphicsPainter.h>
#include <TavloShapes/Drawing/VTDrawingViewProperties.h>

#include <QtGui/QPainter>

CanvasFixture::CanvasFixture()
{
    undo.setGroupsByEvent(false);
    portfolio.setNotificationCenter(&center);
    portfolio.setUndoManager(&undo);
    // The canvas is added outside undo, so a test starts with an empty stack.
    VFWithoutUndo(&undo, [&] { canvas = portfolio.addModel(); });
}

void CanvasFixture::step(const std::function<void()> &action)
{
    undo.beginUndoGrouping();
    action();
    undo.endUndoGrouping();
}

SolidGraphicPaint plainPaint(bool fills)
{
    SolidGraphicPaint paint;
    paint.fills = fills;
    paint.strokes = false;
    paint.shadowType = VTShadowType::None;
    return paint;
}

QImage render(const GraphicList &frontMostFirst, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; without the fill, unpainted places would read as
    // noise.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    GraphicsPainter::drawLayerGraphics(painter, frontMostFirst, VTDrawingViewProperties());
    return image;
}

#pragma once
// Helpers for tests of shaped graphics: a canvas with undo, a graphic whose paint the test
// chooses, and pixel probes.

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <QtGui/QImage>

/// A shaped graphic painting with the paint the test gives it.
class PaintedShape : public ShapedGraphic
{
public:
    PaintedShape(const QRectF &bounds, const SolidGraphicPaint &paint, const QString &shape = QStringLiteral("Rectangle"))
        : ShapedGraphic(bounds, Shape::shapeWithShapeName(shape))
        , m_paint(paint)
    {
    }
    SolidGraphicPaint effectivePaint() const override { return m_paint; }

private:
    SolidGraphicPaint m_paint;
};

/// A portfolio with one canvas, an undo manager and its own notification centre.
struct CanvasFixture
{
    NotificationCenter center;
    UndoManager undo{&center};
    VTPortfolio portfolio;
    VTModel *canvas = nullptr;

    CanvasFixture();
    /// One undo group, as one user action makes.
    void step(const std::function<void()> &action);
};

/// A paint without stroke and shadow, filled or not.
SolidGraphicPaint plainPaint(bool fills);

/// An image of `size` (transparent) with `graphics` drawn in canvas order, shadows included.
QImage render(const GraphicList &frontMostFirst, const QSize &size);

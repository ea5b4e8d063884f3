// The benchmark canvas: its lines, its shapes' styles and the whole grid.

#include "BenchCanvas.h"

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <algorithm>
#include <cmath>

GraphicPtr makeBenchLine(const QPointF &from, const QPointF &to)
{
    auto line = LineGraphic::make({from, to});
    line->setStrokeStyle(line->strokeStyle()->styleWithDraws(true)->styleWithLineWidth(1)->styleWithColor(
        VTColor::srgb(0.2, 0.2, 0.2)));
    return line;
}

void styleBenchShape(Graphic &graphic, int index)
{
    graphic.setFillStyle(graphic.fillStyle()->styleWithDraws(true)->styleWithColor(
        VTColor::fromHSB((index % 360) / 360.0, 0.5, 0.9)));
    graphic.setStrokeStyle(graphic.strokeStyle()->styleWithDraws(true)->styleWithLineWidth(1));
}

void fillBenchCanvas(VTModel &canvas, int shapes, int lines)
{
    const int columns = int(std::ceil(std::sqrt(double(shapes))));
    const double cell = 20;
    canvas.setCanvasSize(QSizeF(columns * cell, columns * cell));
    GraphicList graphics;
    graphics.reserve(size_t(shapes + lines));
    const auto centre = [&](int index) {
        return QPointF((index % columns) * cell + cell / 2, (index / columns) * cell + cell / 2);
    };
    for (int i = 0; i < shapes; ++i) {
        const QRectF rect((i % columns) * cell + 3, (i / columns) * cell + 3, cell - 6, cell - 6);
        auto shape = ShapedGraphic::make(rect, i % 3 == 0 ? QStringLiteral("Circle") : QStringLiteral("Rectangle"));
        styleBenchShape(*shape, i);
        if (i % 10 == 0)
            shape->setTextContents(AttributedString(QString::number(i)));
        graphics.push_back(shape);
    }
    for (int i = 0; i < lines; ++i) {
        const int from = i % shapes;
        const int to = (i % 2 == 0) ? std::min(from + 1, shapes - 1) : std::min(from + columns, shapes - 1);
        graphics.push_back(makeBenchLine(centre(from), centre(to)));
    }
    canvas.addGraphics(graphics);
}

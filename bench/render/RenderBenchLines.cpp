// Lines for the render benchmark (kept apart from the shape headers).

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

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

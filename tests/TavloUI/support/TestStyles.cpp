/*
 * Each helper takes the style element a graphic already has, derives a changed one through a chain
 * of styleWith calls and sets the result back, so a helper can follow another on the same graphic.
 */
#include "TestStyles.h"

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

void giveFillAndStroke(Graphic &graphic, const VTColor &fill, double lineWidth)
{
    graphic.setFillStyle(graphic.fillStyle()->styleWithDraws(true)->styleWithColor(fill));
    // The chain names no stroke colour, whereas giveLineStroke sets black.
    graphic.setStrokeStyle(graphic.strokeStyle()->styleWithDraws(true)->styleWithLineWidth(lineWidth));
}

void giveGradient(Graphic &graphic, const VTColor &first, const VTColor &last)
{
    graphic.setFillStyle(graphic.fillStyle()
                             ->styleWithDraws(true)
                             ->styleWithColor(first)
                             ->styleWithFillType(VTFillType::LinearGradient)
                             ->styleWithLastSwatchColor(last));
}

void giveShadow(Graphic &graphic, bool draws)
{
    // The offset of 3 by 3 is given even when `draws` is false, so both cases differ only in the
    // drawing flag.
    graphic.setShadowStyle(graphic.shadowStyle()->styleWithDraws(draws)->styleWithShadowVector(3, 3));
}

void giveLineStroke(Graphic &graphic, double lineWidth)
{
    graphic.setStrokeStyle(graphic.strokeStyle()->styleWithDraws(true)->styleWithLineWidth(lineWidth)->styleWithColor(
        VTColor::srgb(0, 0, 0)));
}

GraphicPtr makeTestLine(const std::vector<QPointF> &points, double lineWidth)
{
    auto line = LineGraphic::make(points);
    giveLineStroke(*line, lineWidth);
    return line;
}

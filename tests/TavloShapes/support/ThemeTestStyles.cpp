/*
 * Builds fills and strokes by changing one attribute of the default element, and reads that
 * attribute back from a graphic, so a theme test can tell which style it shows.
 */
#include "ThemeTestStyles.h"

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

namespace ThemeTestStyles {

std::shared_ptr<const FillStyleElement> grayFill(double white)
{
    return FillStyleElement::defaultElement()->styleWithColor(VTColor::gray(white));
}

bool showsGrayFill(const Graphic &graphic, double white)
{
    // Compares the colour alone; other fill attributes may differ.
    return graphic.fillStyle()->color() == VTColor::gray(white);
}

std::shared_ptr<const StrokeStyleElement> strokeOfWidth(double width)
{
    return StrokeStyleElement::defaultElement()->styleWithLineWidth(width);
}

double strokeWidth(const Graphic &graphic)
{
    return graphic.strokeStyle()->lineWidth();
}

} // namespace ThemeTestStyles

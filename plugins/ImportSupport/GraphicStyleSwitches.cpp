#include "GraphicStyleSwitches.h"

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

namespace GraphicStyleSwitches {

void turnOffFillStrokeAndShadow(Graphic &graphic)
{
    graphic.setFillStyle(graphic.fillStyle()->styleWithDraws(false));
    graphic.setStrokeStyle(graphic.strokeStyle()->styleWithDraws(false));
    graphic.setShadowStyle(graphic.shadowStyle()->styleWithDraws(false));
}

} // namespace GraphicStyleSwitches

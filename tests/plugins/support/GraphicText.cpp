/*
 * Each function casts the graphic to the class that holds the answer; when the cast fails, the
 * result is an empty string or false, so callers need not check the class first.
 */
#include "GraphicText.h"

#include <TavloShapes/Graphics/ShapedGraphic.h>

QString graphicText(const Graphic &graphic)
{
    const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic);
    return solid ? solid->textContents().plainText() : QString();
}

QString graphicShapeName(const Graphic &graphic)
{
    const auto *shaped = dynamic_cast<const ShapedGraphic *>(&graphic);
    return shaped ? shaped->shape()->shapeName() : QString();
}

bool graphicTextSizesGraphic(const Graphic &graphic)
{
    const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic);
    return solid && solid->textFlow() == VTTextFlow::ResizeToFit;
}

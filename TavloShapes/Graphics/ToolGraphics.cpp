/*
 * Zeroes the skew and undoes each flip only where it is set, because flipping is a toggle.
 */
#include "ToolGraphics.h"

#include "Graphic.h"

namespace ToolGraphics {

void resetToolNonThemeableAttributes(Graphic &graphic)
{
    graphic.setSkewX(0);
    if (graphic.isFlippedHorizontally())
        graphic.flipHorizontally();
    if (graphic.isFlippedVertically())
        graphic.flipVertically();
}

} // namespace ToolGraphics

// The text of a graphic for the probe's listing. Kept in its own file: the solid-graphic
// headers cannot share a file with the line headers.

#include <TavloShapes/Graphics/ShapedGraphic.h>

QString textOf(const Graphic &graphic)
{
    const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic);
    return solid ? solid->textContents().plainText() : QString();
}

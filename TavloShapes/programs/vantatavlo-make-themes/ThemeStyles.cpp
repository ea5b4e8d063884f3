/*
 * Builds the fill, stroke and shadow elements that the theme and stencil programs put on their
 * graphics, and registers the coder that saves and loads them. Each builder derives its result
 * from the default element through chained styleWith calls and returns it as const.
 * registerStyleCoder must run before a document is saved.
 */
#include "ThemeStyles.h"

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/FileFormat/GraphicCoding.h>
#include <TavloShapes/FileFormat/StyleCoding.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

namespace ThemeStyles {

std::shared_ptr<const FillStyleElement> solidFill(const VTColor &color)
{
    // Drawing is switched on explicitly, so the result does not depend on the default element's
    // own setting.
    return FillStyleElement::defaultElement()->styleWithColor(color)->styleWithDraws(true);
}

std::shared_ptr<const FillStyleElement> noFill()
{
    return FillStyleElement::defaultElement()->styleWithDraws(false);
}

std::shared_ptr<const StrokeStyleElement> stroke(const VTColor &color, double width)
{
    return StrokeStyleElement::defaultElement()->styleWithColor(color)->styleWithLineWidth(width)->styleWithDraws(true);
}

std::shared_ptr<const StrokeStyleElement> noStroke()
{
    return StrokeStyleElement::defaultElement()->styleWithDraws(false);
}

std::shared_ptr<const ShadowStyleElement> shadow(bool draws)
{
    return ShadowStyleElement::defaultElement()->styleWithDraws(draws);
}

void registerStyleCoder()
{
    // The first lambda writes a graphic's styles into its dictionary, the second reads them back.
    GraphicCoding::registerAttributeCoder(
        {QString::fromLatin1(StyleKeys::Style),
         [](const Graphic &graphic, PlistDictionary &plist, PropertyListExportContext &) {
             StyleCoding::encodeStyles(graphic, plist);
         },
         [](Graphic &graphic, const PlistDictionary &plist, PropertyListImportContext &context) {
             StyleCoding::decodeStyles(graphic, plist, context);
         }});
}

} // namespace ThemeStyles

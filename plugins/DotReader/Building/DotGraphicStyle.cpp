/*
 * Works out the outline, fill and shadow of graphics from DOT attributes. Style elements are
 * shared and constant, so the functions take a graphic's current stroke and fill, derive changed
 * elements through chains of styleWith calls and set the results on the graphic at the end. For
 * nodes the order of these steps matters, because a later attribute overrides what an earlier one
 * or the shape chose. Clusters follow a shorter path that also places the label text.
 */
#include "DotGraphicStyle.h"

#include "DotColors.h"
#include "DotShapes.h"

#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <cmath>

namespace DotGraphicStyle {

namespace {

using StrokePtr = std::shared_ptr<const StrokeStyleElement>;
using FillPtr = std::shared_ptr<const FillStyleElement>;

// Empty both when the attribute is absent and when its value is no known colour, so callers treat
// an unreadable colour as one that was not given.
std::optional<VTColor> colorOf(const DotAttributes &attributes, const char *key)
{
    const std::optional<QString> text = attributeText(attributes, key);
    return text ? DotColors::colorForValue(*text) : std::nullopt;
}

VTColor lightGray()
{
    return DotColors::colorForValue(QStringLiteral("lightgray")).value_or(VTColor::whiteColor());
}

} // namespace

void turnShadowOff(Graphic &graphic)
{
    graphic.setShadowStyle(graphic.shadowStyle()->styleWithDraws(false));
}

void makeFrameless(Graphic &graphic)
{
    turnShadowOff(graphic);
    graphic.setFillStyle(graphic.fillStyle()->styleWithColor(VTColor::whiteColor())->styleWithDraws(false));
    graphic.setStrokeStyle(graphic.strokeStyle()->styleWithDraws(false));
}

// Applied in layers: the shape's defaults, then "style" with "color", then "fillcolor", then
// "peripheries". The text is not touched here, so the caller has to act on a true result to hide
// it.
bool applyNodeStyles(const DotAttributes &attributes, const QString &shape, Graphic &graphic)
{
    StrokePtr stroke = graphic.strokeStyle();
    FillPtr fill = graphic.fillStyle();
    // A shape that is neither plain text nor known to DotShapes keeps the outline and fill the
    // graphic came with. Plain text only starts without them: style "filled" below turns the fill
    // on again.
    if (DotShapes::isPlainText(shape)) {
        stroke = stroke->styleWithDraws(false);
        fill = fill->styleWithDraws(false);
    } else if (!DotShapes::modelShapeForDotShape(shape).isEmpty()) {
        stroke = stroke->styleWithDraws(true);
        fill = fill->styleWithDraws(true);
        if (DotShapes::hasDoubleOutline(shape))
            stroke = stroke->styleWithStrokeType(VTStrokeType::Double)->styleWithLineWidth(4.0);
    }

    const std::optional<VTColor> color = colorOf(attributes, "color");
    const std::optional<VTColor> fillColor = colorOf(attributes, "fillcolor");
    const std::optional<QString> style = attributeText(attributes, "style");
    const auto withOutlineColor = [&](StrokePtr s) { return color ? s->styleWithColor(*color) : s; };
    bool hideText = false;
    // The style is compared as one whole, case-sensitive string. Without a style, "color" affects
    // only the outline.
    if (!style) {
        stroke = withOutlineColor(stroke);
    } else if (*style == u"bold" || *style == u"none") {
        fill = fill->styleWithDraws(false);
        stroke = withOutlineColor(stroke->styleWithDraws(true)
                                      ->styleWithLinePattern(VTStrokeDashType::Solid)
                                      ->styleWithLineWidth(*style == u"bold" ? 2.0 : 1.0));
    } else if (*style == u"dashed") {
        fill = fill->styleWithDraws(false);
        stroke = withOutlineColor(stroke->styleWithDraws(true)->styleWithLinePattern(VTStrokeDashType::LongDash));
    } else if (*style == u"invis" || *style == u"invisible") {
        // The graphic itself stays; only its outline and fill stop drawing, and "color" is not
        // applied.
        fill = fill->styleWithDraws(false);
        stroke = stroke->styleWithDraws(false);
        hideText = true;
    } else if (*style == u"filled") {
        stroke = stroke->styleWithLinePattern(VTStrokeDashType::Solid);
        // With both colours, "fillcolor" fills and "color" draws the outline. With "color" alone,
        // that colour becomes the fill and the outline is turned off.
        if (color && fillColor) {
            fill = fill->styleWithDraws(true)->styleWithColor(*fillColor);
            stroke = stroke->styleWithColor(*color);
        } else if (color) {
            fill = fill->styleWithDraws(true)->styleWithColor(*color);
            stroke = stroke->styleWithDraws(false);
        } else {
            // Also reached when only "fillcolor" is given: the gray set here is then replaced by
            // the "fillcolor" step after the branches, while the fill stays turned on.
            fill = fill->styleWithDraws(true)->styleWithColor(lightGray());
        }
    }
    // Any other style (several joined by commas among them) leaves the outline alone.
    if (fillColor)
        fill = fill->styleWithColor(*fillColor);

    // The width is multiplied as the steps above left it: 1.0 from style "none" becomes 4.0, and
    // 2.0 from "bold" becomes 8.0. Text that is no integer reads as 0 and changes nothing, and
    // values above 2 look the same as 2.
    const std::optional<QString> peripheries = attributeText(attributes, "peripheries");
    if (peripheries && peripheries->toInt() >= 2)
        stroke = stroke->styleWithStrokeType(VTStrokeType::Double)
                     ->styleWithLineWidth(stroke->lineWidth() * 4.0)
                     ->styleWithLineJoin(VTLineJoinStyle::Miter);

    graphic.setStrokeStyle(stroke);
    graphic.setFillStyle(fill);
    return hideText;
}

void applyClusterStyles(const DotAttributes &attributes, Graphic &background)
{
    // "color" tints the outline when there is no style, but becomes the fill, with no outline,
    // when the style is "filled". Any other style leaves both as they were.
    StrokePtr stroke = background.strokeStyle();
    FillPtr fill = background.fillStyle();
    const std::optional<VTColor> color = colorOf(attributes, "color");
    const std::optional<QString> style = attributeText(attributes, "style");
    if (!style) {
        if (color)
            stroke = stroke->styleWithColor(*color);
    } else if (*style == u"filled") {
        fill = fill->styleWithDraws(true)->styleWithColor(color.value_or(lightGray()));
        stroke = stroke->styleWithDraws(false);
    }
    turnShadowOff(background);
    background.setStrokeStyle(stroke);
    background.setFillStyle(fill);
    // A cluster's label sits at the top of its background unless "labelloc" says "b" or "c".
    if (auto *solid = dynamic_cast<SolidGraphic *>(&background)) {
        // Only the first letter counts, so "bottom" works like "b". A missing attribute ends at
        // the top.
        const QString place = attributeText(attributes, "labelloc").value_or(QString());
        solid->setTextPlacement(place.startsWith(u'b')   ? VTTextVerticalPlacement::Bottom
                                : place.startsWith(u'c') ? VTTextVerticalPlacement::Middle
                                                         : VTTextVerticalPlacement::Top);
    }
}

} // namespace DotGraphicStyle

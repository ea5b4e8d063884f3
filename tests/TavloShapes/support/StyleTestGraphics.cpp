/*
 * Replaces a graphic's fill, stroke, shadow, line and text position styles, each with one derived
 * from the style it already returns. Attributes come from chained styleWith calls, and the setter
 * then puts the result on the graphic.
 */
#include "StyleTestGraphics.h"

#include <TavloShapes/Shapes/LineEnd.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Styles/TextPositionStyleElement.h>

// The getters' results are used unchecked, so the graphic must return a style for all five kinds,
// whether it is a line or not.
void giveUnusualStyles(Graphic &graphic)
{
    graphic.setFillStyle(graphic.fillStyle()->styleWithColor(VTColor::redColor())->styleWithGradientAngle(30));
    graphic.setStrokeStyle(graphic.strokeStyle()->styleWithLineWidth(4)->styleWithLinePattern(VTStrokeDashType::Dash));
    graphic.setShadowStyle(graphic.shadowStyle()->styleWithDraws(true)->styleWithShadowVector(3, 3));
    graphic.setLineStyle(graphic.lineStyle()
                             ->styleWithLineType(VTLineType::Orthogonal)
                             ->styleWithHopType(VTHopType::RoundOver)
                             ->styleWithHeadArrow(LineEnd::lineEndWithName(QStringLiteral("FilledArrow")))
                             ->styleWithTailScale(2));
    graphic.setTextPositionStyle(graphic.textPositionStyle()->styleWithTextFlow(VTTextFlow::ClipOverflow));
}

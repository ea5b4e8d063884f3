/*
 * Turns a graphic's fill, stroke and shadow style elements into one value holding a ready brush,
 * pen and shadow, leaving the conversion itself to StylePainting.
 */
#include "SolidGraphicPaint.h"

#include "Graphic.h"

#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Styles/StylePainting.h>

SolidGraphicPaint solidGraphicPaint(const Graphic &graphic)
{
    SolidGraphicPaint paint;
    // The graphic must have a fill, a stroke and a shadow element, since each pointer is
    // dereferenced unchecked.
    const QBrush brush = StylePainting::brushForFill(*graphic.fillStyle(), graphic.bounds());
    paint.fills = brush.style() != Qt::NoBrush;
    paint.fill = brush;
    paint.fillComposition =
        compositionMode(graphic.fillStyle()->blendMode()).value_or(QPainter::CompositionMode_SourceOver);

    const StrokeStyleElement &stroke = *graphic.strokeStyle();
    const QPen pen = StylePainting::penForStroke(stroke);
    paint.strokes = pen.style() != Qt::NoPen;
    paint.stroke = pen;
    paint.strokeType = stroke.strokeType();
    paint.gap = StylePainting::gapPenForStroke(stroke);

    const ShadowStyleElement &shadow = *graphic.shadowStyle();
    const StylePainting::ShadowParameters parameters = StylePainting::shadowParameters(shadow);
    // A shadow whose parameters do not draw becomes None, which makes hasShadow() false; colour,
    // offset and blur are filled in regardless.
    paint.shadowType = parameters.draws ? shadow.shadowType() : VTShadowType::None;
    paint.shadowColor = parameters.color;
    paint.shadowOffset = parameters.offset;
    paint.shadowBlur = parameters.blurRadius;
    return paint;
}

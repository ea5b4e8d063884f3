#pragma once
// How a solid graphic paints: brush, pen and shadow, derived from its style elements.
// This is the one place that turns style elements into QPainter terms for solids.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Styles/StyleEnums.h>

#include <QtCore/QPointF>
#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QPen>

class Graphic;

/// Shadow kinds (stored values): none, casts on everything below, falls only on lower
/// layers, inner shadow.

struct TAVLOSHAPES_EXPORT SolidGraphicPaint
{
    bool fills = true;
    QBrush fill = QBrush(Qt::white);
    bool strokes = true;
    QPen stroke = QPen(QBrush(Qt::black), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    VTShadowType shadowType = VTShadowType::BelowEverything;
    QColor shadowColor = QColor(0, 0, 0, 128);
    /// Points, y down.
    QPointF shadowOffset = QPointF(0, 2);
    /// Blur radius in points.
    double shadowBlur = 3.0;

    double strokeWidth() const { return strokes ? stroke.widthF() : 0.0; }
    bool hasShadow() const { return shadowType == VTShadowType::BelowEverything || shadowType == VTShadowType::LowerLayers; }
};

/// The paint of `graphic`. Until the style elements' painting helpers are part of the
/// library, every graphic paints with the default paint above (white fill, one-point black
/// stroke, soft shadow below); this is the single function to switch over to them.
TAVLOSHAPES_EXPORT SolidGraphicPaint solidGraphicPaint(const Graphic &graphic);

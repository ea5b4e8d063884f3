#pragma once
// How a solid graphic paints: brush, pen and shadow, derived from its style elements.
// This is the one place that turns style elements into QPainter terms for solids.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Styles/StyleEnums.h>

#include <QtCore/QPointF>
#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QPainter>
#include <QtGui/QPen>

class Graphic;


struct TAVLOSHAPES_EXPORT SolidGraphicPaint
{
    bool fills = true;
    QBrush fill = QBrush(Qt::white);
    /// How the fill combines with what lies below (the fill's blend mode).
    QPainter::CompositionMode fillComposition = QPainter::CompositionMode_SourceOver;
    bool strokes = true;
    QPen stroke = QPen(QBrush(Qt::black), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    /// Inside and outside strokes are drawn at twice their width, clipped to that side of the
    /// outline.
    VTStrokeType strokeType = VTStrokeType::Single;
    /// The gap of a double stroke, drawn over `stroke`; Qt::NoPen for other strokes.
    QPen gap = QPen(Qt::NoPen);
    VTShadowType shadowType = VTShadowType::BelowEverything;
    QColor shadowColor = QColor(0, 0, 0, 128);
    /// Points, y down.
    QPointF shadowOffset = QPointF(0, 2);
    /// Blur radius in points.
    double shadowBlur = 3.0;

    double strokeWidth() const { return strokes ? stroke.widthF() : 0.0; }
    bool hasInnerShadow() const { return shadowType == VTShadowType::Inner; }
    bool hasShadow() const { return shadowType == VTShadowType::BelowEverything || shadowType == VTShadowType::LowerLayers; }
};

/// The paint of `graphic` from its fill, stroke and shadow styles (through StylePainting):
/// brushes are laid over the graphic's unrotated bounds; a shadow that does not draw has type
/// None.
TAVLOSHAPES_EXPORT SolidGraphicPaint solidGraphicPaint(const Graphic &graphic);

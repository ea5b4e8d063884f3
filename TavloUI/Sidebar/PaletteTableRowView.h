#pragma once
// What the layers list draws behind its layer and group rows: the active layer's mark and the
// frame of a collapsed row that hides selected graphics. The layers coordinator keeps one state
// per row and draws it from its drawRowDecoration().

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QRect>

class QPainter;
class QPalette;

/// The kind of a sidebar row.
enum class VTType { Graphic, Group, Layer, Canvas, Node };

struct TAVLOUI_EXPORT PaletteTableRowView
{
    static constexpr qreal ActiveLayerImagePadding = 4;
    static constexpr QSize ActiveLayerImageSize{12, 12};

    VTType rowType = VTType::Graphic;
    /// The row's layer is the canvas's active layer.
    bool isActiveLayer = false;
    /// The row is collapsed and hides selected graphics.
    bool outline = false;

    /// Draws the marks over a row's background (`selected`: the row is selected).
    void draw(QPainter &painter, const QRect &bounds, const QPalette &palette, bool selected) const;
    /// The rectangle of the active-layer mark in a row: 4 points from the left, centred.
    static QRectF activeLayerImageRect(const QRect &bounds);
    /// The hidden-selection frame: the row inset 10 points left and right, corners of 6.
    static QRectF hiddenSelectionFrame(const QRect &bounds);
};

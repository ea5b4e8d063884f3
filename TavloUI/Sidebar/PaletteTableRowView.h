#pragma once
// What the layers list draws behind its layer and group rows: the active layer's mark and the
// frame of a collapsed row that hides selected graphics. The layers coordinator keeps one of
// these per layer and group row, says which rows are active or hide a selection, and has the
// outline draw them under the rows' own views.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QRect>

class QPainter;
class QPalette;

/// The kind of a sidebar row.
enum class VTType { Graphic, Group, Layer, Canvas, Node };

struct TAVLOUI_EXPORT PaletteTableRowView
{
    static constexpr qreal ActiveLayerImagePadding = 4;
    /// The picture "Layer-Active" at its own size.
    static constexpr QSize ActiveLayerImageSize{6, 24};

    explicit PaletteTableRowView(VTType type = VTType::Graphic) : rowType(type) {}

    VTType rowType = VTType::Graphic;
    /// The row's layer is the canvas's active layer (only layer rows show it).
    bool isActiveLayer = false;
    /// The row is collapsed and hides selected graphics.
    bool outline = false;

    /// Draws the marks over a row's background (`selected`: the row is selected); the active
    /// layer's mark and the frame show on selected and unselected rows alike. `leading` is where
    /// the row's own content begins, right of the outline's disclosure triangle.
    void draw(QPainter &painter, const QRect &bounds, int leading, const QPalette &palette, bool selected) const;
    /// The rectangle of the active-layer mark in a row: 4 points after `leading`, centred.
    static QRectF activeLayerImageRect(const QRect &bounds, int leading);
    /// The hidden-selection frame: the row inset 10 points left and right, corners of 6.
    static QRectF hiddenSelectionFrame(const QRect &bounds);

private:
    void drawActiveLayerIndicator(QPainter &painter, const QRect &bounds, int leading, const QPalette &palette) const;
    void drawHiddenSelectionFrame(QPainter &painter, const QRect &bounds, const QPalette &palette) const;
};

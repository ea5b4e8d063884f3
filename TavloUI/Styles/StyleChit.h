#pragma once
// Small preview images of a graphic's styles, drawn on a prototype rectangle, line or table,
// and the prototypes themselves. The style chits of the style widget and the style shelf
// show these images.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtGui/QImage>

class LineGraphic;
class ShapedGraphic;

class TAVLOUI_EXPORT StyleChit
{
public:
    /// Width and height of a chit image in pixels.
    static constexpr int ImageSize = 32;

    /// The kinds `cellStyle` (StyleType bits) of `graphic`'s styles drawn on a prototype of its
    /// sort: a line for lines, a two-by-two table for tables, a rectangle otherwise (showing the
    /// graphic's own shape when the shape kind is asked for). A null image for a null graphic.
    /// `forceTieredStrokeWidth` draws strokes at one of three widths (1, 2 or 4 pixels), so
    /// chits of thick and thin strokes stay readable at chit size.
    static QImage styleChitImage(const GraphicPtr &graphic, qint64 cellStyle, bool forceTieredStrokeWidth);
    /// A new "Rectangle" at (12, 12, 52, 52) with notifications off.
    static std::shared_ptr<ShapedGraphic> protoShape();
    /// A new two-point line across the same square, with notifications off.
    static std::shared_ptr<LineGraphic> protoLine();
};

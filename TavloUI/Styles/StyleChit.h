#pragma once
// The style chits: 18 × 18 point preview images of one kind of a graphic's styles (fill,
// stroke, shadow, font, image, shape, line type, line ends, text position) or of all of them.
// Each call copies the styles into a new prototype graphic, adjusts it so that the style reads
// at chit size and renders it; a few kinds answer a fixed picture, and the font and table
// chits are drawn directly. Nothing is kept between calls.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QString>
#include <QtGui/QImage>

#include <optional>

class LineGraphic;
class ShapedGraphic;

class TAVLOUI_EXPORT StyleChit
{
public:
    /// Width and height of every chit in points.
    static constexpr double ChitSize = 18.0;
    /// Cell style of the chit of every style at once.
    static constexpr qint64 AllStyles = 0xFFFFFF;

    /// The chit of the kind `cellStyle` (a StyleType value) of `graphic`'s styles, ChitSize
    /// points on each side, at the pixel ratio of a double-density screen when one is attached
    /// (else of the primary screen). A null image stands for nothing to show: no graphic, no
    /// screen, or a rendering that failed. `forceTieredStrokeWidth` draws the strokes of lines
    /// at one of three widths (3, 6 or 9 points), so that thin and thick lines both read.
    static QImage styleChitImage(const GraphicPtr &graphic, qint64 cellStyle, bool forceTieredStrokeWidth);
    /// A new "Rectangle" at (12, 12, 52, 52) with notifications off; the caller owns it.
    static std::shared_ptr<ShapedGraphic> protoShape();
    /// A new "Rectangle" at (8, 8, 56, 56) with notifications off, holding an "A" in Helvetica
    /// 36 points without padding: the sample letter chits and graphic chits are drawn on.
    static std::shared_ptr<ShapedGraphic> letterShape();
    /// A new line from (8, 8) to (64, 64) with notifications off; the caller owns it.
    static std::shared_ptr<LineGraphic> protoLine();

    /// The name of the fixed picture the chit of `cellStyle` is for `graphic` ("NoFill",
    /// "NoStroke", "NoShadow", "NoImage" or one of the text positions, "Text_TopLeft"...),
    /// none when the chit is drawn from the graphic's styles.
    static std::optional<QString> iconName(const Graphic &graphic, qint64 cellStyle);
    /// The fixed picture `name` at ChitSize points and `pixelRatio`; null when there is none.
    static QImage icon(const QString &name, double pixelRatio);
};

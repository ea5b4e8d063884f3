/*
 * Builds an 18-point preview of one style kind, or of all kinds, and leaves the graphic itself
 * untouched. styleChitImage() takes the first answer that fits: the table icon, a fixed picture
 * named by iconName(), or a drawing. For a drawing, linePrototype() or solidPrototype() copies
 * styles onto a fresh sample, adjustForKind() then overrides whatever would hide the kind shown,
 * and renderChit() scales the sample's canvas down to the chit. Font chits are painted by
 * letterChit() and fall back on the rendered sample only if that gives no image.
 */
#include "StyleChit.h"

#include "StyleFontInfo.h"

#include <TavloUI/Controls/InkedPicture.h>
#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/GraphicReferenceContext.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/Text/FontSubstitution.h>

#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QScreen>

#include <cmath>

namespace {

// These are bits of StyleTypeMask: the prototype builders cast the cell style to a mask and hand
// it to addStyle(), so the values have to agree with StyleType. TextPositionChit, 256 or 0x100, is
// the one bit that AllButTextPosition leaves out of 0xFFFFFF.
constexpr qint64 FillChit = 1;
constexpr qint64 StrokeChit = 2;
constexpr qint64 ShadowChit = 4;
constexpr qint64 FontChit = 8;
constexpr qint64 ImageChit = 16;
constexpr qint64 ShapeChit = 32;
constexpr qint64 LineTypeChit = 64;
constexpr qint64 LineEndsChit = 128;
constexpr qint64 TextPositionChit = 256;
/// What the all-styles chit copies: every kind but the text position.
constexpr StyleTypeMask AllButTextPosition = 0xFFFEFF;

/// The largest stroke a rendered shape chit shows.
constexpr double ShapeChitStrokeCap = 6;
/// The largest font size of a letter.
constexpr double LetterSize = 24;
/// Font sizes are points, as on the canvas: 72 dots per inch.
constexpr int PointsPerMeter = 2835;

/// The pixel ratio chits are drawn at: a double-density screen's when one is attached,
/// else the primary screen's; none without screens.
std::optional<double> chitPixelRatio()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return std::nullopt;
    const QList<QScreen *> screens = QGuiApplication::screens();
    // Only a ratio of exactly 2 is looked for; with screens at 1.5 and 3, the primary screen's
    // ratio is used.
    for (const QScreen *screen : screens)
        if (screen->devicePixelRatio() == 2.0)
            return 2.0;
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        return primary->devicePixelRatio();
    return std::nullopt;
}

/// A transparent chit-sized image to draw into, or null when none can be made.
QImage blankChit(double pixelRatio)
{
    // Rounded up so that a fractional ratio still covers the whole chit: 18 points at 1.25 are
    // 22.5, so 23 pixels.
    const int side = int(std::ceil(StyleChit::ChitSize * pixelRatio));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(pixelRatio);
    image.setDotsPerMeterX(PointsPerMeter);
    image.setDotsPerMeterY(PointsPerMeter);
    // A new QImage starts with uninitialised pixels, so it has to be cleared before anything is
    // painted over it.
    image.fill(Qt::transparent);
    return image;
}

/// Three rows in a white square framed in black.
QImage tableIcon(double pixelRatio)
{
    QImage image = blankChit(pixelRatio);
    if (image.isNull())
        return {};
    QPainter painter(&image);
    painter.fillRect(QRectF(0, 0, StyleChit::ChitSize, StyleChit::ChitSize), Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    // Frames lie inside their rectangles.
    painter.drawRect(QRectF(0.5, 0.5, StyleChit::ChitSize - 1, StyleChit::ChitSize - 1));
    painter.drawRect(QRectF(0.5, 6.5, StyleChit::ChitSize - 1, 5));
    return image;
}

std::shared_ptr<LineGraphic> sampleLine(std::vector<QPointF> points)
{
    auto line = LineGraphic::make(std::move(points));
    line->disallowNotifications();
    return line;
}

std::shared_ptr<ShapedGraphic> sampleShape(const QRectF &bounds)
{
    auto shape = ShapedGraphic::make(bounds, QStringLiteral("Rectangle"));
    shape->disallowNotifications();
    return shape;
}

// A third point, 14 units above the two ends, gives the curve something to bend through.
std::shared_ptr<LineGraphic> curvedSampleLine()
{
    auto line = sampleLine({QPointF(8, 36), QPointF(36, 22), QPointF(64, 36)});
    line->setLineStyle(line->lineStyle()->styleWithLineType(VTLineType::Curved));
    return line;
}

/// A square holding a large "A", its text filling the square.
void setStrokeWidth(Graphic &graphic, double width)
{
    graphic.setStrokeStyle(graphic.strokeStyle()->styleWithLineWidth(width));
}

/// A solid black stroke of `width`.
void setPlainBlackStroke(Graphic &graphic, double width)
{
    graphic.setStrokeStyle(graphic.strokeStyle()
                               ->styleWithLineWidth(width)
                               ->styleWithLinePattern(VTStrokeDashType::Solid)
                               ->styleWithColor(VTColor::blackColor()));
}

// Unforced, a width is kept up to 10. Forced, it falls into steps: 0.5 and 7.9 give 3, 8 and 14
// give 6, 15 and above give 9. Zero passes through, so a line without a stroke width does not gain
// one.
double tieredLineWidth(double width, bool forceTiered)
{
    if (!forceTiered)
        return width > 10 ? 10 : width;
    if (width >= 15)
        return 9;
    if (width >= 8)
        return 6;
    return width > 0 ? 3 : width;
}

/// The first letter of the graphic's text in its own font at most LetterSize points.
AttributedString letterSample(const SolidGraphic &graphic)
{
    // Position 0 needs a first character, which solidPrototype() ensures by calling this only when
    // the text area is not empty.
    CharacterAttributes font = graphic.textContents().characterAttributesAt(0);
    if (font.fontName.isEmpty() && font.fontFamily.isEmpty())
        font.fontFamily = font.fontName = QStringLiteral("Helvetica");
    font.fontSize = LetterSize;
    TextAttributes attributes;
    attributes.character = font;
    return AttributedString(QStringLiteral("A"), attributes);
}

// Picks a sample path that suits the kind, copies just the requested styles onto it and then
// limits the stroke width. The points fit the canvas renderChit() uses: 18 units for strokes, 36
// for line ends, 72 for line types and for all styles together.
GraphicPtr linePrototype(const LineGraphic &source, qint64 cellStyle, bool forceTiered)
{
    std::shared_ptr<LineGraphic> proto;
    if (cellStyle == StrokeChit)
        proto = sampleLine({QPointF(0, 9), QPointF(18, 9)});
    else if (cellStyle == LineEndsChit)
        proto = sampleLine({QPointF(0, 18), QPointF(36, 18)});
    else
        proto = StyleChit::protoLine();
    // The source's line type chooses the points, because a bend shows only on a path with a point
    // between its ends. Types not named here keep the diagonal of protoLine().
    if (cellStyle == LineTypeChit || cellStyle == StyleChit::AllStyles) {
        const VTLineType type = source.lineStyle()->lineType();
        if (type == VTLineType::Curved || type == VTLineType::Bezier)
            proto = curvedSampleLine();
        else if (type == VTLineType::Orthogonal)
            proto = sampleLine({QPointF(8, 8), QPointF(64, 8), QPointF(64, 64)});
    }
    PlistDictionary style;
    source.addStyle(StyleTypeMask(cellStyle), style);
    GraphicReferenceContext::performWithoutInheritanceUpdates([&] { proto->applyStyle(style); });
    const double width = proto->strokeStyle()->lineWidth();
    const double shown = tieredLineWidth(width, forceTiered);
    if (shown != width)
        setStrokeWidth(*proto, shown);
    return proto;
}

GraphicPtr solidPrototype(const SolidGraphic &source, qint64 cellStyle)
{
    PlistDictionary style;
    if (cellStyle == StrokeChit) {
        source.addStyle(StyleType::Stroke, style);
        auto proto = sampleLine({QPointF(0, 9), QPointF(18, 9)});
        proto->applyStyle(style);
        // Strokes drawn inside or outside the outline look wider than they are.
        const VTStrokeType type = source.strokeStyle()->strokeType();
        // The copied width is capped at 2 for an outside stroke, 4 for an inside one and 10
        // otherwise, so a width of 6 shows as 2, 4 or 6.
        const double cap = type == VTStrokeType::Outside ? 2 : type == VTStrokeType::Inside ? 4 : 10;
        setStrokeWidth(*proto, std::min(proto->strokeStyle()->lineWidth(), cap));
        return proto;
    }
    if (cellStyle == FillChit) {
        source.addStyle(StyleType::Fill, style);
        auto proto = sampleShape(QRectF(2, 2, 14, 14));
        proto->applyStyle(style);
        return proto;
    }
    auto proto = StyleChit::letterShape();
    const bool all = cellStyle == StyleChit::AllStyles;
    // Text position is left out of the all-styles copy so that the letter keeps the placement
    // letterShape() gave it.
    const StyleTypeMask kinds = all ? AllButTextPosition : StyleTypeMask(cellStyle);
    source.addStyle(kinds, style);
    proto->applyStyle(style);
    // The shape and the picture are kept by the graphic itself, outside its style list.
    if (const auto *shaped = dynamic_cast<const ShapedGraphic *>(&source); shaped && (kinds & StyleType::Shape))
        proto->setShape(shaped->shape());
    if (cellStyle == ImageChit || all)
        proto->setImageFill(source.imageFill());
    if (proto->strokeStyle()->lineWidth() > ShapeChitStrokeCap)
        setStrokeWidth(*proto, ShapeChitStrokeCap);
    // Comes after applyStyle() and replaces the Helvetica sample letter. For a graphic without
    // text the letter is removed, so none is shown.
    if (cellStyle == FontChit || all)
        proto->setTextContents(source.textArea()->isEmpty() ? AttributedString() : letterSample(source));
    return proto;
}

// Runs after the styles were copied and changes the sample only. What the kind is about stays as
// copied, while styles that compete with it are switched off or made plain. The all-styles value
// has no case, so that sample keeps what it was given.
void adjustForKind(Graphic &proto, qint64 cellStyle)
{
    const bool line = proto.isConsideredALine();
    switch (cellStyle) {
    case ShapeChit:
        proto.setShadowStyleDraws(false);
        proto.setStrokeStyleDraws(true);
        proto.setFillStyleDraws(false);
        proto.setStrokeStyle(proto.strokeStyle()->styleWithCornerRadius(0));
        setPlainBlackStroke(proto, 4);
        return;
    case StrokeChit:
        proto.setShadowStyleDraws(false);
        proto.setFillStyleDraws(false);
        return;
    case FillChit:
        proto.setStrokeStyleDraws(true);
        // A grey outline one point wide marks the edge of the square even where the fill is pale
        // or transparent.
        proto.setStrokeStyle(proto.strokeStyle()->styleWithColor(VTColor::gray(2.0 / 3.0))->styleWithLineWidth(1));
        proto.setShadowStyleDraws(false);
        return;
    case ShadowChit:
        // An inner shadow falls inside the shape, so the shape has to stay in view: it gets a
        // solid white fill as a plain ground and is not moved.
        if (!line && proto.shadowStyle()->shadowType() == VTShadowType::Inner) {
            proto.setFillStyleDraws(true);
            proto.setFillStyle(proto.fillStyle()->styleWithFillType(VTFillType::Solid)->styleWithColor(VTColor::whiteColor()));
            proto.setStrokeStyleDraws(false);
            return;
        }
        // The shadow is cast by what is drawn, so a line has its stroke switched on and a solid
        // graphic its fill, even if the graphic itself draws neither.
        if (line) {
            proto.setStrokeStyleDraws(true);
            setPlainBlackStroke(proto, 4);
        } else {
            proto.setFillStyleDraws(true);
            proto.setStrokeStyleDraws(false);
        }
        // The graphic leaves the picture; only its shadow, cast far below it, falls inside.
        proto.setShadowStyle(proto.shadowStyle()->styleWithShadowVector(0, 100));
        // The two shifts of 100 cancel out for the shadow. The letter shape moves from 8 to 64 up
        // to -92 to -36, above the canvas that starts at 0, while its shadow lands back at 8 to
        // 64. Changing one shift alone would take the shadow out of place.
        proto.setBounds(proto.geometricBounds().translated(0, -100));
        return;
    case ImageChit:
    case FontChit:
        proto.setStrokeStyleDraws(false);
        proto.setShadowStyleDraws(false);
        proto.setFillStyleDraws(false);
        return;
    case TextPositionChit:
        proto.setStrokeStyleDraws(true);
        proto.setShadowStyleDraws(false);
        proto.setFillStyleDraws(false);
        return;
    case LineTypeChit:
        proto.setShadowStyleDraws(false);
        setPlainBlackStroke(proto, 4);
        proto.setLineStyle(proto.lineStyle()->styleWithHeadArrow(nullptr)->styleWithTailArrow(nullptr));
        return;
    case LineEndsChit:
        proto.setShadowStyleDraws(false);
        // This kind's canvas is drawn at half size, so 2 gives one point, as 4 does at a quarter.
        setPlainBlackStroke(proto, 2);
        // The reverse of the line type case: the arrowheads stay as copied, and the path is made
        // plain so that they stand out.
        proto.setLineStyle(proto.lineStyle()->styleWithLineType(VTLineType::Straight));
        return;
    default:
        return;
    }
}

// The canvas sizes and scales agree: 18 at full size, 36 at 0.5 and 72 at 0.25 all come to 18
// points. The samples are placed for these bounds, so change both together or the drawing is
// cropped or off centre. A null prototype, from a graphic neither line nor solid, leaves the list
// empty.
QImage renderChit(const GraphicPtr &proto, qint64 cellStyle, double pixelRatio)
{
    GraphicList graphics;
    if (proto)
        graphics.push_back(proto);
    // The prototype is the chit's own: drawn as it is, not from a copy.
    VTGraphic2Image renderer(RenderSnapshot::wrap(graphics), nullptr);
    renderer.setUseChitImages(true);
    // Each kind is laid out on a sample canvas of its own that maps onto the chit.
    if (cellStyle == FillChit || cellStyle == StrokeChit) {
        renderer.setBounds(QRectF(0, 0, 18, 18));
    } else if (cellStyle == LineEndsChit) {
        renderer.setBounds(QRectF(0, 0, 36, 36));
        renderer.setScale(0.5);
    } else {
        renderer.setBounds(QRectF(0, 0, 72, 72));
        renderer.setScale(0.25);
    }
    renderer.setBackingScale(pixelRatio);
    QImage image = renderer.newImage();
    if (!image.isNull())
        image.setDevicePixelRatio(pixelRatio);
    return image;
}

/// "A" in the graphic's text font (or the font it would give new text), at most LetterSize
/// points, centred a little high in the chit.
QImage letterChit(const Graphic &graphic, double pixelRatio)
{
    QImage image = blankChit(pixelRatio);
    if (image.isNull())
        return {};
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QString letter = QStringLiteral("A");
    std::optional<CharacterAttributes> attributes;
    const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic);
    if (solid && !solid->textArea()->isEmpty()) {
        attributes = StyleFontInfo::startingFontAttributes(graphic);
        if (!attributes) {
            painter.drawText(QPointF(6, 3 + painter.fontMetrics().ascent()), letter);
            return image;
        }
    } else {
        // Only a solid graphic gets a filled dictionary. For others fontFromInfo() finds no name,
        // and the letter is drawn with a default QFont and the painter's own pen.
        attributes = StyleFontInfo::fontFromInfo(StyleFontInfo::defaultFontInfo(graphic));
    }
    QFont font;
    if (attributes) {
        CharacterAttributes shown = *attributes;
        shown.fontSize = std::min(shown.fontSize, LetterSize);
        font = fontForAttributes(shown);
        painter.setPen(shown.foregroundColor);
    }
    painter.setFont(font);
    // Measured against the image so that the metrics use its 72 dots per inch, as the painter
    // does, not the screen's.
    const QFontMetricsF metrics(font, &image);
    const double width = metrics.horizontalAdvance(letter);
    const double height = metrics.height();
    // Centred on a square of 22 points, so that the letter sits a little up and left.
    const double x = std::floor((22 - width) / 2);
    // A height of 18 gives 0 and 22 gives -2. A taller font, say 30, would give -6 and lose its
    // top, so it starts at 0 instead.
    const double y = height <= 22 ? (22 - height) / 2 - 2 : 0;
    painter.drawText(QRectF(x, y, width, height), Qt::AlignLeft | Qt::AlignTop, letter);
    return image;
}

} // namespace

std::optional<QString> StyleChit::iconName(const Graphic &graphic, qint64 cellStyle)
{
    const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic);
    switch (cellStyle) {
    case TextPositionChit: {
        if (!solid)
            return std::nullopt;
        static const char *const alignments[] = {"Left", "Middle", "Right"};
        const int alignment = int(solid->horizontalAlignment());
        const bool aligned = alignment >= 0 && alignment <= 2;
        const int autosizing = solid->autosizing();
        // Tested before the alignment, so autosizing 1 gives the same picture even for an
        // alignment outside the table.
        if (autosizing == 1)
            return QStringLiteral("Text_AutoFull");
        if (!aligned)
            return QStringLiteral("NoFill");
        // Autosizing 2 names the alignment alone, so 0 gives Text_AutoLeft. Otherwise the
        // placement counts too: placement 2 with alignment 1 gives Text_BottomMiddle.
        if (autosizing == 2)
            return QStringLiteral("Text_Auto%1").arg(QLatin1String(alignments[alignment]));
        static const char *const placements[] = {"Top", "Middle", "Bottom"};
        const int placement = int(solid->textPlacement());
        if (placement < 0 || placement > 2)
            return QStringLiteral("NoFill");
        return QStringLiteral("Text_%1%2").arg(QLatin1String(placements[placement]), QLatin1String(alignments[alignment]));
    }
    case ImageChit:
        if (!solid || !solid->image())
            return QStringLiteral("NoImage");
        return std::nullopt;
    case StrokeChit:
        if (!graphic.strokeStyle()->drawsStroke())
            return QStringLiteral("NoStroke");
        return std::nullopt;
    case ShadowChit:
        if (!graphic.shadowStyle()->drawsShadow())
            return QStringLiteral("NoShadow");
        return std::nullopt;
    case FillChit:
        if (!graphic.fillStyle()->draws() || graphic.fillStyle()->fillType() == VTFillType::None)
            return QStringLiteral("NoFill");
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

QImage StyleChit::icon(const QString &name, double pixelRatio)
{
    const int side = int(std::ceil(ChitSize * pixelRatio));
    QImage image = InkedPicture::image(QStringLiteral(":/TavloUI/chits/%1.svg").arg(name), QSize(side, side));
    if (!image.isNull())
        image.setDevicePixelRatio(pixelRatio);
    return image;
}

QImage StyleChit::styleChitImage(const GraphicPtr &graphic, qint64 cellStyle, bool forceTieredStrokeWidth)
{
    const std::optional<double> pixelRatio = chitPixelRatio();
    if (!graphic || !pixelRatio)
        return {};
    // Tested before the name lookup, so a table shows the same icon for every cell style.
    if (dynamic_cast<const TableGroup *>(graphic.get())) {
        if (QImage table = tableIcon(*pixelRatio); !table.isNull())
            return table;
    }
    if (const std::optional<QString> name = iconName(*graphic, cellStyle))
        return icon(*name, *pixelRatio);

    GraphicPtr proto;
    if (const auto *line = dynamic_cast<const LineGraphic *>(graphic.get()))
        proto = linePrototype(*line, cellStyle, forceTieredStrokeWidth);
    else if (const auto *solid = dynamic_cast<const SolidGraphic *>(graphic.get()))
        proto = solidPrototype(*solid, cellStyle);
    if (proto)
        adjustForKind(*proto, cellStyle);
    if (cellStyle == FontChit) {
        if (QImage letter = letterChit(*graphic, *pixelRatio); !letter.isNull())
            return letter;
    }
    return renderChit(proto, cellStyle, *pixelRatio);
}

std::shared_ptr<ShapedGraphic> StyleChit::protoShape()
{
    return sampleShape(QRectF(12, 12, 52, 52));
}

std::shared_ptr<ShapedGraphic> StyleChit::letterShape()
{
    // On the 72-unit canvas drawn at a quarter, 8 to 64 becomes 2 to 16, a margin of 2 points on
    // each side, and the 36-point letter comes to 9 points.
    auto letter = sampleShape(QRectF(8, 8, 56, 56));
    CharacterAttributes font;
    font.fontFamily = QStringLiteral("Helvetica");
    font.fontName = QStringLiteral("Helvetica");
    font.fontSize = 36;
    TextAttributes attributes;
    attributes.character = font;
    letter->setTextContents(AttributedString(QStringLiteral("A"), attributes));
    letter->setAlreadyEncodedOldStyleTextScaleAndOffset(QRectF(0, double(-0.05f), 1, double(0.95f)));
    letter->textArea()->setPaddingAroundTextInPixels(0);
    return letter;
}

std::shared_ptr<LineGraphic> StyleChit::protoLine()
{
    return sampleLine({QPointF(8, 8), QPointF(64, 64)});
}

/*
 * Draws a small sample picture of a graphic. For a solid graphic, solidChitPrototype takes a
 * letter shape from StyleChit and styleAfter dresses it in the graphic's styles, then reduces
 * corner radius, stroke width and text to fit the sample; outlineImageChit renders the result.
 * Line graphics go straight to StyleChit instead. Styles must be applied before the reductions,
 * which read the values the sample has taken over.
 */
#include "GraphicChit.h"

#include "StyleChit.h"

#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Shapes/Shape.h>
#include <TavloShapes/Styles/GraphicReferenceContext.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/TextStyles/VSStyle.h>
#include <TavloShapes/TextStyles/VSStyleContext.h>

#include <Vanta/UndoManager.h>

#include <QtGui/QFontDatabase>

namespace GraphicChit {

namespace {

// The style kinds a chit takes over: fill, stroke, shadow, shape and text (0x37); on an
// artboard layer only stroke and shape (0x22).
constexpr StyleTypeMask ChitStyles = 0x37;
constexpr StyleTypeMask ArtboardChitStyles = 0x22;
constexpr double MaximumCornerRadius = 5;
constexpr double LetterPoints = 10;

// Needs non-empty text, since it reads the attributes at index 0; styleAfter checks this before
// calling.
AttributedString letterLike(const SolidGraphic &graphic)
{
    CharacterAttributes font = graphic.textContents().characterAttributesAt(0);
    // With neither a family nor a font name stored, the letter takes the system's general font.
    if (font.fontFamily.isEmpty() && font.fontName.isEmpty())
        font.fontFamily = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    font.fontSize = LetterPoints;
    // Starting from the full attributes keeps what lies outside the character part; only that part
    // is replaced by the resized font.
    TextAttributes attributes = graphic.textContents().attributesAt(0);
    attributes.character = font;
    return AttributedString(QStringLiteral("A"), attributes);
}

} // namespace

// Reduces any stroke width to 0, 1, 2 or 3 so that thin, medium and thick remain distinguishable:
// 0.25 gives 1, 10 gives 2 and 40 gives 3. Zero and negative widths give 0, which the caller turns
// into no stroke.
double tieredStrokeWidth(double width)
{
    if (width >= 15)
        return 3;
    if (width >= 8)
        return 2;
    return width > 0 ? 1 : 0;
}

namespace {

void styleAfter(ShapedGraphic &proto, const SolidGraphic &graphic, const VSStyleContext *styles)
{
    proto.configureTextStyleWithStyleContext(styles);
    proto.setBounds(QRectF(1, 1, 16, 16));
    const bool artboard = graphic.layer() && graphic.layer()->isArtboardLayer();
    // Fill and shadow are outside the artboard mask, so the style applied below would not replace
    // the sample's own; they are switched off here.
    if (artboard) {
        proto.setFillStyleDraws(false);
        proto.setShadowStyleDraws(false);
        proto.setStrokeStyle(proto.strokeStyle()->styleWithLineWidth(1));
    }
    PlistDictionary style;
    graphic.addStyle(artboard ? ArtboardChitStyles : ChitStyles, style);
    GraphicReferenceContext::performWithoutInheritanceUpdates([&] { proto.applyStyle(style); });
    const auto *shaped = dynamic_cast<const ShapedGraphic *>(&graphic);
    // A graphic that is not a shaped one, or has no shape, is shown as a rectangle.
    proto.setShape(shaped && shaped->shape() ? shaped->shape() : Shape::shapeWithShapeName(QStringLiteral("Rectangle")),
                   proto.geometricBounds());
    // Larger radii are cut to 5, which leaves a straight stretch on sides of 16; smaller ones stay
    // as they are.
    if (proto.strokeStyle()->cornerRadius() > MaximumCornerRadius)
        proto.setStrokeStyle(proto.strokeStyle()->styleWithCornerRadius(MaximumCornerRadius));
    const double width = tieredStrokeWidth(proto.strokeStyle()->lineWidth());
    if (width > 0)
        proto.setStrokeStyle(proto.strokeStyle()->styleWithLineWidth(width));
    else
        proto.setStrokeStyleDraws(false);
    if (graphic.rotation() != 0)
        proto.setRotation(graphic.rotation());
    proto.setImageFill(graphic.imageFill());
    proto.allowNotifications();
    // Where the letter's first run leaves a value open, it shows the graphic's text style. A
    // graphic without one keeps none: asking for it would make one in the document.
    if (graphic.hasTextStyle())
        proto.textStyle()->setCascadeStyles({graphic.textStyle()});
    // A graphic without text gets a sample without a letter.
    proto.setTextContents(graphic.textContents().isEmpty() ? AttributedString() : letterLike(graphic));
}

} // namespace

std::shared_ptr<ShapedGraphic> solidChitPrototype(const SolidGraphic &graphic)
{
    std::shared_ptr<ShapedGraphic> proto = StyleChit::letterShape();
    // Styling the sample is no edit of the document: nothing of it reaches the undo stack.
    const VSStyleContext *styles = graphic.portfolio() ? &graphic.portfolio()->styleContext() : nullptr;
    VFWithoutUndo(styles ? styles->undoManager() : nullptr, [&] { styleAfter(*proto, graphic, styles); });
    return proto;
}

QImage outlineImageChit(const Graphic &graphic, double scale)
{
    // The cast is needed because shared_from_this on a const line yields a pointer to const. The
    // line must already be owned by a shared pointer.
    if (const auto *line = dynamic_cast<const LineGraphic *>(&graphic))
        return StyleChit::styleChitImage(std::const_pointer_cast<Graphic>(line->shared_from_this()), StyleChit::AllStyles, true);
    // A graphic that is neither line nor solid yields a null image.
    const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic);
    if (!solid)
        return {};
    VTGraphic2Image renderer({solidChitPrototype(*solid)}, nullptr);
    renderer.setUseChitImages(true);
    renderer.setBounds(QRectF(0, 0, ChitSide, ChitSide));
    // Only a scale of exactly 2 renders at double size; 1.5 or 3 renders at 1.
    return renderer.screenImage(scale == 2 ? 2.0 : 1.0);
}

} // namespace GraphicChit

/*
 * Turns shaped graphics into property-list entries and back, covering outline, text, image fill
 * and, for connected graphics, the two ends. Encoding mostly leaves out values equal to a default,
 * and decoding leaves a setting alone when its entry is missing or unusable, so both sides rely on
 * a new graphic starting from the same defaults. The coding functions reach images, carried
 * shapes, text styles and warnings through the callbacks of a Context, which small adapters bind
 * to the running export or import. Coders built from these functions are registered by class name
 * during static initialization. Custom shapes are gathered separately for a whole list of
 * graphics, and on import a carried shape is tried before an installed one.
 */
#include "ShapedGraphicCoding.h"

#include "GeometryCoding.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Shapes/BezierShape.h>
#include <TavloShapes/Shapes/LoadableShape.h>
#include <TavloShapes/Shapes/ShapePathString.h>
#include <TavloShapes/Text/RTFReader.h>
#include <TavloShapes/Text/RTFWriter.h>
#include <TavloShapes/FileFormat/TextStyleCoding.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/TextStyles/VSStyleContext.h>

#include <Vanta/CachedDowncast.h>
#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <cmath>

namespace {

// These strings are the stored format: renaming one makes the entry in existing documents go
// unread.
const QString ShapeKey = QStringLiteral("Shape");
const QString ShapeDataKey = QStringLiteral("ShapeData");
const QString UnitPathKey = QStringLiteral("UnitPath");
// Used at two levels: in the graphic's dictionary it holds the text dictionary, and inside that
// one it holds the RTF string.
const QString TextKey = QStringLiteral("Text");
const QString PlacementKey = QStringLiteral("Placement");
const QString FlowKey = QStringLiteral("Flow");
const QString WrapKey = QStringLiteral("Wrap");
const QString AlignmentKey = QStringLiteral("Alignment");
const QString PadKey = QStringLiteral("Pad");
const QString VerticalPadKey = QStringLiteral("VerticalPad");
const QString LinkedPadKey = QStringLiteral("LinkedPad");
const QString HyphenationKey = QStringLiteral("AllowsHyphenation");
const QString UseDefaultsKey = QStringLiteral("UseDefaultScaleAndOffset");
const QString RotationKey = QStringLiteral("Rotation");
const QString RelativeRotationKey = QStringLiteral("RelativeRotation");
// Shared by the text dictionary and the image fill dictionary, as is the offset key; the enclosing
// dictionary tells them apart.
const QString ScaleKey = QStringLiteral("Scale");
const QString OffsetKey = QStringLiteral("Offset");
const QString AutosizingKey = QStringLiteral("Autosizing");
const QString ImageIDKey = QStringLiteral("ImageID");
const QString ImageFillKey = QStringLiteral("ImageFill");
const QString SizingKey = QStringLiteral("Sizing");
const QString LockScaleKey = QStringLiteral("LockScale");
const QString OpacityKey = QStringLiteral("Opacity");

QString tr(const char *text)
{
    return QCoreApplication::translate("ShapedGraphicCoding", text);
}

// The callback is optional. An export context leaves it unset, and a warning is then dropped.
void warn(const ShapedGraphicCoding::Context &context, const QString &warning)
{
    if (context.addWarning)
        context.addWarning(warning);
}

/// An integer within [low, high] from `plist[key]`, or nothing.
std::optional<int> enumValue(const PlistDictionary &plist, const QString &key, int low, int high)
{
    const Plist &v = plist.value(key);
    if (!v.isInteger())
        return std::nullopt;
    const qint64 n = v.toInteger();
    // The range is checked on the 64-bit value before narrowing, so 4294967297 is refused rather
    // than wrapping round to 1.
    if (n < low || n > high)
        return std::nullopt;
    return int(n);
}

// Refuses NaN and infinities as well as other types, so that they do not reach the setters for
// padding, rotation or opacity.
std::optional<double> finiteNumber(const PlistDictionary &plist, const QString &key)
{
    const Plist &v = plist.value(key);
    if (!v.isNumber() || !std::isfinite(v.toReal()))
        return std::nullopt;
    return v.toReal();
}

std::optional<bool> boolean(const PlistDictionary &plist, const QString &key)
{
    const Plist &v = plist.value(key);
    if (!v.isBoolean())
        return std::nullopt;
    return v.toBool();
}

std::optional<QPointF> point(const PlistDictionary &plist, const QString &key)
{
    QPointF p;
    if (!ShapedGraphicCoding::pointFromString(plist.stringValue(key), &p))
        return std::nullopt;
    return p;
}

// Writes just the settings that differ from their defaults. An empty result therefore means a
// graphic with plain default text settings and no text, and encodeSolidGraphic then writes no text
// entry at all. A changed default must be matched by the graphic's own starting value, or the
// omitted entry reads back differently.
PlistDictionary encodeText(const SolidGraphic &g)
{
    PlistDictionary text;
    if (!g.textContents().isEmpty())
        text.insert(TextKey, RTFWriter::writeString(g.textContents()));
    if (g.textPlacement() != VTTextVerticalPlacement::Middle)
        text.insert(PlacementKey, int(g.textPlacement()));
    if (g.textFlow() != VTTextFlow::ShowOverflow)
        text.insert(FlowKey, int(g.textFlow()));
    if (!g.autoWrap())
        text.insert(WrapKey, false);
    if (g.horizontalAlignment() != VTTextHorizontalAlignment::Center)
        text.insert(AlignmentKey, int(g.horizontalAlignment()));
    if (g.paddingAroundTextInModelPoints() != TextArea::DefaultPadding)
        text.insert(PadKey, g.paddingAroundTextInModelPoints());
    if (g.verticalPaddingInModelPoints() != TextArea::DefaultPadding)
        text.insert(VerticalPadKey, g.verticalPaddingInModelPoints());
    if (!g.textArea()->linkVerticalToHorizontalPadding())
        text.insert(LinkedPadKey, false);
    if (g.textArea()->allowsHyphenation())
        text.insert(HyphenationKey, true);
    if (g.textRotation() != 0.0)
        text.insert(RotationKey, g.textRotation());
    if (!g.textUseRelativeRotation())
        text.insert(RelativeRotationKey, false);
    // Compared with the graphic's own default scale, not with a fixed 1 by 1.
    if (g.textScaleFactor() != g.defaultTextScale())
        text.insert(ScaleKey, ShapedGraphicCoding::pointString(QPointF(g.textScaleFactor().width(), g.textScaleFactor().height())));
    if (!g.textUseDefaultTextScaleAndOffset())
        text.insert(UseDefaultsKey, false);
    if (!g.textOffsetProportionalToGraphicCenter().isNull())
        text.insert(OffsetKey, ShapedGraphicCoding::pointString(g.textOffsetProportionalToGraphicCenter()));
    // Zero is expressed by leaving the key out; decodeText accepts 1 and 2 and ignores anything
    // else.
    if (g.autosizing() != 0)
        text.insert(AutosizingKey, g.autosizing());
    if (PlistDictionary style = TextStyleCoding::encodeGraphicTextStyle(g); !style.isEmpty())
        text.insert(TextStyleCoding::GraphicKey, std::move(style));
    return text;
}

// Applies the entries in a deliberate order: the contents come first, then the graphic's text
// style, then the single settings, and the flow at the end. Each entry is checked by itself, so a
// bad one is skipped and the rest still apply.
void decodeText(SolidGraphic &g, const PlistDictionary &text, const ShapedGraphicCoding::Context &context)
{
    if (text.value(TextKey).isString()) {
        AttributedString contents;
        Error error;
        if (!RTFReader::read(text.stringValue(TextKey), &contents, &error))
            warn(context, tr("Part of a graphic's text could not be read: %1").arg(error.localizedFailureReason()));
        // Runs after a failed read too, so whatever the reader managed to put into the contents is
        // kept along with the warning.
        g.setTextContents(contents);
    }
    if (text.value(TextStyleCoding::GraphicKey).isDictionary())
        TextStyleCoding::decodeGraphicTextStyle(g, text.dictionaryValue(TextStyleCoding::GraphicKey),
                                                context.styleContext ? context.styleContext() : nullptr, context.addWarning);
    if (auto v = enumValue(text, PlacementKey, 0, 2))
        g.setTextPlacement(VTTextVerticalPlacement(*v));
    if (auto v = boolean(text, WrapKey))
        g.setAutoWrap(*v);
    if (auto v = enumValue(text, AlignmentKey, 0, 3)) {
        // The paragraphs keep the alignment the text itself carries.
        const AttributedString contents = g.textContents();
        // The setter can change the paragraphs as well, which is why the contents are saved before
        // it and put back after it. A left-aligned paragraph in a graphic whose own alignment is
        // right stays left-aligned.
        g.setHorizontalAlignment(VTTextHorizontalAlignment(*v));
        g.setTextContents(contents);
    }
    if (auto v = boolean(text, LinkedPadKey))
        g.textArea()->setLinkVerticalToHorizontalPadding(*v);
    if (auto v = boolean(text, HyphenationKey))
        g.textArea()->setAllowsHyphenation(*v);
    if (auto v = finiteNumber(text, PadKey))
        g.textArea()->setPaddingAroundTextInPixels(*v);
    if (auto v = finiteNumber(text, VerticalPadKey))
        g.textArea()->setVerticalPadding(*v);
    // Set before the scale and offset below, so that stored explicit values are applied after the
    // flag.
    if (auto v = boolean(text, UseDefaultsKey))
        g.setTextUseDefaultTextScaleAndOffset(*v);
    if (auto v = finiteNumber(text, RotationKey))
        g.setTextRotation(*v);
    if (auto v = boolean(text, RelativeRotationKey))
        g.setTextUseRelativeRotation(*v);
    if (auto v = point(text, ScaleKey))
        g.setTextScaleFactor(QSizeF(v->x(), v->y()));
    if (auto v = point(text, OffsetKey))
        g.setTextOffsetProportionalToGraphicCenter(*v);
    if (auto v = enumValue(text, AutosizingKey, 1, 2)) {
        // The stored bounds already fit the text.
        const QRectF bounds = g.bounds();
        g.setAutosizing(*v);
        // Turning on autosizing can resize the graphic; this returns it to the bounds it had
        // before.
        g.setBounds(bounds);
    }
    // Last: a flow that resizes the graphic needs the text in place.
    if (auto v = enumValue(text, FlowKey, 0, 4))
        g.setTextFlow(VTTextFlow(*v));
}

// Follows the same rule as the text: entries equal to the defaults are left out. An image with
// manual sizing, scale 1 by 1, no lock, no offset and full opacity gives an empty dictionary, and
// the caller then stores the image number alone.
PlistDictionary encodeImageFill(const ImageFill &fill)
{
    PlistDictionary plist;
    if (fill.imageSizing() != VTImageSizingType::Manual)
        plist.insert(SizingKey, int(fill.imageSizing()));
    if (fill.computedScale() != QSizeF(1.0, 1.0))
        plist.insert(ScaleKey, ShapedGraphicCoding::pointString(QPointF(fill.computedScale().width(), fill.computedScale().height())));
    if (fill.lockScale())
        plist.insert(LockScaleKey, true);
    if (!fill.imageOffset().isNull())
        plist.insert(OffsetKey, ShapedGraphicCoding::pointString(fill.imageOffset()));
    if (fill.imageOpacity() != 1.0)
        plist.insert(OpacityKey, fill.imageOpacity());
    return plist;
}

// Starts from a default fill for the image and replaces it step by step: each with... call returns
// a new fill that has to be assigned back, or the change is lost. Unusable entries keep the value
// reached so far.
ImageFill decodeImageFill(ImageReferencePtr image, const PlistDictionary &plist)
{
    ImageFill fill(std::move(image));
    if (auto v = enumValue(plist, SizingKey, 0, 2))
        fill = fill.withImageSizing(VTImageSizingType(*v));
    if (auto v = point(plist, ScaleKey))
        fill = fill.withComputedScale(QSizeF(v->x(), v->y()));
    if (auto v = boolean(plist, LockScaleKey))
        fill = fill.withLockScale(*v);
    if (auto v = point(plist, OffsetKey))
        fill = fill.withImageOffset(*v);
    if (auto v = finiteNumber(plist, OpacityKey))
        fill = fill.withImageOpacity(*v);
    return fill;
}

// Walks the graphics depth first. Nested groups share the same set and output array, so a shape
// used both inside a group and beside it is listed once, at its first use.
void collectShapes(const GraphicList &graphics, QSet<QString> &seen, PlistArray &out)
{
    // Every graphic of a canvas is looked at when it is written: casts worked out once per
    // class, no counted copies.
    for (const GraphicPtr &graphic : graphics) {
        if (const auto *group = cachedDowncast<const Group>(graphic.get())) {
            collectShapes(group->graphics(), seen, out);
            continue;
        }
        const auto *shaped = cachedDowncast<const ShapedGraphic>(graphic.get());
        if (!shaped)
            continue;
        const auto *loadable = cachedDowncast<const LoadableShape>(shaped->shape().get());
        // Shapes are told apart by name, so of two different shapes with one name the first met is
        // written. Shapes that are not loadable, such as free-form ones, are passed over because
        // their graphic's own entry describes them.
        if (!loadable || !loadable->shouldExport() || seen.contains(loadable->shapeName()))
            continue;
        seen.insert(loadable->shapeName());
        out.push_back(loadable->propertyListRepresentation());
    }
}

} // namespace

QString ShapedGraphicCoding::pointString(const QPointF &p)
{
    return GeometryCoding::stringFromPoint(p);
}

// Parses two numbers in braces: "{1.5, -2}" gives x 1.5 and y -2, while "{1, 2, 3}" fails because
// neither part may contain a comma. On failure the target point is left untouched.
bool ShapedGraphicCoding::pointFromString(const QString &text, QPointF *point)
{
    // Bounds the work of the pattern match on input from a document.
    if (text.size() > 200)
        return false;
    static const QRegularExpression pattern(QStringLiteral("^\\s*\\{\\s*([^,\\s}]+)\\s*,\\s*([^,\\s}]+)\\s*\\}\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    bool okX = false, okY = false;
    const double x = match.captured(1).toDouble(&okX), y = match.captured(2).toDouble(&okY);
    if (!okX || !okY || !std::isfinite(x) || !std::isfinite(y))
        return false;
    *point = QPointF(x, y);
    return true;
}

void ShapedGraphicCoding::encodeSolidGraphic(const SolidGraphic &graphic, PlistDictionary &plist, const Context &context)
{
    const PlistDictionary text = encodeText(graphic);
    if (!text.isEmpty())
        plist.insert(TextKey, text);
    // An image is written only if the context can number it; without that callback the fill is
    // left out, as its settings would have no image to belong to.
    if (const auto &fill = graphic.imageFill(); fill && fill->imageReference() && context.identifierForImage) {
        plist.insert(ImageIDKey, context.identifierForImage(fill->imageReference()));
        const PlistDictionary fillPlist = encodeImageFill(*fill);
        if (!fillPlist.isEmpty())
            plist.insert(ImageFillKey, fillPlist);
    }
}

// Reads the text and the image independently, so a missing image does not cost the graphic its
// text.
void ShapedGraphicCoding::decodeSolidGraphic(SolidGraphic &graphic, const PlistDictionary &plist, const Context &context)
{
    if (plist.value(TextKey).isDictionary())
        decodeText(graphic, plist.dictionaryValue(TextKey), context);
    if (plist.value(ImageIDKey).isInteger()) {
        const qint64 id = plist.integerValue(ImageIDKey);
        // The number is checked against the range of int before the cast. A stored 2147483648 thus
        // counts as a missing image and is reported, instead of wrapping round to another image's
        // number.
        ImageReferencePtr image = (context.imageForIdentifier && id >= INT_MIN && id <= INT_MAX)
                                      ? context.imageForIdentifier(int(id))
                                      : nullptr;
        if (image)
            graphic.setImageFill(decodeImageFill(image, plist.dictionaryValue(ImageFillKey)));
        else
            warn(context, tr("A graphic's image (number %1) is missing from the document.").arg(id));
    }
}

// Writes either the outline itself or a shape name, not both. A free-form shape has no name that
// could be looked up again, so its unit path is stored; other shapes are found by name on reading,
// with their shape data added when there is any.
void ShapedGraphicCoding::encodeShapedGraphic(const ShapedGraphic &graphic, PlistDictionary &plist, const Context &context)
{
    const ShapePtr &shape = graphic.shape();
    if (graphic.isBezierShaped()) {
        plist.insert(UnitPathKey, ShapePathString::write(shape->unitFillPath()));
    } else {
        plist.insert(ShapeKey, shape->shapeName());
        const PlistDictionary data = shape->shapeData();
        if (!data.isEmpty())
            plist.insert(ShapeDataKey, data);
    }
    encodeSolidGraphic(graphic, plist, context);
}

// Resolves the shape first and hands it to the graphic, then reads text and image into the graphic
// with its final shape. If no shape results, the graphic keeps the one it already has.
void ShapedGraphicCoding::decodeShapedGraphic(ShapedGraphic &graphic, const PlistDictionary &plist, const Context &context)
{
    // Taken before anything changes and passed to setShape, so the graphic's bounds must already
    // be in place when this is called.
    const QRectF bounds = graphic.bounds();
    ShapePtr shape;
    // The path takes precedence if an entry holds both a path and a shape name.
    if (plist.value(UnitPathKey).isString()) {
        QPainterPath path;
        Error error;
        if (ShapePathString::read(plist.stringValue(UnitPathKey), &path, &error) && !path.isEmpty())
            shape = std::make_shared<BezierShape>(path);
        else
            warn(context, tr("A free-form shape could not be read and became a rectangle: %1").arg(error.localizedFailureReason()));
    } else if (plist.value(ShapeKey).isString()) {
        const QString name = plist.stringValue(ShapeKey);
        // Lookup goes from the shapes carried in the document to the installed ones and then to
        // the placeholder below. A carried shape therefore wins over an installed one of the same
        // name.
        if (context.carriedShape)
            shape = context.carriedShape(name);
        if (!shape)
            shape = Shape::shapeWithShapeName(name);
        if (!shape && !name.isEmpty()) {
            // Keep the name so the document keeps it; draw the rectangle the shape's bounds make.
            warn(context, tr("The shape \"%1\" is not installed; it is shown as a rectangle.").arg(name));
            const ShapePtr rectangle = Shape::defaultShape();
            shape = std::make_shared<Shape>(name, rectangle->unitStrokePath(), rectangle->unitFillPath());
        }
    }
    // The data is applied to whichever shape was found, and the result replaces it, since the call
    // returns the adjusted shape rather than altering the one it is called on.
    if (shape && plist.value(ShapeDataKey).isDictionary())
        shape = shape->shapeWithShapeData(plist.dictionaryValue(ShapeDataKey));
    if (shape)
        graphic.setShape(shape, bounds);
    decodeSolidGraphic(graphic, plist, context);
}

// Starts with an empty set on each call, so the result is complete for its own list of graphics:
// two sheets using the same custom shape each carry it. An empty array means there is nothing to
// carry, and the layer export then omits the key.
PlistArray ShapedGraphicCoding::exportShapesForGraphics(const GraphicList &graphics)
{
    QSet<QString> seen;
    PlistArray out;
    collectShapes(graphics, seen, out);
    return out;
}

// Registration with the graphic coder registry.
#include <TavloShapes/FileFormat/GraphicCoding.h>
#include <TavloShapes/FileFormat/LineGraphicCoding.h>
#include <TavloShapes/Graphics/ConnectedGraphic.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>

namespace {

// Supplies the single callback that encoding uses. It holds a reference to the export context, so
// the returned struct must not outlive it; the coders below build one for each call.
ShapedGraphicCoding::Context exportContext(PropertyListExportContext &context)
{
    ShapedGraphicCoding::Context c;
    c.identifierForImage = [&context](const ImageReferencePtr &image) { return context.identifierForImage(image); };
    return c;
}

// Binds all the callbacks that decoding uses, again by reference to the running import. Carried
// shapes and the style context are looked up when a callback runs, so they reflect the import's
// state at that moment.
ShapedGraphicCoding::Context importContext(PropertyListImportContext &context)
{
    ShapedGraphicCoding::Context c;
    c.imageForIdentifier = [&context](int id) { return context.imageReference(id); };
    c.addWarning = [&context](const QString &warning) { context.addWarning(warning); };
    c.carriedShape = [&context](const QString &name) { return context.carriedShape(name); };
    c.styleContext = [&context]() { return context.styleContext(); };
    return c;
}

// Builds a coder for any class name that is stored in the shaped graphic's form. The casts are
// unchecked: the graphic passed in must be a ShapedGraphic or derive from it, as those from make
// are. Decoding reports problems as warnings and returns true, so a damaged shape or image does
// not reject the graphic.
GraphicCoder shapedGraphicCoder(const QString &className)
{
    GraphicCoder coder;
    coder.className = className;
    coder.make = [] { return std::make_shared<ShapedGraphic>(); };
    coder.encode = [](const Graphic &g, PlistDictionary &plist, PropertyListExportContext &context) {
        const auto &graphic = static_cast<const ShapedGraphic &>(g);
        ShapedGraphicCoding::encodeShapedGraphic(graphic, plist, exportContext(context));
        MagnetCoding::encode(graphic, plist);
    };
    coder.decode = [](Graphic &g, const PlistDictionary &plist, PropertyListImportContext &context, Error *) {
        auto &graphic = static_cast<ShapedGraphic &>(g);
        ShapedGraphicCoding::decodeShapedGraphic(graphic, plist, importContext(context));
        MagnetCoding::decode(graphic, plist, context);
        return true;
    };
    return coder;
}

const GraphicCoderRegistration shapedGraphicRegistration{shapedGraphicCoder(QStringLiteral("ShapedGraphic"))};
// Uses the same coder under a second class name. Whether the graphic becomes free-form depends on
// the path or shape name in its entry, not on the class name.
const GraphicCoderRegistration bezierRegistration{shapedGraphicCoder(QStringLiteral("Bezier"))};

} // namespace

/// Shapes that behave as lines: the shaped graphic's keys and the glued ends "Head" and "Tail".
struct ConnectedGraphicCoding
{
    // Extends the shaped graphic's coder by wrapping its functions. Each wrapper captures a copy
    // of the earlier function before the member is overwritten, so calling shaped runs the
    // original and not the wrapper itself.
    static GraphicCoder coder()
    {
        GraphicCoder coder = shapedGraphicCoder(QStringLiteral("ConnectedGraphic"));
        // Replaced so that decoding receives a real ConnectedGraphic; the casts in the two
        // wrappers depend on it.
        coder.make = [] { return std::make_shared<ConnectedGraphic>(); };
        coder.encode = [shaped = coder.encode](const Graphic &g, PlistDictionary &plist, PropertyListExportContext &context) {
            shaped(g, plist, context);
            const auto &graphic = static_cast<const ConnectedGraphic &>(g);
            ConnectionEndCoding::encode(graphic.head(), graphic.tail(), plist);
        };
        coder.decode = [shaped = coder.decode](Graphic &g, const PlistDictionary &plist, PropertyListImportContext &context,
                                               Error *error) {
            // The shaped part is read first, and the ends are skipped if it fails.
            if (!shaped(g, plist, context, error))
                return false;
            // The setter receives the graphic as an argument and captures nothing, so it holds no
            // reference to this call's locals.
            ConnectionEndCoding::decode(g, plist, context, [](Graphic &glued, bool head, const VTConnection &end) {
                static_cast<ConnectedGraphic &>(glued).setEndRaw(head, end);
            });
            return true;
        };
        return coder;
    }
};

namespace {
// Placed after the struct because its initializer calls coder().
const GraphicCoderRegistration connectedGraphicRegistration{ConnectedGraphicCoding::coder()};
} // namespace

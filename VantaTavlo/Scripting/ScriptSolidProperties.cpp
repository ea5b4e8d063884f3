// What solid graphics add beyond their text and plain fill: the spacing of their text, where
// the text sits in them, the middle colour of a three-colour blend, the centre of a gradient,
// an image inside them, and where they ride when they label a line.

#include "ScriptGraphicParts.h"

#include "ScriptValues.h"

#include <TavloShapes/Color/ColorStop.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/VTLabelConnection.h>
#include <TavloShapes/Images/ImageFill.h>
#include <TavloShapes/Images/ImageReference.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/Error.h>

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImageReader>

#include <array>
#include <cctype>
#include <cmath>

namespace {

using Scripting::tr;

using G = ScriptGraphic;
using V = ScriptValues::Code;
using ScriptGraphicParts::isTripleBlend;

// The numbers are cast straight to VTImageSizingType and back, so they must equal that enum's
// values. requireCode accepts the word or the code beside it, as "tiled" or "VTI2" for 2.
// wordForCode answers with the first entry for a number the table lacks, so "manual" has to stay
// in front.
constexpr std::array<V, 3> ImageSizings {{{0, "manual", "VTI0"}, {1, "stretched", "VTI1"}, {2, "tiled", "VTI2"}}};
constexpr std::array<V, 6> RotationTypes {{{0, "horizontal", "VTX0"},
                                           {1, "upright parallel", "VTX1"},
                                           {2, "parallel", "VTX2"},
                                           {3, "perpendicular", "VTX3"},
                                           {4, "custom", "VTX4"},
                                           {10, "follow path", "VTX:"}}};

/// The most spacing between characters or lines a script may set, in points either way.
constexpr double MaximumSpacing = 1000;

// The cast is not checked at run time, so properties that call this may be added only to classes
// whose target is a SolidGraphic; on another graphic the behaviour is undefined.
SolidGraphic &solid(G &g)
{
    return static_cast<SolidGraphic &>(*g.target());
}

/// A spacing in points, or nothing for a missing value; error 6 for anything else.
std::optional<double> requireSpacing(const QJSValue &v, const QString &key)
{
    if (ScriptValues::isMissing(v))
        return std::nullopt;
    const double spacing = ScriptValues::requireNumber(v, key);
    if (!std::isfinite(spacing) || std::abs(spacing) > MaximumSpacing)
        throw ScriptError::wrongType(key, QString::number(spacing), QStringLiteral("a spacing of at most %1 points").arg(MaximumSpacing));
    return spacing;
}

void addSpacing(ScriptClass &c)
{
    // The spacing of the whole text, read from its first character (paragraph); a graphic
    // without text has none, and setting one on it changes nothing.
    c.property<G>(
        QStringLiteral("characterSpacing"), [](G &g, ScriptEngine &) {
            const AttributedString &text = solid(g).textContents();
            // Position 0 may be asked for only when there is a character. The null answer covers
            // both no text and a first character without a kerning of its own; a kerning set to 0
            // is answered as 0.
            const std::optional<qreal> kerning = text.isEmpty() ? std::nullopt : text.characterAttributesAt(0).kerning;
            return kerning ? QJSValue(double(*kerning)) : QJSValue(QJSValue::NullValue);
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            // The value is checked before the text is looked at, so a wrong one raises its error
            // even on a graphic without text.
            const std::optional<double> spacing = requireSpacing(v, QStringLiteral("characterSpacing"));
            AttributedString text = solid(g).textContents();
            if (text.isEmpty())
                return;
            // Going run by run keeps what else each run carries: only the kerning in its
            // attributes changes before they are written back over the same range. One set of
            // attributes for the whole text would flatten the differences between runs. A missing
            // value leaves `spacing` empty, which clears the kerning instead of setting it to 0.
            for (CharacterRun run : text.characterRuns()) {
                run.value.kerning = spacing;
                text.setCharacterAttributes(run.start, run.length, run.value);
            }
            solid(g).setTextContents(text);
        },
        tr("Change Character Spacing"));
    c.property<G>(
        QStringLiteral("lineSpacing"), [](G &g, ScriptEngine &) {
            const AttributedString &text = solid(g).textContents();
            return text.isEmpty() ? QJSValue(QJSValue::NullValue) : QJSValue(double(text.paragraphAttributesAt(0).extraLineSpacing));
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            // Line spacing has no unset state here, so a missing value means 0 extra points.
            const double spacing = requireSpacing(v, QStringLiteral("lineSpacing")).value_or(0.0);
            AttributedString text = solid(g).textContents();
            if (text.isEmpty())
                return;
            // Only the extra spacing of each paragraph run changes; its other attributes are
            // written back as they were.
            for (ParagraphRun run : text.paragraphRuns()) {
                run.value.extraLineSpacing = spacing;
                text.setParagraphAttributes(run.start, run.length, run.value);
            }
            solid(g).setTextContents(text);
        },
        tr("Change Line Spacing"));
}

} // namespace

namespace ScriptGraphicParts {

bool isTripleBlend(const FillStyleElement &fill)
{
    // The type has to be Gradient itself: a RadialGradient fill does not count, even with three
    // stops. Callers rely on the count of exactly 3 to reach the middle stop as index 1.
    return fill.fillType() == VTFillType::Gradient && fill.gradientColorStops().size() == 3;
}

void addTextLayout(ScriptClass &c)
{
    addSpacing(c);
    // Where the text's container sits, as fractions of the graphic's size: its top left...
    c.property<G>(
        QStringLiteral("textScalePosition"), [](G &g, ScriptEngine &e) {
            return ScriptValues::pointValue(e.js(), solid(g).encodedOldStyleTextScaleAndOffset().topLeft());
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            if (ScriptValues::isMissing(v))
                return; // no value changes nothing
            const QPointF origin = ScriptValues::requirePoint(v, QStringLiteral("textScalePosition"));
            // The rectangle holds position and size together, so the present one is read first and
            // written back whole. moveTopLeft shifts it without resizing; setTopLeft would keep
            // the lower right corner and change the size.
            QRectF encoded = solid(g).encodedOldStyleTextScaleAndOffset();
            encoded.moveTopLeft(origin);
            solid(g).setAlreadyEncodedOldStyleTextScaleAndOffset(encoded);
        },
        tr("Change Text Position"));
    // ... and its width and height.
    c.property<G>(
        QStringLiteral("textScaleSize"), [](G &g, ScriptEngine &e) {
            const QSizeF scale = solid(g).textScaleFactor();
            return ScriptValues::pointValue(e.js(), QPointF(scale.width(), scale.height()));
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            if (ScriptValues::isMissing(v))
                return; // no value changes nothing
            const QPointF scale = ScriptValues::requirePoint(v, QStringLiteral("textScaleSize"));
            // Zero is refused along with negative values. A record with one coordinate ends here
            // too: {x: 2} is read as the point (2, 0), whose height is not positive.
            if (!(scale.x() > 0 && scale.y() > 0))
                throw ScriptError::wrongType(QStringLiteral("textScaleSize"), QStringLiteral("[%1, %2]").arg(scale.x()).arg(scale.y()),
                                             QStringLiteral("positive width and height"));
            solid(g).setTextScaleFactor(QSizeF(scale.x(), scale.y()));
        },
        tr("Change Text Scale"));
}

} // namespace ScriptGraphicParts

namespace {

/// The fill with `middle` as the colour between its first and last (at `location`), or with
/// no middle colour for none: a fill of another type becomes a gradient from its first to its
/// second colour.
std::shared_ptr<const FillStyleElement> withBlend(const FillStyleElement &fill, const std::optional<VTColor> &middle, double location)
{
    // The changes go into new fills and leave `fill` untouched, so its type and colours can still
    // be read below. Drawing is switched on, so that a blend given to a graphic whose fill was off
    // shows.
    std::shared_ptr<const FillStyleElement> result = fill.styleWithDraws(true);
    // A fill that is already a Gradient keeps its settings. Any other type becomes one, linear
    // unless it was a RadialGradient.
    if (fill.fillType() != VTFillType::Gradient)
        result = result->styleWithFillType(VTFillType::Gradient)->styleWithLinearGradientType(fill.fillType() != VTFillType::RadialGradient);
    std::vector<std::shared_ptr<ColorStop>> stops;
    // The list is built anew with the ends at 0 and 1, so further stops the fill had are dropped.
    // With a middle colour at 0.3 the stops are 0, 0.3 and 1; without one only 0 and 1 remain.
    stops.push_back(ColorStop::create(VTColorStorage(fill.firstSwatchColor()), 0.0));
    if (middle)
        stops.push_back(ColorStop::create(VTColorStorage(*middle), location));
    stops.push_back(ColorStop::create(VTColorStorage(fill.lastSwatchColor()), 1.0));
    return result->styleWithGradientColorStops(stops);
}

// Does nothing for a graphic without a fill style. `change` gets the present fill and returns its
// replacement, or null for no change; setFillStyle is then not called at all.
template<typename F>
void changeFill(Graphic &graphic, F &&change)
{
    if (const auto fill = graphic.fillStyle())
        if (auto changed = change(*fill))
            graphic.setFillStyle(changed);
}

/// Image data as text: its bytes in hexadecimal, four to a group, in angle brackets.
QString dataText(const QByteArray &data)
{
    QString text = QStringLiteral("<");
    const QByteArray hex = data.toHex();
    // Eight hexadecimal digits are four bytes. Ten bytes make 20 digits and so groups of 8, 8 and
    // 4, as in 01020304 05060708 090a. No data gives just the two brackets.
    for (qsizetype i = 0; i < hex.size(); i += 8) {
        if (i > 0)
            text += QLatin1Char(' ');
        text += QString::fromLatin1(hex.mid(i, 8));
    }
    return text + QLatin1Char('>');
}

/// The bytes of a data text, or nothing when `text` is none.
std::optional<QByteArray> dataOfText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(QLatin1Char('<')) || !trimmed.endsWith(QLatin1Char('>')))
        return std::nullopt;
    QByteArray hex;
    // White space may stand anywhere between the brackets, so the groups dataText makes are read
    // back, as is text broken over several lines.
    for (QChar c : QStringView(trimmed).mid(1, trimmed.size() - 2)) {
        if (c.isSpace())
            continue;
        if (!isxdigit(c.toLatin1()) || c.unicode() > 0x7f)
            return std::nullopt;
        hex += char(c.toLatin1());
    }
    // Two digits make a byte, so abc is refused and abcd gives two bytes. fromHex skips characters
    // it does not know instead of failing, which is why the text is checked before it gets there.
    if (hex.size() % 2)
        return std::nullopt;
    return QByteArray::fromHex(hex);
}

QString imageUnreadableText()
{
    return tr("File didn't exist or couldn't be read as image");
}

/// The image of a file at `text`, or of the data `text` spells; error 6 when it is neither.
ImageReferencePtr imageFromText(VTPortfolio &portfolio, const QString &text)
{
    QByteArray data;
    QString extension;
    const QFileInfo file(text);
    // A text that begins with an opening angle bracket is taken as data even if a file has that
    // name; such a file has to be given with its folder.
    if (!text.startsWith(QLatin1Char('<')) && file.isFile()) {
        QFile in(file.absoluteFilePath());
        // The size is checked before opening, so that an oversized file is not read into memory.
        if (file.size() > ImageReference::MaximumDataSize || !in.open(QIODevice::ReadOnly))
            throw ScriptError(ScriptErrors::WrongType, imageUnreadableText());
        data = in.readAll();
        extension = file.suffix().toLower();
    } else if (const auto bytes = dataOfText(text)) {
        data = *bytes;
    } else {
        throw ScriptError(ScriptErrors::WrongType, imageUnreadableText());
    }
    // The kind of image comes from its bytes (a file's name may say otherwise).
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    // The detected format wins over the suffix: JPEG bytes in photo.png are added as jpeg. The
    // suffix serves only for bytes the image reader does not recognise.
    if (!format.isEmpty())
        extension = QString::fromLatin1(format);
    Error error;
    // With neither a detected format nor a suffix there is no kind to give the portfolio, so the
    // image counts as unreadable. An empty pair of brackets, for one, passes dataOfText as zero
    // bytes and fails here.
    ImageReferencePtr image = extension.isEmpty() ? nullptr : portfolio.addImage(data, extension, &error);
    if (!image)
        throw ScriptError(ScriptErrors::WrongType, imageUnreadableText());
    return image;
}

/// The graphic's image fill changed by `change`; nothing without an image.
template<typename F>
void changeImageFill(SolidGraphic &graphic, F &&change)
{
    // The image has to be set before its sizing, scale or offset: without an image fill that has a
    // reference, their setters check the value and then do nothing.
    if (const auto fill = graphic.imageFill(); fill && fill->imageReference())
        graphic.setImageFill(change(*fill));
}

} // namespace

namespace ScriptGraphicParts {

void addFillExtras(ScriptClass &c)
{
    c.property<G>(
        QStringLiteral("blendColor"), [](G &g, ScriptEngine &e) {
            const auto fill = g.target()->fillStyle();
            return fill && isTripleBlend(*fill) ? ScriptValues::colorValue(e.js(), fill->gradientColorStops()[1]->color())
                                                : QJSValue(QJSValue::NullValue);
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const std::optional<VTColor> color = ScriptValues::isMissing(v) ? std::nullopt : std::optional(ScriptValues::requireColor(v));
            changeFill(*g.target(), [&](const FillStyleElement &fill) -> std::shared_ptr<const FillStyleElement> {
                // Taking away a middle colour that is not there is no change; without this a plain
                // fill would turn into a gradient.
                if (!color && !isTripleBlend(fill))
                    return nullptr;
                // A middle colour that is replaced keeps its place: with a stop at 0.3 the new
                // colour goes to 0.3. A fill that had none gets it halfway, at 0.5. When the
                // colour is missing the location goes unused, and the two end colours remain.
                return withBlend(fill, color, isTripleBlend(fill) ? fill.gradientColorStops()[1]->location() : 0.5);
            });
        },
        tr("Change Fill Color"));
    c.property<G>(
        QStringLiteral("blendMiddleFraction"), [](G &g, ScriptEngine &) {
            const auto fill = g.target()->fillStyle();
            // 0 also stands for no middle colour, so a script has to ask blendColor to tell that
            // from a stop at 0.
            return QJSValue(fill && isTripleBlend(*fill) ? fill->gradientColorStops()[1]->location() : 0.0);
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const double fraction = ScriptValues::requireNumber(v, QStringLiteral("blendMiddleFraction"));
            if (!(fraction >= 0 && fraction <= 1))
                throw ScriptError::wrongType(QStringLiteral("blendMiddleFraction"), QString::number(fraction), QStringLiteral("a fraction from 0 to 1"));
            // A new fill with the middle stop moved, so that the change is undone as any other.
            changeFill(*g.target(), [&](const FillStyleElement &fill) -> std::shared_ptr<const FillStyleElement> {
                // An equal location counts as no change, so the fill is left as it is. Past this
                // check there are exactly three stops, which makes stops[1] valid.
                if (!isTripleBlend(fill) || fill.gradientColorStops()[1]->location() == fraction)
                    return nullptr;
                std::vector<std::shared_ptr<ColorStop>> stops = fill.editableGradientColorStops();
                stops[1]->setLocation(fraction);
                return fill.styleWithGradientColorStops(stops);
            });
        },
        tr("Change Fill"));
    c.property<G>(
        QStringLiteral("gradientCenter"), [](G &g, ScriptEngine &e) {
            const auto fill = g.target()->fillStyle();
            return fill ? ScriptValues::pointValue(e.js(), fill->gradientCenter()) : QJSValue(QJSValue::NullValue);
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            if (ScriptValues::isMissing(v))
                return; // no value changes nothing
            const QPointF center = ScriptValues::requirePoint(v, QStringLiteral("gradientCenter"));
            changeFill(*g.target(), [&](const FillStyleElement &fill) { return fill.styleWithGradientCenter(center); });
        },
        tr("Change Fill"));

    // The image inside the graphic: a linked image's file, else the image's data as text.
    c.property<G>(
        QStringLiteral("imageFill"), [](G &g, ScriptEngine &) {
            const ImageReferencePtr image = solid(g).image();
            if (!image)
                return QJSValue(QJSValue::NullValue);
            // Either form can be given to the setter of another graphic: it reads the file at the
            // path, or the bytes from the text.
            return QJSValue(image->isAlias() ? image->absolutePath() : dataText(image->originalData()));
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            // Only a missing value removes the image. An empty text goes on to imageFromText,
            // which finds neither file nor data in it and raises error 6.
            if (ScriptValues::isMissing(v)) {
                solid(g).setImageReference(nullptr);
                return;
            }
            const QString text = ScriptValues::requireText(v, QStringLiteral("imageFill"));
            // imageFromText adds the picture to the portfolio, so a graphic whose model has none
            // cannot take an image; this is checked before any file is read.
            VTPortfolio *portfolio = g.target()->model()->portfolio();
            if (!portfolio)
                throw ScriptError(ScriptErrors::CannotHandle, tr("Only a graphic in a document can show an image."));
            solid(g).setImageReference(imageFromText(*portfolio, text));
        },
        tr("Change Image"));
    c.property<G>(
        QStringLiteral("imageSizing"), [](G &g, ScriptEngine &) {
            const auto fill = solid(g).imageFill();
            return QJSValue(ScriptValues::wordForCode(ImageSizings, fill ? int(fill->imageSizing()) : 0));
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const auto sizing = VTImageSizingType(ScriptValues::requireCode(ImageSizings, v, QStringLiteral("imageSizing")));
            changeImageFill(solid(g), [&](const ImageFill &fill) { return fill.withImageSizing(sizing); });
        },
        tr("Change Image"));
    c.property<G>(
        QStringLiteral("imageScale"), [](G &g, ScriptEngine &) {
            const auto fill = solid(g).imageFill();
            // Only the width is answered, since the setter gives both directions the same scale.
            // Without an image fill it is 1.
            return QJSValue(fill ? fill->computedScale().width() : 1.0);
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const double scale = ScriptValues::requireNumber(v, QStringLiteral("imageScale"));
            if (!(scale > 0 && std::isfinite(scale)))
                throw ScriptError::wrongType(QStringLiteral("imageScale"), QString::number(scale), QStringLiteral("a positive number"));
            changeImageFill(solid(g), [&](const ImageFill &fill) { return fill.withComputedScale(QSizeF(scale, scale)); });
        },
        tr("Change Image"));
    c.property<G>(
        QStringLiteral("imageOffset"), [](G &g, ScriptEngine &e) {
            const auto fill = solid(g).imageFill();
            return ScriptValues::pointValue(e.js(), fill ? fill->imageOffset() : QPointF());
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            if (ScriptValues::isMissing(v))
                return; // no value changes nothing
            const QPointF offset = ScriptValues::requirePoint(v, QStringLiteral("imageOffset"));
            changeImageFill(solid(g), [&](const ImageFill &fill) { return fill.withImageOffset(offset); });
        },
        tr("Change Image"));
    c.property<G>(
        QStringLiteral("tiledImage"), [](G &g, ScriptEngine &) {
            const auto fill = solid(g).imageFill();
            return QJSValue(fill && fill->imageSizing() == VTImageSizingType::Tile);
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const bool tiled = ScriptValues::requireBool(v, QStringLiteral("tiledImage"));
            changeImageFill(solid(g), [&](const ImageFill &fill) {
                // False sets ResizeWithShape whatever the sizing was before, so it changes an
                // image with manual sizing too.
                return fill.withImageSizing(tiled ? VTImageSizingType::Tile : VTImageSizingType::ResizeWithShape);
            });
        },
        tr("Change Image"));
}

void addLabelPlace(ScriptClass &c)
{
    c.property<G>(
        QStringLiteral("labelConnection"), [](G &g, ScriptEngine &e) {
            const auto &connection = g.target()->labelConnection();
            const auto line = connection ? connection->target() : nullptr;
            return line ? e.wrap(ScriptGraphic::make(line)) : QJSValue(QJSValue::NullValue);
        },
        [](G &g, ScriptEngine &e, const QJSValue &v) {
            // Only a line takes the graphic as its label; any other value changes nothing.
            auto *line = e.unwrapAs<ScriptLine>(v);
            if (line)
                attachLabel(std::static_pointer_cast<LineGraphic>(line->target()), g.target());
        },
        tr("Add Label"));
    // The two numeric label properties differ only in the methods they call, so a pair of member
    // pointers for each lets one getter and one setter serve both.
    struct Place
    {
        const char *key;
        double (VTLabelConnection::*get)() const;
        void (VTLabelConnection::*set)(double);
    };
    for (const Place &place : {Place {"labelOffset", &VTLabelConnection::offset, &VTLabelConnection::setOffset},
                               Place {"labelPosition", &VTLabelConnection::position, &VTLabelConnection::setPosition}}) {
        const QString key = QString::fromLatin1(place.key);
        // `place` refers into the list of this loop, which is gone when a script uses the
        // property, so the lambdas capture copies of it and of the key.
        c.property<G>(
            key, [place](G &g, ScriptEngine &) {
                const auto &connection = g.target()->labelConnection();
                return connection ? QJSValue((*connection.*place.get)()) : QJSValue(QJSValue::NullValue);
            },
            [place, key](G &g, ScriptEngine &, const QJSValue &v) {
                const double value = ScriptValues::requireNumber(v, key);
                if (!std::isfinite(value))
                    throw ScriptError::wrongType(key, QString::number(value), QStringLiteral("a number"));
                // A graphic that labels no line accepts a valid number and does nothing; the
                // getter answers null for it.
                if (const auto &connection = g.target()->labelConnection())
                    ((*connection).*place.set)(value);
            },
            tr("Move Label"));
    }
    c.property<G>(
        QStringLiteral("labelRotationType"), [](G &g, ScriptEngine &) {
            const auto &connection = g.target()->labelConnection();
            return connection ? QJSValue(ScriptValues::wordForCode(RotationTypes, int(connection->rotationType())))
                              : QJSValue(QJSValue::NullValue);
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            // requireCode returns only numbers listed in RotationTypes; any other word raises its
            // error before the connection is looked at, so also on a graphic that labels no line.
            const auto type = VTRotationType(ScriptValues::requireCode(RotationTypes, v, QStringLiteral("labelRotationType")));
            if (const auto &connection = g.target()->labelConnection())
                connection->setRotationType(type);
        },
        tr("Rotate Label"));
}

} // namespace ScriptGraphicParts

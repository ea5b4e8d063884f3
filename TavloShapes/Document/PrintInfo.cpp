/*
 * Page geometry for printing and its exchange with a property list. The stored paper size is kept
 * apart from the orientation, and the oriented size, the printable rectangle and the validity test
 * are worked out from the fields on each call. Writing leaves out whatever equals the defaults;
 * reading starts from the defaults, takes each usable value by itself, then tests the combination
 * and falls back step by step until it holds together.
 */
#include "PrintInfo.h"

#include <TavloShapes/FileFormat/GeometryCoding.h>

#include <cmath>
#include <optional>

namespace {

// Reader and writer share these keys, so renaming one makes the values already saved under the old
// name read as defaults.
const QString PaperSizeKey = QStringLiteral("PaperSize");
const QString OrientationKey = QStringLiteral("Orientation");
const QString LeftMarginKey = QStringLiteral("LeftMargin");
const QString RightMarginKey = QStringLiteral("RightMargin");
const QString TopMarginKey = QStringLiteral("TopMargin");
const QString BottomMarginKey = QStringLiteral("BottomMargin");
const QString HorizontallyCenteredKey = QStringLiteral("HorizontallyCentered");
const QString VerticallyCenteredKey = QStringLiteral("VerticallyCentered");
const QString ScalingFactorKey = QStringLiteral("ScalingFactor");

// Zero and the maximum are both allowed; NaN and infinity are not.
bool isMargin(double value)
{
    return std::isfinite(value) && value >= 0 && value <= PrintInfo::maximumPaperSide;
}

std::optional<double> number(const PlistDictionary &plist, const QString &key)
{
    const Plist &value = plist.value(key);
    if (!value.isNumber() || !std::isfinite(value.toReal()))
        return std::nullopt;
    return value.toReal();
}

} // namespace

QSizeF PrintInfo::orientedPaperSize() const
{
    return orientation == Orientation::Landscape ? paperSize.transposed() : paperSize;
}

// Margins belong to the sheet as turned, not to the stored size. Paper of 600 by 800 in landscape
// with side margins of 50 and top and bottom margins of 20 gives (50, 20, 700, 560). Margins that
// use up either side give an empty rectangle.
QRectF PrintInfo::imageableBounds() const
{
    const QSizeF paper = orientedPaperSize();
    const double width = paper.width() - leftMargin - rightMargin;
    const double height = paper.height() - topMargin - bottomMargin;
    if (width <= 0 || height <= 0)
        return {};
    return QRectF(leftMargin, topMargin, width, height);
}

PrintInfo PrintInfo::withZeroMargins() const
{
    PrintInfo copy = *this;
    copy.leftMargin = copy.rightMargin = copy.topMargin = copy.bottomMargin = 0;
    return copy;
}

bool PrintInfo::isValid() const
{
    const auto isSide = [](double side) { return std::isfinite(side) && side > 0 && side <= maximumPaperSide; };
    // Margins that pass one by one can still leave nothing to print on: 300 left and 300 right on
    // a sheet 600 wide leave a width of 0, which the bounds test rejects.
    return isSide(paperSize.width()) && isSide(paperSize.height()) && isMargin(leftMargin) && isMargin(rightMargin)
        && isMargin(topMargin) && isMargin(bottomMargin) && !imageableBounds().isEmpty()
        && std::isfinite(scalingFactor) && scalingFactor >= minimumScalingFactor
        && scalingFactor <= maximumScalingFactor;
}

// The default page setup gives an empty dictionary. Since omitted keys are read back as defaults,
// changing a default also changes what existing files mean.
PlistDictionary PrintInfo::propertyListRepresentation() const
{
    const PrintInfo defaults;
    PlistDictionary plist;
    if (paperSize != defaults.paperSize)
        plist.insert(PaperSizeKey, GeometryCoding::stringFromSize(paperSize));
    if (orientation != defaults.orientation)
        plist.insert(OrientationKey, int(orientation));
    const auto margin = [&](const QString &key, double value, double standard) {
        if (value != standard)
            plist.insert(key, value);
    };
    margin(LeftMarginKey, leftMargin, defaults.leftMargin);
    margin(RightMarginKey, rightMargin, defaults.rightMargin);
    margin(TopMarginKey, topMargin, defaults.topMargin);
    margin(BottomMarginKey, bottomMargin, defaults.bottomMargin);
    if (horizontallyCentered != defaults.horizontallyCentered)
        plist.insert(HorizontallyCenteredKey, horizontallyCentered);
    if (verticallyCentered != defaults.verticallyCentered)
        plist.insert(VerticallyCenteredKey, verticallyCentered);
    if (scalingFactor != defaults.scalingFactor)
        plist.insert(ScalingFactorKey, scalingFactor);
    return plist;
}

PrintInfo PrintInfo::fromPropertyList(const PlistDictionary &plist)
{
    const PrintInfo defaults;
    PrintInfo info;
    // Text that does not parse keeps the default size; a parsed size is range-checked only by
    // isValid() below.
    if (const Plist &paper = plist.value(PaperSizeKey); paper.isString())
        if (const std::optional<QSizeF> size = GeometryCoding::sizeFromString(paper.toString()))
            info.paperSize = *size;
    if (const Plist &orientation = plist.value(OrientationKey); orientation.isInteger() && orientation.toInteger() == 1)
        info.orientation = Orientation::Landscape;
    // A margin out of range, such as -5, is dropped alone and the other margins are still taken.
    const auto margin = [&](const QString &key, double &field) {
        if (const std::optional<double> value = number(plist, key); value && isMargin(*value))
            field = *value;
    };
    margin(LeftMarginKey, info.leftMargin);
    margin(RightMarginKey, info.rightMargin);
    margin(TopMarginKey, info.topMargin);
    margin(BottomMarginKey, info.bottomMargin);
    if (const Plist &centred = plist.value(HorizontallyCenteredKey); centred.isBoolean())
        info.horizontallyCentered = centred.toBool();
    if (const Plist &centred = plist.value(VerticallyCenteredKey); centred.isBoolean())
        info.verticallyCentered = centred.toBool();
    if (const std::optional<double> scale = number(plist, ScalingFactorKey))
        info.scalingFactor = *scale;

    // Whatever makes the whole unusable falls back: the scale alone, then the margins, then
    // the paper.
    if (!info.isValid())
        info.scalingFactor = std::isfinite(info.scalingFactor) && info.scalingFactor >= minimumScalingFactor
                                     && info.scalingFactor <= maximumScalingFactor
                                 ? info.scalingFactor
                                 : defaults.scalingFactor;
    // The scale is in range by now, so the paper or the margins are at fault. Margins go first,
    // which means an unusable paper size costs the stored margins too.
    if (!info.isValid()) {
        info.leftMargin = defaults.leftMargin;
        info.rightMargin = defaults.rightMargin;
        info.topMargin = defaults.topMargin;
        info.bottomMargin = defaults.bottomMargin;
    }
    if (!info.isValid()) {
        info.paperSize = defaults.paperSize;
        if (!info.isValid())
            info = PrintInfo {defaults.paperSize, info.orientation};
    }
    return info;
}

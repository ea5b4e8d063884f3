/*
 * Looks up the help text and picture of a style kind in one constant table. infoOf() compares the
 * whole mask, so a combination such as fill and stroke together finds no row. imageName() turns
 * the row into a picture name, platformImage() inks that picture, and image() puts a question mark
 * wherever platformImage() has nothing.
 */
#include "StyleKinds.h"

#include <TavloUI/Controls/InkedPicture.h>
#include <TavloUI/Palettes/PaletteType.h>

namespace {

struct KindInfo
{
    StyleTypeMask kind;
    const char *helpText;
    /// The palette whose picture the kind shows, or none for a picture of its own.
    PaletteType palette;
    // When set, this name wins over the palette. A row with PaletteType::none has to give one, as
    // imageName() would otherwise ask for the picture of no palette.
    const char *image;
};

const KindInfo kinds[] = {
    {StyleType::Fill, "Differentiate by fill style", PaletteType::fill, nullptr},
    {StyleType::Stroke, "Differentiate by stroke style", PaletteType::stroke, nullptr},
    {StyleType::Shadow, "Differentiate by shadow style", PaletteType::shadow, nullptr},
    {StyleType::Font, "Differentiate by font style", PaletteType::font, nullptr},
    {StyleType::Image, "Differentiate by image", PaletteType::image, nullptr},
    {StyleType::Shape, "Differentiate by shape style", PaletteType::shape, nullptr},
    {StyleType::LineType, "Differentiate by line type", PaletteType::none, "line.diagonal"},
    {StyleType::LineEnds, "Differentiate by line ending", PaletteType::none, "slabLineEnding"},
    {StyleType::TextPosition, "Differentiate by text style", PaletteType::none, "text.aligncenter"},
};

const KindInfo *infoOf(StyleTypeMask kind)
{
    for (const KindInfo &info : kinds)
        if (info.kind == kind)
            return &info;
    return nullptr;
}

} // namespace

namespace StyleKinds {

QString helpText(StyleTypeMask kind)
{
    const KindInfo *info = infoOf(kind);
    return info ? QString::fromLatin1(info->helpText) : QString();
}

QString imageName(StyleTypeMask kind)
{
    const KindInfo *info = infoOf(kind);
    if (!info)
        return {};
    return info->image ? QString::fromLatin1(info->image) : PaletteTypes::imageName(info->palette);
}

std::optional<QIcon> platformImage(StyleTypeMask kind, const QColor &ink)
{
    const QString name = imageName(kind);
    if (name.isEmpty())
        return std::nullopt;
    // A name alone is not enough: a picture that comes back null also counts as none, so image()
    // then shows the question mark.
    const QIcon icon = InkedPicture::palettePicture(name, ink);
    return icon.isNull() ? std::nullopt : std::optional<QIcon>(icon);
}

QIcon image(StyleTypeMask kind, const QColor &ink)
{
    if (auto icon = platformImage(kind, ink))
        return *icon;
    return InkedPicture::palettePicture(QStringLiteral("questionmark"), ink);
}

} // namespace StyleKinds

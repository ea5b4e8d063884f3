/*
 * Finds the font to show for a graphic and gives it in one of two forms, full CharacterAttributes
 * or a small property-list dictionary. Text comes first: startingFontAttributes() answers from the
 * first character, and only without one does the graphic's default font count. defaultFontInfo()
 * writes the dictionary and fontFromInfo() reads it back; just name, size and colour make that
 * trip, so separate bold and italic traits are not carried.
 */
#include "StyleFontInfo.h"

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/FileFormat/StyleCoding.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/TextStyles/VSStyle.h>
#include <TavloShapes/TextStyles/VAFontDescriptor.h>

namespace StyleFontInfo {

std::optional<CharacterAttributes> startingFontAttributes(const Graphic &graphic)
{
    const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic);
    if (!solid || solid->textContents().isEmpty())
        return std::nullopt;
    return solid->textContents().characterAttributesAt(0);
}

PlistDictionary defaultFontInfo(const Graphic &graphic)
{
    PlistDictionary info;
    const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic);
    if (!solid)
        return info;
    // Without text: the font and colour of the graphic's text style.
    CharacterAttributes styled = defaultTextAttributes().character;
    // The layers go from general to particular: the application's default, the graphic's default
    // font, then the text style's colour.
    graphic.defaultFont().applyTo(styled);
    if (solid->hasTextStyle())
        styled.foregroundColor = solid->textStyle()->textAttributes().character.foregroundColor;
    const CharacterAttributes font = startingFontAttributes(graphic).value_or(styled);
    info.insert(QString::fromLatin1(TavloFontName), font.fontName.isEmpty() ? font.fontFamily : font.fontName);
    info.insert(QString::fromLatin1(TavloFontSize), double(font.fontSize));
    if (const std::optional<VTColor> colour = VTColor::fromQColor(font.foregroundColor))
        info.insert(QString::fromLatin1(TavloColor), StyleCoding::toPlist(*colour));
    return info;
}

std::optional<CharacterAttributes> fontFromInfo(const PlistDictionary &info)
{
    const Plist &name = info.value(QString::fromLatin1(TavloFontName));
    const Plist &size = info.value(QString::fromLatin1(TavloFontSize));
    if (!name.isString() || !size.isNumber())
        return std::nullopt;
    CharacterAttributes font;
    // The name is stored as the family, even when defaultFontInfo() took it from fontName.
    font.fontFamily = name.toString();
    font.fontSize = size.toReal();
    if (const std::optional<VTColor> colour = StyleCoding::colorFromPlist(info.value(QString::fromLatin1(TavloColor))))
        font.foregroundColor = colour->toQColor();
    return font;
}

std::optional<CharacterAttributes> fontOfGraphic(const Graphic &graphic)
{
    // The direct answer keeps every attribute of the first character, which the dictionary route
    // would not.
    if (auto font = startingFontAttributes(graphic))
        return font;
    return fontFromInfo(defaultFontInfo(graphic));
}

QString displayName(const CharacterAttributes &font)
{
    // The family is preferred here, the other way round from defaultFontInfo().
    QString name = font.fontFamily.isEmpty() ? font.fontName : font.fontFamily;
    if (font.isBold())
        name += QStringLiteral(" Bold");
    if (font.italic)
        name += QStringLiteral(" Italic");
    return name;
}

} // namespace StyleFontInfo

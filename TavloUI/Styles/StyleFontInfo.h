#pragma once
// Where the style chits and the style widget find the font of a graphic: the attributes its
// text starts with, and the "default font info" dictionary the font kind of styles reads.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Text/TextAttributes.h>

#include <Vanta/Plist.h>

#include <optional>

class Graphic;

namespace StyleFontInfo {

/// Keys of the default font info dictionary.
inline constexpr const char *TavloFontName = "TavloFontName";
inline constexpr const char *TavloFontSize = "TavloFontSize";
inline constexpr const char *TavloColor = "TavloColor";

/// The attributes of the first character of a solid graphic's text; none for an empty text
/// or another kind of graphic.
TAVLOUI_EXPORT std::optional<CharacterAttributes> startingFontAttributes(const Graphic &graphic);
/// The font new text of the graphic gets: TavloFontName (the stored font name, else the
/// family), TavloFontSize (points) and TavloColor (the text colour as a colour property list). Solid graphics answer the font their text starts with,
/// or the application's default text font when they have no text; lines and groups carry no
/// text of their own and answer an empty dictionary.
TAVLOUI_EXPORT PlistDictionary defaultFontInfo(const Graphic &graphic);
/// The font named by a default font info dictionary, when it names both a font and a size,
/// in its colour when it gives one.
TAVLOUI_EXPORT std::optional<CharacterAttributes> fontFromInfo(const PlistDictionary &info);
/// The font shown for the graphic: its text's starting font, else the one of defaultFontInfo().
TAVLOUI_EXPORT std::optional<CharacterAttributes> fontOfGraphic(const Graphic &graphic);
/// "Family", "Family Bold", "Family Italic" or "Family Bold Italic".
TAVLOUI_EXPORT QString displayName(const CharacterAttributes &font);

} // namespace StyleFontInfo

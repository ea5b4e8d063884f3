#pragma once
// The font kind of style property lists (StyleType::Font): what copying a graphic's style, the
// style brush and saved text styles carry of its text. Under "text": the attributes the text
// starts with, as a text style, and the named styles its text style cascades on.

#include <TavloShapes/TavloShapesExport.h>

#include <Vanta/Plist.h>

class SolidGraphic;

namespace GraphicFontStyle {

inline constexpr const char *Key = "text";

TAVLOSHAPES_EXPORT PlistDictionary fontStyle(const SolidGraphic &graphic);
/// The graphic's text style cascades on the named styles (those of its own document) and
/// sets what they do not give; every run and paragraph of its text takes the values. W
TAVLOSHAPES_EXPORT void applyFontStyle(SolidGraphic &graphic, const PlistDictionary &style);

} // namespace GraphicFontStyle

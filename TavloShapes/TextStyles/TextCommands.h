#pragma once
// The text commands of graphics (the font and text menus): they act on every text a graphic
// holds (a solid graphic's own, a group's or table's members'; lines hold none, their labels
// are graphics of their own). A text being edited changes in its editor, on its selection.
// Each change registers its undo through the graphic's text setter; naming the action is the caller's.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Text/TextAttributes.h>

#include <QtGui/QColor>

#include <functional>
#include <vector>

class SolidGraphic;

/// Values of setCapsType().
namespace VTCapsType {
inline constexpr int Lowercase = 0;
inline constexpr int Uppercase = 1;
inline constexpr int SmallCaps = 2;
inline constexpr int Capitalize = 3;
inline constexpr int StartCase = 4;
inline constexpr int NoCaps = 5;
} // namespace VTCapsType

namespace TextCommands {

/// Appends the solid graphics whose text the commands change: those with text or an editor.
TAVLOSHAPES_EXPORT void addText(Graphic &graphic, std::vector<SolidGraphic *> &texts);

/// Changes the character attributes of every text of the graphic (see the top of this file).
TAVLOSHAPES_EXPORT void changeCharacterAttributes(Graphic &graphic, const std::function<void(CharacterAttributes &)> &change);

/// Bold, italic, outline and strike-through toggle: a graphic whose first character has the
/// trait loses it everywhere, any other graphic gets it everywhere.
TAVLOSHAPES_EXPORT void bold(Graphic &graphic);
TAVLOSHAPES_EXPORT void italicize(Graphic &graphic);
TAVLOSHAPES_EXPORT void outline(Graphic &graphic);
TAVLOSHAPES_EXPORT void strikeThrough(Graphic &graphic);
TAVLOSHAPES_EXPORT void setUnderline(Graphic &graphic, bool underline);
/// One point larger or smaller (never below one point).
TAVLOSHAPES_EXPORT void increaseFontSize(Graphic &graphic);
TAVLOSHAPES_EXPORT void decreaseFontSize(Graphic &graphic);
/// An invalid colour changes nothing.
TAVLOSHAPES_EXPORT void changeTextColor(Graphic &graphic, const QColor &colour);
/// Lower and upper case and start case change the characters; small caps and capitalise
/// force a case for drawing; NoCaps removes a forced case. Other values change nothing.
TAVLOSHAPES_EXPORT void setCapsType(Graphic &graphic, int capsType);

/// `text` with the first letter of every word upper case and the other letters lower case.
TAVLOSHAPES_EXPORT QString startCase(const QString &text);

} // namespace TextCommands

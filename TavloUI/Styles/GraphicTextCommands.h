#pragma once
// The text commands a graphic answers for the font and text menus, as the menus call them;
// the model's TextCommands do the work (see there).

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/TextStyles/TextCommands.h>

#include <QtGui/QColor>

class QAction;

namespace GraphicTextCommands {

/// Bold, italic, strike-through and outline toggle: a graphic whose first character has the trait
/// loses it everywhere, any other graphic gets it everywhere. `sender` is the menu item.
TAVLOUI_EXPORT void bold(Graphic &graphic, const QAction *sender);
TAVLOUI_EXPORT void italicize(Graphic &graphic, const QAction *sender);
TAVLOUI_EXPORT void strikeThrough(Graphic &graphic, const QAction *sender);
TAVLOUI_EXPORT void outline(Graphic &graphic, const QAction *sender);
TAVLOUI_EXPORT void setUnderline(Graphic &graphic, bool underline);
/// One point larger or smaller (never below one point).
TAVLOUI_EXPORT void increaseFontSize(Graphic &graphic, const QAction *sender);
TAVLOUI_EXPORT void decreaseFontSize(Graphic &graphic, const QAction *sender);
TAVLOUI_EXPORT void changeTextColor(Graphic &graphic, const QColor &colour);
/// Lower and upper case and start case change the characters; small caps and capitalise
/// force a case for drawing; NoCaps removes a forced case. Other values change nothing.
TAVLOUI_EXPORT void setCapsType(Graphic &graphic, int capsType);

/// `text` with the first letter of every word upper case and the other letters lower case.
TAVLOUI_EXPORT QString startCase(const QString &text);

} // namespace GraphicTextCommands

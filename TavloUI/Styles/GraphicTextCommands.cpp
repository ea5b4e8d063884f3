/*
 * Hands each text command straight to the function of the same name in TextCommands and keeps
 * nothing between calls. The QAction argument is not read, so the outcome rests on the graphic and
 * the value passed with it, not on which menu item sent the command.
 */
#include "GraphicTextCommands.h"

#include <TavloShapes/TextStyles/TextCommands.h>

namespace GraphicTextCommands {

void bold(Graphic &graphic, const QAction *)
{
    TextCommands::bold(graphic);
}

void italicize(Graphic &graphic, const QAction *)
{
    TextCommands::italicize(graphic);
}

void strikeThrough(Graphic &graphic, const QAction *)
{
    TextCommands::strikeThrough(graphic);
}

void outline(Graphic &graphic, const QAction *)
{
    TextCommands::outline(graphic);
}

void setUnderline(Graphic &graphic, bool underline)
{
    TextCommands::setUnderline(graphic, underline);
}

void increaseFontSize(Graphic &graphic, const QAction *)
{
    TextCommands::increaseFontSize(graphic);
}

void decreaseFontSize(Graphic &graphic, const QAction *)
{
    TextCommands::decreaseFontSize(graphic);
}

void changeTextColor(Graphic &graphic, const QColor &colour)
{
    TextCommands::changeTextColor(graphic, colour);
}

void setCapsType(Graphic &graphic, int capsType)
{
    TextCommands::setCapsType(graphic, capsType);
}

// Works on plain text and touches no graphic.
QString startCase(const QString &text)
{
    return TextCommands::startCase(text);
}

} // namespace GraphicTextCommands

/*
 * Builds the starting style from the struct defaults, overriding font family, font name, size and
 * alignment; everything else keeps its initial value.
 */
#include "TextAttributes.h"

TextAttributes defaultTextAttributes()
{
    TextAttributes attributes;
    attributes.character.fontFamily = QStringLiteral("Helvetica Neue");
    attributes.character.fontName = QStringLiteral("HelveticaNeue");
    attributes.character.fontSize = 16.0;
    attributes.paragraph.alignment = TextAlignment::Centered;
    return attributes;
}

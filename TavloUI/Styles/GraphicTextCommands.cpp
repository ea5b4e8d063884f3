#include "GraphicTextCommands.h"

#include "VTEditableText.h"

#include <TavloShapes/Graphics/SolidGraphic.h>

#include <algorithm>

namespace {

using Change = std::function<void(CharacterAttributes &)>;

void changeAll(Graphic &graphic, const Change &change)
{
    for (VTEditableText &text : editableTextsOfGraphics({graphic.shared_from_this()}))
        text.changeCharacterAttributes(change);
}

// Whether the graphic's first character has the trait (false without text).
bool firstCharacterHas(Graphic &graphic, const std::function<bool(const CharacterAttributes &)> &has)
{
    for (const VTEditableText &text : editableTextsOfGraphics({graphic.shared_from_this()})) {
        if (!text.editableContents().isEmpty())
            return has(text.editableContents().characterAttributesAt(0));
    }
    return false;
}

void toggle(Graphic &graphic, bool CharacterAttributes::*field)
{
    const bool on = !firstCharacterHas(graphic, [&](const CharacterAttributes &a) { return a.*field; });
    changeAll(graphic, [&](CharacterAttributes &a) { a.*field = on; });
}

// Replaces the characters one for one, keeping every attribute.
void mapCharacters(Graphic &graphic, const std::function<QString(const QString &)> &map)
{
    for (VTEditableText &text : editableTextsOfGraphics({graphic.shared_from_this()})) {
        const AttributedString &contents = text.editableContents();
        const QString mapped = map(contents.text());
        if (mapped.size() != contents.text().size() || mapped == contents.text())
            continue;
        text.solidGraphic()->setTextContents(
            AttributedString::fromRuns(mapped, contents.characterRuns(), contents.paragraphRuns()));
    }
}

// Simple (one for one) case mappings, so attribute runs keep their places.
QString upper(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        c = c.toUpper();
    return result;
}

QString lower(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        c = c.toLower();
    return result;
}

} // namespace

namespace GraphicTextCommands {

void bold(Graphic &graphic, const QAction *)
{
    const bool on = !firstCharacterHas(graphic, [](const CharacterAttributes &a) { return a.isBold(); });
    changeAll(graphic, [&](CharacterAttributes &a) { a.setBold(on); });
}

void italicize(Graphic &graphic, const QAction *)
{
    toggle(graphic, &CharacterAttributes::italic);
}

void strikeThrough(Graphic &graphic, const QAction *)
{
    toggle(graphic, &CharacterAttributes::strikethrough);
}

void outline(Graphic &, const QAction *)
{
}

void setUnderline(Graphic &graphic, bool underline)
{
    changeAll(graphic, [&](CharacterAttributes &a) { a.underline = underline; });
}

void increaseFontSize(Graphic &graphic, const QAction *)
{
    changeAll(graphic, [](CharacterAttributes &a) { a.fontSize += 1.0; });
}

void decreaseFontSize(Graphic &graphic, const QAction *)
{
    changeAll(graphic, [](CharacterAttributes &a) { a.fontSize = std::max(1.0, double(a.fontSize) - 1.0); });
}

void changeTextColor(Graphic &graphic, const QColor &colour)
{
    if (colour.isValid())
        changeAll(graphic, [&](CharacterAttributes &a) { a.foregroundColor = colour; });
}

void setCapsType(Graphic &graphic, int capsType)
{
    switch (capsType) {
    case VTCapsType::Lowercase:
        mapCharacters(graphic, lower);
        break;
    case VTCapsType::Uppercase:
        mapCharacters(graphic, upper);
        break;
    case VTCapsType::StartCase:
        mapCharacters(graphic, startCase);
        break;
    case VTCapsType::SmallCaps:
        changeAll(graphic, [](CharacterAttributes &a) { a.forcedCase = ForcedCase::SmallCaps; });
        break;
    case VTCapsType::Capitalize:
        changeAll(graphic, [](CharacterAttributes &a) { a.forcedCase = ForcedCase::Capitalized; });
        break;
    case VTCapsType::NoCaps:
        changeAll(graphic, [](CharacterAttributes &a) { a.forcedCase = ForcedCase::None; });
        break;
    default:
        break;
    }
}

QString startCase(const QString &text)
{
    QString result = text;
    bool wordStart = true;
    for (QChar &c : result) {
        if (c.isLetterOrNumber()) {
            c = wordStart ? c.toUpper() : c.toLower();
            wordStart = false;
        } else {
            wordStart = c != QLatin1Char('\'');
        }
    }
    return result;
}

} // namespace GraphicTextCommands

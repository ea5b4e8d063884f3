/*
 * Applies text formatting and case changes to the texts found in a graphic, descending into nested
 * groups. Most commands are expressed as a small function on CharacterAttributes, which
 * changeCharacterAttributes() runs over each run of each text or hands to the open editor.
 * Commands that alter the characters themselves go through mapCharacters(), which writes the new
 * string back with the old attribute runs. The toggling commands first read one state from the
 * first text and then set its opposite everywhere, so mixed texts end up alike.
 */
#include "TextCommands.h"

#include "VSStyledTextView.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/SolidGraphic.h>

#include <algorithm>

namespace {

using Change = std::function<void(CharacterAttributes &)>;

std::vector<SolidGraphic *> textsOf(Graphic &graphic)
{
    std::vector<SolidGraphic *> texts;
    TextCommands::addText(graphic, texts);
    return texts;
}

// Whether the graphic's first character has the trait (false without text).
bool firstCharacterHas(Graphic &graphic, const std::function<bool(const CharacterAttributes &)> &has)
{
    // The first text found answers for the whole graphic. An open editor answers with its typing
    // attributes, which also exist when the text is still empty.
    for (SolidGraphic *text : textsOf(graphic)) {
        if (VSStyledTextView *editor = text->textArea()->personalEditor())
            return has(editor->typingAttributes());
        if (!text->textContents().isEmpty())
            return has(text->textContents().characterAttributesAt(0));
    }
    return false;
}

void toggle(Graphic &graphic, bool CharacterAttributes::*field)
{
    // Worked out once, before anything changes. Flipping each run by itself would leave a half
    // italic text half italic, only the other way round.
    const bool on = !firstCharacterHas(graphic, [&](const CharacterAttributes &a) { return a.*field; });
    TextCommands::changeCharacterAttributes(graphic, [&](CharacterAttributes &a) { a.*field = on; });
}

// Replaces the characters one for one, keeping every attribute.
void mapCharacters(Graphic &graphic, const std::function<QString(const QString &)> &map)
{
    for (SolidGraphic *text : textsOf(graphic)) {
        const AttributedString &contents = text->textContents();
        const QString mapped = map(contents.text());
        // The runs are stored by position, so a mapping that changed the length would shift
        // attributes onto the wrong characters; such a result is dropped. An unchanged text is
        // skipped so that it does not go through the setter.
        if (mapped.size() != contents.text().size() || mapped == contents.text())
            continue;
        text->setTextContents(AttributedString::fromRuns(mapped, contents.characterRuns(), contents.paragraphRuns()));
    }
}

// Simple (one for one) case mappings, so attribute runs keep their places.
QString mapEach(const QString &text, QChar (QChar::*map)() const)
{
    // QChar maps one code unit to one, so "ß" stays "ß" in upper case, where QString::toUpper()
    // would give the longer "SS".
    QString result = text;
    for (QChar &c : result)
        c = (c.*map)();
    return result;
}

} // namespace

namespace TextCommands {

void addText(Graphic &graphic, std::vector<SolidGraphic *> &texts)
{
    // A group contributes its members in order, at any depth. The list is appended to and not
    // cleared, which is what lets the recursion collect into one vector.
    if (auto *group = dynamic_cast<Group *>(&graphic)) {
        for (const GraphicPtr &member : group->graphics())
            addText(*member, texts);
        return;
    }
    auto *solid = dynamic_cast<SolidGraphic *>(&graphic);
    // An empty text with an open editor counts too, so attributes can be chosen before the first
    // letter is typed.
    if (solid && (!solid->textContents().isEmpty() || solid->textArea()->personalEditor()))
        texts.push_back(solid);
}

void changeCharacterAttributes(Graphic &graphic, const Change &change)
{
    for (SolidGraphic *solid : textsOf(graphic)) {
        if (VSStyledTextView *editor = solid->textArea()->personalEditor()) {
            editor->changeSelectedAttributes(change);
            continue;
        }
        // The loop reads the runs of the graphic's text while writing to this copy, so changing
        // attributes cannot disturb the runs being walked. Each run starts from its own
        // attributes: making red and blue words bold keeps their colours.
        AttributedString text = solid->textContents();
        for (const CharacterRun &run : solid->textContents().characterRuns()) {
            CharacterAttributes attributes = run.value;
            change(attributes);
            text.setCharacterAttributes(run.start, run.length, attributes);
        }
        // Set once after the last run, so the graphic takes the change as a whole.
        solid->setTextContents(text);
    }
}

void bold(Graphic &graphic)
{
    const bool on = !firstCharacterHas(graphic, [](const CharacterAttributes &a) { return a.isBold(); });
    changeCharacterAttributes(graphic, [&](CharacterAttributes &a) { a.setBold(on); });
}

void italicize(Graphic &graphic)
{
    toggle(graphic, &CharacterAttributes::italic);
}

void outline(Graphic &graphic)
{
    toggle(graphic, &CharacterAttributes::outline);
}

void strikeThrough(Graphic &graphic)
{
    // The strike-through is a number, not a bool, so toggle() does not fit. turned() is given the
    // old value of each run along with the wanted state.
    const bool on = !firstCharacterHas(graphic, [](const CharacterAttributes &a) { return a.strikethrough != 0; });
    changeCharacterAttributes(graphic, [&](CharacterAttributes &a) { a.strikethrough = TextLineStyle::turned(a.strikethrough, on); });
}

void setUnderline(Graphic &graphic, bool underline)
{
    changeCharacterAttributes(graphic, [&](CharacterAttributes &a) { a.underline = TextLineStyle::turned(a.underline, underline); });
}

void increaseFontSize(Graphic &graphic)
{
    // Relative to each run: sizes 10 and 14 become 11 and 15.
    changeCharacterAttributes(graphic, [](CharacterAttributes &a) { a.fontSize += 1.0; });
}

void decreaseFontSize(Graphic &graphic)
{
    // A run of 1.5 points stops at 1. Runs that reach the limit lose their difference in size, and
    // enlarging afterwards does not bring it back.
    changeCharacterAttributes(graphic, [](CharacterAttributes &a) { a.fontSize = std::max(1.0, double(a.fontSize) - 1.0); });
}

void changeTextColor(Graphic &graphic, const QColor &colour)
{
    if (colour.isValid())
        changeCharacterAttributes(graphic, [&](CharacterAttributes &a) { a.foregroundColor = colour; });
}

void setCapsType(Graphic &graphic, int capsType)
{
    switch (capsType) {
    case VTCapsType::Lowercase:
        mapCharacters(graphic, [](const QString &text) { return mapEach(text, &QChar::toLower); });
        break;
    case VTCapsType::Uppercase:
        mapCharacters(graphic, [](const QString &text) { return mapEach(text, &QChar::toUpper); });
        break;
    case VTCapsType::StartCase:
        mapCharacters(graphic, startCase);
        break;
    case VTCapsType::SmallCaps:
        // The forced case is a single attribute, so each of these three choices replaces the one
        // before, and the characters stay as they were typed.
        changeCharacterAttributes(graphic, [](CharacterAttributes &a) { a.forcedCase = ForcedCase::SmallCaps; });
        break;
    case VTCapsType::Capitalize:
        changeCharacterAttributes(graphic, [](CharacterAttributes &a) { a.forcedCase = ForcedCase::Capitalized; });
        break;
    case VTCapsType::NoCaps:
        changeCharacterAttributes(graphic, [](CharacterAttributes &a) { a.forcedCase = ForcedCase::None; });
        break;
    default:
        break;
    }
}

// "don't STOP 3rd-floor" becomes "Don't Stop 3rd-Floor": a digit starts a word just as a letter
// does, so the "r" after "3" stays lower case.
QString startCase(const QString &text)
{
    QString result = text;
    bool wordStart = true;
    for (QChar &c : result) {
        if (c.isLetterOrNumber()) {
            c = wordStart ? c.toUpper() : c.toLower();
            wordStart = false;
        } else {
            // Any other character ends the word, but an apostrophe does not, which keeps the "t"
            // of "don't" small.
            wordStart = c != QLatin1Char('\'');
        }
    }
    return result;
}

} // namespace TextCommands

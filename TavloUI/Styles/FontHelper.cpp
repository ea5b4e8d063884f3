/*
 * Applies font and text menu commands to a list of graphics and answers the menu's questions about
 * their text. Commands run through eachGraphic, which hands whole graphics to GraphicTextCommands,
 * or through eachText, which changes editable texts; both name the undo action once, after the
 * last change. Questions about outline, strikethrough, underline and traits go through
 * checkTextOfGraphics, which picks the range to look at and stops at the first yes. Copy and paste
 * of fonts meet in a single static slot that every FontHelper shares.
 */
#include "FontHelper.h"

#include "GraphicTextCommands.h"
#include "StyleStrings.h"

#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Text/FontSubstitution.h>

#include <Vanta/VBAssertions.h>

#include <QtCore/QLocale>
#include <QtGui/QAction>

namespace {

// Returned by reference so that callers can assign to the slot itself. It is built on first use
// and starts without contents.
std::optional<AttributedString> &fontPasteboard()
{
    static std::optional<AttributedString> contents;
    return contents;
}

bool hasFont(const CharacterAttributes &attributes)
{
    return !attributes.fontFamily.isEmpty() || !attributes.fontName.isEmpty();
}

// The trait bits combine as "either", not "both": with a mask of 3, a font that is only italic
// already answers true. A mask of 0 answers false for every font.
bool hasTrait(const CharacterAttributes &font, int trait)
{
    return ((trait & VTFontTrait::Bold) && font.isBold()) || ((trait & VTFontTrait::Italic) && font.italic);
}

} // namespace

FontHelper::FontHelper() = default;

FontHelper &FontHelper::sharedFontHelper()
{
    static FontHelper helper;
    return helper;
}

std::optional<AttributedString> FontHelper::fontPasteboardContents()
{
    return fontPasteboard();
}

void FontHelper::setFontPasteboardContents(const std::optional<AttributedString> &contents)
{
    fontPasteboard() = contents;
}

VTEditableTextList FontHelper::textArrayForGraphics(const GraphicList &graphics) const
{
    return editableTextsOfGraphics(graphics);
}

void FontHelper::copyFontFromGraphics(const GraphicList &graphics)
{
    // Texts without characters or without a stored font name are passed over, so the font may come
    // from a later text. The emptiness test has to stand first, because attributes at index 0
    // exist only when there is a character.
    for (const VTEditableText &text : textArrayForGraphics(graphics)) {
        const AttributedString &contents = text.editableContents();
        if (contents.isEmpty() || !hasFont(contents.characterAttributesAt(0)))
            continue;
        // Only the font travels: the letter carries nothing else.
        const CharacterAttributes first = contents.characterAttributesAt(0);
        TextAttributes font;
        font.character.fontFamily = first.fontFamily;
        font.character.fontName = first.fontName;
        font.character.fontSize = first.fontSize;
        font.character.fontWeight = first.fontWeight;
        font.character.italic = first.italic;
        fontPasteboard() = AttributedString(QStringLiteral("T"), font);
        return;
    }
}

void FontHelper::pasteFontToGraphics(const GraphicList &graphics)
{
    const std::optional<AttributedString> contents = fontPasteboard();
    // A pasteboard never filled, or cleared, is an ordinary state and returns quietly. Contents
    // that carry no font break the rule copyFontFromGraphics keeps, hence the assertion.
    if (!contents)
        return;
    if (contents->isEmpty() || !hasFont(contents->characterAttributesAt(0))) {
        NOTREACHED("the font pasteboard holds no font");
        return;
    }
    const CharacterAttributes font = contents->characterAttributesAt(0);
    VTEditableTextList texts = textArrayForGraphics(graphics);
    for (VTEditableText &text : texts)
        text.setFont(font);
    nameUndoAction(graphics, "Paste Font");
}

// Calls the command once per graphic in list order, dereferencing each pointer, so the list must
// hold no nulls. The early return keeps an undo action from being named when nothing was changed.
// The name may be null, as the case commands pass one for values outside their tables.
void FontHelper::eachGraphic(const GraphicList &graphics, const std::function<void(Graphic &)> &command,
                             const char *undoName)
{
    if (graphics.empty())
        return;
    for (const GraphicPtr &graphic : graphics)
        command(*graphic);
    nameUndoAction(graphics, undoName);
}

void FontHelper::eachText(const GraphicList &graphics, const std::function<void(VTEditableText &)> &command,
                          const char *undoName)
{
    if (graphics.empty())
        return;
    // The texts are collected before the first command runs, so the walk does not depend on what a
    // command does to the graphics. Graphics that yield no editable text still get the undo name.
    VTEditableTextList texts = textArrayForGraphics(graphics);
    for (VTEditableText &text : texts)
        command(text);
    nameUndoAction(graphics, undoName);
}

void FontHelper::changeColor(const QColor &colour, const GraphicList &graphics)
{
    eachGraphic(graphics, [&](Graphic &g) { GraphicTextCommands::changeTextColor(g, colour); }, "Set Text Color");
}

void FontHelper::underline(const QAction *sender, const GraphicList &graphics)
{
    // The menu shows the current state; choosing the item sets the opposite for every graphic.
    const bool underline = !(sender && sender->isChecked());
    eachGraphic(graphics, [&](Graphic &g) { GraphicTextCommands::setUnderline(g, underline); }, "Set Underline");
}

// Unlike underline, this and the following sender commands decide no on or off state here: the
// action is handed on unread with each graphic.
void FontHelper::outline(const QAction *sender, const GraphicList &graphics)
{
    eachGraphic(graphics, [&](Graphic &g) { GraphicTextCommands::outline(g, sender); }, "Set Outline");
}

void FontHelper::strikeThrough(const QAction *sender, const GraphicList &graphics)
{
    eachGraphic(graphics, [&](Graphic &g) { GraphicTextCommands::strikeThrough(g, sender); }, "Set StrikeThrough");
}

void FontHelper::bold(const QAction *sender, const GraphicList &graphics)
{
    eachGraphic(graphics, [&](Graphic &g) { GraphicTextCommands::bold(g, sender); }, "Set Bold");
}

void FontHelper::italicize(const QAction *sender, const GraphicList &graphics)
{
    eachGraphic(graphics, [&](Graphic &g) { GraphicTextCommands::italicize(g, sender); }, "Set Italicize");
}

void FontHelper::increaseFontSize(const QAction *sender, const GraphicList &graphics)
{
    eachGraphic(graphics, [&](Graphic &g) { GraphicTextCommands::increaseFontSize(g, sender); }, "Increase Font Size");
}

void FontHelper::decreaseFontSize(const QAction *sender, const GraphicList &graphics)
{
    eachGraphic(graphics, [&](Graphic &g) { GraphicTextCommands::decreaseFontSize(g, sender); }, "Decrease Font Size");
}

// The kerning commands work on editable texts rather than on graphics, and ignore the sender
// because they have no checked state to reverse.
void FontHelper::turnOffKerning(const QAction *, const GraphicList &graphics)
{
    eachText(graphics, [](VTEditableText &t) { t.turnOffKerning(); }, "Turn Off Kerning");
}

void FontHelper::useStandardKerning(const QAction *, const GraphicList &graphics)
{
    eachText(graphics, [](VTEditableText &t) { t.useStandardKerning(); }, "Use Standard Kerning");
}

void FontHelper::tightenKerning(const QAction *, const GraphicList &graphics)
{
    eachText(graphics, [](VTEditableText &t) { t.tightenKerning(); }, "Tighten Kerning");
}

void FontHelper::loosenKerning(const QAction *, const GraphicList &graphics)
{
    eachText(graphics, [](VTEditableText &t) { t.loosenKerning(); }, "Loosen Kerning");
}

void FontHelper::changeFont(const FontConversion &conversion, const GraphicList &graphics)
{
    // Tested here as well as in changeAttributes, because the lambda passed on below is never
    // empty. Without this test an empty conversion would throw at the first run.
    if (!conversion)
        return;
    changeAttributes(
        [&](CharacterAttributes &a) {
            // The conversion sees the resolved font, while the attributes keep the stored names.
            // If a stored family is shown through a substitute and only the size changes, both
            // families compare equal and the stored name survives.
            const QFont before = fontForAttributes(a);
            const QFont after = conversion(before);
            // The stored names stay unless the family really changed (not just its substitute).
            if (after.family() != before.family()) {
                // The specific font name belongs to the old family, so it is cleared along with
                // the change.
                a.fontFamily = after.family();
                a.fontName.clear();
            }
            // QFont reports a point size of -1 when its size was set in pixels; the run then keeps
            // its present size.
            if (after.pointSizeF() > 0)
                a.fontSize = after.pointSizeF();
            a.fontWeight = after.weight();
            a.italic = after.italic();
        },
        graphics);
}

void FontHelper::changeAttributes(const AttributeConversion &conversion, const GraphicList &graphics)
{
    if (!conversion)
        return;
    eachText(graphics, [&](VTEditableText &t) { t.changeCharacterAttributes(conversion); }, "Set Font");
}

bool FontHelper::isTextOutlinedForGraphics(const GraphicList &graphics) const
{
    return checkTextOfGraphics(graphics, [&](const VTEditableText &text, VTTextRange range) {
        return valueForAttributesInRange(range, text).outline;
    });
}

bool FontHelper::isTextStrikeThroughForGraphics(const GraphicList &graphics) const
{
    return checkTextOfGraphics(graphics, [&](const VTEditableText &text, VTTextRange range) {
        return valueForAttributesInRange(range, text).strikethrough;
    });
}

bool FontHelper::isTextUnderlinedForGraphics(const GraphicList &graphics) const
{
    return checkTextOfGraphics(graphics, [&](const VTEditableText &text, VTTextRange range) {
        return valueForAttributesInRange(range, text).underline;
    });
}

CharacterAttributes FontHelper::valueForAttributesInRange(VTTextRange range, const VTEditableText &text) const
{
    // A caret has no characters of its own, so what would be typed next decides the answer.
    if (VTTextEditorInterface *editor = text.personalEditor(); editor && range.length == 0)
        return editor->typingAttributes();
    const AttributedString &contents = text.editableContents();
    // Must come before the clamp, whose upper bound would be -1 for an empty text.
    if (contents.isEmpty())
        return CharacterAttributes();
    // A location past the end reads the last character: with 5 characters, location 5 becomes 4.
    return contents.characterAttributesAt(qBound(0, range.location, contents.length() - 1));
}

bool FontHelper::checkTextOfGraphics(const GraphicList &graphics,
                                     const std::function<bool(const VTEditableText &, VTTextRange)> &check) const
{
    for (const GraphicPtr &graphic : graphics) {
        // Texts are gathered one graphic at a time, so an early yes spares the remaining graphics.
        VTEditableTextList texts;
        addEditableText(graphic, texts);
        for (const VTEditableText &text : texts) {
            // The else belongs to the editor test: a text being edited never falls back to its
            // first character, even without a selection. It may also be empty when check is
            // called, so each check has to cope with empty contents.
            if (VTTextEditorInterface *editor = text.personalEditor()) {
                const QList<VTTextRange> ranges = editor->selectedRanges();
                if (!ranges.isEmpty() && check(text, ranges.front()))
                    return true;
            } else if (!text.editableContents().isEmpty() && check(text, VTTextRange{0, 1})) {
                return true;
            }
        }
    }
    return false;
}

// Looks at every run the range touches, where the outline, strikethrough and underline questions
// read only one character. One bold word inside a longer selection is enough for true.
bool FontHelper::doesTextHaveTrait(int trait, const GraphicList &graphics) const
{
    return checkTextOfGraphics(graphics, [&](const VTEditableText &text, VTTextRange range) {
        VTTextEditorInterface *editor = text.personalEditor();
        if (editor && range.length == 0)
            return hasTrait(editor->typingAttributes(), trait);
        const AttributedString &contents = text.editableContents();
        if (contents.isEmpty())
            return false;
        // Both ends are clamped so that at least one character is examined. In a text of 10
        // characters, location 3 with length 4 gives 3 to 7: a run from 0 to 4 overlaps, one
        // starting at 7 does not.
        const int start = qBound(0, range.location, contents.length() - 1);
        const int end = qBound(start + 1, range.location + range.length, contents.length());
        for (const CharacterRun &run : contents.characterRuns()) {
            if (run.end() > start && run.start < end && hasTrait(run.value, trait))
                return true;
        }
        return false;
    });
}

void FontHelper::setCapsType(int capsType, const GraphicList &graphics)
{
    static const char *const names[] = {"Make Lower Case", "Make Upper Case", "Set Small Caps",
                                        "Capitalize", "Set Start Case", "Unset Caps Setting"};
    // Values outside the table still reach every graphic; only the name is missing. The order of
    // the names follows the values, so 0 is lower case and 4 is start case.
    const char *name = capsType >= 0 && capsType < int(std::size(names)) ? names[capsType] : nullptr;
    eachGraphic(graphics, [&](Graphic &g) { GraphicTextCommands::setCapsType(g, capsType); }, name);
}

int FontHelper::capsTypeForGraphics(const GraphicList &graphics) const
{
    const QLocale locale;
    for (const VTEditableText &text : textArrayForGraphics(graphics)) {
        if (text.editableContents().isEmpty())
            continue;
        const QString plain = text.editableContents().plainText();
        // The order decides when several forms match: a text equal to its start case is reported
        // as such even if it also equals its upper case. A mixed text such as "hELLo" matches
        // neither upper nor lower case, and unless start case matches, the next text is asked.
        if (plain == GraphicTextCommands::startCase(plain))
            return VTCapsType::StartCase;
        if (plain == locale.toUpper(plain))
            return VTCapsType::Uppercase;
        if (plain == locale.toLower(plain))
            return VTCapsType::Lowercase;
    }
    return VTCapsType::NoCaps;
}

std::optional<int> FontHelper::textCapitalizationAttributeValueForGraphics(const GraphicList &graphics) const
{
    std::optional<int> common;
    for (const VTEditableText &text : textArrayForGraphics(graphics)) {
        if (text.editableContents().isEmpty())
            continue;
        const std::optional<int> value = text.textCapitalizationAttributeValue();
        // One text without a value, or with a different one, settles the answer as none: 1 and 1
        // give 1, 1 and 2 give none. Having no non-empty text gives none too.
        if (!value || (common && *common != *value))
            return std::nullopt;
        common = value;
    }
    return common;
}

void FontHelper::setTextCapitalizationAttributeValue(int value, const GraphicList &graphics)
{
    // These values are numbered differently from those of setCapsType: here 0 removes the setting
    // and 1 makes lower case.
    static const char *const names[] = {"Remove Text Capitalization", "Make Lower Case", "Make Upper Case",
                                        "Make Title Case"};
    const char *name = value >= 0 && value < int(std::size(names)) ? names[value] : nullptr;
    eachText(graphics, [&](VTEditableText &t) { t.setTextCapitalizationAttributeValue(value); }, name);
}

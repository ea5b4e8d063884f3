/*
 * Gives the text commands one handle on the text of a solid graphic, whether it is at rest or
 * being typed. editableTextsOfGraphics flattens groups into a list of such handles, and the
 * commands then act on each. The font, kerning and capitalisation setters all pass a small change
 * function to changeCharacterAttributes, which decides between the running editor and the stored
 * text. Editors that register themselves are kept in one map shared by all handles.
 */
#include "VTEditableText.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/TextStyles/VSStyledTextView.h>

#include <unordered_map>

namespace {

// Editors by the text area they edit (main thread only).
std::unordered_map<const TextArea *, VTTextEditorInterface *> &editors()
{
    // The map owns neither the areas nor the editors, so an entry has to be removed before either
    // of them goes away.
    static std::unordered_map<const TextArea *, VTTextEditorInterface *> map;
    return map;
}

std::optional<ForcedCase> forcedCaseForValue(int value)
{
    switch (value) {
    case VTTextCapitalization::None:
        return ForcedCase::None;
    case VTTextCapitalization::Lowercase:
        return ForcedCase::Lowercase;
    case VTTextCapitalization::Uppercase:
        return ForcedCase::Uppercase;
    case VTTextCapitalization::TitleCase:
        return ForcedCase::Capitalized;
    default:
        return std::nullopt;
    }
}

// Not a full inverse of forcedCaseForValue: ForcedCase::None falls into the default branch and
// reads as no value, while the value None can still be set.
std::optional<int> valueForForcedCase(ForcedCase forced)
{
    switch (forced) {
    case ForcedCase::Lowercase:
        return VTTextCapitalization::Lowercase;
    case ForcedCase::Uppercase:
        return VTTextCapitalization::Uppercase;
    case ForcedCase::Capitalized:
        return VTTextCapitalization::TitleCase;
    default:
        return std::nullopt;
    }
}

} // namespace

VTEditableText::VTEditableText(SolidGraphic *graphic)
    : m_graphic(graphic)
{
}

const TextArea *VTEditableText::textArea() const
{
    return m_graphic->textArea();
}

const AttributedString &VTEditableText::editableContents() const
{
    return m_graphic->textContents();
}

VTTextEditorInterface *VTEditableText::personalEditor() const
{
    // The area's own editor takes precedence; the registered one is the fallback.
    if (VTTextEditorInterface *editor = textArea()->personalEditor())
        return editor;
    // Uses find, since indexing the map would leave a null entry for each area asked about.
    const auto found = editors().find(textArea());
    return found == editors().end() ? nullptr : found->second;
}

void VTEditableText::setPersonalEditor(const TextArea *area, VTTextEditorInterface *editor)
{
    if (editor)
        editors()[area] = editor;
    else
        editors().erase(area);
}

void VTEditableText::changeCharacterAttributes(const std::function<void(CharacterAttributes &)> &change)
{
    // A text being typed changes where its editor's selection is, as one edit of the editor.
    if (VSStyledTextView *editor = textArea()->personalEditor()) {
        editor->changeSelectedAttributes(change);
        return;
    }
    // The changes go into a copy while the runs are read from the graphic's unchanged text.
    // Storing the copy once at the end makes it a single edit, however many runs there are.
    AttributedString text = editableContents();
    for (const CharacterRun &run : editableContents().characterRuns()) {
        CharacterAttributes attributes = run.value;
        change(attributes);
        text.setCharacterAttributes(run.start, run.length, attributes);
    }
    m_graphic->setTextContents(text);
}

// Copies just these five fields, so colour, kerning and forced case stay as each run had them.
void VTEditableText::setFont(const CharacterAttributes &font)
{
    changeCharacterAttributes([&](CharacterAttributes &attributes) {
        attributes.fontFamily = font.fontFamily;
        attributes.fontName = font.fontName;
        attributes.fontSize = font.fontSize;
        attributes.fontWeight = font.fontWeight;
        attributes.italic = font.italic;
    });
}

// Stores an explicit zero, which differs from the unset value that useStandardKerning() leaves.
void VTEditableText::turnOffKerning()
{
    changeCharacterAttributes([](CharacterAttributes &attributes) { attributes.kerning = 0.0; });
}

void VTEditableText::useStandardKerning()
{
    changeCharacterAttributes([](CharacterAttributes &attributes) { attributes.kerning.reset(); });
}

// Unset kerning counts as 0, so the first step gives -1 and the next -2. Each run moves from its
// own value, which keeps differences between runs.
void VTEditableText::tightenKerning()
{
    changeCharacterAttributes([](CharacterAttributes &attributes) { attributes.kerning = attributes.kerning.value_or(0.0) - 1.0; });
}

void VTEditableText::loosenKerning()
{
    changeCharacterAttributes([](CharacterAttributes &attributes) { attributes.kerning = attributes.kerning.value_or(0.0) + 1.0; });
}

std::optional<int> VTEditableText::textCapitalizationAttributeValue() const
{
    const QList<CharacterRun> &runs = editableContents().characterRuns();
    if (runs.isEmpty())
        return std::nullopt;
    // The first run sets the value the others must match: uppercase followed by lowercase gives
    // none, as does a text without runs.
    const ForcedCase forced = runs.front().value.forcedCase;
    for (const CharacterRun &run : runs) {
        if (run.value.forcedCase != forced)
            return std::nullopt;
    }
    return valueForForcedCase(forced);
}

void VTEditableText::setTextCapitalizationAttributeValue(int value)
{
    const std::optional<ForcedCase> forced = forcedCaseForValue(value);
    if (!forced)
        return;
    changeCharacterAttributes([&](CharacterAttributes &attributes) { attributes.forcedCase = *forced; });
}

void addEditableText(const GraphicPtr &graphic, VTEditableTextList &texts)
{
    // A group is replaced by its members, depth first, so the texts keep the order of the
    // graphics.
    if (auto *group = dynamic_cast<Group *>(graphic.get())) {
        for (const GraphicPtr &member : group->graphics())
            addEditableText(member, texts);
        return;
    }
    auto *solid = dynamic_cast<SolidGraphic *>(graphic.get());
    if (!solid)
        return;
    VTEditableText text(solid);
    // An empty text counts while an editor is open on it, so that commands reach text that is
    // about to be typed.
    if (!solid->textContents().isEmpty() || text.personalEditor())
        texts.push_back(text);
}

VTEditableTextList editableTextsOfGraphics(const GraphicList &graphics)
{
    VTEditableTextList texts;
    for (const GraphicPtr &graphic : graphics)
        addEditableText(graphic, texts);
    return texts;
}

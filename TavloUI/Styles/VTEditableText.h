#pragma once
// The editable texts of graphics: what the text commands (font, kerning, capitalisation,
// alignment) act on. A solid graphic offers its text when it has some or while it is being
// edited; groups and tables offer their members' texts; lines offer none (their labels are
// graphics of their own).
//
// A text being edited has a personal editor: the text view editing it, which registers
// itself for the text area while it edits and answers its selection and typing attributes.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/TextStyles/VTTextEditorInterface.h>

#include <QtCore/QList>

#include <functional>

#include <optional>
#include <vector>

class SolidGraphic;
class TextArea;

/// Values of the text capitalisation attribute.
namespace VTTextCapitalization {
inline constexpr int None = 0;
inline constexpr int Lowercase = 1;
inline constexpr int Uppercase = 2;
inline constexpr int TitleCase = 3;
} // namespace VTTextCapitalization

class TAVLOUI_EXPORT VTEditableText
{
public:
    explicit VTEditableText(SolidGraphic *graphic);

    /// The graphic owning the text.
    SolidGraphic *solidGraphic() const { return m_graphic; }
    const TextArea *textArea() const;
    const AttributedString &editableContents() const;
    /// The view editing the text, or null.
    VTTextEditorInterface *personalEditor() const;
    /// Registers (or, with null, removes) the editor of a text area. The editor calls it as
    /// editing starts and ends.
    static void setPersonalEditor(const TextArea *area, VTTextEditorInterface *editor);

    /// Gives every character the family, name, size, weight and slant of `font`. W
    void setFont(const CharacterAttributes &font);
    /// Kerning over the whole text: none, the font's standard, one point tighter or looser. W
    void turnOffKerning();
    void useStandardKerning();
    void tightenKerning();
    void loosenKerning();
    /// The forced capitalisation the whole text shares (a VTTextCapitalization value other
    /// than None), or none for a text without one or with mixed ones.
    std::optional<int> textCapitalizationAttributeValue() const;
    /// Forces the capitalisation of the whole text; None removes it, unknown values change nothing. W
    void setTextCapitalizationAttributeValue(int value);

    /// Changes every character's attributes through `change`, as one edit of the text. W
    void changeCharacterAttributes(const std::function<void(CharacterAttributes &)> &change);

private:
    SolidGraphic *m_graphic;
};

using VTEditableTextList = std::vector<VTEditableText>;

/// Appends the editable texts of `graphic` (see the top of this file).
TAVLOUI_EXPORT void addEditableText(const GraphicPtr &graphic, VTEditableTextList &texts);
/// The editable texts of the graphics, in their order.
TAVLOUI_EXPORT VTEditableTextList editableTextsOfGraphics(const GraphicList &graphics);

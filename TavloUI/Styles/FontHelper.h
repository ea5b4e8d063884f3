#pragma once
// The one object through which the font and text menu commands act on graphics (rather than
// on text being typed): copy and paste font, colour, underline, bold, italic, sizes, kerning,
// case changes and font-panel changes, and the menu validation's questions about the text.
// Every command goes to each graphic handed in (or to each of their editable texts), then
// names the undo action on the undo manager of the first graphic. The helper keeps no state;
// the font pasteboard is a slot of the application. Main thread only.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/Styles/VTEditableText.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtGui/QColor>
#include <QtGui/QFont>

#include <functional>
#include <optional>

class QAction;

/// Font symbolic traits as the trait queries take them.
namespace VTFontTrait {
inline constexpr int Italic = 1;
inline constexpr int Bold = 2;
} // namespace VTFontTrait

class TAVLOUI_EXPORT FontHelper
{
public:
    /// What the font panel does to a font (its conversion of the selected font).
    using FontConversion = std::function<QFont(const QFont &)>;
    /// What the font panel's attribute changes do to a run's attributes.
    using AttributeConversion = std::function<void(CharacterAttributes &)>;

    FontHelper();
    static FontHelper &sharedFontHelper();

    // The font pasteboard ---------------------------------------------------------------
    /// Copies the font of the first editable text that has characters: the pasteboard then
    /// holds the letter "T" in that font. Without such a text the pasteboard is left alone.
    void copyFontFromGraphics(const GraphicList &graphics);
    /// Gives every editable text the pasteboard's font ("Paste Font"). An empty pasteboard
    /// changes nothing; contents without a font are noted as a fault and change nothing.
    void pasteFontToGraphics(const GraphicList &graphics);
    /// The font pasteboard's contents: styled text whose first character carries the font.
    static std::optional<AttributedString> fontPasteboardContents();
    /// Replaces (or, with none, clears) the font pasteboard.
    static void setFontPasteboardContents(const std::optional<AttributedString> &contents);

    VTEditableTextList textArrayForGraphics(const GraphicList &graphics) const;

    // Commands: nothing happens for no graphics ------------------------------------------------
    void changeColor(const QColor &colour, const GraphicList &graphics);
    /// Underlines every graphic's text when `sender` is off (or null), else removes underline.
    void underline(const QAction *sender, const GraphicList &graphics);
    void outline(const QAction *sender, const GraphicList &graphics);
    void strikeThrough(const QAction *sender, const GraphicList &graphics);
    void bold(const QAction *sender, const GraphicList &graphics);
    void italicize(const QAction *sender, const GraphicList &graphics);
    void increaseFontSize(const QAction *sender, const GraphicList &graphics);
    void decreaseFontSize(const QAction *sender, const GraphicList &graphics);
    void turnOffKerning(const QAction *sender, const GraphicList &graphics);
    void useStandardKerning(const QAction *sender, const GraphicList &graphics);
    void tightenKerning(const QAction *sender, const GraphicList &graphics);
    void loosenKerning(const QAction *sender, const GraphicList &graphics);
    /// Converts the font of every run of the graphics' texts ("Set Font").
    void changeFont(const FontConversion &conversion, const GraphicList &graphics);
    /// Changes the attributes of every run of the graphics' texts ("Set Font").
    void changeAttributes(const AttributeConversion &conversion, const GraphicList &graphics);

    // Questions of the menu validation ---------------------------------------------------
    /// Whether the first text of the graphics is drawn outlined.
    bool isTextOutlinedForGraphics(const GraphicList &graphics) const;
    bool isTextStrikeThroughForGraphics(const GraphicList &graphics) const;
    bool isTextUnderlinedForGraphics(const GraphicList &graphics) const;
    /// The attributes a query reads in `range` of `text`: the editor's typing attributes for
    /// an empty range of a text being edited, plain attributes (no traits) for an empty
    /// text, else those of the range's first character.
    CharacterAttributes valueForAttributesInRange(VTTextRange range, const VTEditableText &text) const;
    /// Walks the graphics' texts: a text being edited gives its first selected range (an
    /// editor without selection is skipped), another non-empty text its first character.
    /// True at the first range `check` answers true for.
    bool checkTextOfGraphics(const GraphicList &graphics,
                             const std::function<bool(const VTEditableText &, VTTextRange)> &check) const;
    /// Whether a font of the walked ranges has the trait (VTFontTrait bits).
    bool doesTextHaveTrait(int trait, const GraphicList &graphics) const;
    bool isTextBoldedForGraphics(const GraphicList &graphics) const { return doesTextHaveTrait(VTFontTrait::Bold, graphics); }
    bool isTextItalicsForGraphics(const GraphicList &graphics) const { return doesTextHaveTrait(VTFontTrait::Italic, graphics); }

    // Case ---------------------------------------------------------------------------------
    /// VTCapsType values; names the undo action for 0 to 5 only.
    void setCapsType(int capsType, const GraphicList &graphics);
    /// The case of the first non-empty text that has one: start case (4), upper (1), lower
    /// (0); 5 when no text decides.
    int capsTypeForGraphics(const GraphicList &graphics) const;
    /// The capitalisation value every non-empty text shares, or none.
    std::optional<int> textCapitalizationAttributeValueForGraphics(const GraphicList &graphics) const;
    /// VTTextCapitalization values; names the undo action for 0 to 3 only.
    void setTextCapitalizationAttributeValue(int value, const GraphicList &graphics);

private:
    void eachGraphic(const GraphicList &graphics, const std::function<void(Graphic &)> &command, const char *undoName);
    void eachText(const GraphicList &graphics, const std::function<void(VTEditableText &)> &command, const char *undoName);
};

#pragma once
// The view model of the font palettes: how the inspected text looks. It inspects text styles,
// not graphics: one style per run of each inspected graphic's text (a graphic without text
// gives its text style; a line gives the styles of its labels), or, while text is edited on
// the canvas, the styles at the editor's selection as the window reports them. Every value is
// gathered over those styles with all values kept, and a value the user sets goes to the
// styles of the editable graphics as one undo step. While text is edited a value the user sets
// goes to the editor's selection (its characters, or the paragraphs it touches for the paragraph
// values), and the values follow the editor's selection a quarter of a second after it last
// changed.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/InspectorViewModel.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>
#include <TavloUI/ViewModel/VTColorHash.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Text/TextAttributes.h>
#include <TavloShapes/TextStyles/VAFontDescriptor.h>
#include <TavloShapes/TextStyles/VSStyle.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QStringList>

#include <memory>
#include <optional>
#include <vector>

class QTimer;
class TextRunStyles;

class TAVLOUI_EXPORT TextStyleViewModel : public SolidGraphicInspectorViewModel
{
public:
    /// How long the values wait after the editor's last selection or typing change.
    static constexpr int editorDebounceMilliseconds = 250;
    /// The largest spacing between characters, in points, either way.
    static constexpr double maximumKerning = 1000;

    explicit TextStyleViewModel(TavloViewModel *viewModel);
    ~TextStyleViewModel() override;

    void updatePalette() override;
    /// Moves, resizes and turns change nothing it shows.
    bool showsChangesOf(GraphicChangeKind kinds) const override { return changesMoreThanGeometry(kinds); }
    void invalidate() override;
    /// Gathers the styles and their values again (the refresh does, and the editor's changes).
    void updateEffectiveSelectedStyles();
    /// Solid graphics of the selection (or prototype), and the labels of selected lines whose
    /// labels are all solid graphics.
    GraphicList inspectedGraphics() const override;
    /// The base's editable graphics, and the unlocked labels of editable lines.
    GraphicList editableGraphics() const override;
    /// The editable styles.
    std::vector<InspectedObject> editableObjects() const override;
    /// While text is edited, what `edit` changes in the styles of its selection goes to the
    /// editor's selection, as one edit of the editor.
    void performEdit(const std::function<void()> &edit) const override;

    const std::vector<VSStylePtr> &effectiveSelectedStyles() const { return current(m_effectiveStyles); }
    const std::vector<VSStylePtr> &editableEffectiveSelectedStyles() const { return current(m_editableStyles); }
    /// Whether the values come from text being edited on the canvas.
    bool isInspectingEditedText() const { return current(m_inspectingEditor); }

    ViewModelInspectedValue<VSStyle, double> &fontSize() { return m_fontSize; }
    ViewModelInspectedValue<VSStyle, VTColor> &fontColor() { return m_fontColor; }
    /// The text colour of the first inspected style, in selection order.
    std::optional<VTColor> firstFontColor() const;
    ViewModelInspectedValue<VSStyle, ForcedCase> &forcedCase() { return m_forcedCase; }
    ViewModelInspectedValue<VSStyle, QString> &fontFace() { return m_fontFace; }
    /// Nothing: the font's standard spacing.
    ViewModelInspectedValue<VSStyle, std::optional<double>> &kerning() { return m_kerning; }
    ViewModelInspectedValue<VSStyle, bool> &automaticKerning() { return m_automaticKerning; }
    ViewModelInspectedValue<VSStyle, double> &paragraphLineSpacing() { return m_lineSpacing; }
    /// Any write puts the standard line spacing back.
    ViewModelInspectedValue<VSStyle, bool> &customLineSpacing() { return m_customLineSpacing; }
    ViewModelInspectedValue<VSStyle, bool> &underline() { return m_underline; }
    ViewModelInspectedValue<VSStyle, bool> &strikethrough() { return m_strikethrough; }
    ViewModelInspectedValue<VSStyle, bool> &bold() { return m_bold; }
    ViewModelInspectedValue<VSStyle, bool> &italic() { return m_italic; }
    ViewModelInspectedValue<VSStyle, TextAlignment> &paragraphHorizontalAlignment() { return m_alignment; }

    /// The families of the inspected text, each once, in the order first met.
    QStringList fontFamilies() const;
    /// Gives the editable styles the first family of `families` (an empty list does nothing),
    /// as one undo step.
    void setFontFamilies(const QStringList &families);
    /// The faces of the one family of the text (none unless exactly one), as the font
    /// database names them.
    QStringList fontFaces() const;
    /// The fonts of the text on the current canvas, in canvas order (duplicates kept).
    std::vector<VAFontDescriptor> canvasFontDescriptors() const;
    /// Always true: line spacing applies to the text of every inspected graphic.
    bool lineSpacingEnabled() const { return current(m_lineSpacingEnabled); }

private:
    void watchEditing();
    void watchEditor(void *textArea);
    void gatherFromGraphics(const GraphicList &graphics);

    ViewModelInspectedValue<VSStyle, double> m_fontSize;
    ViewModelInspectedValue<VSStyle, VTColor> m_fontColor;
    ViewModelInspectedValue<VSStyle, ForcedCase> m_forcedCase;
    ViewModelInspectedValue<VSStyle, QString> m_fontFace;
    ViewModelInspectedValue<VSStyle, std::optional<double>> m_kerning;
    ViewModelInspectedValue<VSStyle, bool> m_automaticKerning;
    ViewModelInspectedValue<VSStyle, double> m_lineSpacing;
    ViewModelInspectedValue<VSStyle, bool> m_customLineSpacing;
    ViewModelInspectedValue<VSStyle, bool> m_underline;
    ViewModelInspectedValue<VSStyle, bool> m_strikethrough;
    ViewModelInspectedValue<VSStyle, bool> m_bold;
    ViewModelInspectedValue<VSStyle, bool> m_italic;
    ViewModelInspectedValue<VSStyle, TextAlignment> m_alignment;

    std::vector<VSStylePtr> m_effectiveStyles;
    std::vector<VSStylePtr> m_editableStyles;
    /// The styles bound to the runs they came from (they write into the text).
    std::vector<std::unique_ptr<TextRunStyles>> m_runStyles;
    bool m_inspectingEditor = false;
    bool m_lineSpacingEnabled = true;
    /// Hears of text editing beginning in any window of the document; the selection and typing
    /// of the text this window edits are then watched.
    NotificationToken m_beginEditingToken;
    NotificationToken m_editorSelectionToken;
    NotificationToken m_editorTypingToken;
    std::unique_ptr<QTimer> m_editorDebounce;
};

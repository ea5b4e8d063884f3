#pragma once
// The editor of a graphic's text on the canvas. Return, Enter and Tab follow the user's
// choices "ReturnInsertsNewline" and "TabInsertsTab": one of each pair inserts its character,
// the other ends editing. The graphic draws the text as it is typed; the editor adds the caret,
// the selection and a thin frame.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/TextStyles/VSStyledTextView.h>

#include <QtCore/QHash>
#include <QtCore/QString>

#include <functional>
#include <utility>
#include <vector>

class TextArea;

class VANTATAVLOAPP_EXPORT GraphTextView : public VSStyledTextView
{
public:
    static inline const QString ReturnInsertsNewlineKey = QStringLiteral("ReturnInsertsNewline");
    static inline const QString TabInsertsTabKey = QStringLiteral("TabInsertsTab");
    /// Registers the defaults of the two keys (Return inserts a newline, Tab ends editing).
    static void registerDefaults();
    /// Makes every text area edit through a GraphTextView.
    static void install();

    explicit GraphTextView(TextArea *area = nullptr);
    /// The text area the editor edits (null for a free editor).
    TextArea *textArea() const { return m_area; }

    void insertNewline() override;
    void insertNewlineIgnoringFieldEditor() override;
    void insertTab() override;
    void insertTabIgnoringFieldEditor() override;

    /// Puts "<%tag%>" in place of the selection as one undo step of its own.
    void insertTextTag(const QString &tagString);

    /// Lower or raise the selection: plain runs shrink to 0.666 of their size (whole points).
    void subscript();
    void superscript();
    /// Back to the baseline at the size of the text's first plain run.
    void unscript();

    /// Pasted RTF takes the graphic's font where it used one font (keeping bold and italic),
    /// or the graphic's size where its fonts shared one size; other text is read as it is.
    std::optional<AttributedString> readTextStorageFromPasteboard(const QMimeData &data, const QString &type,
                                                                  const VSStylePtr &baseStyle) const override;
    /// The same adaptation of text read from RTF to the editor's base style.
    static void adaptPastedFonts(AttributedString &text, const VSStylePtr &baseStyle);

    /// Aligns the selected paragraphs; a graphic whose text position comes from its reference
    /// or theme keeps the position it has now as its own from then on.
    void setAlignmentOfSelectedParagraphs(TextAlignment alignment) override;

    /// Caret, selection and frame (the text itself is the graphic's).
    void draw(QPainter &painter) const override;
    /// Whether the editor sits over a dark background (the graphic's fill, else the canvas's).
    bool usesDarkAppearance() const { return m_dark; }

private:
    /// Runs the plain command with the field-editor mode set as given (ending or inserting).
    void script(int direction);
    void runWithFieldEditor(bool fieldEditor, const std::function<void()> &command);
    void updateTextPositionInheritance();
    /// The misspelt words of the text being edited (start, length), but for the word the
    /// caret stands in or at the end of: it is still being typed.
    std::vector<std::pair<int, int>> misspellings(int caret) const;

    TextArea *m_area = nullptr;
    bool m_dark = false;
    /// The misspelt words of each paragraph checked (start, length within it), by the
    /// paragraph's text: a paragraph is checked again only once its text changed, or once the
    /// checker's answers did (`m_checkedRevision`).
    mutable QHash<QString, std::vector<std::pair<int, int>>> m_checkedParagraphs;
    mutable quint64 m_checkedRevision = 0;
};

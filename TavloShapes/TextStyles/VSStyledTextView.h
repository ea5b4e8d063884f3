#pragma once
// The editor base for editing styled text in place: it holds the text (a VSStyledTextStorage),
// the selection and the typing attributes, takes key and input-method events, lays the text
// out and draws it with the engine the graphic draws with, so the text does not move when
// editing starts or ends. It is no widget: the view showing it forwards events and paints it.
// Subclasses (the canvas's editor) change how commands behave by overriding them.
//
// Keys: printable text is inserted; Backspace and Delete remove; arrows, Home and End move
// (Shift extends the selection); Return and Enter insertNewline(), Tab insertTab() (with Alt:
// the IgnoringFieldEditor variants); Escape cancel(); the standard Undo, Redo and Select All.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/TextStyles/VSStyledTextStorage.h>
#include <TavloShapes/TextStyles/VTTextEditorInterface.h>

#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>

#include <functional>
#include <memory>
#include <optional>

class QInputMethodEvent;
class QMimeData;
class QKeyEvent;
class QPainter;
class VSLayoutManager;
class VSStyledTextView;

/// Hears of the editor's changes (the text area being edited).
class TAVLOSHAPES_EXPORT VSTextViewDelegate
{
public:
    virtual ~VSTextViewDelegate();
    virtual void textDidChange(VSStyledTextView &editor) { (void)editor; }
    virtual void textDidChangeSelection(VSStyledTextView &editor) { (void)editor; }
    /// The editor wants editing to end (Return as a field editor, Escape). The delegate may
    /// destroy the editor here: the editor does nothing more after the call.
    virtual void textShouldEndEditing(VSStyledTextView &editor) { (void)editor; }
};

class TAVLOSHAPES_EXPORT VSStyledTextView : public VTTextEditorInterface
{
public:
    VSStyledTextView();
    ~VSStyledTextView() override;
    VSStyledTextView(const VSStyledTextView &) = delete;
    VSStyledTextView &operator=(const VSStyledTextView &) = delete;

    VSStyledTextStorage &textStorage() { return m_storage; }
    const VSStyledTextStorage &textStorage() const { return m_storage; }
    AttributedString contents() const { return m_storage.attributedString(); }
    /// Replaces the text (not an edit: nothing to undo) and puts the caret at the end.
    void setContents(const AttributedString &text, VSStylePtr baseStyle = nullptr);

    VSTextViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(VSTextViewDelegate *delegate) { m_delegate = delegate; }

    // Geometry ------------------------------------------------------------------------------
    /// Where the editor sits (its owner's coordinates); the text is laid out in its width
    /// (wrapping) or unwrapped.
    QRectF frame() const { return m_frame; }
    virtual void setFrame(const QRectF &frame);
    bool wrapsLines() const { return m_wraps; }
    void setWrapsLines(bool wraps) { m_wraps = wraps; }
    /// Whether wrapped words may break with a hyphen, as the graphic draws its text.
    bool hyphenatesLines() const { return m_hyphenates; }
    void setHyphenatesLines(bool hyphenates);
    /// The text laid out as the editor shows it (top left of the frame at 0, 0).
    const VSLayoutManager &layoutManager() const;
    /// The caret position nearest `point` (frame coordinates).
    int characterIndexForPoint(const QPointF &point) const;
    /// Where the caret stands (frame coordinates): the selection's moving end while there is one.
    QRectF caretRect() const;

    // Selection ----------------------------------------------------------------------------
    QList<VTTextRange> selectedRanges() const override;
    void setSelectedRange(VTTextRange range);
    void selectAll();
    CharacterAttributes typingAttributes() const override;
    void setTypingAttributes(const CharacterAttributes &attributes);

    // Field editor: Return and Tab end editing instead of inserting ------------------------
    bool isFieldEditor() const { return m_fieldEditor; }
    void setFieldEditor(bool fieldEditor) { m_fieldEditor = fieldEditor; }

    // Events -------------------------------------------------------------------------------
    /// True when the editor used the key.
    virtual bool keyPressEvent(QKeyEvent *event);
    virtual void inputMethodEvent(QInputMethodEvent *event);
    /// The text being composed by an input method (shown, not yet part of the text).
    const QString &markedText() const { return m_markedText; }

    // Commands -----------------------------------------------------------------------------
    virtual void insertText(const QString &text);
    virtual void insertNewline();
    virtual void insertNewlineIgnoringFieldEditor();
    virtual void insertTab();
    virtual void insertTabIgnoringFieldEditor();
    virtual void deleteBackward();
    virtual void deleteForward();
    virtual void cancel();
    void undo();
    void redo();
    /// Starts a new undo step of the editor (the next typing does not join the last).
    void breakUndoCoalescing();
    /// Changes the character attributes of the selected ranges (or, with a caret, the typing
    /// attributes), as one edit.
    void changeSelectedAttributes(const std::function<void(CharacterAttributes &)> &change);
    /// Changes the character attributes as above and the attributes of the paragraphs the
    /// selection touches (the caret's paragraph with a caret), together as one edit. Either
    /// change may be empty.
    void changeSelectedAttributes(const std::function<void(CharacterAttributes &)> &character,
                                  const std::function<void(ParagraphAttributes &)> &paragraph);
    /// Aligns the paragraphs the selection touches (the caret's paragraph with a caret), as one edit.
    virtual void setAlignmentOfSelectedParagraphs(TextAlignment alignment);
    /// Puts styled text in place of the selection, as one undo step of its own.
    void insertAttributedText(const AttributedString &text);
    /// The selected characters with their attributes.
    AttributedString selectedText() const;

    // Clipboard ----------------------------------------------------------------------------
    /// The clipboard types the editor writes and reads, richest first.
    static inline const QString RTFType = QStringLiteral("text/rtf");
    static inline const QString PlainTextType = QStringLiteral("text/plain");
    /// Puts the selection on the clipboard as RTF (naming the named styles the text's style
    /// cascades on) and plain text; nothing without a selection.
    void copy() const;
    void cut();
    /// Inserts the clipboard's text: its RTF when it has some, else its plain text in the
    /// typing attributes. False when it holds no text.
    bool paste();
    /// Reads the text of `type` from `data` (RTF keeps its styles, plain text takes the typing
    /// attributes); `baseStyle` is the style of the text being edited. Nothing when `data`
    /// holds no readable text of that type.
    virtual std::optional<AttributedString> readTextStorageFromPasteboard(const QMimeData &data, const QString &type,
                                                                          const VSStylePtr &baseStyle) const;

    // Drawing ------------------------------------------------------------------------------
    /// Draws the text, the selection and the caret with the frame's top left at the painter's origin.
    virtual void draw(QPainter &painter) const;
    QColor insertionPointColor() const { return m_insertionPointColor; }
    void setInsertionPointColor(const QColor &colour) { m_insertionPointColor = colour; }

protected:
    /// Announces an edit to the delegate.
    void didChangeText();
    void didChangeSelection();
    QTextCursor &cursor() { return m_cursor; }
    /// Whether the key being (or last) handled is Enter (not Return).
    bool isEnterTheCurrentEvent() const { return m_currentKeyIsEnter; }

private:
    void moveCursor(QTextCursor::MoveOperation operation, bool extend);
    /// After an insertion that began in `first`: only the block the caret ends in may keep a
    /// table cell's mark.
    void keepCellMarkOnLastBlock(const QTextBlock &first);
    /// Return and Tab: `text`, or as a field editor the end of editing.
    void insertUnlessFieldEditor(const QString &text);
    /// After a change of the text: lays out again and tells the delegate.
    void edited();
    void invalidateLayout();

    VSStyledTextStorage m_storage;
    QTextCursor m_cursor;
    VSTextViewDelegate *m_delegate = nullptr;
    QRectF m_frame;
    bool m_wraps = true;
    bool m_hyphenates = false;
    bool m_fieldEditor = false;
    QString m_markedText;
    int m_markedStart = -1;
    bool m_currentKeyIsEnter = false;
    bool m_breakCoalescing = false;
    std::optional<CharacterAttributes> m_typingAttributes;
    QColor m_insertionPointColor = Qt::black;
    mutable std::unique_ptr<VSLayoutManager> m_layout;
};

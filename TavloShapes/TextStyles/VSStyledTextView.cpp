#include "VSStyledTextView.h"

#include "VSLayoutManager.h"
#include "VSNamedStyle.h"

#include <TavloShapes/Text/PastedPlainText.h>
#include <TavloShapes/Text/RTFReader.h>
#include <TavloShapes/Text/RTFWriter.h>
#include <TavloShapes/Text/TextDocumentConversion.h>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtCore/QScopeGuard>
#include <QtGui/QTextBlock>

#include <algorithm>

VSTextViewDelegate::~VSTextViewDelegate() = default;


VSStyledTextView::VSStyledTextView() : m_cursor(m_storage.document()) {}

VSStyledTextView::~VSStyledTextView() = default;

void VSStyledTextView::setContents(const AttributedString &text, VSStylePtr baseStyle)
{
    if (baseStyle)
        m_storage.setBaseStyle(std::move(baseStyle));
    m_storage.setAttributedString(text);
    m_storage.document()->clearUndoRedoStacks();
    m_cursor = QTextCursor(m_storage.document());
    m_cursor.movePosition(QTextCursor::End);
    m_typingAttributes.reset();
    m_markedText.clear();
    m_markedStart = -1;
    invalidateLayout();
}

void VSStyledTextView::setFrame(const QRectF &frame)
{
    if (frame == m_frame)
        return;
    if (frame.width() != m_frame.width())
        invalidateLayout();
    m_frame = frame;
}

void VSStyledTextView::setHyphenatesLines(bool hyphenates)
{
    if (hyphenates == m_hyphenates)
        return;
    m_hyphenates = hyphenates;
    invalidateLayout();
}

void VSStyledTextView::invalidateLayout()
{
    m_layout.reset();
}

const VSLayoutManager &VSStyledTextView::layoutManager() const
{
    if (!m_layout || m_layout->layout().awaitsDictionary())
        m_layout = std::make_unique<VSLayoutManager>(contents(), m_wraps ? m_frame.width() : 0.0, m_hyphenates);
    return *m_layout;
}

int VSStyledTextView::characterIndexForPoint(const QPointF &point) const
{
    return layoutManager().layout().characterIndexAt(point);
}

QList<VTTextRange> VSStyledTextView::selectedRanges() const
{
    const int start = m_cursor.selectionStart(), end = m_cursor.selectionEnd();
    return {VTTextRange {start, end - start}};
}

void VSStyledTextView::setSelectedRange(VTTextRange range)
{
    const int length = m_storage.length();
    const int start = std::clamp(range.location, 0, length);
    const int end = std::clamp(range.location + std::max(0, range.length), start, length);
    m_cursor.setPosition(start);
    m_cursor.setPosition(end, QTextCursor::KeepAnchor);
    m_typingAttributes.reset();
    didChangeSelection();
}

void VSStyledTextView::selectAll()
{
    setSelectedRange({0, m_storage.length()});
}

CharacterAttributes VSStyledTextView::typingAttributes() const
{
    if (m_typingAttributes)
        return *m_typingAttributes;
    if (m_storage.length() == 0)
        return m_storage.baseStyle()->textAttributes().character;
    // The character before the caret, or the first one at the start.
    QTextCursor probe(m_cursor);
    probe.clearSelection();
    probe.setPosition(std::max(1, m_cursor.selectionStart()));
    return characterAttributes(probe.charFormat());
}

void VSStyledTextView::setTypingAttributes(const CharacterAttributes &attributes)
{
    m_typingAttributes = attributes;
}

void VSStyledTextView::moveCursor(QTextCursor::MoveOperation operation, bool extend)
{
    m_cursor.movePosition(operation, extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    m_typingAttributes.reset();
    didChangeSelection();
}

bool VSStyledTextView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Undo)) {
        undo();
        return true;
    }
    if (event->matches(QKeySequence::Redo)) {
        redo();
        return true;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return true;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool alternate = event->modifiers() & Qt::AltModifier;
    // Commands may end editing, which destroys the editor: nothing below touches it after one.
    m_currentKeyIsEnter = event->key() == Qt::Key_Enter;
    switch (event->key()) {
    case Qt::Key_Backspace: deleteBackward(); return true;
    case Qt::Key_Delete: deleteForward(); return true;
    case Qt::Key_Left: moveCursor(QTextCursor::Left, extend); return true;
    case Qt::Key_Right: moveCursor(QTextCursor::Right, extend); return true;
    case Qt::Key_Up: moveCursor(QTextCursor::Up, extend); return true;
    case Qt::Key_Down: moveCursor(QTextCursor::Down, extend); return true;
    case Qt::Key_Home: moveCursor(QTextCursor::StartOfBlock, extend); return true;
    case Qt::Key_End: moveCursor(QTextCursor::EndOfBlock, extend); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        alternate ? insertNewlineIgnoringFieldEditor() : insertNewline();
        return true;
    case Qt::Key_Tab:
        alternate ? insertTabIgnoringFieldEditor() : insertTab();
        return true;
    case Qt::Key_Escape: cancel(); return true;
    default: break;
    }
    const QString text = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (text.isEmpty() || command || !text.at(0).isPrint())
        return false;
    insertText(text);
    return true;
}

void VSStyledTextView::inputMethodEvent(QInputMethodEvent *event)
{
    // The text being composed sits in the text (so the graphic shows it) until it is committed.
    if (m_markedStart >= 0) {
        m_cursor.setPosition(m_markedStart);
        m_cursor.setPosition(m_markedStart + int(m_markedText.size()), QTextCursor::KeepAnchor);
        m_cursor.removeSelectedText();
        m_markedStart = -1;
        m_markedText.clear();
    }
    if (!event->commitString().isEmpty())
        m_cursor.insertText(event->commitString(), textCharFormat(typingAttributes()));
    if (!event->preeditString().isEmpty()) {
        m_markedStart = m_cursor.position();
        m_markedText = event->preeditString();
        m_cursor.insertText(m_markedText, textCharFormat(typingAttributes()));
    }
    edited();
}

void VSStyledTextView::insertText(const QString &text)
{
    if (text.isEmpty() && !m_cursor.hasSelection())
        return;
    const CharacterAttributes attributes = typingAttributes();
    const bool ownStep = std::exchange(m_breakCoalescing, false);
    if (ownStep)
        m_cursor.beginEditBlock();
    const QTextBlock first = m_cursor.document()->findBlock(m_cursor.selectionStart());
    m_cursor.insertText(text, textCharFormat(attributes));
    if (ownStep)
        m_cursor.endEditBlock();
    keepCellMarkOnLastBlock(first);
    m_typingAttributes.reset();
    edited();
}

void VSStyledTextView::keepCellMarkOnLastBlock(const QTextBlock &first)
{
    // A paragraph split from one that ends a table cell does not end it: only the last part does.
    if (!first.isValid() || first == m_cursor.block())
        return;
    m_cursor.joinPreviousEditBlock();
    for (QTextBlock block = first; block.isValid() && block != m_cursor.block(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (!format.hasProperty(TextFormatProperty::EndsCellBeforeRowEnd))
            continue;
        format.clearProperty(TextFormatProperty::EndsCellBeforeRowEnd);
        QTextCursor(block).setBlockFormat(format);
    }
    m_cursor.endEditBlock();
}

void VSStyledTextView::insertUnlessFieldEditor(const QString &text)
{
    if (!m_fieldEditor) {
        insertText(text);
    } else if (m_delegate) {
        m_delegate->textShouldEndEditing(*this);
    }
}

void VSStyledTextView::insertNewline()
{
    insertUnlessFieldEditor(QStringLiteral("\n"));
}

void VSStyledTextView::insertNewlineIgnoringFieldEditor()
{
    insertText(QStringLiteral("\n"));
}

void VSStyledTextView::insertTab()
{
    insertUnlessFieldEditor(QStringLiteral("\t"));
}

void VSStyledTextView::insertTabIgnoringFieldEditor()
{
    insertText(QStringLiteral("\t"));
}

void VSStyledTextView::deleteBackward()
{
    if (m_cursor.hasSelection() || !m_cursor.atStart()) {
        m_cursor.deletePreviousChar();
        edited();
    }
}

void VSStyledTextView::deleteForward()
{
    if (m_cursor.hasSelection() || !m_cursor.atEnd()) {
        m_cursor.deleteChar();
        edited();
    }
}

void VSStyledTextView::cancel()
{
    if (m_delegate)
        m_delegate->textShouldEndEditing(*this);
}

void VSStyledTextView::undo()
{
    if (m_storage.document()->isUndoAvailable()) {
        m_storage.document()->undo(&m_cursor);
        edited();
    }
}

void VSStyledTextView::redo()
{
    if (m_storage.document()->isRedoAvailable()) {
        m_storage.document()->redo(&m_cursor);
        edited();
    }
}

void VSStyledTextView::breakUndoCoalescing()
{
    m_breakCoalescing = true;
}

void VSStyledTextView::changeSelectedAttributes(const std::function<void(CharacterAttributes &)> &change)
{
    changeSelectedAttributes(change, nullptr);
}

void VSStyledTextView::changeSelectedAttributes(const std::function<void(CharacterAttributes &)> &character,
                                                const std::function<void(ParagraphAttributes &)> &paragraph)
{
    const int start = m_cursor.selectionStart(), end = m_cursor.selectionEnd();
    if (character && !m_cursor.hasSelection()) {
        // At a caret the characters typed next take the change.
        CharacterAttributes attributes = typingAttributes();
        character(attributes);
        m_typingAttributes = attributes;
        if (!paragraph)
            return;
    }
    if (!character && !paragraph)
        return;
    m_cursor.beginEditBlock();
    if (character && m_cursor.hasSelection()) {
        const AttributedString text = contents();
        for (const CharacterRun &run : text.characterRuns()) {
            const int from = std::max(start, run.start), to = std::min(end, run.end());
            if (from >= to)
                continue;
            CharacterAttributes attributes = run.value;
            character(attributes);
            QTextCursor piece(m_storage.document());
            piece.setPosition(from);
            piece.setPosition(to, QTextCursor::KeepAnchor);
            piece.setCharFormat(textCharFormat(attributes));
        }
    }
    if (paragraph) {
        // A selection that ends where a paragraph starts does not take that paragraph in.
        const int last = std::max(start, end - 1);
        for (QTextBlock block = m_storage.document()->findBlock(start); block.isValid(); block = block.next()) {
            if (block.position() > last)
                break;
            ParagraphAttributes attributes = paragraphAttributes(block.blockFormat());
            paragraph(attributes);
            QTextCursor piece(block);
            piece.setBlockFormat(textBlockFormat(attributes));
        }
    }
    m_cursor.endEditBlock();
    edited();
}

void VSStyledTextView::setAlignmentOfSelectedParagraphs(TextAlignment alignment)
{
    changeSelectedAttributes(nullptr, [alignment](ParagraphAttributes &attributes) { attributes.alignment = alignment; });
}

void VSStyledTextView::insertAttributedText(const AttributedString &text)
{
    if (text.isEmpty() && !m_cursor.hasSelection())
        return;
    m_cursor.beginEditBlock();
    m_cursor.removeSelectedText();
    // Each paragraph the text ends takes its own attributes; what follows the last of them
    // keeps the paragraph it was pasted into.
    const QTextBlockFormat destination = m_cursor.blockFormat();
    const QString &characters = text.text();
    for (const CharacterRun &run : text.characterRuns()) {
        const QTextCharFormat format = textCharFormat(run.value);
        int from = run.start;
        for (int at = run.start; at <= run.end(); ++at) {
            if (at < run.end() && characters.at(at) != u'\n')
                continue;
            if (at > from)
                m_cursor.insertText(characters.mid(from, at - from), format);
            if (at < run.end()) {
                m_cursor.setBlockFormat(textBlockFormat(text.paragraphAttributesAt(at)));
                m_cursor.insertBlock(destination, format);
            }
            from = at + 1;
        }
    }
    m_cursor.endEditBlock();
    m_typingAttributes.reset();
    m_breakCoalescing = true;
    edited();
}

AttributedString VSStyledTextView::selectedText() const
{
    const AttributedString text = contents();
    if (!m_cursor.hasSelection())
        return AttributedString();
    return text.substring(m_cursor.selectionStart(), m_cursor.selectionEnd() - m_cursor.selectionStart());
}

void VSStyledTextView::copy() const
{
    if (!m_cursor.hasSelection())
        return;
    const AttributedString text = selectedText();
    auto *data = new QMimeData;
    // The named styles of the text being edited go with it, for a paste that knows them.
    data->setData(RTFType, RTFWriter::write(text, VSNamedStyle::namesInCascadeOf(m_storage.baseStyle().get())));
    data->setText(text.text());
    QGuiApplication::clipboard()->setMimeData(data);
}

void VSStyledTextView::cut()
{
    if (!m_cursor.hasSelection())
        return;
    copy();
    insertAttributedText(AttributedString());
}

bool VSStyledTextView::paste()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return false;
    for (const QString &type : {RTFType, PlainTextType}) {
        if (const std::optional<AttributedString> text = readTextStorageFromPasteboard(*data, type, m_storage.baseStyle())) {
            insertAttributedText(*text);
            return true;
        }
    }
    return false;
}

std::optional<AttributedString> VSStyledTextView::readTextStorageFromPasteboard(const QMimeData &data,
                                                                                const QString &type,
                                                                                const VSStylePtr &) const
{
    if (type == RTFType) {
        if (!data.hasFormat(RTFType))
            return std::nullopt;
        AttributedString text;
        if (!RTFReader::read(data.data(RTFType), &text) && text.isEmpty())
            return std::nullopt;
        return text;
    }
    if (type != PlainTextType || !data.hasText())
        return std::nullopt;
    TextAttributes attributes;
    attributes.character = typingAttributes();
    const AttributedString current = contents();
    if (!current.isEmpty())
        attributes.paragraph = current.attributesAt(std::min(m_cursor.position(), current.length() - 1)).paragraph;
    // The paragraphs plain text ends do not end a table cell; the text after them keeps the
    // paragraph it was pasted into, and with it the cell's end.
    attributes.paragraph.endsCellBeforeRowEnd = false;
    return AttributedString(PastedPlainText::withUnixLineBreaks(data.text()), attributes);
}

QRectF VSStyledTextView::caretRect() const
{
    return layoutManager().layout().cursorRect(m_cursor.position());
}

void VSStyledTextView::draw(QPainter &painter) const
{
    const AttributedTextLayout &layout = layoutManager().layout();
    painter.save();
    if (m_cursor.hasSelection()) {
        QColor highlight(Qt::blue);
        highlight.setAlphaF(0.25);
        for (const QRectF &rect : layout.rangeRects(m_cursor.selectionStart(), m_cursor.selectionEnd() - m_cursor.selectionStart()))
            painter.fillRect(rect, highlight);
    }
    layout.draw(&painter, QPointF());
    if (!m_cursor.hasSelection()) {
        const QRectF caret = caretRect();
        painter.setPen(QPen(m_insertionPointColor, 1.0));
        painter.drawLine(caret.topLeft(), caret.bottomLeft());
    }
    painter.restore();
}

void VSStyledTextView::edited()
{
    invalidateLayout();
    didChangeText();
}

void VSStyledTextView::didChangeText()
{
    if (m_delegate)
        m_delegate->textDidChange(*this);
}

void VSStyledTextView::didChangeSelection()
{
    if (m_delegate)
        m_delegate->textDidChangeSelection(*this);
}

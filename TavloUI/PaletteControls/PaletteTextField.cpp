/*
 * A line edit that keeps typed text apart from its binding by means of an edited flag. Typing
 * raises the flag, and while it is up, changes of the binding are not shown; committing or
 * aborting lowers it and shows the bound text again. Key presses are translated into commands and
 * offered to the owner's handler first, then handled here or by QLineEdit if it declines. Tab and
 * Backtab take this path in event(), other keys in keyPressEvent().
 */
#include "PaletteTextField.h"

#include "PaletteControlStyle.h"

#include <TavloUI/Palettes/PaletteHostingView.h>

#include <QtGui/QKeyEvent>

std::optional<PaletteNSViewAction> paletteNSViewActionForKey(const QKeyEvent &event)
{
    // Enter on the number pad carries the keypad modifier and would otherwise fail the comparisons
    // with NoModifier below.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    switch (event.key()) {
    case Qt::Key_Tab:
        if (modifiers == Qt::NoModifier)
            return PaletteNSViewAction::Tab;
        return modifiers == Qt::ShiftModifier ? std::optional(PaletteNSViewAction::Backtab) : std::nullopt;
    case Qt::Key_Backtab:
        return PaletteNSViewAction::Backtab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return modifiers == Qt::NoModifier ? std::optional(PaletteNSViewAction::Newline) : std::nullopt;
    case Qt::Key_Escape:
        return PaletteNSViewAction::Cancel;
    default:
        break;
    }
    // From here on a modifier means no command, so Shift with an arrow still extends the selection
    // in QLineEdit.
    if (modifiers != Qt::NoModifier)
        return std::nullopt;
    switch (event.key()) {
    case Qt::Key_Backspace:
        return PaletteNSViewAction::Delete;
    case Qt::Key_Up:
        return PaletteNSViewAction::MoveUp;
    case Qt::Key_Down:
        return PaletteNSViewAction::MoveDown;
    case Qt::Key_Right:
        return PaletteNSViewAction::MoveRight;
    case Qt::Key_Left:
        return PaletteNSViewAction::MoveLeft;
    default:
        return std::nullopt;
    }
}

PaletteTextField::PaletteTextField(QWidget *parent) : QLineEdit(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt emits textEdited for the user's changes but not for setText(), so refresh() does not mark
    // the field as edited.
    connect(this, &QLineEdit::textEdited, this, [this] { m_edited = true; });
    applyControlSize();
    m_sizeToken = PaletteControlStyle::currentSize().observe([this](PaletteControlStyle::Size) { applyControlSize(); });
}

void PaletteTextField::applyControlSize()
{
    QFont f = font();
    f.setPointSizeF(PaletteControlStyle::fontPointSize(PaletteControlStyle::currentSize().get()));
    setFont(f);
}

void PaletteTextField::setTextBinding(ControlBinding<QString> text)
{
    m_text = std::move(text);
    m_textToken = m_text.observe([this](const QString &) {
        // Text being typed stays until the edit ends.
        if (!m_edited)
            refresh();
    });
    m_edited = false;
    refresh();
}

void PaletteTextField::unbind()
{
    // The observer goes before the binding it reads. Lowering the flag matters too: a later loss
    // of focus would otherwise write to the emptied binding.
    m_textToken.remove();
    m_text = {};
    m_onCommand = {};
    m_edited = false;
}

void PaletteTextField::setResetButton(bool resetButton)
{
    if (m_resetButton == resetButton)
        return;
    m_resetButton = resetButton;
    // Without tracking, Qt sends moves only while a button is held, and the cursor would not
    // change on plain hovering.
    setMouseTracking(resetButton);
    setTextMargins(0, 0, resetButton ? resetButtonWidth : 0, 0);
}

std::pair<QRect, QRect> PaletteTextField::drawingRects(const QRect &frame)
{
    // A frame 100 wide from x = 0 gives text from 0 to 89 and a button from 90 to 99. A frame
    // narrower than the strip becomes all button, with an empty text area.
    const int slice = std::min(resetButtonWidth, frame.width());
    QRect text = frame;
    text.setRight(frame.right() - slice);
    QRect button = frame;
    button.setLeft(frame.right() - slice + 1);
    return {text, button};
}

void PaletteTextField::replaceEditedText(const QString &text)
{
    setText(text);
    m_edited = true;
}

void PaletteTextField::refresh()
{
    const QString shown = m_text.value();
    // Skipping equal text spares the caret and the undo history, which setText() resets.
    if (shown != text())
        setText(shown);
}

void PaletteTextField::commitEditing()
{
    if (!m_edited)
        return;
    // Lowered before the write, so the observer may show what the owner made of the text, and a
    // commit that arrives during the write does nothing.
    m_edited = false;
    m_text.setValue(text());
    refresh();
}

void PaletteTextField::abortEditing()
{
    m_edited = false;
    refresh();
}

bool PaletteTextField::offer(PaletteNSViewAction action)
{
    return m_onCommand && m_onCommand(action, this);
}

bool PaletteTextField::event(QEvent *event)
{
    // A field in an attached popover (or a disabled one) does not take the keyboard.
    if (event->type() == QEvent::FocusIn && (!isEnabled() || !containerAcceptsFirstResponder(this))) {
        clearFocus();
        return true;
    }
    // Tab and Backtab would move the focus before keyPressEvent() sees them.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            if (const auto action = paletteNSViewActionForKey(*key); action && offer(*action)) {
                event->accept();
                return true;
            }
            // With the command declined, the edit is written here before QLineEdit::event() goes
            // on to move the focus.
            commitEditing();
        }
    }
    return QLineEdit::event(event);
}

void PaletteTextField::keyPressEvent(QKeyEvent *event)
{
    const bool command = event->modifiers() & Qt::ControlModifier;
    if (command && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Ctrl-Return ends the edit at once, without asking the handlers.
        commitEditing();
        selectAll();
        event->accept();
        return;
    }
    const auto action = paletteNSViewActionForKey(*event);
    // Aborted before the offer, so the handler finds the bound text already restored.
    if (action == PaletteNSViewAction::Cancel)
        abortEditing();
    if (action && offer(*action)) {
        event->accept();
        return;
    }
    // The key translation above does not yield Paste, so it stands here for "no command" and leads
    // to the default branch.
    switch (action.value_or(PaletteNSViewAction::Paste)) {
    case PaletteNSViewAction::Newline:
        commitEditing();
        selectAll();
        event->accept();
        return;
    case PaletteNSViewAction::Cancel:
        // Accepted even when the handler declines, so Escape does not travel on to a parent that
        // might close on it.
        event->accept();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void PaletteTextField::focusOutEvent(QFocusEvent *event)
{
    // Comes before the base class, whose editingFinished signal then finds the text already
    // committed.
    commitEditing();
    QLineEdit::focusOutEvent(event);
}

void PaletteTextField::mouseMoveEvent(QMouseEvent *event)
{
    if (m_resetButton) {
        const bool overButton = drawingRects(rect()).second.contains(event->position().toPoint());
        setCursor(overButton ? Qt::ArrowCursor : Qt::IBeamCursor);
    }
    QLineEdit::mouseMoveEvent(event);
}

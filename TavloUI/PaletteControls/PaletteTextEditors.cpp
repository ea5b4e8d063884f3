/*
 * Holds three text editors that show a bound value and write the user's changes back. The two
 * plain text editors write on each text change and raise m_refreshing while they load text from
 * the binding, so that loading is not taken for typing. The outline row field leaves writing to
 * its base class, which commits text marked as edited; it sets that mark itself just before the
 * base class sees the end of an edit. Being enabled or not also decides the look of the first two
 * and whether the third is read-only.
 */
#include "PaletteTextEditors.h"

#include "PaletteColors.h"

#include <TavloUI/Controls/SmallControls.h>

#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextCursor>
#include <QtWidgets/QVBoxLayout>

namespace {

/// The editors show light text fields whatever the appearance; disabled ones dim their text.
void applyEditorColors(QWidget *editor, bool enabled)
{
    const QPalette light = PaletteColors::lightPalette();
    QPalette p = editor->palette();
    const QColor text = enabled ? light.color(QPalette::Text) : PaletteColors::placeholderText(light);
    const QColor base = enabled ? PaletteColors::controlBackground(light) : PaletteColors::controlBackgroundDisabled(light);
    // All three groups get the same colours, because the choice was already made from `enabled`;
    // otherwise the look would also depend on which group Qt paints with.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Base, base);
    }
    editor->setPalette(p);
}

} // namespace

URLAcceptingTextEditor::URLAcceptingTextEditor(ControlBinding<MultipleValues<QString>> string,
                                               std::function<void()> action, QWidget *parent)
    : QPlainTextEdit(parent), m_string(std::move(string)), m_action(std::move(action))
{
    setAcceptDrops(true);
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText() in refresh() emits textChanged as well. Without this test, showing a
        // mixed value, which appears as empty text, would write that empty text over the differing
        // values.
        if (!m_refreshing)
            m_string.setValue(MultipleValues<QString>::one(toPlainText()));
    });
    m_token = m_string.observe([this](const MultipleValues<QString> &) { refresh(); });
    applyEnabledLook();
    refresh();
}

void URLAcceptingTextEditor::refresh()
{
    // A value that is not single gives no string here and is shown as empty text below.
    const std::optional<QString> wanted = m_string.value().singleValue();
    // When the binding reports text that was just typed, it equals what is shown. Setting it again
    // would move the caret to the start and clear the undo history.
    if (wanted && *wanted == toPlainText())
        return;
    m_refreshing = true;
    applyEditorColors(this, isEnabled());
    setPlainText(wanted.value_or(QString()));
    m_refreshing = false;
    // Return asks for this selection, but it waits for the next text from the binding that differs
    // from the one shown, since equal text has already returned above.
    if (m_selectAll) {
        selectAll();
        m_selectAll = false;
    }
}

void URLAcceptingTextEditor::applyEnabledLook()
{
    setFrameShape(isEnabled() ? QFrame::Box : QFrame::NoFrame);
}

void URLAcceptingTextEditor::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    // The border follows at once; the colours change with the next text.
    if (event->type() == QEvent::EnabledChange)
        applyEnabledLook();
}

void URLAcceptingTextEditor::keyPressEvent(QKeyEvent *event)
{
    // Shift with Return falls through to the base class, which breaks the line.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !(event->modifiers() & Qt::ShiftModifier)) {
        // Written before the action runs, so an action that reads the value finds the text on
        // screen.
        m_string.setValue(MultipleValues<QString>::one(toPlainText()));
        if (m_action)
            m_action();
        m_selectAll = true;
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool URLAcceptingTextEditor::acceptDrop(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return false;
    // Invalid URLs are passed over and the first valid one wins. Its encoded form is used, so a
    // space in a path arrives as %20.
    for (const QUrl &url : data->urls()) {
        if (!url.isValid())
            continue;
        const QString text = url.toString(QUrl::FullyEncoded);
        setPlainText(text);
        m_string.setValue(MultipleValues<QString>::one(text));
        return true;
    }
    return false;
}

void URLAcceptingTextEditor::dragEnterEvent(QDragEnterEvent *event)
{
    // The drag is judged by the presence of URLs alone; whether one of them is valid is settled at
    // the drop, which may still refuse.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void URLAcceptingTextEditor::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void URLAcceptingTextEditor::dropEvent(QDropEvent *event)
{
    // Only a URL is taken, and a drop without one is refused, so its source keeps its data.
    if (acceptDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

ActionScriptEditor::ActionScriptEditor(ControlBinding<ScriptText> scriptText, std::function<void()> checkSyntax,
                                       QWidget *parent)
    : QWidget(parent), m_scriptText(std::move(scriptText)), m_editor(new VTActionTextView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
    m_editor->setCheckSyntax(std::move(checkSyntax));
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        if (m_refreshing)
            return;
        // Starts from the current value and replaces its text alone, so an insertion waiting there
        // is carried along instead of being lost.
        ScriptText script = m_scriptText.value();
        script.text = m_editor->toPlainText();
        m_scriptText.setValue(script);
    });
    m_token = m_scriptText.observe([this](const ScriptText &) { refresh(); });
    refresh();
}

void ActionScriptEditor::refresh()
{
    applyEditorColors(m_editor, isEnabled());
    m_editor->setFrameShape(isEnabled() ? QFrame::Box : QFrame::NoFrame);
    const ScriptText script = m_scriptText.value();
    if (script.insertion) {
        // The insertion goes in at the caret (replacing a selection) and is used up.
        m_refreshing = true;
        // m_refreshing keeps the textChanged of this insertion from writing a value that still
        // holds the insertion, which would be inserted again by the next refresh.
        m_editor->textCursor().insertText(*script.insertion);
        m_refreshing = false;
        // Clearing the insertion is what makes it happen once. With "ab" in the editor, the caret
        // after "a" and "X" to insert, this writes "aXb" and no insertion; a refresh set off by
        // the write then finds equal text and leaves the editor's text alone.
        m_scriptText.setValue(ScriptText{m_editor->toPlainText(), std::nullopt});
        return;
    }
    // Equal text is left in place, so typing that comes back through the binding does not disturb
    // the caret.
    if (script.text != m_editor->toPlainText()) {
        m_refreshing = true;
        m_editor->setPlainText(script.text);
        m_refreshing = false;
    }
}

void ActionScriptEditor::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        refresh();
}

PaletteOutlineRowTextView::PaletteOutlineRowTextView(ControlBinding<QString> text, const QString &placeholderText,
                                                     bool outlineRowSelected, CommandHandler onCommand,
                                                     QWidget *parent)
    : PaletteTextField(parent), m_rowIsSelected(outlineRowSelected)
{
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::transparent);
    setPalette(p);
    setPlaceholderText(placeholderText);
    setCommandHandler(std::move(onCommand));
    // Replaces the strong focus policy set by the base class, so neither Tab nor a click gives the
    // keyboard to the field of an unselected row.
    setFocusPolicy(m_rowIsSelected ? Qt::StrongFocus : Qt::NoFocus);
    setTextBinding(std::move(text));
    // While the field has focus, configure() is held back, as it would send the caret to the start
    // after each typed character.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!hasFocus())
            configure();
    });
    // The first text was set before the connection above existed, so its tooltip and caret
    // position are set up here.
    configure();
}

QString PaletteOutlineRowTextView::tooltipText(const QString &name)
{
    if (name.isEmpty())
        return QString();
    QStringList lines;
    QString line;
    for (const QChar c : name) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            lines << line;
            line.clear();
        } else {
            line += c;
        }
    }
    // The last line has no break after it, so the loop leaves it to be added here; a name without
    // breaks gives one line.
    lines << line;
    const QString ellipsis = QStringLiteral("\u2026");
    // Six lines become the first five and a sixth that holds just the ellipsis.
    if (lines.size() > 5) {
        lines = lines.mid(0, 5);
        lines << ellipsis;
    }
    for (QString &each : lines) {
        // A line of 31 characters keeps its first 30 and gains the ellipsis; one of exactly 30
        // stays whole.
        if (each.size() > 30)
            each = each.left(30) + ellipsis;
    }
    return lines.join(QLatin1Char('\n'));
}

void PaletteOutlineRowTextView::configure()
{
    setReadOnly(!isEnabled());
    setToolTip(tooltipText(text()));
    // A name too long for its row shows its beginning while it is not edited.
    setCursorPosition(0);
}

// Puts the same text back through replaceEditedText() to raise the edited flag, without which
// commitEditing() would return and write nothing. An unbound field is left alone, having nowhere
// to write.
void PaletteOutlineRowTextView::markEnded()
{
    // Every end of editing writes the name, changed or not.
    if (!isEdited() && textBinding().isValid())
        replaceEditedText(text());
}

bool PaletteOutlineRowTextView::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The mark must be set before the base class handles the key, because that is where the
        // commit happens. Escape is left out, as it drops the edit.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab)
            markEnded();
    }
    return PaletteTextField::event(event);
}

void PaletteOutlineRowTextView::focusOutEvent(QFocusEvent *event)
{
    // Marked before the base class commits on loss of focus. configure() follows the commit and is
    // called directly, because text that comes back unchanged emits no textChanged and the caret
    // would stay where editing left it.
    markEnded();
    PaletteTextField::focusOutEvent(event);
    configure();
}

void PaletteOutlineRowTextView::mousePressEvent(QMouseEvent *event)
{
    // The click of an unselected row selects the row; it does not start editing.
    if (!m_rowIsSelected) {
        // An ignored press goes on to the parent widget.
        event->ignore();
        return;
    }
    PaletteTextField::mousePressEvent(event);
}

void PaletteOutlineRowTextView::changeEvent(QEvent *event)
{
    PaletteTextField::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !hasFocus())
        configure();
}

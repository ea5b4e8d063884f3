/*
 * Draws a centred prompt over the editor's own painting while one flag is set. The flag is derived
 * from the read-only state, the focus and whether the document is empty; changes to these, and
 * painting itself, lead to updateClickString().
 */
#include "VTNotesTextView.h"

#include <Vanta/VFLocalization.h>

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

VTNotesTextView::VTNotesTextView(QWidget *parent) : QTextEdit(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QTextEdit::textChanged, this, &VTNotesTextView::updateClickString);
    updateClickString();
}

QString VTNotesTextView::clickString()
{
    return VFLocalizedString("Localizable", "Click to add a note");
}

void VTNotesTextView::updateClickString()
{
    bool showing = true;
    if (!isReadOnly())
        showing = !hasFocus() && document()->isEmpty();
    // Needed because paintEvent() calls this method: an unconditional update() would schedule
    // another repaint from every paint.
    if (showing == m_showingClickString)
        return;
    m_showingClickString = showing;
    viewport()->update();
}

void VTNotesTextView::paintEvent(QPaintEvent *event)
{
    updateClickString();
    QTextEdit::paintEvent(event);
    if (!m_showingClickString)
        return;
    // A QTextEdit shows its content in the viewport, so the prompt has to be painted there and not
    // on the widget itself.
    QPainter painter(viewport());
    QFont font = QApplication::font("QLabel");
    font.setPointSizeF(12);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect(), Qt::AlignCenter | Qt::TextWordWrap, clickString());
}

void VTNotesTextView::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    updateClickString();
}

void VTNotesTextView::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    updateClickString();
}

void VTNotesTextView::mousePressEvent(QMouseEvent *event)
{
    if (QWidget *top = window()) {
        top->raise();
        top->activateWindow();
    }
    QTextEdit::mousePressEvent(event);
    viewport()->update();
}

void VTNotesTextView::changeEvent(QEvent *event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::ReadOnlyChange)
        updateClickString();
}

#include "EditableTitlePopUpButton.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionToolButton>

#include <algorithm>

namespace {
/// The field stands this far left of the title, so that its text starts where the title did.
constexpr int FieldShift = 2;
} // namespace

EditableTitlePopUpButton::EditableTitlePopUpButton(QWidget *parent) : QToolButton(parent) {}

void EditableTitlePopUpButton::resetSizeBasedOnTitle()
{
    resize(fontMetrics().horizontalAdvance(text()) + TitleAllowance, height());
}

void EditableTitlePopUpButton::setTitle(const QString &title)
{
    setText(title);
    resetSizeBasedOnTitle();
}

void EditableTitlePopUpButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::AltModifier)) {
        beginTitleEditing();
        event->accept();
        return;
    }
    QToolButton::mousePressEvent(event);
}

void EditableTitlePopUpButton::beginTitleEditing()
{
    QWidget *row = parentWidget();
    if (!row || m_editor)
        return;
    // Another field's editing ends first.
    if (QWidget *top = window())
        top->setFocus(Qt::OtherFocusReason);
    auto *editor = new QLineEdit(row);
    editor->setObjectName(QStringLiteral("titleEditor"));
    editor->setFont(font());
    editor->setText(text());
    editor->setFrame(false);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const QRect title = style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, this);
    m_lastFieldEditorFrame = QRect(mapTo(row, title.topLeft()) - QPoint(FieldShift, 0), title.size());
    editor->setGeometry(m_lastFieldEditorFrame);
    editor->setMinimumSize(m_lastFieldEditorFrame.size());
    connect(editor, &QLineEdit::textChanged, this, &EditableTitlePopUpButton::fieldEditorTextChanged);
    connect(editor, &QLineEdit::editingFinished, this, &EditableTitlePopUpButton::textDidEndEditing);
    m_editor = editor;
    editor->show();
    editor->raise();
    editor->selectAll();
    editor->setFocus(Qt::MouseFocusReason);
}

void EditableTitlePopUpButton::fieldEditorTextChanged()
{
    QWidget *row = parentWidget();
    if (!m_editor || !row)
        return;
    // The field grows with its text, never past the row's right edge nor below its first size.
    const int maximum = row->width() - m_lastFieldEditorFrame.x();
    const int wanted = m_editor->fontMetrics().horizontalAdvance(m_editor->text()) + 2 * m_editor->fontMetrics().averageCharWidth();
    const int width = std::clamp(wanted, m_editor->minimumWidth(), std::max(maximum, m_editor->minimumWidth()));
    const QRect frame(m_lastFieldEditorFrame.topLeft(), QSize(width, m_lastFieldEditorFrame.height()));
    row->update(frame.united(m_lastFieldEditorFrame));
    m_editor->setGeometry(frame);
    m_lastFieldEditorFrame = frame;
}

void EditableTitlePopUpButton::textDidEndEditing()
{
    if (!m_editor)
        return;
    QLineEdit *editor = m_editor;
    m_editor = nullptr;
    editor->disconnect(this);
    const QString title = editor->text();
    editor->hide();
    editor->deleteLater();
    setTitle(title);
    Q_EMIT titleEdited(title);
}

#pragma once
// A pop-up button whose title can be edited in place: an Alt-click opens a field over the
// title, which grows with the text up to the end of the row; when editing ends the title takes
// the text, the button takes the title's width, and `titleEdited` tells the owner.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>


class VANTATAVLOAPP_EXPORT EditableTitlePopUpButton : public QToolButton
{
    Q_OBJECT

public:
    /// The room the button keeps around its title: arrow, margins.
    static constexpr int TitleAllowance = 55;

    explicit EditableTitlePopUpButton(QWidget *parent = nullptr);

    /// Makes the button as wide as its title plus the allowance; position and height stay.
    void resetSizeBasedOnTitle();
    /// Sets the title and the width that goes with it.
    void setTitle(const QString &title);

    /// Opens the in-place field over the title (what an Alt-click does).
    void beginTitleEditing();
    /// The open field, or null.
    QLineEdit *titleEditor() const { return m_editor; }
    /// The field's frame at its last change (parent coordinates).
    QRect lastFieldEditorFrame() const { return m_lastFieldEditorFrame; }

signals:
    /// The title was edited in place; the button already shows it.
    void titleEdited(const QString &title);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void fieldEditorTextChanged();
    void textDidEndEditing();

    QPointer<QLineEdit> m_editor;
    QRect m_lastFieldEditorFrame;
};

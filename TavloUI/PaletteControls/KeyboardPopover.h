#pragma once
// The numeric keypad of unit fields: a working copy of the field's text edited with digit,
// point and delete keys, or typed in a text field; minus and plus step the field; the check
// mark writes the working copy to the field and closes. The field reads the text itself.

#include "ControlBinding.h"

#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QWidget>

#include <functional>

class QLineEdit;
class QPushButton;
class QStackedWidget;

class TAVLOUI_EXPORT KeyboardPopover : public QWidget
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void(bool tenfold)> increment;
        std::function<void(bool tenfold)> decrement;
        std::function<void()> dismiss;
    };

    KeyboardPopover(ControlBinding<QString> digitsToEdit, Actions actions,
                    const QString &multipleValuesPlaceholder = QString(), QWidget *parent = nullptr);

    QString inProcessString() const { return m_inProcess; }
    bool isTextFieldShown() const { return m_textFieldShown; }

    /// The keys, as their buttons run them.
    void pressCharacter(QChar c);
    void pressDelete();
    void pressMinus();
    void pressPlus();
    void confirm();
    void showKeypad();
    void showTextField();

private:
    void setInProcess(const QString &text);

    ControlBinding<QString> m_digits;
    Actions m_actions;
    QString m_inProcess;
    bool m_textFieldShown = true;
    bool m_shouldClearValue = false;
    QStackedWidget *m_modes = nullptr;
    QLineEdit *m_textField = nullptr;
    QPushButton *m_display = nullptr;
    NotificationToken m_token;
};

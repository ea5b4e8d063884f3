#pragma once
// A modal window asking for a document's password: the file's icon, a title saying which
// document it is for, a password field, the password's hint when the options ask for one, and
// OK and Cancel. What is typed is taken once, as a VFPassword, and the field is emptied.

#include <Vanta/VFCMSKeySource.h>

#include <QtWidgets/QDialog>

class QLabel;
class QLineEdit;

class VAPassphrasePrompt : public QDialog
{
    Q_OBJECT

public:
    enum Option {
        NoOptions = 0,
        ShowsHint = 16, ///< a hint row under the password field
    };
    /// What runModal answers for OK.
    static constexpr int ConfirmedResponse = 1;

    explicit VAPassphrasePrompt(int options, QWidget *parent = nullptr);
    ~VAPassphrasePrompt() override;

    QLabel *titleField() const { return m_titleField; }
    QLabel *iconView() const { return m_iconView; }
    QLineEdit *passwordField() const { return m_passwordField; }
    void setHint(const QString &hint);

    /// Shows the prompt modally; ConfirmedResponse for OK, 0 otherwise.
    int runModal();
    /// The password typed; the field is emptied.
    VFPassword takePassword();

private:
    QLabel *m_iconView;
    QLabel *m_titleField;
    QLineEdit *m_passwordField;
    QLabel *m_hintField = nullptr;
};

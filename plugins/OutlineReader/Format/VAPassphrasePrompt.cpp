/*
 * Builds a modal password dialog and hands over what was typed. The options given to the
 * constructor decide whether a hint row exists; the caller then fills in title, icon and hint,
 * runs the dialog, and takes the password after a confirmed answer. The text stays in the field
 * until it is taken or the dialog is destroyed.
 */
#include "VAPassphrasePrompt.h"

#include "OutlineStrings.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

VAPassphrasePrompt::VAPassphrasePrompt(int options, QWidget *parent)
    : QDialog(parent),
      m_iconView(new QLabel(this)),
      m_titleField(new QLabel(this)),
      m_passwordField(new QLineEdit(this))
{
    setObjectName(QStringLiteral("VAPassphrasePrompt"));
    setWindowTitle(QCoreApplication::applicationName());
    setModal(true);
    m_iconView->setObjectName(QStringLiteral("icon"));
    m_iconView->setFixedSize(64, 64);
    m_iconView->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_titleField->setObjectName(QStringLiteral("title"));
    m_titleField->setWordWrap(true);
    // Plain text, so that markup in a title shows as written; the hint below gets the same
    // treatment.
    m_titleField->setTextFormat(Qt::PlainText);
    QFont bold = m_titleField->font();
    bold.setBold(true);
    m_titleField->setFont(bold);
    m_passwordField->setObjectName(QStringLiteral("password"));
    m_passwordField->setEchoMode(QLineEdit::Password);
    m_passwordField->setMinimumWidth(260);

    auto *fields = new QFormLayout;
    fields->addRow(OutlineStrings::tr("Password:"), m_passwordField);
    // Without this option m_hintField stays null, and setHint has to allow for that.
    if (options & ShowsHint) {
        m_hintField = new QLabel(this);
        m_hintField->setObjectName(QStringLiteral("hint"));
        m_hintField->setWordWrap(true);
        m_hintField->setTextFormat(Qt::PlainText);
        fields->addRow(OutlineStrings::tr("Hint:"), m_hintField);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *column = new QVBoxLayout;
    column->addWidget(m_titleField);
    column->addLayout(fields);
    column->addStretch();
    auto *row = new QHBoxLayout;
    row->addWidget(m_iconView);
    row->addLayout(column, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    m_passwordField->setFocus();
}

VAPassphrasePrompt::~VAPassphrasePrompt()
{
    // The child widgets are deleted by the base class after this body, so the field still exists
    // here.
    m_passwordField->clear();
}

void VAPassphrasePrompt::setHint(const QString &hint)
{
    if (m_hintField)
        m_hintField->setText(hint);
}

int VAPassphrasePrompt::runModal()
{
    // Closing the window or pressing Escape counts as rejected too, and gives 0.
    return exec() == QDialog::Accepted ? ConfirmedResponse : 0;
}

VFPassword VAPassphrasePrompt::takePassword()
{
    // Copied before the field is cleared; a second call without new typing therefore yields a
    // password made from empty text.
    QString text = m_passwordField->text();
    m_passwordField->clear();
    return VFPassword::fromText(text);
}

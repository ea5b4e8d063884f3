/*
 * Builds a dialog that asks for a symbol's name and keeps the field, the stored name and the
 * Create button in step. Typing and calls from code both go through setReferenceObjectName, which
 * stores the name, updates the field and then settles the button through setEnableCreateButton.
 * The two buttons only accept or reject the dialog, so the name has to be read from it by the
 * caller.
 */
#include "ReferenceObjectNameAlert.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

ReferenceObjectNameAlert::ReferenceObjectNameAlert(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("referenceObjectNameAlert"));
    setWindowTitle(tr("Create Symbol"));
    auto *message = new QLabel(tr("Create Symbol"), this);
    QFont bold = message->font();
    bold.setBold(true);
    message->setFont(bold);
    auto *informative = new QLabel(tr("This will replace the selection with an instance of a new symbol. You can edit an "
                                      "instance to customize it, or edit the symbol to update all instances at once."),
                                   this);
    informative->setWordWrap(true);

    // The name row: a label and the field, the field at least 145 wide.
    auto *label = new QLabel(QStringLiteral("Name:"), this);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("referenceObjectName"));
    m_field->setMinimumWidth(145);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(label, 0, Qt::AlignBaseline);
    row->addWidget(m_field, 1, Qt::AlignBaseline);
    // textEdited fires for typing but not for setText, so the setter can write to the field
    // without being called again.
    connect(m_field, &QLineEdit::textEdited, this, &ReferenceObjectNameAlert::setReferenceObjectName);

    m_create = new QPushButton(QStringLiteral("Create"), this);
    m_create->setObjectName(QStringLiteral("createButton"));
    m_create->setDefault(true);
    // Matches the empty name and the false m_enableCreate the dialog starts with.
    m_create->setEnabled(false);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(m_create, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(m_create);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(message);
    layout->addWidget(informative);
    layout->addLayout(row);
    layout->addLayout(buttons);
}

void ReferenceObjectNameAlert::setReferenceObjectName(const QString &name)
{
    if (name != m_name) {
        m_name = name;
        // While the user types, the field already holds this text; setting it again would throw
        // the cursor to the end.
        if (m_field->text() != name)
            m_field->setText(name);
        emit referenceObjectNameChanged(name);
    }
    // Decided even when the name is unchanged. Three spaces trim to nothing and disable Create,
    // while " Box" enables it and is stored with its leading space.
    setEnableCreateButton(!name.trimmed().isEmpty());
}

void ReferenceObjectNameAlert::setEnableCreateButton(bool enable)
{
    // The button is set even when the flag stays the same, but the signal is sent only for a real
    // change.
    m_create->setEnabled(enable);
    if (enable == m_enableCreate)
        return;
    m_enableCreate = enable;
    emit enableCreateButtonChanged(enable);
}

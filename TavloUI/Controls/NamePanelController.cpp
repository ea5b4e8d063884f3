#include "NamePanelController.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

NamePanelController::NamePanelController(QWidget *parent)
    : QDialog(parent), m_label(new QLabel(tr("Style Name:"), this)), m_field(new QLineEdit(this))
{
    setWindowTitle(tr("Name"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_field);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QDialogButtonBox::Cancel);
    m_save = buttons->addButton(tr("Save"), QDialogButtonBox::AcceptRole);
    m_save->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { done(SaveResponse); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(0); });
}

QString NamePanelController::name() const
{
    // Taken as typed: an empty or repeated name is the person's choice.
    return m_field->text();
}

QString NamePanelController::label() const
{
    return m_label->text();
}

void NamePanelController::setLabel(const QString &label)
{
    m_label->setText(label);
}

void NamePanelController::setName(const QString &name)
{
    m_field->setText(name);
}

void NamePanelController::beginSheetModalForWindow(QWidget *window, std::function<void(int response)> completion)
{
    if (window && parentWidget() != window)
        setParent(window, windowFlags());
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(this, &QDialog::finished, this, [completion = std::move(completion)](int response) {
        if (completion)
            completion(response);
    });
    open();
    m_field->setFocus();
}

#include "PaletteAlert.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace {
constexpr const char *buttonIndexProperty = "alertButtonIndex";

/// The alert's buttons in the order they were added.
std::vector<QAbstractButton *> orderedButtons(QMessageBox *alert)
{
    std::vector<QAbstractButton *> buttons;
    for (QAbstractButton *button : alert->buttons()) {
        const QVariant index = button->property(buttonIndexProperty);
        if (index.isValid()) {
            const std::size_t at = std::size_t(index.toInt());
            if (buttons.size() <= at)
                buttons.resize(at + 1, nullptr);
            buttons[at] = button;
        }
    }
    return buttons;
}
} // namespace

AlertWithAccessory::AlertWithAccessory(QWidget *anchor, const QString &messageText, ControlBinding<bool> isPresented,
                                       std::vector<AlertActionInfo> actions, const QString &message,
                                       QWidget *accessory, ControlBinding<QMessageBox *> alertBinding)
    : QObject(anchor), m_anchor(anchor), m_messageText(messageText), m_isPresented(std::move(isPresented)),
      m_actions(std::move(actions)), m_message(message), m_accessory(accessory), m_alertBinding(std::move(alertBinding))
{
    // Only changes count: a flag that starts true shows nothing yet.
    m_token = m_isPresented.observe([this](bool presented) {
        if (presented)
            present();
        else if (m_alertBinding.isValid())
            m_alertBinding.setValue(nullptr);
    });
}

void AlertWithAccessory::present()
{
    QWidget *window = m_anchor ? m_anchor->window() : nullptr;
    auto *alert = new QMessageBox(window);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setText(m_messageText);
    alert->setInformativeText(m_message);
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        QPushButton *button = alert->addButton(m_actions[i].label, QMessageBox::AcceptRole);
        button->setProperty(buttonIndexProperty, int(i));
        if (i == 0)
            alert->setDefaultButton(button);
    }
    if (m_actions.empty())
        alert->addButton(QMessageBox::Ok);
    if (m_accessory) {
        if (auto *grid = qobject_cast<QGridLayout *>(alert->layout()))
            grid->addWidget(m_accessory, grid->rowCount(), 0, 1, grid->columnCount());
    }
    m_alert = alert;
    if (m_alertBinding.isValid())
        m_alertBinding.setValue(alert);
    QObject::connect(alert, &QMessageBox::buttonClicked, this, [this, alert](QAbstractButton *button) {
        const QVariant index = button->property(buttonIndexProperty);
        if (m_accessory && m_accessory->parent() != nullptr)
            m_accessory->setParent(nullptr);
        respond(index.isValid() ? index.toInt() : -1);
        alert->close();
    });
    if (window) {
        alert->setWindowModality(Qt::WindowModal);
        alert->open();
    } else {
        alert->setWindowModality(Qt::ApplicationModal);
        alert->exec();
    }
}

void AlertWithAccessory::respond(int index)
{
    m_isPresented.setValue(false);
    // Every button runs its own action, however many there are.
    if (index >= 0 && std::size_t(index) < m_actions.size() && m_actions[std::size_t(index)].action)
        m_actions[std::size_t(index)].action();
    m_isPresented.setValue(false);
    m_alert = nullptr;
    if (m_alertBinding.isValid())
        m_alertBinding.setValue(nullptr);
}

void setTitleForButtonAtIndex(QMessageBox *alert, const QString &title, int index)
{
    if (!alert || index < 0)
        return;
    const std::vector<QAbstractButton *> buttons = orderedButtons(alert);
    if (std::size_t(index) >= buttons.size() || !buttons[std::size_t(index)])
        return;
    buttons[std::size_t(index)]->setText(title);
    alert->adjustSize();
}

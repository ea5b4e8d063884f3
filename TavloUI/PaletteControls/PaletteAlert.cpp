#include "PaletteAlert.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDialogButtonBox>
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
/// Puts `accessory` into `alert` across its width, under its texts and above its buttons (what
/// follows the buttons, the details, moves down with them).
void insertAboveButtons(QMessageBox *alert, QWidget *accessory)
{
    auto *grid = qobject_cast<QGridLayout *>(alert->layout());
    if (!grid)
        return;
    auto *buttons = alert->findChild<QDialogButtonBox *>();
    const int buttonsAt = buttons ? grid->indexOf(buttons) : -1;
    if (buttonsAt < 0) {
        grid->addWidget(accessory, grid->rowCount(), 0, 1, grid->columnCount());
        return;
    }
    int buttonsRow = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(buttonsAt, &buttonsRow, &column, &rowSpan, &columnSpan);
    struct Placed
    {
        QLayoutItem *item;
        int row, column, rowSpan, columnSpan;
    };
    std::vector<Placed> moved;
    for (int i = grid->count() - 1; i >= 0; --i) {
        int row = 0;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        if (row >= buttonsRow)
            moved.push_back({grid->takeAt(i), row, column, rowSpan, columnSpan});
    }
    grid->addWidget(accessory, buttonsRow, 0, 1, grid->columnCount());
    for (auto it = moved.rbegin(); it != moved.rend(); ++it)
        grid->addItem(it->item, it->row + 1, it->column, it->rowSpan, it->columnSpan);
}

/// The application's one rule for a close request from the window system (the window manager's
/// close button, Alt+F4) to a message box: it is Escape pressed in the box. The box's cancelling
/// button answers it, so whatever that button does is done once, through the same signals as a
/// click; a box with no cancelling button stays up, as Escape leaves it.
class CloseRequestIsEscape : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Close || !event->spontaneous())
            return false;
        const QPointer<QMessageBox> alert = qobject_cast<QMessageBox *>(watched);
        if (!alert || !alert->isVisible())
            return false;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(alert, &escape);
        // Answered, the box has hidden itself and the close goes on (a box deleted on close is
        // deleted); unanswered, the request is refused.
        event->setAccepted(!alert || !alert->isVisible());
        return true;
    }
};

/// Every application that links this library has the rule from its start, before any box.
void closeRequestsAreEscape()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(new CloseRequestIsEscape(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(closeRequestsAreEscape)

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
        // A last button that cancels, or one said to, is the one Escape and closing the alert press.
        const QString &label = m_actions[i].label;
        const bool cancels = m_actions[i].cancels
                             || (i > 0 && i + 1 == m_actions.size()
                                 && (label == QLatin1String("Cancel") || label == QObject::tr("Cancel")));
        QPushButton *button = alert->addButton(m_actions[i].label, cancels ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
        button->setProperty(buttonIndexProperty, int(i));
        if (i == 0)
            alert->setDefaultButton(button);
        if (cancels)
            alert->setEscapeButton(button);
    }
    if (m_actions.empty())
        alert->addButton(QMessageBox::Ok);
    if (m_accessory)
        insertAboveButtons(alert, m_accessory);
    m_alert = alert;
    if (m_alertBinding.isValid())
        m_alertBinding.setValue(alert);
    QObject::connect(alert, &QMessageBox::buttonClicked, this, [this, alert](QAbstractButton *button) {
        const QVariant index = button->property(buttonIndexProperty);
        letGoOfAccessory();
        respond(index.isValid() ? index.toInt() : -1);
        alert->close();
    });
    // Ended by its owner without a button, the alert still lets go of the accessory, which its
    // owner may show again or delete, and of the flag, so that it can be shown again.
    QObject::connect(alert, &QDialog::finished, this, [this, alert] {
        if (m_alert != alert)
            return;
        letGoOfAccessory();
        respond(-1);
    });
    if (window) {
        alert->setWindowModality(Qt::WindowModal);
        alert->open();
    } else {
        alert->setWindowModality(Qt::ApplicationModal);
        alert->exec();
    }
}

void AlertWithAccessory::letGoOfAccessory()
{
    if (m_accessory && m_accessory->parent() != nullptr)
        m_accessory->setParent(nullptr);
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

#include "StencilAlert.h"

#include <TavloUI/PaletteControls/PaletteAlert.h>

#include <QtWidgets/QMessageBox>
#include <QtWidgets/QWidget>

namespace {
constexpr const char *AlertObjectName = "stencilAlert";
} // namespace

void StencilControlsAlertData::reset()
{
    title.reset();
    message.reset();
    confirmButtonTitle.reset();
    cancelButtonTitle.reset();
    action = [] {};
}

void StencilControlsAlertData::arm(const QString &newTitle, const QString &newMessage, const QString &confirm,
                                   const QString &cancel, std::function<void()> newAction)
{
    title = newTitle;
    message = newMessage;
    confirmButtonTitle = confirm;
    cancelButtonTitle = cancel;
    action = newAction ? std::move(newAction) : std::function<void()>([] {});
    // A question already up is asked again with these texts.
    display.set(false);
    display.set(true);
}

StencilAlert::StencilAlert(QWidget *area) : QObject(area), m_area(area)
{
    setObjectName(QString::fromLatin1(AlertObjectName));
    m_displayChanged = m_data.display.observe([this](bool shown) {
        if (shown)
            present();
    });
}

StencilAlert *StencilAlert::install(QWidget *area)
{
    if (!area)
        return nullptr;
    if (auto *existing = area->findChild<StencilAlert *>(QString::fromLatin1(AlertObjectName), Qt::FindDirectChildrenOnly))
        return existing;
    return new StencilAlert(area);
}

StencilAlert *StencilAlert::forWidget(const QWidget *widget)
{
    for (const QWidget *at = widget; at; at = at->parentWidget())
        if (auto *alert = at->findChild<StencilAlert *>(QString::fromLatin1(AlertObjectName), Qt::FindDirectChildrenOnly))
            return alert;
    return nullptr;
}

StencilControlsAlertData *StencilAlert::dataForWidget(const QWidget *widget)
{
    StencilAlert *alert = forWidget(widget);
    return alert ? &alert->data() : nullptr;
}

QMessageBox *StencilAlert::dialog() const
{
    return m_dialog;
}

void StencilAlert::present()
{
    // One question at a time: a new arming replaces the one on screen.
    if (m_dialog) {
        m_answered = true;
        m_dialog->close();
    }
    // Not deleted here: the old alert may be answering the button that armed this one.
    if (m_alert)
        m_alert->deleteLater();
    m_answered = false;
    const QString confirm = m_data.confirmButtonTitle.value_or(QStringLiteral("Confirm"));
    const QString cancel = m_data.cancelButtonTitle.value_or(QStringLiteral("Cancel"));
    std::vector<AlertActionInfo> actions{{confirm,
                                          [this] {
                                              m_answered = true;
                                              // The action may arm the data again; it is run on a copy.
                                              const std::function<void()> action = m_data.action;
                                              m_data.reset();
                                              m_data.display.set(false);
                                              if (action)
                                                  action();
                                          }},
                                         {cancel,
                                          [this] {
                                              m_answered = true;
                                              m_data.reset();
                                              m_data.display.set(false);
                                          },
                                          true}};
    auto presented = ControlBinding<bool>::constant(false);
    ControlBinding<QMessageBox *> shownDialog([this]() -> QMessageBox * { return m_dialog; },
                                              [this](QMessageBox *const &box) {
                                                  if (!box || box == m_dialog)
                                                      return;
                                                  m_dialog = box;
                                                  box->setObjectName(QStringLiteral("stencilConfirmation"));
                                                  connect(box, &QMessageBox::finished, this, &StencilAlert::dismissed);
                                              });
    m_alert = new AlertWithAccessory(m_area, m_data.title.value_or(QString()), presented, std::move(actions),
                                     m_data.message.value_or(QString()), nullptr, shownDialog);
    presented.setValue(true);
}

void StencilAlert::dismissed()
{
    m_dialog = nullptr;
    if (m_answered)
        return;
    // Closed without a button: nothing is done.
    m_data.reset();
    m_data.display.set(false);
}

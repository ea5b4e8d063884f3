#include "RevertThemeCommand.h"

#include "ThemeViewModel.h"

#include <TavloUI/PaletteControls/PaletteAlert.h>

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

RevertThemeCommand::RevertThemeCommand(QWidget *anchor, std::shared_ptr<ThemeViewModel> model)
    : QObject(anchor), m_model(model), m_presented(ControlBinding<bool>::constant(false))
{
    std::vector<AlertActionInfo> actions {{tr("Revert"), [weak = m_model] {
                                               if (const auto live = weak.lock())
                                                   live->revertTheme();
                                           }},
                                          {tr("Cancel"), {}}};
    m_alert = new AlertWithAccessory(anchor, QString(), m_presented, std::move(actions), QString());
    m_alert->setObjectName(QStringLiteral("revertThemeAlert"));
}

QAction *RevertThemeCommand::addTo(QMenu &menu)
{
    QAction *item = menu.addAction(tr("Revert Theme\u2026"), this, &RevertThemeCommand::showAlert);
    item->setObjectName(QStringLiteral("revertTheme"));
    const auto live = m_model.lock();
    item->setEnabled(live && live->canRevertTheme());
    return item;
}

void RevertThemeCommand::showAlert()
{
    const auto live = m_model.lock();
    if (!live || !live->canRevertTheme() || m_alert->alert())
        return;
    m_alert->setTexts(live->revertThemeTitle(), live->revertThemeMessage());
    m_presented.setValue(true);
}

QMessageBox *RevertThemeCommand::alert() const
{
    return m_alert->alert();
}

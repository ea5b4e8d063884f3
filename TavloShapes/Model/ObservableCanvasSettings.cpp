#include "ObservableCanvasSettings.h"

#include "ReadOnlyRule.h"
#include "VTModel.h"

#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/UndoManager.h>

ObservableCanvasSettings::~ObservableCanvasSettings() = default;

void ObservableCanvasSettings::registerUndo(std::function<void()> undo, const QString &actionName)
{
    UndoManager *manager = m_model ? m_model->undoManager() : nullptr;
    // Taken back in a read-only document even while registration is off (a live preview).
    if (!manager || ReadOnlyRule::takeBack(m_model->portfolio(), undo) || !manager->isUndoRegistrationEnabled())
        return;
    manager->registerUndo(this, std::move(undo));
    if (!actionName.isEmpty() && !manager->isUndoing() && !manager->isRedoing())
        manager->setActionName(actionName);
}

void ObservableCanvasSettings::settingDidChange(const char *key)
{
    const QString name = QString::fromLatin1(key);
    m_observers.notify(name);
    if (m_model)
        m_model->postModelDidChange({{QString::fromLatin1(ModelNotifications::ModelViewSettingChangeKey), name}});
}

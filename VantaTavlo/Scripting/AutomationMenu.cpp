#include "AutomationMenu.h"

#include "ScriptPlugIns.h"

#include "Documents/VTAbstractDocument.h"
#include "Shell/CommandIds.h"
#include "Shell/CommandRouter.h"

#include <Vanta/Error.h>

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

namespace AutomationMenu {

void addPlugInActions(QMenu &menu)
{
    for (const ScriptPlugIn &plugIn : ScriptPlugIns::shared().plugIns()) {
        QMenu *actions = menu.addMenu(plugIn.isLoaded() ? plugIn.displayName : plugIn.identifier);
        actions->setObjectName(QStringLiteral("plugIn:") + plugIn.identifier);
        if (!plugIn.isLoaded()) {
            QAction *error = actions->addAction(plugIn.error);
            error->setEnabled(false);
            // The item stands for the file, it is no command: the shortcut editor leaves it out.
            error->setData(plugIn.path);
            continue;
        }
        for (const QString &name : plugIn.actions) {
            QAction *action = actions->addAction(name);
            action->setObjectName(QStringLiteral("plugInAction:%1:%2").arg(plugIn.identifier, name));
            QObject::connect(action, &QAction::triggered, action, [identifier = plugIn.identifier, name] {
                Error error;
                if (!ScriptPlugIns::shared().performInFront(identifier, name, &error))
                    VTAbstractDocument::presentError(error, QApplication::activeWindow());
            });
        }
    }
}

void fill(QMenu &menu, CommandRouter &router)
{
    addPlugInActions(menu);
    QAction *separator = menu.addSeparator();
    separator->setObjectName(QStringLiteral("openScriptsSeparator"));
    QAction *open = menu.addAction(QObject::tr("Open Scripts Folder"));
    open->setObjectName(QStringLiteral("openScriptsFolderMenuItem"));
    router.bindAction(open, CommandIds::OpenScriptsFolder);
    router.attachMenu(&menu);
}

} // namespace AutomationMenu

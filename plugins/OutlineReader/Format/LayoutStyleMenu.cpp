#include "LayoutStyleMenu.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace LayoutStyleMenu {

void buildStyleMenu(QMenu &menu, QObject *target, const Action &action)
{
    const QList<QAction *> old = menu.actions();
    for (auto item = old.rbegin(); item != old.rend(); ++item) {
        menu.removeAction(*item);
        if (QMenu *submenu = (*item)->menu(); submenu && submenu->parent() == &menu)
            submenu->deleteLater();
        if ((*item)->parent() == &menu)
            (*item)->deleteLater();
    }
    for (const LayoutStyles::StyleGroup &group : LayoutStyles::layoutStyles()) {
        auto *submenu = new QMenu(group.name, &menu);
        menu.addMenu(submenu);
        for (const LayoutStyles::Style &style : group.styles) {
            QAction *item = submenu->addAction(style.title);
            item->setData(style.url);
            QObject::connect(item, &QAction::triggered, target, [action, style] { action(style); });
        }
    }
}

} // namespace LayoutStyleMenu

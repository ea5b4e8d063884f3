#include "EllipsisMenuButton.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

QToolButton *makeEllipsisMenuButton(const QString &name, std::function<void(QMenu &)> fill, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setText(QStringLiteral("\u2026"));
    button->setProperty("symbolName", QStringLiteral("ellipsis"));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    auto *menu = new QMenu(button);
    QObject::connect(menu, &QMenu::aboutToShow, button, [menu, fill = std::move(fill)] {
        menu->clear();
        fill(*menu);
    });
    button->setMenu(menu);
    return button;
}

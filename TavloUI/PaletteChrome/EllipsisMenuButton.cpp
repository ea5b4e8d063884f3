#include "EllipsisMenuButton.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QStylePainter>

void MenuButtonWithoutIndicator::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.features &= ~QStyleOptionToolButton::HasMenu;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

QToolButton *makeEllipsisMenuButton(const QString &name, std::function<void(QMenu &)> fill, QWidget *parent)
{
    auto *button = new MenuButtonWithoutIndicator(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setText(QStringLiteral("\u2026"));
    button->setProperty("symbolName", QStringLiteral("ellipsis"));
    button->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(button);
    QObject::connect(menu, &QMenu::aboutToShow, button, [menu, fill = std::move(fill)] {
        menu->clear();
        fill(*menu);
    });
    button->setMenu(menu);
    return button;
}

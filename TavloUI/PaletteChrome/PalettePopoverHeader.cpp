#include "PalettePopoverHeader.h"

#include "PaletteTabActions.h"

#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteModel.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>

PalettePopoverHeaderView::PalettePopoverHeaderView(const PalettePtr &palette, const PaletteContainerPtr &container,
                                                   const PaletteEnvironment &environment, bool showsCloseButton,
                                                   QWidget *parent)
    : QWidget(parent), m_palette(palette), m_container(container), m_environment(environment)
{
    setObjectName(QStringLiteral("palettePopoverHeader"));
    auto *row = new QHBoxLayout(this);
    const int normal = int(SpacingConstants::normal);
    row->setContentsMargins(normal, 3, normal, 0);
    row->setSpacing(0);
    if (showsCloseButton) {
        auto *close = new QToolButton;
        close->setObjectName(QStringLiteral("palettePopoverClose"));
        close->setAutoRaise(true);
        close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
        close->setProperty("symbolName", QStringLiteral("xmark.circle.fill"));
        connect(close, &QToolButton::clicked, this, [this] { window()->close(); });
        row->addWidget(close);
    } else {
        row->addSpacing(14);
    }
    row->addStretch(1);
    auto *icon = new QLabel;
    icon->setPixmap(PaletteTypes::image(palette->type()).pixmap(14, 14));
    row->addWidget(icon);
    row->addSpacing(int(SpacingConstants::small));
    auto *title = new QLabel(palette->title());
    title->setObjectName(QStringLiteral("palettePopoverTitle"));
    row->addWidget(title);
    row->addStretch(1);
    auto *menuButton = new QToolButton;
    menuButton->setObjectName(QStringLiteral("palettePopoverMenu"));
    menuButton->setAutoRaise(true);
    menuButton->setText(QStringLiteral("\u2026"));
    menuButton->setProperty("symbolName", QStringLiteral("ellipsis"));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    menuButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    auto *menu = new QMenu(menuButton);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        fillMenu(*menu);
    });
    menuButton->setMenu(menu);
    row->addWidget(menuButton);
}

void PalettePopoverHeaderView::fillMenu(QMenu &menu) const
{
    if (PaletteTypes::hasMediumMode(m_palette->type()))
        PaletteTabActions::addDisplayModeChoices(menu, m_palette, m_container);
    PaletteGroupPtr holder;
    for (const PaletteGroupPtr &group : m_container->paletteGroups())
        if (group->palettes().contains(m_palette))
            holder = group;
    PaletteModel *model = m_environment.paletteModel;
    if (!holder || !model)
        return;
    menu.addSeparator();
    QAction *open = menu.addAction(QCoreApplication::translate("PalettePopoverHeaderView", "Open Palette in New Window",
                                                               "open palette in new window action"));
    const PalettePtr palette = m_palette;
    const QUuid groupId = holder->id();
    const QUuid containerId = m_container->id();
    const PaletteEnvironment env = m_environment;
    connect(open, &QAction::triggered, open, [palette, groupId, containerId, model, env] {
        const PaletteWindowData record = model->windowData(PaletteGroup::make({palette}));
        if (PaletteWindowPresenter *presenter = PaletteModel::windowPresenter())
            presenter->openWindow(record, *model, env.viewModel, std::nullopt);
        model->remove({palette}, groupId, containerId);
        if (env.windowController)
            env.windowController->closeAllPopovers();
    });
}

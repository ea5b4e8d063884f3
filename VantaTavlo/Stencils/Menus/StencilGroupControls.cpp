/*
 * Prepares the button and its empty menu: the anchor falls back to the button itself, an alert is
 * installed if the anchor has none, and each aboutToShow refills the menu from the environment as
 * it stands then.
 */
#include "StencilGroupControls.h"

#include "StencilAlert.h"
#include "StencilMenu.h"

#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/Palettes/PaletteConstants.h>

#include <QtWidgets/QMenu>

StencilGroupControls::StencilGroupControls(StencilMenuEnvironment environment, QWidget *parent)
    : QToolButton(parent), m_environment(std::move(environment))
{
    setObjectName(QStringLiteral("stencilMoreButton"));
    setIcon(InspectorRows::picture(QStringLiteral("ellipsis.circle")));
    setFixedWidth(int(PaletteConstants::gearButtonWidth));
    setToolTip(tr("More"));
    setAutoRaise(true);
    setPopupMode(QToolButton::InstantPopup);
    setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    if (!m_environment.anchor)
        m_environment.anchor = this;
    if (!StencilAlert::forWidget(m_environment.anchor))
        StencilAlert::install(this);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("stencilMoreMenu"));
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        // Filling only appends, so without this the items of the previous opening would stay in
        // the menu.
        menu->clear();
        StencilMenu::fillMoreMenu(*menu, m_environment);
    });
    setMenu(menu);
}

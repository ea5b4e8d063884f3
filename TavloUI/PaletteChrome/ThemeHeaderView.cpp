#include "ThemeHeaderView.h"

#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/Inspectors/Themes/ThemeStyleButton.h>
#include <TavloUI/Inspectors/Themes/ThemeViewModel.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Palettes/PaletteConstants.h>

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

ThemeHeaderView::ThemeHeaderView(std::shared_ptr<ThemeViewModel> theme, QWidget *parent)
    : QWidget(parent), m_theme(std::move(theme))
{
    setObjectName(QStringLiteral("themeHeaderView"));
    QVBoxLayout *column = InspectorRows::column(SpacingConstants::normal);
    setLayout(column);
    QHBoxLayout *top = InspectorRows::row(SpacingConstants::normal);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("contextThemeHeader"));
    top->addWidget(m_title);
    top->addStretch(1);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("themeHeaderGearMenu"));
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillGearMenu(*menu); });
    m_gear = InspectorRows::secondaryGearButton(menu, QStringLiteral("themeHeaderGearButton"));
    top->addWidget(m_gear);
    column->addLayout(top);

    m_description = new QLabel;
    m_description->setObjectName(QStringLiteral("themeHeaderDescription"));
    m_description->setTextFormat(Qt::PlainText);
    m_description->setWordWrap(true);
    QPalette colors = m_description->palette();
    colors.setColor(QPalette::WindowText, PaletteColors::secondaryLabel(colors));
    m_description->setPalette(colors);
    QFont small = m_description->font();
    small.setPointSizeF(PaletteConstants::iconFontSize(PaletteControlSize::small));
    m_description->setFont(small);
    column->addWidget(m_description);
    if (m_theme)
        m_selectionToken = m_theme->observeThemeStyleSelection([this](const std::optional<ThemeStyle> &) { refresh(); });
    refresh();
}

void ThemeHeaderView::refresh()
{
    m_title->setText(tr("Canvas Style: %1").arg(m_theme ? m_theme->inspectedThemeGraphicTitle() : QString()));
    m_description->setText(m_theme ? m_theme->inspectedThemeGraphicDescription() : QString());
}

QMenu *ThemeHeaderView::filledGearMenu()
{
    QMenu *menu = m_gear->menu();
    fillGearMenu(*menu);
    return menu;
}

void ThemeHeaderView::fillGearMenu(QMenu &menu)
{
    menu.clear();
    if (m_theme && m_theme->themeStyleSelection())
        ThemeButtonMenu::fill(menu, m_theme, *m_theme->themeStyleSelection());
}

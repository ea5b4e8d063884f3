/*
 * Builds the small parts that inspector palettes are put together from: pictures, rows and columns
 * without margins, gear menus, help rows and the outer grid. The functions keep no state and hand
 * back new objects, many of them without a parent, which the caller must place in a layout or
 * widget that takes them over. Both filled gear buttons go through one template, so their menus
 * behave alike.
 */
#include "InspectorRows.h"

#include <TavloUI/Controls/ApplicationHelp.h>
#include <TavloUI/Controls/InkedPicture.h>
#include <TavloUI/PaletteChrome/EllipsisMenuButton.h>
#include <TavloUI/PaletteControls/PaletteButtons.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Palettes/PaletteConstants.h>

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

namespace InspectorRows {

QIcon picture(const QString &name)
{
    return InkedPicture::palettePicture(name);
}

QIcon picture(const QString &name, const QColor &ink)
{
    return InkedPicture::palettePicture(name, ink);
}

QLabel *pictureLabel(const QString &name, const QString &prefix)
{
    auto *label = new QLabel;
    label->setObjectName(prefix + QLatin1Char('.') + name);
    label->setPixmap(picture(name).pixmap(16, 16));
    return label;
}

QHBoxLayout *row(double spacing)
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    // Layout spacing is a whole number, so a fraction is cut off: 7.5 gives 7.
    layout->setSpacing(int(spacing));
    layout->setAlignment(Qt::AlignVCenter);
    return layout;
}

QVBoxLayout *column(double spacing)
{
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(spacing));
    return layout;
}

QWidget *holder(QLayout *layout, const QString &name)
{
    auto *widget = new QWidget;
    widget->setObjectName(name);
    // The widget takes over the layout and becomes the parent of the widgets already in it.
    widget->setLayout(layout);
    return widget;
}

namespace {

// The button type is a parameter so that the plain and the indicator-free gear share the menu
// wiring. The menu is a child of the button and goes with it.
template <typename Button>
Button *makeGearButton(const QString &name, std::function<void(QMenu &)> fill)
{
    auto *gear = new Button;
    gear->setObjectName(name);
    gear->setIcon(picture(QStringLiteral("gearshape.fill")));
    gear->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(gear);
    menu->setObjectName(name + QStringLiteral("Menu"));
    // Runs before each showing, on the same menu. Nothing here empties it, so a fill that only
    // adds would repeat its entries the second time.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, fill = std::move(fill)] { fill(*menu); });
    gear->setMenu(menu);
    return gear;
}

} // namespace

QToolButton *gearButton(const QString &name, std::function<void(QMenu &)> fill)
{
    return makeGearButton<QToolButton>(name, std::move(fill));
}

QToolButton *gearButtonWithoutIndicator(const QString &name, std::function<void(QMenu &)> fill)
{
    QToolButton *gear = makeGearButton<MenuButtonWithoutIndicator>(name, std::move(fill));
    gear->setFixedWidth(int(PaletteConstants::gearButtonWidth));
    return gear;
}

QToolButton *secondaryGearButton(QMenu *menu, const QString &name)
{
    auto *button = new MenuButtonWithoutIndicator;
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setFixedWidth(int(PaletteConstants::gearButtonWidth));
    // The ink is worked out once, from the palette the button has now.
    button->setIcon(picture(QStringLiteral("gearshape.fill"), PaletteColors::secondaryLabel(button->palette())));
    button->setIconSize(QSize(18, 18));
    // Setting a menu does not pass ownership; the caller's menu keeps the parent it had.
    button->setMenu(menu);
    return button;
}

QLabel *rowLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QHBoxLayout *rowWithHelp(QWidget *control, const QString &helpAnchor, const QString &helpName)
{
    QHBoxLayout *layout = row(SpacingConstants::small);
    layout->addWidget(control, 1);
    // The new row belongs to no widget yet, so the help button borrows the control's parent. The
    // control takes the spare width through its stretch of 1.
    HelpButton *help = ApplicationHelp::button(helpAnchor, control->parentWidget());
    help->setObjectName(helpName);
    layout->addWidget(help);
    return layout;
}

QGridLayout *paletteGrid(QWidget *palette)
{
    // Installs the grid on the palette at once, so the palette must not have a layout yet.
    auto *grid = new QGridLayout(palette);
    const int padding = int(PaletteConstants::paletteContentPadding);
    grid->setContentsMargins(padding, int(SpacingConstants::normal), padding, int(SpacingConstants::normal));
    grid->setHorizontalSpacing(int(SpacingConstants::normal));
    grid->setVerticalSpacing(int(SpacingConstants::normal));
    // Column 1 takes the spare width, while column 0 stays as wide as its contents need.
    grid->setColumnStretch(1, 1);
    return grid;
}

} // namespace InspectorRows

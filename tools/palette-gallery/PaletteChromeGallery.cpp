// The palette chrome in each display mode: tab strips wide and narrow, a column of groups, and
// the context palette; and the rounded sidebar pieces and the toolbar under the canvas.

#include "PaletteChromeGallery.h"

#include "GallerySheet.h"

#include <TavloUI/PaletteChrome/ContextPalette.h>
#include <TavloUI/PaletteChrome/PalettePopoverHeader.h>
#include <TavloUI/PaletteChrome/PaletteToolbar.h>
#include <TavloUI/PaletteChrome/RoundedPaletteCards.h>
#include <TavloUI/PaletteChrome/RoundedPaletteSidebar.h>
#include <TavloUI/PaletteChrome/RoundedPaletteTabs.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/Palettes/PaletteSidebarContainer.h>

#include <QtWidgets/QApplication>

namespace {

PaletteGroupPtr groupIn(DisplayMode mode, std::initializer_list<PaletteType> types, qint64 priority)
{
    PaletteList palettes;
    for (PaletteType type : types)
        palettes.append(std::make_shared<Palette>(type, mode, false));
    return PaletteGroup::make(palettes, priority);
}

QWidget *sized(QWidget *widget, int width, int height)
{
    widget->setFixedSize(width, height);
    return widget;
}

bool renderMode(const QDir &folder, DisplayMode mode, bool dark)
{
    QApplication::setPalette(dark ? PaletteColors::darkPalette() : PaletteColors::lightPalette());
    const QString name = QStringLiteral("palette-chrome-%1-%2")
                             .arg(DisplayModes::rawValue(mode), QLatin1String(dark ? "dark" : "light"));
    GallerySheet sheet(name);
    const PaletteGroupPtr tabs = groupIn(mode, {PaletteType::align, PaletteType::color, PaletteType::line}, 1);
    const PaletteContainerPtr tabsColumn = PaletteContainer::make({tabs});
    sheet.addWideRow(QStringLiteral("tab strip"), sized(RoundedPaletteCards::card(tabs, tabsColumn, 0, {}), 320, 120));
    sheet.addWideRow(QStringLiteral("narrow tab strip"),
                     sized(RoundedPaletteCards::card(tabs, tabsColumn, 0, {}), 150, 120));
    const PaletteContainerPtr column = PaletteContainer::make(
        {groupIn(mode, {PaletteType::geometry}, 3), groupIn(mode, {PaletteType::fill, PaletteType::stroke}, 2),
         groupIn(mode, {PaletteType::font}, 1)});
    sheet.addWideRow(QStringLiteral("short column"), sized(new PaletteSidebarContainer(column, {}), 260, 220));
    sheet.addWideRow(QStringLiteral("popover header"),
                     sized(new PalettePopoverHeaderView(tabs->palettes().first(), tabsColumn, {}, true), 300, 28));
    sheet.addWideRow(QStringLiteral("detached panel header"),
                     sized(new PalettePopoverHeaderView(tabs->palettes().first(), tabsColumn, {}, true, nullptr, true), 300, 28));
    sheet.addWideRow(QStringLiteral("context palette"), sized(new ContextPalette({}), 300, 300));

    // The rounded style of a document window's sidebars.
    PaletteEnvironment rounded;
    const PaletteContainerPtr roundedTabs = PaletteContainer::make({tabs});
    roundedTabs->setType(PaletteContainerGroupType::rightSidebar);
    sheet.addWideRow(QStringLiteral("rounded tab header"),
                     sized(new RoundedPaletteTabGroupHeaderView(tabs, roundedTabs, 0, false, rounded), 320, 34));
    sheet.addWideRow(QStringLiteral("rounded card"),
                     sized(RoundedPaletteCards::card(tabs, roundedTabs, 0, rounded), 320, 160));
    const PaletteGroupPtr collapsed = groupIn(mode, {PaletteType::fill, PaletteType::stroke}, 1);
    collapsed->setCollapsed(true);
    sheet.addWideRow(QStringLiteral("collapsed card"),
                     sized(RoundedPaletteCards::card(collapsed, roundedTabs, 1, rounded), 320, 50));
    const PaletteContainerPtr roundedColumn = PaletteContainer::make(
        {groupIn(mode, {PaletteType::geometry}, 3), groupIn(mode, {PaletteType::fill, PaletteType::stroke}, 2)});
    roundedColumn->setType(PaletteContainerGroupType::rightSidebar);
    sheet.addWideRow(QStringLiteral("rounded sidebar column"),
                     sized(new RoundedPaletteSidebar(roundedColumn, false, rounded), 320, 300));
    const PaletteContainerPtr compact = PaletteContainer::make(
        {groupIn(mode, {PaletteType::fill, PaletteType::stroke}, 1), groupIn(mode, {PaletteType::font}, 1)});
    compact->setType(PaletteContainerGroupType::rightSidebar);
    compact->setCompact(true);
    sheet.addWideRow(QStringLiteral("compact column"),
                     sized(new RoundedCompactPaletteView(compact, compact->paletteGroups(), rounded), 60, 200));
    sheet.addWideRow(QStringLiteral("palette toolbar"), sized(new PaletteToolbar(nullptr, {}), 600, 32));
    return sheet.save(folder, name);
}

} // namespace

bool renderChromeSheets(const QDir &folder)
{
    bool ok = true;
    for (DisplayMode mode : {DisplayMode::full, DisplayMode::medium, DisplayMode::ruler, DisplayMode::smart,
                             DisplayMode::hud}) {
        for (const bool dark : {false, true})
            ok = renderMode(folder, mode, dark) && ok;
    }
    return ok;
}

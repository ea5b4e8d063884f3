// The palette chrome in each display mode: tab strips wide and narrow, a column of groups, and
// the context palette.

#include "PaletteChromeGallery.h"

#include "GallerySheet.h"

#include <TavloUI/PaletteChrome/ContextPalette.h>
#include <TavloUI/PaletteChrome/PalettePopoverHeader.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/Palettes/PaletteSidebarContainer.h>
#include <TavloUI/Palettes/PaletteTabGroupView.h>

#include <QtWidgets/QApplication>

namespace {

// Each type becomes a fresh Palette in the given mode, added in the order of the list. The
// priority is handed to the group as it stands.
PaletteGroupPtr groupIn(DisplayMode mode, std::initializer_list<PaletteType> types, qint64 priority)
{
    PaletteList palettes;
    for (PaletteType type : types)
        palettes.append(std::make_shared<Palette>(type, mode, false));
    return PaletteGroup::make(palettes, priority);
}

// Fixes the size and hands the same pointer back, so a new widget can be sized inside the call
// that adds it to a sheet.
QWidget *sized(QWidget *widget, int width, int height)
{
    widget->setFixedSize(width, height);
    return widget;
}

bool renderMode(const QDir &folder, DisplayMode mode, bool dark)
{
    // The palette is application-wide and is not put back afterwards. It is set before the sheet
    // and its widgets are made, so they are built under this call's colours.
    QApplication::setPalette(dark ? PaletteColors::darkPalette() : PaletteColors::lightPalette());
    // The name serves both as the sheet's title and as the name it is saved under, so it must
    // differ for each pair of mode and colour scheme or one picture would replace another.
    const QString name = QStringLiteral("palette-chrome-%1-%2")
                             .arg(DisplayModes::rawValue(mode), QLatin1String(dark ? "dark" : "light"));
    GallerySheet sheet(name);
    const PaletteGroupPtr tabs = groupIn(mode, {PaletteType::align, PaletteType::color, PaletteType::line}, 1);
    // This one container and its group serve both tab strips and the popover header below; the two
    // strips differ only in width, 320 against 150.
    const PaletteContainerPtr tabsColumn = PaletteContainer::make({tabs});
    sheet.addWideRow(QStringLiteral("tab strip"), sized(new PaletteTabGroupView(tabs, tabsColumn, 0, {}), 320, 120));
    sheet.addWideRow(QStringLiteral("narrow tab strip"),
                     sized(new PaletteTabGroupView(tabs, tabsColumn, 0, {}), 150, 120));
    const PaletteContainerPtr column = PaletteContainer::make(
        {groupIn(mode, {PaletteType::geometry}, 3), groupIn(mode, {PaletteType::fill, PaletteType::stroke}, 2),
         groupIn(mode, {PaletteType::font}, 1)});
    sheet.addWideRow(QStringLiteral("short column"), sized(new PaletteSidebarContainer(column, {}), 260, 220));
    sheet.addWideRow(QStringLiteral("popover header"),
                     sized(new PalettePopoverHeaderView(tabs->palettes().first(), tabsColumn, {}, true), 300, 28));
    sheet.addWideRow(QStringLiteral("context palette"), sized(new ContextPalette({}), 300, 300));
    return sheet.save(folder, name);
}

} // namespace

bool renderChromeSheets(const QDir &folder)
{
    bool ok = true;
    for (DisplayMode mode : {DisplayMode::full, DisplayMode::medium, DisplayMode::ruler, DisplayMode::smart,
                             DisplayMode::hud}) {
        // Five modes, each light and then dark, give ten sheets. The render call stands to the
        // left of && so that one failed sheet still lets the rest be drawn, while the result stays
        // false.
        for (const bool dark : {false, true})
            ok = renderMode(folder, mode, dark) && ok;
    }
    return ok;
}

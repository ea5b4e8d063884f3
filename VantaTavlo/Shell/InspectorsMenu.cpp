#include "InspectorsMenu.h"

#include "CommandIds.h"
#include "CommandRouter.h"

#include "Window/DocumentWindows.h"
#include "Window/PaletteSidebars.h"
#include "Window/TavloWindowController.h"

#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/Palettes/PaletteContainerGroup.h>
#include <TavloUI/Palettes/PaletteGroup.h>
#include <TavloUI/Palettes/PaletteModel.h>

#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtWidgets/QMenu>

namespace {

/// Ctrl with the digits of `number` typed one after the other (two keys from ten on).
QKeySequence numberedShortcut(qsizetype number)
{
    const QString digits = QString::number(number);
    int keys[4] = {0, 0, 0, 0};
    for (qsizetype i = 0; i < digits.size() && i < 4; ++i)
        keys[i] = (i == 0 ? int(Qt::CTRL) : 0) | (Qt::Key_0 + digits.at(i).digitValue());
    return QKeySequence(keys[0], keys[1], keys[2], keys[3]);
}

struct Found
{
    PaletteContainerGroupPtr place;
    PaletteContainerPtr column;
    PaletteGroupPtr group;
    PalettePtr palette;
};

Found find(const PaletteModel &model, PaletteType kind)
{
    for (const PaletteContainerGroupPtr &place : {model.rightSidebar(), model.leftSidebar(), model.rulerBar()}) {
        if (!place)
            continue;
        for (const PaletteContainerPtr &column : place->containers())
            for (const PaletteGroupPtr &group : column->paletteGroups())
                for (const PalettePtr &palette : group->palettes())
                    if (palette->type() == kind)
                        return {place, column, group, palette};
    }
    return {};
}

} // namespace

namespace InspectorsMenu {

const QList<PaletteType> &kinds()
{
    using T = PaletteType;
    // The context palette ("Properties") comes last, after the palettes it gathers.
    static const QList<PaletteType> list = {T::canvas, T::layers, T::stencils, T::styles, T::fill,
                                            T::stroke, T::shadow, T::font,     T::align,  T::smart};
    return list;
}

void fill(QMenu &menu, CommandRouter &router)
{
    for (PaletteType kind : kinds()) {
        QAction *item = menu.addAction(PaletteTypes::title(kind));
        item->setObjectName(QStringLiteral("inspector.") + PaletteTypes::rawValue(kind));
        item->setData(PaletteTypes::rawValue(kind));
        router.bindAction(item, CommandIds::ShowPalette);
    }
    number(menu);
    router.attachMenu(&menu);
}

void number(QMenu &menu)
{
    qsizetype n = 0;
    for (QAction *item : menu.actions()) {
        if (item->isSeparator())
            continue;
        if (!item->isVisible()) {
            item->setShortcut({});
            item->setProperty("tag", QVariant());
            continue;
        }
        item->setProperty("tag", int(n));
        item->setShortcut(numberedShortcut(n + 1));
        ++n;
    }
}

bool openPalette(PaletteModel &model, PaletteType kind)
{
    Found found = find(model, kind);
    if (!found.palette) {
        const PaletteContainerGroupPtr &sidebar = model.rightSidebar();
        if (!sidebar || sidebar->containers().isEmpty())
            return false;
        model.addToContainerGroup({std::make_shared<Palette>(kind, DisplayMode::full, false)}, sidebar->id(),
                                  sidebar->containers().constFirst()->id());
        found = find(model, kind);
        if (!found.palette)
            return false;
    }
    if (found.palette->hidden())
        model.show({found.palette}, found.group->id(), found.column->id());
    found.column->select(*found.palette, found.group);
    // Where the palette shows as a button (the ruler bar, a compact column) its popover opens;
    // no button serves the request elsewhere. Both values are cleared first, so that a request
    // for the kind asked for last is heard again, and the highlight (which toggles) turns on.
    model.popoverPalette.set(PaletteType::none);
    model.popoverPalette.set(kind);
    model.highlightedPalette.set(PaletteType::none);
    model.highlightedPalette.set(kind);
    return true;
}

PaletteModel *frontPaletteModel(const DocumentWindows &windows)
{
    TavloWindowController *front = windows.frontController();
    return front && front->paletteSidebars() ? &front->paletteSidebars()->paletteModel() : nullptr;
}

} // namespace InspectorsMenu

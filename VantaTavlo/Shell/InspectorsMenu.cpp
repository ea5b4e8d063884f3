/*
 * Builds a submenu of palette items with numbered shortcuts, and supplies the steps for acting on
 * one: finding the front window's controller and opening the palette there. fill() adds the items
 * in the order of kinds(), numbers them, then attaches the menu to the router. number() can run
 * again whenever items are shown or hidden, as it sets or clears the tag and shortcut of each item
 * that is not a separator.
 */
#include "InspectorsMenu.h"

#include "CommandIds.h"
#include "CommandRouter.h"

#include "Window/DocumentWindows.h"
#include "Window/PaletteWindowOpening.h"
#include "Window/TavloWindowController.h"

#include <TavloUI/Palettes/Palette.h>

#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtWidgets/QMenu>

namespace {

/// Ctrl with the digits of `number` typed one after the other (two keys from ten on).
QKeySequence numberedShortcut(qsizetype number)
{
    const QString digits = QString::number(number);
    // A key sequence holds up to four keys, and 0 means no key. 7 gives Ctrl+7, while 12 gives
    // Ctrl+1 followed by a plain 2.
    int keys[4] = {0, 0, 0, 0};
    for (qsizetype i = 0; i < digits.size() && i < 4; ++i)
        keys[i] = (i == 0 ? int(Qt::CTRL) : 0) | (Qt::Key_0 + digits.at(i).digitValue());
    return QKeySequence(keys[0], keys[1], keys[2], keys[3]);
}

} // namespace

namespace InspectorsMenu {

const QList<PaletteType> &kinds()
{
    using T = PaletteType;
    // The context palette ("Properties") comes last, after the palettes it gathers.
    static const QList<PaletteType> list = {T::canvas, T::layers, T::stencils, T::styles,    T::fill,
                                            T::stroke, T::shadow, T::font,     T::align,     T::selection,
                                            T::autoresizing, T::smart};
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
        // Clearing removes what an earlier numbering left, which would otherwise clash with the
        // item that now has that number. Of three items with the middle one hidden, the first gets
        // Ctrl+1 and the last Ctrl+2.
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

void openPalette(TavloWindowController &controller, PaletteType kind)
{
    PaletteWindowOpening::open(controller, Palette(kind), false);
}

TavloWindowController *frontController(const DocumentWindows &windows)
{
    TavloWindowController *front = windows.frontController();
    return front && front->viewModel() ? front : nullptr;
}

} // namespace InspectorsMenu

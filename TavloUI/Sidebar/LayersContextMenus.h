#pragma once
// The context menu of the sidebar's layers list, built afresh at each opening from what was
// clicked: the graphics menu (a graphic row, or a selection holding graphics), the layer menu
// (a layer row) or the canvas menu (the empty space below the rows). An item is offered only
// when its command is available; check marks follow the command's targets.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QVariant>

class LayersSidebarCommands;
class PaletteOutlineViewCoordinator;
class QAction;
class QMenu;

class TAVLOUI_EXPORT LayersContextMenus
{
    Q_DECLARE_TR_FUNCTIONS(LayersContextMenus)

public:
    LayersContextMenus(PaletteOutlineViewCoordinator &coordinator, LayersSidebarCommands &commands);

    /// Empties `menu` and fills it with the menu for the clicked row.
    void menuNeedsUpdate(QMenu &menu);
    void fillGraphicMenu(QMenu &menu);
    void fillLayerMenu(QMenu &menu);
    void fillCanvasMenu(QMenu &menu);

    /// Appends an item running `command` (with `argument`) when the command is available;
    /// answers it, or null when it was left out.
    QAction *addItem(QMenu &menu, const QString &title, const QString &command, const QVariant &argument = {});

private:
    void addActiveLayerMenu(QMenu &menu);

    PaletteOutlineViewCoordinator &m_coordinator;
    LayersSidebarCommands &m_commands;
};

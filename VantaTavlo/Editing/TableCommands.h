#pragma once
// Rows and columns of a table on the canvas, from the cell being typed in or else the first
// selected cell: Insert Row adds a copy of the cell's last row below it, Insert Column a copy
// of its last column right of it, and the new cell takes over the typing or the selection;
// Select Row and Select Column add the cells of the cell's first row or column to the
// selection.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QString>

class CommandContext;
class CommandRouter;
class EditingHost;
class QMenu;
class TableGroup;

class VANTATAVLOAPP_EXPORT TableCommands
{
public:
    enum class Along { Row, Column };

    explicit TableCommands(EditingHost &host) : m_host(host) {}

    /// The cell the commands act on and its table; null when it is in no table.
    GraphicPtr cell() const;
    TableGroup *tableOf(const GraphicPtr &cell) const;

    /// Answers the new cell, or null when nothing was added.
    GraphicPtr insert(Along along);
    /// Answers whether the selection grew.
    bool select(Along along);

    void install(CommandContext &context);
    static void addMenuItems(QMenu &menu, CommandRouter &router);

private:
    EditingHost &m_host;
};

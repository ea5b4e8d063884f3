/*
 * Duplicates rows and columns of a table and extends the selection along them, always starting
 * from one cell. The cell typed in, or else the first selected graphic, is looked up afresh for
 * each command, and its group must be a table or nothing happens. Insertion ends the typing first,
 * lets the table do the duplication, then hands the typing or the selection to the new cell. The
 * enabling test walks the same path from cell to table, so menu state and action agree on the
 * target.
 */
#include "TableCommands.h"

#include "EditingHost.h"

#include "Shell/CommandRouter.h"

#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace {

const QString InsertRow = QStringLiteral("arrange.table.insertRow");
const QString InsertColumn = QStringLiteral("arrange.table.insertColumn");
const QString SelectRow = QStringLiteral("arrange.table.selectRow");
const QString SelectColumn = QStringLiteral("arrange.table.selectColumn");

QString tr(const char *text) { return QCoreApplication::translate("TableCommands", text); }

} // namespace

GraphicPtr TableCommands::cell() const
{
    // Typing wins over the selection, so a command given while typing acts on the cell with the
    // caret.
    if (GraphicPtr editing = m_host.editingGraphic())
        return editing;
    VTSelection *selection = m_host.selection();
    if (!selection || selection->selectedGraphics().empty())
        return nullptr;
    return selection->selectedGraphics().front();
}

TableGroup *TableCommands::tableOf(const GraphicPtr &cell) const
{
    // The cast gives null both for a graphic in no group and for one whose group is of another
    // kind.
    return cell ? dynamic_cast<TableGroup *>(cell->group()) : nullptr;
}

GraphicPtr TableCommands::insert(Along along)
{
    // The cell and the typing state are read before the typing ends, because afterwards
    // editingGraphic() can no longer tell which cell it was.
    const GraphicPtr old = cell();
    TableGroup *table = tableOf(old);
    if (!table || m_host.isReadOnly())
        return nullptr;
    const bool wasTyping = m_host.editingGraphic() != nullptr;
    m_host.endTextEditing();
    // {column, row, columns spanned, rows spanned}: the copy goes after the last row or
    // column the cell spans, and the new cell is the one of the cell's first column or row.
    const auto [column, row, columns, rows] = table->tableBoundsOfGraphic(old.get());
    GraphicPtr added;
    if (along == Along::Row) {
        // A cell at row 2 spanning 2 rows has row 3 duplicated, and the new cell is then looked up
        // at row 4, in the cell's first column.
        if (table->duplicateRow(row + rows - 1))
            added = table->graphicAtRow(row + rows, column);
    } else if (table->duplicateColumn(column + columns - 1)) {
        added = table->graphicAtRow(row, column + columns);
    }
    if (!added)
        return nullptr;
    if (wasTyping) {
        m_host.editText(added);
    } else if (VTSelection *selection = m_host.selection()) {
        // Just the old cell is dropped; other selected graphics stay selected beside the new one.
        selection->deselectGraphic(old.get());
        selection->selectGraphic(added);
    }
    m_host.redisplay();
    return added;
}

bool TableCommands::select(Along along)
{
    const GraphicPtr from = cell();
    TableGroup *table = tableOf(from);
    VTSelection *selection = m_host.selection();
    if (!table || !selection)
        return false;
    const auto bounds = table->tableBoundsOfGraphic(from.get());
    const int count = along == Along::Row ? table->numberOfColumns() : table->numberOfRows();
    // The count is compared at the end, so a row whose cells are all selected already answers
    // false.
    const int before = selection->count();
    selection->beginSelectionChange();
    // The fixed index comes from the bounds, [1] being the row and [0] the column; places where
    // the table answers null are skipped.
    for (int i = 0; i < count; ++i)
        if (GraphicPtr member = along == Along::Row ? table->graphicAtRow(bounds[1], i) : table->graphicAtRow(i, bounds[0]))
            selection->selectGraphic(member);
    selection->endSelectionChange();
    m_host.redisplay();
    return selection->count() > before;
}

void TableCommands::install(CommandContext &context)
{
    const struct
    {
        QString identifier;
        Along along;
        bool inserts;
    } commands[] = {{InsertRow, Along::Row, true},
                    {InsertColumn, Along::Column, true},
                    {SelectRow, Along::Row, false},
                    {SelectColumn, Along::Column, false}};
    for (const auto &command : commands)
        context.addCommand(
            command.identifier,
            [this, command](const QVariant &) {
                if (command.inserts)
                    insert(command.along);
                else
                    select(command.along);
            },
            [this, inserts = command.inserts](CommandState &state, const QVariant &) {
                // Selecting stays possible in a read-only document, while inserting does not.
                state.enabled = tableOf(cell()) && (!inserts || !m_host.isReadOnly());
            });
}

void TableCommands::addMenuItems(QMenu &menu, CommandRouter &router)
{
    QMenu *table = menu.addMenu(tr("Table"));
    for (const auto &[identifier, title] : {std::pair {InsertRow, tr("Insert Row")},
                                            std::pair {InsertColumn, tr("Insert Column")},
                                            std::pair {SelectRow, tr("Select Row")},
                                            std::pair {SelectColumn, tr("Select Column")}}) {
        QAction *action = table->addAction(title);
        action->setObjectName(identifier);
        router.bindAction(action, identifier);
    }
    router.attachMenu(table);
}

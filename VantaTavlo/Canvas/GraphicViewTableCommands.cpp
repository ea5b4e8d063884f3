// The table commands of the canvas view: a row or column added after the cell being typed in
// (or the one selected cell), and the cell's row or column added to the selection.

#include "GraphicView.h"

#include "CanvasCommandIds.h"

#include "Shell/CommandRouter.h"
#include "TextEditor/CanvasTextEditing.h"

#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QTimer>

namespace {

TableGroup *tableOf(const GraphicPtr &cell)
{
    return cell ? dynamic_cast<TableGroup *>(cell->group()) : nullptr;
}

} // namespace

GraphicPtr GraphicView::tableCommandCell() const
{
    if (Graphic *editing = editingGraphic())
        return editing->shared_from_this();
    VTSelection *sel = selection();
    if (sel && sel->count() == 1)
        return sel->selectedGraphics().front();
    return nullptr;
}

void GraphicView::insertTableLine(bool row)
{
    const GraphicPtr cell = tableCommandCell();
    TableGroup *table = tableOf(cell);
    VTModel *model = graphModel();
    if (!table || !model)
        return;
    CanvasTextEditing *editing = textEditing();
    const bool typing = editing && editing->editingGraphic();
    if (typing)
        editing->endEditing();
    const auto [column, firstRow, columns, rows] = table->tableBoundsOfGraphic(cell.get());
    UndoManager *undo = model->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    const bool added = row ? table->duplicateRow(firstRow + rows - 1) : table->duplicateColumn(column + columns - 1);
    if (undo) {
        if (added)
            undo->setActionName(row ? UndoStrings::tr("Insert Row") : UndoStrings::tr("Insert Column"));
        undo->endUndoGrouping();
    }
    const GraphicPtr newCell = !added ? nullptr
                               : row  ? table->graphicAtRow(firstRow + rows, column)
                                      : table->graphicAtRow(firstRow, column + columns);
    if (!newCell)
        return;
    // After the current event: typing goes on in the new cell, else the selection moves to it.
    QTimer::singleShot(0, this, [this, cell, newCell, typing] {
        if (typing && std::dynamic_pointer_cast<SolidGraphic>(newCell) && newCell->isEditable()) {
            editTextOf(newCell);
            return;
        }
        if (VTSelection *sel = selection()) {
            sel->deselectGraphic(cell.get());
            sel->selectGraphic(newCell);
        }
    });
}

void GraphicView::selectTableLine(bool row)
{
    const GraphicPtr cell = tableCommandCell();
    TableGroup *table = tableOf(cell);
    VTSelection *sel = selection();
    if (!table || !sel)
        return;
    const auto [column, firstRow, columns, rows] = table->tableBoundsOfGraphic(cell.get());
    Q_UNUSED(columns);
    Q_UNUSED(rows);
    sel->beginSelectionChange();
    const int count = row ? table->numberOfColumns() : table->numberOfRows();
    for (int i = 0; i < count; ++i)
        if (GraphicPtr member = row ? table->graphicAtRow(firstRow, i) : table->graphicAtRow(i, column))
            sel->selectGraphic(member);
    sel->endSelectionChange();
}

void GraphicView::installTableCommands()
{
    using namespace CanvasCommandIds;
    const struct
    {
        QString id;
        bool row;
        bool inserting;
    } commands[] = {
        {InsertTableRow, true, true},
        {InsertTableColumn, false, true},
        {SelectTableRow, true, false},
        {SelectTableColumn, false, false},
    };
    for (const auto &c : commands) {
        const QString id = c.id;
        m_commands->addCommand(
            id,
            [this, c](const QVariant &) {
                if (c.inserting)
                    insertTableLine(c.row);
                else
                    selectTableLine(c.row);
            },
            [this, id](CommandState &state, const QVariant &) { state.enabled = validateCommand(id) == CommandAnswer::Enabled; });
    }
}

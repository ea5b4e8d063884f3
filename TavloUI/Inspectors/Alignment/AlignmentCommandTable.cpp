/*
 * Turns a command identifier into an arrangement of graphics. command() finds the identifier in a
 * fixed table; run() fills in the canvas's remembered alignment where the entry asks for it and
 * passes the result to the align helper as a row or a column.
 */
#include "AlignmentCommandTable.h"

#include <TavloShapes/Layout/AlignHelper.h>
#include <TavloShapes/Model/VTModel.h>

namespace AlignmentCommandTable {

const QList<AlignmentCommand> &commands()
{
    // Built on first use and kept until the program ends, so the pointers command() gives out stay
    // valid.
    static const QList<AlignmentCommand> table = {
        {QStringLiteral("arrange.alignLeftEdges"), false, 0, 0},
        {QStringLiteral("arrange.alignVerticalCenters"), false, 1, 0},
        {QStringLiteral("arrange.alignRightEdges"), false, 2, 0},
        {QStringLiteral("arrange.alignTopEdges"), true, 0, 0},
        {QStringLiteral("arrange.alignHorizontalCenters"), true, 1, 0},
        {QStringLiteral("arrange.alignBottomEdges"), true, 2, 0},
        {QStringLiteral("arrange.distributeColumn"), false, 1, 1},
        {QStringLiteral("arrange.distributeRow"), true, 1, 1},
        {QStringLiteral("arrange.alignColumn"), false, AlignmentCommand::CanvasAlignment, 0},
        {QStringLiteral("arrange.alignRow"), true, AlignmentCommand::CanvasAlignment, 0},
        {QStringLiteral("arrange.offsetVertically"), false, -1, 1},
        {QStringLiteral("arrange.offsetHorizontally"), true, -1, 1},
        {QStringLiteral("arrange.spreadColumn"), false, -1, 2},
        {QStringLiteral("arrange.spreadRow"), true, -1, 2},
    };
    return table;
}

const AlignmentCommand *command(const QString &identifier)
{
    // The loop must go by reference: the address returned has to be that of the table's entry, not
    // of a copy.
    for (const AlignmentCommand &entry : commands())
        if (entry.identifier == identifier)
            return &entry;
    return nullptr;
}

bool run(const AlignmentCommand &command, const GraphicList &graphics, VTModel &canvas, const AlignHelper &helper)
{
    int alignment = command.alignment;
    // For arrange.alignRow the stored 3 is replaced by canvas.rowAlignment() and makeRow() runs
    // with spacing 0. Other alignments, -1 among them, pass through unchanged.
    if (alignment == AlignmentCommand::CanvasAlignment)
        alignment = command.row ? canvas.rowAlignment() : canvas.columnAlignment();
    const auto spacing = VTSpacingType(command.spacing);
    return command.row ? helper.makeRow(alignment, spacing, graphics, canvas) : helper.makeColumn(alignment, spacing, graphics, canvas);
}

} // namespace AlignmentCommandTable

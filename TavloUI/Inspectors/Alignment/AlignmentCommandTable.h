#pragma once
// The arrangements of selected graphics that both the Arrange menu and the alignment palette
// offer: one table, so that a palette button and its menu command always do the same thing.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QList>
#include <QtCore/QString>

class AlignHelper;
class VTModel;

/// A row or a column with an alignment (-1 keeps it; CanvasAlignment the canvas's remembered
/// one) and a spacing (VTSpacingType: 0 none, 1 offset, 2 spread evenly).
struct AlignmentCommand
{
    /// Stands for the canvas's own remembered row or column alignment.
    static constexpr int CanvasAlignment = 3;

    QString identifier;
    bool row;
    int alignment;
    int spacing;
};

namespace AlignmentCommandTable {

/// Every command, in the Arrange menu's order.
TAVLOUI_EXPORT const QList<AlignmentCommand> &commands();
/// The command named `identifier`; null when there is none.
TAVLOUI_EXPORT const AlignmentCommand *command(const QString &identifier);
/// Arranges `graphics` on `canvas` as `command` says; false when nothing moved.
TAVLOUI_EXPORT bool run(const AlignmentCommand &command, const GraphicList &graphics, VTModel &canvas, const AlignHelper &helper);

} // namespace AlignmentCommandTable

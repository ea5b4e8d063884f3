#pragma once
// The Arrange menu's alignment: text alignment and placement in the selected graphics, and
// object alignment, distribution, offsetting and spreading in rows and columns, each one call
// to the shared text or object alignment helper with the selection as it stands.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QList>
#include <QtCore/QString>

class CommandContext;
class EditingHost;
class CommandRouter;
class QMenu;

namespace AlignmentCommands {

/// An object command: a row or a column with an alignment (-1 keeps it; 3 the canvas's
/// remembered alignment) and a spacing (0 none, 1 offset, 2 spread).
struct ObjectCommand
{
    QString identifier;
    bool row;
    int alignment;
    int spacing;
};
/// Stands for the canvas's own remembered column or row alignment.
constexpr int CanvasAlignment = 3;

VANTATAVLOAPP_EXPORT const QList<ObjectCommand> &objectCommands();

/// Runs an object command on `host`'s selection; false when nothing moved.
VANTATAVLOAPP_EXPORT bool run(const ObjectCommand &command, EditingHost &host);

VANTATAVLOAPP_EXPORT void install(CommandContext &commands, EditingHost &host);
VANTATAVLOAPP_EXPORT void addMenuItems(QMenu &menu, CommandRouter &router);

} // namespace AlignmentCommands

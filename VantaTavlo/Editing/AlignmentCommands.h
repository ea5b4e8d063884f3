#pragma once
// The Arrange menu's alignment: text alignment and placement in the selected graphics, and
// object alignment, distribution, offsetting and spreading in rows and columns, each one call
// to the shared text or object alignment helper with the selection as it stands.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloUI/Inspectors/Alignment/AlignmentCommandTable.h>

#include <QtCore/QList>
#include <QtCore/QString>

class CommandContext;
class EditingHost;
class CommandRouter;
class QMenu;

namespace AlignmentCommands {

/// An object command: the alignment palette's table (a row or a column, an alignment and a
/// spacing).
using ObjectCommand = AlignmentCommand;
/// Stands for the canvas's own remembered column or row alignment.
constexpr int CanvasAlignment = AlignmentCommand::CanvasAlignment;

VANTATAVLOAPP_EXPORT const QList<ObjectCommand> &objectCommands();

/// Runs an object command on `host`'s selection; false when nothing moved.
VANTATAVLOAPP_EXPORT bool run(const ObjectCommand &command, EditingHost &host);

VANTATAVLOAPP_EXPORT void install(CommandContext &commands, EditingHost &host);
VANTATAVLOAPP_EXPORT void addMenuItems(QMenu &menu, CommandRouter &router);

} // namespace AlignmentCommands

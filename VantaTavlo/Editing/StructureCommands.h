#pragma once
// Arrange-menu commands that restructure the selection through the canvas: hide and show,
// Boolean shape operations, flattening, conversions, natural sizes and the grid. Each is one
// undo step of the canvas's own; a command that changes nothing beeps.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

class CommandContext;
class CommandRouter;
class EditingHost;
class QMenu;
class VTModel;
class VTSelection;

namespace StructureCommands {

struct Command
{
    QString identifier;
    QString title;
    /// Answers whether the canvas changed.
    std::function<bool(VTModel &, VTSelection &)> run;
    /// Beep when nothing changed.
    bool beepOnRefusal;
};

VANTATAVLOAPP_EXPORT const QList<Command> &commands();
/// Runs one command on `host`'s selection; false when nothing changed.
VANTATAVLOAPP_EXPORT bool run(const Command &command, EditingHost &host);

/// Deletes the selected guides and graphics; a refusal beeps, and an alert says why when the
/// selection is every graphic of a symbol.
VANTATAVLOAPP_EXPORT void deleteSelection(EditingHost &host);
/// Selects the focused graphics when there are any, else every visible, unlocked graphic (of
/// the open group when one is open).
VANTATAVLOAPP_EXPORT void selectAll(EditingHost &host);

VANTATAVLOAPP_EXPORT void install(CommandContext &context, EditingHost &host);
VANTATAVLOAPP_EXPORT void addMenuItems(QMenu &menu, CommandRouter &router);

} // namespace StructureCommands

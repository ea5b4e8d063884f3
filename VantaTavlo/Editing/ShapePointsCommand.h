#pragma once
// Make Points Editable and its other face, Make Custom Shape: the selection's library shapes
// become free-form outlines whose points can be dragged, its free-form outlines become shapes
// of their own again, and merged groups are recombined into one free-form shape. The
// selection must hold one kind only; a mixture beeps.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QString>

class CommandContext;
class EditingHost;
struct CommandState;

namespace ShapePointsCommand {

/// The selection's graphics the command acts on, by kind.
struct Candidates
{
    GraphicList mergedGroups;
    GraphicList customShapes; ///< free-form (Bézier) outlines
    GraphicList libraryShapes; ///< shapes from the registry or a library
};

/// Sorts the unlocked graphics of `graphics`; `skipGeometryLocked` also leaves out those whose
/// geometry is locked (as the menu item counts them).
VANTATAVLOAPP_EXPORT Candidates sort(const GraphicList &graphics, bool skipGeometryLocked);
/// Title and enabled state of the menu item for `host`'s selection.
VANTATAVLOAPP_EXPORT void validate(const EditingHost &host, CommandState &state);
/// Runs the command on `host`'s selection as one undo step; false (after a beep) when the
/// selection mixes kinds or holds none, or when a merged group could not be recombined.
VANTATAVLOAPP_EXPORT bool run(EditingHost &host);

VANTATAVLOAPP_EXPORT void install(CommandContext &context, EditingHost &host);

} // namespace ShapePointsCommand

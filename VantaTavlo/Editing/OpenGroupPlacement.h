#pragma once
// New graphics made by a paste or a drop while a group is open for editing go into that
// group: into the nearest enclosing group that is no symbol instance, unless it is locked
// (then every group closes and the graphics stay on the canvas). A group whose geometry is
// locked takes nothing more: the system beeps and the rest stay on the canvas.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

class EditingHost;
class Group;

namespace OpenGroupPlacement {

/// Moves `graphics` (on the canvas already) into the host's open group; answers the group
/// that took them, or null.
VANTATAVLOAPP_EXPORT Group *place(EditingHost &host, const GraphicList &graphics);

} // namespace OpenGroupPlacement

#pragma once
// New graphics made by a paste or a drop while a group is open for editing go into that
// group (while symbols are edited with none open, into the focused symbol group), unless it is
// locked (then every group closes and the graphics stay on the canvas). Pasted graphics, files
// and text also close a group the view does not show, when the "close the group when editing
// outside it" preference is on. A symbol instance shows its master's contents and a group
// whose geometry is locked keeps its members: dropped or drawn graphics pass an instance on to
// the nearest enclosing group that is none, while a paste, or dropped text, is refused there
// with the system beep; a group whose geometry is locked beeps in either case.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QPointF>

class EditingHost;
class Group;

namespace OpenGroupPlacement {

/// How an open group that is a symbol instance meets new graphics.
enum class Instances {
    /// Dropped graphics and graphics drawn with a tool: they go to the nearest enclosing
    /// group that is no instance.
    PassOn,
    /// Pasted content and dropped text: the instance beeps and takes none.
    Refuse,
};

/// Moves `graphics` (on the canvas already) into the host's open group; answers the group
/// that took them, or null. With the "close the group when editing outside it" preference on
/// (and no symbols edited), every group closes and the graphics stay on the canvas when
/// `dropPoint` (canvas points, where a drop happened) lies outside the group, or when
/// `closeOutOfSight` is set and none of the group shows in the view. A group that refuses
/// them beeps and they stay on the canvas.
VANTATAVLOAPP_EXPORT Group *place(EditingHost &host, const GraphicList &graphics, const QPointF *dropPoint = nullptr,
                                  bool closeOutOfSight = false, Instances instances = Instances::PassOn);
/// Whether a paste of the model's own graphics stops before anything is read or changed: the
/// open group they would go into, unless `place` (with `closeOutOfSight`) closes it, refuses
/// them. It beeps when it does.
VANTATAVLOAPP_EXPORT bool refusesPastedGraphics(EditingHost &host);
/// While symbols are edited (the canvas shown is the document's symbol canvas): the one
/// focused graphic when it is an unlocked group, else null. Null otherwise.
VANTATAVLOAPP_EXPORT Group *focusedSymbolGroup(const EditingHost &host);
/// Whether the canvas shown is the document's symbol canvas.
VANTATAVLOAPP_EXPORT bool isEditingSymbols(const EditingHost &host);
/// The group a drop of graphics at `point` (canvas points) would go into, or null.
VANTATAVLOAPP_EXPORT Group *dropTarget(const EditingHost &host, const QPointF &point);

} // namespace OpenGroupPlacement

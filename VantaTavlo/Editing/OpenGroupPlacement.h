#pragma once
// New graphics made by a paste or a drop while a group is open for editing go into that
// group (while symbols are edited with none open, into the focused symbol group): into the
// nearest enclosing group that is no symbol instance, unless it is locked (then every group
// closes and the graphics stay on the canvas). A group whose geometry is
// locked takes nothing more: the system beeps and the rest stay on the canvas.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QPointF>

class EditingHost;
class Group;

namespace OpenGroupPlacement {

/// Moves `graphics` (on the canvas already) into the host's open group; answers the group
/// that took them, or null. `dropPoint` (canvas points) is where a drop happened: outside the
/// group, with the "close the group when editing outside it" preference on, every group closes
/// and the graphics stay on the canvas.
VANTATAVLOAPP_EXPORT Group *place(EditingHost &host, const GraphicList &graphics, const QPointF *dropPoint = nullptr);
/// While symbols are edited (the canvas shown is the document's symbol canvas): the one
/// focused graphic when it is an unlocked group, else null. Null otherwise.
VANTATAVLOAPP_EXPORT Group *focusedSymbolGroup(const EditingHost &host);
/// Whether the canvas shown is the document's symbol canvas.
VANTATAVLOAPP_EXPORT bool isEditingSymbols(const EditingHost &host);
/// The group a drop of graphics at `point` (canvas points) would go into, or null.
VANTATAVLOAPP_EXPORT Group *dropTarget(const EditingHost &host, const QPointF &point);

} // namespace OpenGroupPlacement

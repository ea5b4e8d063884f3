#pragma once
// What lines and shapes that behave as lines share about their glued ends.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/VTConnection.h>

#include <QtCore/QString>

#include <functional>

class Graphic;

namespace GluedEnd {

/// Makes `end` (one end of `line`) `connection`, without undo: `line` leaves the old target's
/// glued lines unless its `otherEnd` is glued there too, and joins the new target's.
TAVLOSHAPES_EXPORT void setRaw(Graphic &line, VTConnection &end, const VTConnection &otherEnd,
                               const VTConnection &connection);
/// Makes `end` (the head when `head`) of `line` `connection` as one undoable change
/// ("Connect" / "Disconnect"): `setRaw` applies a connection without undo, `setEnd` is the
/// graphic's undoable setter the undo step calls. Nothing happens when the end is already
/// `connection` or it would glue the graphic to itself; answers whether the end changed.
TAVLOSHAPES_EXPORT bool change(Graphic &line, bool head, const VTConnection &end, const VTConnection &connection,
                               const std::function<void(const VTConnection &)> &setRaw,
                               void (*setEnd)(Graphic &line, bool head, const VTConnection &connection));

} // namespace GluedEnd

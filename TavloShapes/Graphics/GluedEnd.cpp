/*
 * Moves one end of a line between targets and keeps the targets' lists of connected lines in step.
 * change() wraps that raw step in the undo and notice sequence.
 */
#include "GluedEnd.h"

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/UndoStrings.h>

namespace GluedEnd {

void setRaw(Graphic &line, VTConnection &end, const VTConnection &otherEnd, const VTConnection &connection)
{
    // Taken before the assignment below, which overwrites the only record of the old target here.
    const GraphicPtr oldTarget = end.target();
    end = connection;
    // A line with both ends on one graphic stays in its list until the second end leaves.
    if (oldTarget && oldTarget != otherEnd.target())
        oldTarget->removeConnectedLine(&line);
    if (GraphicPtr target = end.target())
        target->addConnectedLine(&line);
}

bool change(Graphic &line, bool head, const VTConnection &end, const VTConnection &connection,
            const std::function<void(const VTConnection &)> &setRaw,
            void (*setEnd)(Graphic &line, bool head, const VTConnection &connection))
{
    if (end == connection || connection.target().get() == &line)
        return false;
    // The undo step holds the old target, so undoing brings the end back to it.
    const GraphicPtr oldTarget = end.target();
    // Copied, since setRaw() may overwrite `end`.
    const int oldInfo = end.targetInfo();
    line.willChange();
    setRaw(connection);
    line.registerUndo([head, oldTarget, oldInfo, setEnd](Graphic &g) { setEnd(g, head, VTConnection(oldTarget, oldInfo)); },
                      connection.isConnected() ? UndoStrings::tr("Connect") : UndoStrings::tr("Disconnect"));
    line.didChange(GraphicChangeKind::Structure);
    return true;
}

} // namespace GluedEnd

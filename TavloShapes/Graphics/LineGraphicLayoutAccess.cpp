// Lets the automatic layout read, glue and reroute LineGraphic lines: installed when the
// library is loaded, as the layout code expects of the line classes.

#include "LineGraphic.h"

#include <TavloShapes/Layout/LayoutManagerLineAccess.h>

namespace {

LineGraphic *asLine(Graphic &graphic)
{
    return dynamic_cast<LineGraphic *>(&graphic);
}

const LineGraphic *asLine(const Graphic &graphic)
{
    return dynamic_cast<const LineGraphic *>(&graphic);
}

// The connection takes a shared pointer, so the raw pointer's owner is looked up through
// weak_from_this(). A null target gives an empty connection, which frees the end.
VTConnection connectionTo(Graphic *target)
{
    return target ? VTConnection(target->weak_from_this().lock()) : VTConnection();
}

struct LineGraphicLayoutAccessInstaller
{
    LineGraphicLayoutAccessInstaller()
    {
        LayoutManagerLineAccess access;
        access.tail = [](const Graphic &graphic) -> Graphic * {
            const LineGraphic *line = asLine(graphic);
            // The shared pointer is a temporary that ends with this statement, so the caller gets
            // a borrowed pointer that does not keep the graphic alive.
            return line ? line->tailGraphic().get() : nullptr;
        };
        access.head = [](const Graphic &graphic) -> Graphic * {
            const LineGraphic *line = asLine(graphic);
            return line ? line->headGraphic().get() : nullptr;
        };
        access.connect = [](Graphic &graphic, Graphic *tail, Graphic *head) {
            if (LineGraphic *line = asLine(graphic)) {
                // Both ends are set each time, so a null `tail` or `head` lets go of what that end
                // was glued to.
                line->setTail(connectionTo(tail));
                line->setHead(connectionTo(head));
            }
        };
        access.reroute = [](Graphic &graphic, const QList<QPointF> &points) {
            LineGraphic *line = asLine(graphic);
            // Fewer than two points make no line, so such a route is ignored and the present
            // points stay.
            if (line && points.size() >= 2)
                line->setPoints(std::vector<QPointF>(points.begin(), points.end()));
        };
        LayoutManagerLineAccess::install(std::move(access));
    }
};

// Nothing refers to this object; its constructor does the installing during static initialisation.
const LineGraphicLayoutAccessInstaller installer;

} // namespace

// The line half of EntityDiagram.h: finding, making, labelling and tidying lines.
#include "EntityDiagram.h"

#include <ImportSupport/ImportLayout.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/VTLabelConnection.h>
#include <TavloShapes/Shapes/LineEnd.h>

#include <algorithm>

namespace EntityDiagram {

namespace {

Graphic *outermost(Graphic *graphic)
{
    return graphic ? graphic->greatestAncestor() : nullptr;
}

} // namespace

LinePtr findLineBetween(const GraphicList &lines, Graphic *source, Graphic *destination)
{
    // The two ends are compared differently: the tail must be glued to the header cell itself,
    // while the head may be glued to any cell of the destination's table.
    Graphic *s = headerOf(outermost(source));
    Graphic *d = outermost(destination);
    // Without this check a null source would equal the missing tail of an unattached line.
    if (!s || !d)
        return nullptr;
    for (const GraphicPtr &g : lines) {
        auto line = std::dynamic_pointer_cast<LineGraphic>(g);
        if (!line || line->tailGraphic().get() != s)
            continue;
        const GraphicPtr head = line->headGraphic();
        if (head && outermost(head.get()) == d)
            return line;
    }
    return nullptr;
}

LinePtr oldFindLineBetween(const GraphicList &lines, Graphic *a, Graphic *b)
{
    Graphic *ga = outermost(a);
    Graphic *gb = outermost(b);
    for (const GraphicPtr &g : lines) {
        auto line = std::dynamic_pointer_cast<LineGraphic>(g);
        if (!line || !line->tailGraphic() || !line->headGraphic())
            continue;
        Graphic *tail = outermost(line->tailGraphic().get());
        Graphic *head = outermost(line->headGraphic().get());
        // Direction doesn't matter here, unlike in findLineBetween(). When `a` and `b` lie in the
        // same table, only a line with both ends in that table matches.
        if ((tail == ga && head == gb) || (tail == gb && head == ga))
            return line;
    }
    return nullptr;
}

LinePtr makeRelationshipLine(const GraphicPtr &tail, const GraphicPtr &head, std::minstd_rand &bends)
{
    LinePtr line = LineGraphic::make();
    ImportLayout::glue(*line, tail, head);
    // Comparing the outermost graphics also catches a line from one cell of a table to another
    // cell of the same table, not just one cell joined to itself.
    if (outermost(tail.get()) == outermost(head.get())) {
        for (int i = 0; i < 2; ++i) {
            // Separate statements fix the order of the draws; as two arguments of one call they
            // could be evaluated in either order. Each such line takes four numbers from `bends`,
            // so the same seed and the same sequence of lines give the same points.
            const double x = double(bends() % 100);
            const double y = double(bends() % 100);
            line->insertPoint(QPointF(x, y), 1);
        }
    }
    return line;
}

GraphicPtr asGraphic(const LinePtr &line)
{
    return line;
}

void retargetTail(LineGraphic &line, const GraphicPtr &tail)
{
    line.setTail(VTConnection(tail));
}

void attachLabel(LineGraphic &line, const GraphicPtr &label, double position)
{
    line.addLabel(label, position, LabelOffset);
    if (const std::shared_ptr<VTLabelConnection> &connection = label->labelConnection()) {
        connection->setPosition(position);
        connection->setOffset(LabelOffset);
    }
}

void setTailArrowType(LineGraphic &line, int type)
{
    // A type without a line end leaves the present arrow unchanged.
    if (const std::shared_ptr<LineEnd> end = LineEnd::lineEndForType(type))
        line.setTailArrow(end->lineEndName());
}

void setHeadArrowType(LineGraphic &line, int type)
{
    if (const std::shared_ptr<LineEnd> end = LineEnd::lineEndForType(type))
        line.setHeadArrow(end->lineEndName());
}

void configureLayout(VTModel *model)
{
    ImportLayout::arrangeWithSpacing(model, 72.0, 72.0);
    ImportLayout::configureHierarchy(model);
}

void tidyLines(const GraphicList &lines)
{
    for (const GraphicPtr &g : lines) {
        auto *line = dynamic_cast<LineGraphic *>(g.get());
        if (!line)
            continue;
        line->removeExtraPoints();
        line->setLineType(VTLineType::Orthogonal);
        // Measured only after the points and the line type have changed, since both shape the path
        // whose length is needed.
        const double length = line->bezierLength();
        // A line of no length has nowhere to move its labels to; on a line shorter than two
        // label distances both ends' labels meet in the middle.
        if (!(length > 0))
            continue;
        // Turns the distance in points into a fraction of the length: on a line of 140 points, 14
        // / 140 puts the labels at 0.1 and 0.9. At 20 points the quotient is 0.7, and the cap of
        // 0.5 keeps the tail's label from passing the head's.
        const double nearTail = std::min(0.5, LabelDistanceFromEnd / length);
        for (const GraphicPtr &label : line->labels()) {
            // The old position tells which end a label belongs to: one attached at
            // TailLabelPosition is below 0.5 and stays near the tail, one at HeadLabelPosition
            // stays near the head. Exactly 0.5 counts as the head's side.
            const std::shared_ptr<VTLabelConnection> &connection = label->labelConnection();
            if (connection)
                connection->setPosition(connection->position() < 0.5 ? nearTail : 1.0 - nearTail);
        }
    }
}

} // namespace EntityDiagram

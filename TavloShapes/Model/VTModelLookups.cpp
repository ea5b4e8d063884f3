// Questions about a canvas's graphics: which lie in a rectangle or on an artboard, which are
// alike, and which are joined by glued lines.

#include "VTModel.h"

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Shapes/Shape.h>

#include <QtCore/QSet>

#include <deque>

namespace {

// A graphic on no layer is judged by its own visibility alone, so the null test has to come before
// the layer is asked.
bool isShown(const Graphic &graphic)
{
    return graphic.isVisible() && (!graphic.layer() || graphic.layer()->isVisible());
}

// Adds `graphic` to `list` unless `seen` holds it already.
void addOnce(GraphicList &list, QSet<const Graphic *> &seen, const GraphicPtr &graphic)
{
    // Nulls are dropped here, which lets connectedGraphics pass a line's ends without testing
    // whether each is glued.
    if (graphic && !seen.contains(graphic.get())) {
        seen.insert(graphic.get());
        list.push_back(graphic);
    }
}

// The key that similarGraphics compares. A shaped graphic adds its shape's name to its class name,
// so two shaped graphics of the same class but with different shapes are different kinds; without
// a shape the class name stands alone.
QString kindOf(const Graphic &graphic)
{
    if (const auto *shaped = dynamic_cast<const ShapedGraphic *>(&graphic); shaped && shaped->shape())
        return graphic.className() + QLatin1Char('/') + shaped->shape()->shapeName();
    return graphic.className();
}

// The graphics one step along the lines glued to `graphic`: towards heads (forward) or tails.
GraphicList stepAlongLines(const Graphic &graphic, bool forward)
{
    GraphicList next;
    for (const GraphicPtr &g : graphic.connectedLinelikeGraphics()) {
        const auto *line = dynamic_cast<const LineGraphic *>(g.get());
        if (!line)
            continue;
        // Swapping the ends lets one test serve both directions. For a line with tail A and head
        // B, going forward from A finds B, while going forward from B finds nothing.
        const GraphicPtr from = forward ? line->tailGraphic() : line->headGraphic();
        const GraphicPtr to = forward ? line->headGraphic() : line->tailGraphic();
        if (from.get() == &graphic && to)
            next.push_back(to);
    }
    return next;
}

// Walks breadth first. The starting graphics are not entered in `seen`, so one that a loop of
// lines leads back to is part of the result: with A to B and B to A, starting at A gives B, then
// A. A found graphic is queued just once, which is what ends the walk on a loop.
GraphicList walkLines(const GraphicList &start, bool forward)
{
    GraphicList result;
    QSet<const Graphic *> seen;
    std::deque<GraphicPtr> queue(start.begin(), start.end());
    while (!queue.empty()) {
        const GraphicPtr current = queue.front();
        queue.pop_front();
        for (const GraphicPtr &next : stepAlongLines(*current, forward)) {
            if (seen.contains(next.get()))
                continue;
            addOnce(result, seen, next);
            queue.push_back(next);
        }
    }
    return result;
}

} // namespace

void VTModel::addGraphicsInRect(const QRectF &rect, int options, GraphicList &set)
{
    // Starting from what `set` already holds makes the call additive: graphics found by an earlier
    // call stay and are not listed twice.
    QSet<const Graphic *> seen;
    for (const GraphicPtr &g : set)
        seen.insert(g.get());
    const GraphicList candidates = (options & InRectVisibleOnly) ? graphicsInRect(rect) : graphics();
    for (const GraphicPtr &graphic : candidates) {
        if ((options & InRectEditableOnly) && !graphic->isEditable())
            continue;
        // QRectF::contains counts points on the edge as inside. With a rectangle from (0, 0) to
        // (100, 100), a line from (10, 50) to (100, 50) has both corners inside and is enclosed.
        const QRectF bounds = graphic->geometricBounds();
        // Corners rather than rectangles: a straight line's bounds have no height.
        const bool qualifies = (options & InRectEnclosed)
            ? rect.contains(bounds.topLeft()) && rect.contains(bounds.bottomRight())
            : graphic->intersectsRect(rect);
        if (qualifies)
            addOnce(set, seen, graphic);
    }
}

// A graphic is an artboard by lying on an artboard layer, not by its class. The list follows the
// order of the layers, then the order within each.
GraphicList VTModel::visibleArtboards() const
{
    GraphicList artboards;
    for (const VTLayerPtr &layer : m_layers)
        if (layer->isArtboardLayer() && layer->isVisible())
            for (const GraphicPtr &graphic : layer->graphics())
                if (graphic->isVisible())
                    artboards.push_back(graphic);
    return artboards;
}

// The centre of the bounds decides, so a graphic may stick out and still belong. On an artboard
// spanning 0 to 100 across, one spanning 60 to 130 has its centre at 95 and is in; one spanning 80
// to 130 has it at 105 and is out.
GraphicList VTModel::graphicsInArtboard(const Graphic &artboard, bool includeLockedGraphics) const
{
    const QRectF area = artboard.geometricBounds();
    GraphicList inside;
    for (const VTLayerPtr &layer : m_layers) {
        // Leaving out artboard layers keeps an artboard from being listed as lying inside itself
        // or another.
        if (layer->isArtboardLayer() || !layer->isVisible())
            continue;
        for (const GraphicPtr &graphic : layer->graphics())
            if (isShown(*graphic) && area.contains(graphic->geometricBounds().center())
                && (includeLockedGraphics || graphic->isEditable()))
                inside.push_back(graphic);
    }
    return inside;
}

// The given graphics only supply the kinds to look for. They appear in the result if they are on
// this canvas and shown; a hidden one still supplies its kind.
GraphicList VTModel::similarGraphics(const GraphicList &graphics) const
{
    QSet<QString> kinds;
    for (const GraphicPtr &graphic : graphics)
        if (graphic)
            kinds.insert(kindOf(*graphic));
    GraphicList similar;
    if (kinds.isEmpty())
        return similar;
    // The parameter hides the method of the same name, so `this->` is needed to reach the canvas's
    // own graphics.
    for (const GraphicPtr &graphic : this->graphics())
        if (isShown(*graphic) && kinds.contains(kindOf(*graphic)))
            similar.push_back(graphic);
    return similar;
}

// Unlike walkLines, this ignores the direction of lines, lists the lines themselves and begins the
// result with the given graphics.
GraphicList VTModel::relatedGraphics(const GraphicList &graphics) const
{
    GraphicList related;
    QSet<const Graphic *> seen;
    std::deque<GraphicPtr> queue;
    for (const GraphicPtr &graphic : graphics) {
        if (graphic && !seen.contains(graphic.get())) {
            addOnce(related, seen, graphic);
            queue.push_back(graphic);
        }
    }
    while (!queue.empty()) {
        const GraphicPtr current = queue.front();
        queue.pop_front();
        // Both sources are needed to cross a line: a shape finds its lines through the first, and
        // a line finds the graphics at its ends through its head and tail. An end glued to nothing
        // adds a null, skipped below.
        GraphicList neighbours = current->connectedLinelikeGraphics();
        if (const auto *line = dynamic_cast<const LineGraphic *>(current.get())) {
            neighbours.push_back(line->headGraphic());
            neighbours.push_back(line->tailGraphic());
        }
        for (const GraphicPtr &next : neighbours) {
            if (!next || seen.contains(next.get()))
                continue;
            addOnce(related, seen, next);
            queue.push_back(next);
        }
    }
    return related;
}

// Walks from heads to tails: for a line with tail A and head B, A is an ancestor of B.
GraphicList VTModel::ancestorGraphics(const GraphicList &graphics) const
{
    return walkLines(graphics, false);
}

GraphicList VTModel::descendentGraphics(const GraphicList &graphics) const
{
    return walkLines(graphics, true);
}

GraphicList VTModel::connectedGraphics() const
{
    GraphicList connected;
    QSet<const Graphic *> seen;
    for (const GraphicPtr &graphic : graphics()) {
        const auto *line = dynamic_cast<const LineGraphic *>(graphic.get());
        // One glued end is enough for a line to count.
        if (!line || (!line->headGraphic() && !line->tailGraphic()))
            continue;
        addOnce(connected, seen, graphic);
        addOnce(connected, seen, line->tailGraphic());
        addOnce(connected, seen, line->headGraphic());
    }
    return connected;
}

int VTModel::getUniqueIDForGraphic(Graphic &graphic)
{
    const int identifier = graphic.getUID();
    noteUniqueID(&graphic);
    return identifier;
}

// Keeps the order of the list and drops nulls along with locked graphics.
GraphicList VTModel::filterLockedGraphics(const GraphicList &graphics)
{
    GraphicList editable;
    for (const GraphicPtr &graphic : graphics)
        if (graphic && graphic->isEditable())
            editable.push_back(graphic);
    return editable;
}

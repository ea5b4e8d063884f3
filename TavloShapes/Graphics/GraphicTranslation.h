#pragma once
// Moves graphics by one offset as one change of their document, as a nudge of a selection
// does. Groups move first, then the other shapes, then the lines: a line finds its targets
// moved already as it moves, and lines glued to what moved follow once, when all have moved.
// The canvas hears of the whole move in one repaint notice. The undo manager gets one
// registration for the shapes and lines, whatever their number, which puts back exactly the
// frames and points they had; its redo puts back exactly those of the move. Groups register
// their own, as they move their members, and lines that follow register theirs.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QPointF>
#include <QtCore/QRectF>

#include <memory>
#include <vector>

class TAVLOSHAPES_EXPORT GraphicTranslation
{
public:
    /// Moves `graphics`, all of one document, by `delta`. W
    static void moveGraphicsBy(const GraphicList &graphics, const QPointF &delta);

private:
    /// Where the shapes and lines of one translation stand.
    struct Placement
    {
        std::shared_ptr<const GraphicList> shapes;
        std::shared_ptr<const GraphicList> lines;
        std::vector<QRectF> frames;     // one per shape
        std::vector<QPointF> points;    // every line's, one line after the other
        std::vector<size_t> pointsEnd;  // where each line's end in `points`
    };
    static Placement placementOf(std::shared_ptr<const GraphicList> shapes, std::shared_ptr<const GraphicList> lines);
    /// Puts the shapes and lines back where `placement` has them, registering the way forward.
    static void restore(const Placement &placement);
    /// Registers the undo that restores `placement` with the graphics' undo manager.
    static void registerRestoring(Placement placement);
};

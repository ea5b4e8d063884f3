#include "GraphicDuplication.h"

#include "CommandSupport.h"
#include "ReadOnlyRule.h"
#include "VTLayer.h"
#include "VTModel.h"
#include "VTSelection.h"

#include <TavloShapes/FileFormat/DuplicationContext.h>
#include <TavloShapes/UndoStrings.h>

#include <unordered_set>

namespace GraphicDuplication {

GraphicList duplicateGraphicsAndPreserveLayer(VTModel &canvas, const GraphicList &graphics, VTSelection *selection)
{
    GraphicList originals;
    std::unordered_set<const Graphic *> seen;
    for (const GraphicPtr &graphic : graphics) {
        const VTLayer *layer = graphic ? graphic->layer() : nullptr;
        if (!layer || layer->model() != &canvas || layer->isLocked() || graphic->group())
            continue;
        if (seen.insert(graphic.get()).second)
            originals.push_back(graphic);
    }
    if (originals.empty() || ReadOnlyRule::refuses(canvas.portfolio()))
        return {};
    return insertCopies(canvas, std::move(originals), QPointF(), selection);
}

GraphicList insertCopies(VTModel &canvas, GraphicList originals, const QPointF &offset, VTSelection *selection)
{
    if (originals.empty())
        return {};
    CommandSupport::sortByStackingOrder(originals);
    GraphicList copies = DuplicationContext(&canvas, false).duplicateGraphics(originals);
    for (const GraphicPtr &copy : copies)
        copy->moveBy(offset);
    CommandSupport::runCommand(canvas, UndoStrings::tr("Duplicate"), [&] {
        // One insertion per layer, so that undo and redo take the copies away together.
        for (size_t first = 0; first < originals.size();) {
            VTLayer *layer = originals[first]->layer();
            size_t end = first;
            while (end < originals.size() && originals[end]->layer() == layer)
                ++end;
            canvas.insertGraphics(GraphicList(copies.begin() + qsizetype(first), copies.begin() + qsizetype(end)), 0,
                                  layer);
            first = end;
        }
        if (selection)
            selection->clearAndSelectGraphics(copies);
    });
    return copies;
}

} // namespace GraphicDuplication

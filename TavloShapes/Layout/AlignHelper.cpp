/*
 * Turns an alignment or distribution request into one offset per graphic and applies all the
 * offsets as a single undoable command. makeRow() and makeColumn() differ only in the axis flag
 * they hand to arrange(), which filters the graphics, picks a reference rectangle from the stored
 * behaviour and works out the offsets before it moves anything. Alignment fills the offset across
 * the row and spacing the offset along it, so one call can do both without either disturbing the
 * other.
 */
#include "AlignHelper.h"

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Model/CommandSupport.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/VFPreference.h>
#include <Vanta/CachedDowncast.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// One axis of a frame: start, length (the row's x for a row, y for a column).
double start(const QRectF &r, bool horizontal) { return horizontal ? r.left() : r.top(); }
double length(const QRectF &r, bool horizontal) { return horizontal ? r.width() : r.height(); }

// Gives a null rectangle for an empty list. The first bounds replace the null start value instead
// of being united with it, so the origin is not drawn into the result.
QRectF enclosing(const GraphicList &graphics)
{
    QRectF r;
    for (const GraphicPtr &g : graphics)
        r = r.isNull() ? g->geometricBounds() : r.united(g->geometricBounds());
    return r;
}

} // namespace

AlignHelper &AlignHelper::alignHelper()
{
    static AlignHelper helper;
    return helper;
}

VFPreference *AlignHelper::alignBehaviorPreference()
{
    // Built on the first call and shared afterwards. The table ties the stored names to the enum's
    // numbers, so a changed enum value has to keep matching the range check in behavior().
    static VFPreference *preference = [] {
        VFEnumNameTable table {int(AlignHelperBehavior::SelectionBounds)};
        table.setName(QStringLiteral("FirstObject"), int(AlignHelperBehavior::FirstObject));
        table.setName(QStringLiteral("SelectionBounds"), int(AlignHelperBehavior::SelectionBounds));
        table.setName(QStringLiteral("Canvas"), int(AlignHelperBehavior::Canvas));
        return VFPreference::preferenceForKey(QStringLiteral("AlignBehavior"), table);
    }();
    return preference;
}

AlignHelperBehavior AlignHelper::behavior()
{
    const int value = alignBehaviorPreference()->enumeratedValue();
    // A stored number outside 0 to 2 falls back to the default instead of becoming an enum value
    // that arrange() has no case for.
    return value >= 0 && value <= 2 ? AlignHelperBehavior(value) : AlignHelperBehavior::SelectionBounds;
}

// Keeps the order of the input, because arrange() takes the front graphic as the reference in
// FirstObject mode.
GraphicList AlignHelper::alignableGraphics(const GraphicList &graphics) const
{
    GraphicList alignable;
    alignable.reserve(graphics.size());
    for (const GraphicPtr &graphic : graphics) {
        if (!graphic || !graphic->isEditable() || graphic->group() || graphic->isLineLabel() || !graphic->canSetBounds())
            continue;
        // One glued end is enough to leave a line out.
        if (const auto *line = cachedDowncast<const LineGraphic>(graphic.get()); line && (line->headGraphic() || line->tailGraphic()))
            continue;
        alignable.push_back(graphic);
    }
    // A graphic listed twice is aligned once, where it comes first. A selection lists each
    // graphic once: its repeats are looked for in a sorted copy, without a set of thousands.
    std::vector<const Graphic *> sorted(alignable.size());
    std::transform(alignable.begin(), alignable.end(), sorted.begin(), [](const GraphicPtr &g) { return g.get(); });
    std::sort(sorted.begin(), sorted.end());
    // Equal pointers end up side by side after the sort, so no equal neighbours means no repeats
    // and the list can go back as it is.
    if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end())
        return alignable;
    std::unordered_set<const Graphic *> taken;
    // insert() reports false for a pointer already in the set, so later repeats go and the first
    // occurrence keeps its place.
    std::erase_if(alignable, [&taken](const GraphicPtr &g) { return !taken.insert(g.get()).second; });
    return alignable;
}

bool AlignHelper::makeRow(int alignment, VTSpacingType spacing, const GraphicList &graphics, VTModel &model) const
{
    return arrange(true, alignment, spacing, graphics, model);
}

bool AlignHelper::makeColumn(int alignment, VTSpacingType spacing, const GraphicList &graphics, VTModel &model) const
{
    return arrange(false, alignment, spacing, graphics, model);
}

// Both public methods end here; `row` selects x as the axis along the row and y as the one across
// it, and a column swaps them.
bool AlignHelper::arrange(bool row, int alignment, VTSpacingType spacing, const GraphicList &graphics, VTModel &model) const
{
    GraphicList chosen = alignableGraphics(graphics);
    const AlignHelperBehavior mode = behavior();
    // A lone graphic has nothing to line up with except the canvas.
    if (chosen.empty() || (chosen.size() < 2 && mode != AlignHelperBehavior::Canvas))
        return false;
    QRectF reference;
    switch (mode) {
    case AlignHelperBehavior::FirstObject:
        reference = chosen.front()->geometricBounds();
        break;
    case AlignHelperBehavior::SelectionBounds:
        reference = enclosing(chosen);
        break;
    case AlignHelperBehavior::Canvas:
        reference = model.isInfiniteCanvas() ? enclosing(model.graphics()) : model.finiteCanvasRect();
        break;
    }
    // Distribution works between the outer graphics unless the canvas is the reference.
    const QRectF span = mode == AlignHelperBehavior::Canvas ? reference : enclosing(chosen);

    // Offsets start at zero, so an axis that is not arranged leaves its coordinate alone.
    std::vector<QPointF> moves(chosen.size());
    // Alignment across the row (y for a row, x for a column).
    if (alignment >= 0 && alignment <= 2) {
        // Half the length times `alignment` gives the leading edge, centre or trailing edge. With
        // top 10 and height 20 against a reference from 0 to 100, alignment 1 gives from = 20, to
        // = 50 and a move of 30.
        for (size_t i = 0; i < chosen.size(); ++i) {
            const QRectF f = chosen[i]->geometricBounds();
            const double from = start(f, !row) + length(f, !row) * alignment / 2.0;
            const double to = start(reference, !row) + length(reference, !row) * alignment / 2.0;
            (row ? moves[i].ry() : moves[i].rx()) = to - from;
        }
    }
    // Spacing along the row, in the graphics' current order along it.
    if (spacing != VTSpacingType::None) {
        std::vector<size_t> order(chosen.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Sorting indices leaves `chosen` and `moves` paired. The sort is stable, so graphics with
        // the same start keep their order in the list.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return start(chosen[a]->geometricBounds(), row) < start(chosen[b]->geometricBounds(), row);
        });
        double total = 0;
        for (const GraphicPtr &g : chosen)
            total += length(g->geometricBounds(), row);
        // Even spacing shares out what the graphics leave free: three of length 20 in a span of
        // 100 leave 40, so the gap is 20 and they start at 0, 40 and 80. The gap turns negative,
        // and the graphics overlap, when they are longer together than the span.
        const double gap = spacing == VTSpacingType::Offset
            ? (row ? model.spaceBetweenObjectsInRow() : model.spaceBetweenObjectsInColumn())
            : (chosen.size() > 1 ? (length(span, row) - total) / double(chosen.size() - 1) : 0.0);
        double at = start(span, row);
        if (spacing == VTSpacingType::Even && chosen.size() == 1)
            at += (length(span, row) - total) / 2; // one graphic is centred
        for (size_t index : order) {
            const QRectF f = chosen[index]->geometricBounds();
            (row ? moves[index].rx() : moves[index].ry()) = at - start(f, row);
            at += length(f, row) + gap;
        }
    }
    // Differences up to 1e-9 are rounding noise. Stopping here keeps a request that changes
    // nothing from adding an undo step.
    const bool moving = std::any_of(moves.begin(), moves.end(), [](const QPointF &m) {
        return std::abs(m.x()) > 1e-9 || std::abs(m.y()) > 1e-9;
    });
    if (!moving)
        return false;
    return CommandSupport::runCommand(model,
                                      spacing == VTSpacingType::None ? UndoStrings::tr("Align") : UndoStrings::tr("Distribute"),
                                      [&] {
                                          for (size_t i = 0; i < chosen.size(); ++i)
                                              chosen[i]->moveBy(moves[i]);
                                      });
}

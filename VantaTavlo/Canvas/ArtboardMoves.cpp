/*
 * Keeps the contents of dragged artboards in step with them. A record made at the start of the
 * drag holds each graphic's starting origin and splits the graphics into artboards with loose ones
 * on one side and artboard contents on the other. Each pass then compares current origins with
 * those starts, corrects the contents, and returns the list that the caller moves by its step.
 */
#include "ArtboardMoves.h"

#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>

#include <unordered_set>

namespace {

bool isArtboard(const Graphic &graphic)
{
    return graphic.layer() && graphic.layer()->isArtboardLayer();
}

QPointF originOf(const Graphic &graphic)
{
    return graphic.geometricBounds().topLeft();
}

} // namespace

GraphicList ArtboardMoves::withArtboardContents(const VTModel &canvas, const GraphicList &moved)
{
    GraphicList all = moved;
    // Seeded with the whole selection first, so a graphic that is selected and also lies inside a
    // selected artboard is not added again, wherever it stands in the list.
    std::unordered_set<const Graphic *> seen;
    for (const GraphicPtr &g : moved)
        seen.insert(g.get());
    for (const GraphicPtr &g : moved) {
        if (!isArtboard(*g))
            continue;
        for (const GraphicPtr &inside : canvas.graphicsInArtboard(*g, false))
            if (seen.insert(inside.get()).second)
                all.push_back(inside);
    }
    return all;
}

std::optional<ArtboardMoves> ArtboardMoves::start(const VTModel &canvas, const GraphicList &moved)
{
    ArtboardMoves record;
    std::unordered_set<const Graphic *> listed;
    for (const GraphicPtr &g : moved) {
        if (isArtboard(*g)) {
            Contents contents {g, canvas.graphicsInArtboard(*g, false)};
            for (const GraphicPtr &inside : contents.graphics)
                if (listed.insert(inside.get()).second)
                    record.m_contentsList.push_back(inside);
            record.m_contents.push_back(std::move(contents));
            record.m_boardsAndLoose.push_back(g);
            listed.insert(g.get());
        }
        record.m_starts[g.get()] = originOf(*g);
    }
    // Needs the finished loop above: contents may come before their artboard in `moved`, and only
    // now are they all in `listed` and kept out of the loose graphics.
    for (const GraphicPtr &g : moved)
        if (listed.insert(g.get()).second)
            record.m_boardsAndLoose.push_back(g);
    if (record.m_boardsAndLoose.empty())
        return std::nullopt;
    // Contents the canvas finds that were not handed in still start where they are.
    for (const GraphicPtr &g : record.m_contentsList)
        record.m_starts.try_emplace(g.get(), originOf(*g));
    record.m_all = record.m_boardsAndLoose;
    record.m_all.insert(record.m_all.end(), record.m_contentsList.begin(), record.m_contentsList.end());
    return record;
}

QPointF ArtboardMoves::startOf(const Graphic &graphic) const
{
    // A graphic outside the record answers its present origin, so it counts as not displaced.
    const auto found = m_starts.find(&graphic);
    return found == m_starts.end() ? originOf(graphic) : found->second;
}

const GraphicList &ArtboardMoves::pass(bool artboardsAlone, bool modifiersChanged)
{
    // The list is kept between passes, so a caller that flips `artboardsAlone` must also pass
    // `modifiersChanged`, or the list and the corrections below would follow different modes.
    if (modifiersChanged || m_current.empty()) {
        m_current = m_boardsAndLoose;
        if (!artboardsAlone)
            m_current.insert(m_current.end(), m_contentsList.begin(), m_contentsList.end());
    }
    for (const Contents &contents : m_contents) {
        const QPointF displacement = originOf(*contents.artboard) - startOf(*contents.artboard);
        for (const GraphicPtr &g : contents.graphics) {
            const QPointF start = startOf(*g);
            // If an artboard went alone from (0,0) to (30,0), a graphic still at its start (10,10)
            // is brought to (40,10) once the mode changes. It is then off its start, so the next
            // pass does not shift it again.
            if (artboardsAlone && originOf(*g) != start)
                g->moveBy(start - originOf(*g)); // back to where it began
            else if (!artboardsAlone && !displacement.isNull() && originOf(*g) == start)
                g->moveBy(displacement); // left behind while the artboard moved alone
        }
    }
    return m_current;
}

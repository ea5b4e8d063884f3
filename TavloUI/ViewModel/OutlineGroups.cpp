/*
 * Moves graphics between canvases and groups for outline edits, finds which graphic a line should
 * attach to, and translates stacking positions. Member lists are read through members() and
 * written through setMembers(), which pick a subgraph's own list or a plain group's.
 * insertGraphics and removeFromGroup edit a copy of that list and write it back whole, so a change
 * counts only once setMembers has run. The functions keep no state between calls.
 */
#include "OutlineGroups.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>

#include <algorithm>

namespace OutlineGroups {

Subgraph *enclosingSubgraph(const Graphic *graphic)
{
    for (const Graphic *g = graphic; g; g = g->group())
        if (auto *subgraph = dynamic_cast<Subgraph *>(const_cast<Graphic *>(g)))
            return subgraph;
    return nullptr;
}

GraphicList members(const Group &group)
{
    // Tested first because a subgraph is a Group too and would otherwise be read as a plain one.
    if (const auto *subgraph = dynamic_cast<const Subgraph *>(&group))
        return subgraph->subGraphics();
    return group.graphics();
}

namespace {

void setMembers(Group &group, const GraphicList &graphics)
{
    if (auto *subgraph = dynamic_cast<Subgraph *>(&group))
        subgraph->setSubGraphics(graphics);
    else
        group.setGraphics(graphics);
}

} // namespace

void insertGraphics(Group &group, const GraphicList &graphics, qsizetype position)
{
    // Taken from the canvas together, so that lines between them stay glued.
    if (VTModel *model = group.model()) {
        GraphicList topLevel;
        for (const GraphicPtr &graphic : graphics)
            if (graphic->model() == model && !graphic->group())
                topLevel.push_back(graphic);
        model->removeGraphics(topLevel);
    }
    GraphicList list = members(group);
    for (const GraphicPtr &graphic : graphics) {
        const auto found = std::find(list.begin(), list.end(), graphic);
        if (found != list.end()) {
            // Taking out a member that stands before the position shifts the rest down by one.
            // Putting A and D at 3 in [A, B, C, D]: A leaves 0, the position drops to 2 and gives
            // [B, C, A, D]; D already stands at 3 and stays.
            const qsizetype index = found - list.begin();
            if (index == position) {
                ++position;
                continue;
            }
            list.erase(found);
            if (index < position)
                --position;
        } else if (Group *old = graphic->group()) {
            GraphicList rest = members(*old);
            std::erase(rest, graphic);
            setMembers(*old, rest);
        }
        if (VTModel *model = graphic->model(); model && !graphic->group())
            model->removeGraphic(graphic); // from another canvas
        // A position outside the list means its nearest end: 10 in a list of two becomes 2.
        position = std::clamp<qsizetype>(position, 0, qsizetype(list.size()));
        list.insert(list.begin() + position, graphic);
        setMembers(group, list);
        ++position;
    }
}

GraphicList linesOnCanvas(const Graphic &graphic)
{
    GraphicList lines = graphic.connectedLinelikeGraphics();
    std::erase_if(lines, [](const GraphicPtr &line) { return !line->model(); });
    return lines;
}

// Searches depth first and gives null when no lines are found; move() then falls back on
// representativeGraphic.
GraphicPtr connectionCarrier(const GraphicPtr &graphic)
{
    if (!graphic)
        return nullptr;
    if (!linesOnCanvas(*graphic).empty())
        return graphic;
    const Group *group = graphic->asGroup();
    if (!group || group->onlyConnectToTheGroup())
        return nullptr;
    for (const GraphicPtr &member : members(*group))
        if (GraphicPtr carrier = connectionCarrier(member))
            return carrier;
    return nullptr;
}

GraphicPtr representativeGraphic(const GraphicPtr &graphic)
{
    const Group *group = graphic ? graphic->asGroup() : nullptr;
    if (group && !group->onlyConnectToTheGroup())
        if (const GraphicList inside = members(*group); !inside.empty())
            return representativeGraphic(inside.front());
    return graphic;
}

void removeFromGroup(Group &group, const GraphicPtr &graphic)
{
    GraphicList rest = members(group);
    if (std::find(rest.begin(), rest.end(), graphic) == rest.end())
        return;
    std::erase(rest, graphic);
    VTModel *model = group.model();
    VTLayer *layer = group.layer();
    setMembers(group, rest);
    // Checked after the list is written: the graphic is added only if leaving the group left it on
    // no layer. A group that is on no canvas has nowhere to put it back.
    if (model && layer && !graphic->layer())
        model->addGraphic(graphic, layer);
}

qsizetype positionInCanvas(const VTModel &model, const Graphic *graphic)
{
    const GraphicList graphics = model.graphics();
    const auto found = std::find_if(graphics.begin(), graphics.end(), [&](const GraphicPtr &g) { return g.get() == graphic; });
    return found == graphics.end() ? -1 : found - graphics.begin();
}

std::pair<VTLayer *, qsizetype> layerPosition(const VTModel &model, qsizetype position)
{
    for (const VTLayerPtr &layer : model.layers()) {
        // A position equal to the count still fits, as the end of that layer. With unlocked layers
        // of 3 and 4 graphics, 3 is the end of the first and 5 is index 2 in the second.
        if (position <= layer->graphicCount() && !layer->isLocked())
            return {layer.get(), position};
        position -= layer->graphicCount();
    }
    return {nullptr, 0};
}

} // namespace OutlineGroups

// The canvas's editing commands: grouping, tables, locking, stacking order, sizes, flips,
// the grid, deleting, duplicating and moving between layers.

#include "VTModel.h"

#include "CommandSupport.h"
#include "GraphicDuplication.h"
#include "GroupMembers.h"

#include "GridInfo.h"
#include "ReadOnlyRule.h"
#include "SharedLayerCommands.h"
#include "VTLayer.h"
#include "VTPortfolio.h"
#include "VTSelection.h"
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

// The place of one top-level graphic, with index 0 at the front of the layer. Undo records hold
// lists of these, and the shared pointers keep a removed graphic and its layer alive for as long
// as the record exists.
struct VTModel::Placement
{
    VTLayerPtr layer;
    qsizetype index = 0;
    GraphicPtr graphic;
};

namespace {

using namespace CommandSupport;
using GraphicSet = std::unordered_set<const Graphic *>;

QRectF unitedFrames(const GraphicList &graphics)
{
    QRectF frame;
    // The first frame replaces the empty start value, so the origin does not become part of the
    // union. An empty list gives a null rectangle.
    for (const GraphicPtr &graphic : graphics)
        frame = frame.isNull() ? graphic->frame() : frame.united(graphic->frame());
    return frame;
}

// Picks by dynamic cast, so subclasses of `T` count too. The order of the list is kept.
template<typename T>
std::vector<std::shared_ptr<T>> graphicsOfClass(const GraphicList &graphics)
{
    std::vector<std::shared_ptr<T>> result;
    for (const GraphicPtr &graphic : graphics)
        if (auto typed = std::dynamic_pointer_cast<T>(graphic))
            result.push_back(typed);
    return result;
}

// Graphics in rows: each row gathers the graphics whose vertical extent meets the row's,
// rows top to bottom, each left to right. Empty when the rows differ in length.
std::vector<GraphicList> tableRows(GraphicList graphics)
{
    // Sorting by centre first lets the rows be built in one pass, as a graphic can then belong
    // only to the current row or a new one.
    std::stable_sort(graphics.begin(), graphics.end(),
                     [](const GraphicPtr &a, const GraphicPtr &b) { return a->frame().center().y() < b->frame().center().y(); });
    std::vector<GraphicList> rows;
    double rowBottom = 0;
    for (const GraphicPtr &graphic : graphics) {
        const QRectF frame = graphic->frame();
        // A centre at or below the row's bottom starts a new row. Frames from 0 to 20, 5 to 25 and
        // 30 to 50 have centres 10, 15 and 40: the first opens a row down to 20, the second joins
        // and extends it to 25, the third opens the next row.
        if (rows.empty() || frame.center().y() >= rowBottom) {
            rows.push_back({});
            rowBottom = frame.bottom();
        } else {
            rowBottom = std::max(rowBottom, frame.bottom());
        }
        rows.back().push_back(graphic);
    }
    for (GraphicList &row : rows) {
        std::stable_sort(row.begin(), row.end(),
                         [](const GraphicPtr &a, const GraphicPtr &b) { return a->frame().center().x() < b->frame().center().x(); });
        // A single odd row rejects the whole table: five graphics in rows of 3 and 2 give an empty
        // result, which makeTableWithGraphics() takes as a refusal.
        if (row.size() != rows.front().size())
            return {};
    }
    return rows;
}

// A new order of one layer's graphics for a stacking command; `chosen` are the graphics moved.
using Reordering = std::function<GraphicList(const GraphicList &layerGraphics, const GraphicSet &chosen)>;

GraphicList toFront(const GraphicList &all, const GraphicSet &chosen)
{
    // Index 0 is the front. Two passes keep the relative order within both parts: a, b, c, d with
    // b and d chosen becomes b, d, a, c.
    GraphicList result;
    std::copy_if(all.begin(), all.end(), std::back_inserter(result), [&](const GraphicPtr &g) { return chosen.count(g.get()); });
    std::copy_if(all.begin(), all.end(), std::back_inserter(result), [&](const GraphicPtr &g) { return !chosen.count(g.get()); });
    return result;
}

GraphicList toBack(const GraphicList &all, const GraphicSet &chosen)
{
    // The mirror of toFront(): a, b, c, d with b and d chosen becomes a, c, b, d.
    GraphicList result;
    std::copy_if(all.begin(), all.end(), std::back_inserter(result), [&](const GraphicPtr &g) { return !chosen.count(g.get()); });
    std::copy_if(all.begin(), all.end(), std::back_inserter(result), [&](const GraphicPtr &g) { return chosen.count(g.get()); });
    return result;
}

// Each chosen graphic passes the unchosen graphic just in front of it (forward) or behind it.
GraphicList oneStep(const GraphicList &all, const GraphicSet &chosen, bool forward)
{
    GraphicList result = all;
    const qsizetype n = qsizetype(result.size());
    if (forward) {
        // Walking from the front lets neighbouring chosen graphics move together. With c and d
        // chosen in a, b, c, d, c passes b and then d passes b, giving a, c, d, b. A chosen
        // graphic at the very front stays, and one right behind it does not pass it.
        for (qsizetype i = 1; i < n; ++i)
            if (chosen.count(result[i].get()) && !chosen.count(result[i - 1].get()))
                std::swap(result[i], result[i - 1]);
    } else {
        // Goes from the back for the same reason: a, b, c with a and b chosen becomes a, c, b and
        // then c, a, b. The signed index lets the loop end at once for lists of fewer than two.
        for (qsizetype i = n - 2; i >= 0; --i)
            if (chosen.count(result[i].get()) && !chosen.count(result[i + 1].get()))
                std::swap(result[i], result[i + 1]);
    }
    return result;
}

} // namespace

// Swaps one set of top-level graphics for another in a single undoable step. Grouping, ungrouping,
// subgraphs and tables all pass through here, giving the places to empty as `out` and the places
// to fill as `in`.
void VTModel::exchangePlacements(const std::vector<Placement> &out, const std::vector<Placement> &in)
{
    std::vector<QRectF> areas;
    GraphicList removed, added;
    std::vector<Placement> leaving = out;
    std::sort(leaving.begin(), leaving.end(), [](const Placement &a, const Placement &b) { return a.index > b.index; });
    for (const Placement &p : leaving) {
        // The index is looked up afresh instead of taken from the placement, so removals already
        // done do not matter and a graphic no longer in the layer is skipped.
        const qsizetype index = p.layer->indexOfGraphic(p.graphic.get());
        if (index < 0)
            continue;
        // The area has to be read while the graphic is still in its layer, as it is what must be
        // redrawn once the graphic is gone.
        areas.push_back(p.graphic->invalidationBounds());
        p.layer->removeGraphicRaw(index);
        releaseGraphic(p.graphic.get());
        removed.push_back(p.graphic);
    }
    std::vector<Placement> arriving = in;
    // Lowest index first, so that each graphic finds those in front of it already in place. If b
    // and c return to places 1 and 2 of a, d, this gives a, b, d and then a, b, c, d; the other
    // way round would end as a, b, d, c.
    std::sort(arriving.begin(), arriving.end(), [](const Placement &a, const Placement &b) { return a.index < b.index; });
    for (const Placement &p : arriving) {
        // An arriving graphic stands directly in a layer, so a former group member must forget its
        // group here.
        p.graphic->setGroup(nullptr);
        // A group that returns claims its members again, because the step that took it apart had
        // cleared their group.
        if (auto *group = dynamic_cast<Group *>(p.graphic.get()))
            for (const GraphicPtr &member : group->graphics())
                member->setGroup(group);
        // The index is limited to the layer's present length, since the layer may hold fewer
        // graphics than when the place was noted.
        p.layer->insertGraphicRaw(p.graphic, std::clamp<qsizetype>(p.index, 0, p.layer->graphicCount()));
        takeGraphic(p.graphic.get(), p.layer.get());
        areas.push_back(p.graphic->invalidationBounds());
        added.push_back(p.graphic);
    }
    // The undo is the same call with the two lists exchanged, and it registers its own opposite in
    // turn.
    registerUndo([out, in](VTModel &m) { m.exchangePlacements(in, out); });
    invalidateGraphics(removed, areas);
    // Notices go out only after all layers have reached their new state. Those for removed and
    // added graphics are left out when their list is empty, while the structural one is posted in
    // either case.
    if (!removed.empty()) {
        QVariantMap info;
        info.insert(QString::fromLatin1(ModelNotifications::GraphicsKey), QVariant::fromValue(removed));
        post(ModelNotifications::ModelRemovedGraphicsNotification, info);
    }
    if (!added.empty()) {
        QVariantMap info;
        info.insert(QString::fromLatin1(ModelNotifications::GraphicsKey), QVariant::fromValue(added));
        post(ModelNotifications::ModelAddedGraphicsNotification, info);
    }
    post(ModelNotifications::StructuralChangeNotification);
}

// Grouping --------------------------------------------------------------------------------

namespace {

// Places of top-level graphics, ready for exchangePlacements().
template<typename P>
std::vector<P> placementsOf(const GraphicList &graphics)
{
    std::vector<P> result;
    // Each graphic must be in a layer, as the layer is used without a test. The indexes are those
    // of this moment, so callers ask for them before anything is taken out.
    for (const GraphicPtr &graphic : graphics)
        result.push_back({graphic->layer()->shared_from_this(), graphic->layer()->indexOfGraphic(graphic.get()), graphic});
    return result;
}

} // namespace

bool VTModel::groupSelection(VTSelection &selection)
{
    return groupGraphics(selection.selectedGraphics(), selection) != nullptr;
}

GraphicPtr VTModel::addNewLineFromTail(const GraphicPtr &tail, const GraphicPtr &head, const GraphicPtr &prototype)
{
    if (!tail || !head)
        return nullptr;
    // The prototype may be null or something other than a line; both give a null `source`, and a
    // plain new line is used.
    const auto *source = dynamic_cast<const LineGraphic *>(prototype.get());
    LineGraphicPtr line = source ? std::dynamic_pointer_cast<LineGraphic>(source->copy()) : nullptr;
    if (!line)
        line = LineGraphic::make();
    line->setPoints({tail->geometricBounds().center(), head->geometricBounds().center()});
    // Glued once on the canvas, so that undo lets go of the ends before the line leaves.
    addGraphic(line, head->layer() ? head->layer() : layerToAddGraphics());
    // Of the prototype's connections only the target info is carried over, or 0 without a
    // prototype. The ends themselves go to the given tail and head.
    line->setTail(VTConnection(tail, source ? source->tail().targetInfo() : 0));
    line->setHead(VTConnection(head, source ? source->head().targetInfo() : 0));
    // The points set earlier run from centre to centre, so the path is worked out again now that
    // both ends are connected.
    line->resetPath();
    return line;
}

std::shared_ptr<Group> VTModel::groupGraphics(const GraphicList &graphics, VTSelection &selection)
{
    // Graphics that are already members of a group have no place of their own for
    // exchangePlacements(), so such a selection takes a separate route.
    if (GroupMembers::anyInGroup(graphics))
        return GroupMembers::groupMembers(*this, graphics, selection);
    GraphicList members = graphicsToChange(*this, graphics, true);
    // Counted after graphicsToChange(), so two selected graphics may still be too few when one of
    // them is left out.
    if (members.size() < 2)
        return nullptr;
    sortByStackingOrder(members);
    // The places are noted before the group is made, while the members still stand in their
    // layers.
    const std::vector<Placement> out = placementsOf<Placement>(members);
    auto group = std::make_shared<Group>(members);
    runCommand(*this, UndoStrings::tr("Group"), [&] {
        // The group takes the place of the first member in stacking order. All members leave
        // before it is inserted.
        exchangePlacements(out, {{out.front().layer, out.front().index, group}});
        selection.clearAndSelectGraphic(group);
    });
    return group;
}

bool VTModel::ungroupSelection(VTSelection &selection)
{
    return ungroupGraphics(selection.selectedGraphics(), selection);
}

bool VTModel::ungroupGraphics(const GraphicList &graphics, VTSelection &selection)
{
    std::vector<std::shared_ptr<Group>> groups = graphicsOfClass<Group>(graphicsToChange(*this, graphics, false));
    // Groups without members, and those that GroupMembers reports as keeping theirs, are left out,
    // so they do not cause an empty undo step.
    std::erase_if(groups, [](const std::shared_ptr<Group> &g) {
        return g->graphics().empty() || GroupMembers::inGroupKeepingItsMembers(*g);
    });
    // A group inside a group goes apart into the group around it.
    std::vector<std::shared_ptr<Group>> inGroups;
    // The predicate sorts as well as filters: nested groups move to `inGroups` and top-level ones
    // stay in `groups`. That is sound because erase_if asks once for each element.
    std::erase_if(groups, [&inGroups](const std::shared_ptr<Group> &g) {
        if (!g->group())
            return false;
        inGroups.push_back(g);
        return true;
    });
    if (groups.empty() && inGroups.empty())
        return false;
    return runCommand(*this, UndoStrings::tr("Ungroup"), [&] {
        // Nested groups go first, so that an outer group in the same selection is then taken apart
        // with the members it has by that time.
        GraphicList freed = GroupMembers::ungroupMembers(*this, inGroups);
        for (const std::shared_ptr<Group> &group : groups) {
            // Read inside the loop, since taking apart one group shifts the indexes of those
            // behind it in the same layer.
            const std::vector<Placement> out = placementsOf<Placement>({group});
            std::vector<Placement> in;
            qsizetype index = out.front().index;
            for (const GraphicPtr &member : group->graphics()) {
                // The members take consecutive places from the group's own: a group at index 4
                // with three members leaves them at 4, 5 and 6, in their order within the group.
                in.push_back({out.front().layer, index++, member});
                freed.push_back(member);
            }
            exchangePlacements(out, in);
        }
        selection.clearAndSelectGraphics(freed);
    });
}

std::shared_ptr<Subgraph> VTModel::groupSelectionAsSubgraph(VTSelection &selection)
{
    return groupAsSubgraph(selection.selectedGraphics(), selection);
}

std::shared_ptr<Subgraph> VTModel::groupAsSubgraph(const GraphicList &graphics, VTSelection &selection)
{
    GraphicList members = graphicsToChange(*this, graphics, true);
    // One graphic is enough here, whereas groupGraphics() needs two.
    if (members.empty())
        return nullptr;
    sortByStackingOrder(members);
    // As in groupGraphics(), the places are noted before the members are handed to the new
    // subgraph.
    const std::vector<Placement> out = placementsOf<Placement>(members);
    // The second argument is a new shape that covers the united frames of the members. If no
    // subgraph results, the function ends before any graphic has changed place.
    std::shared_ptr<Subgraph> subgraph = Subgraph::groupGraphics(members, ShapedGraphic::make(unitedFrames(members)));
    if (!subgraph)
        return nullptr;
    runCommand(*this, UndoStrings::tr("Group as Subgraph"), [&] {
        exchangePlacements(out, {{out.front().layer, out.front().index, subgraph}});
        selection.clearAndSelectGraphic(subgraph);
    });
    return subgraph;
}

namespace {

bool setSubgraphsCollapsed(VTModel &canvas, VTSelection &selection, bool collapsed)
{
    std::vector<std::shared_ptr<Subgraph>> subgraphs =
        graphicsOfClass<Subgraph>(graphicsToChange(canvas, selection.selectedGraphics(), false));
    // Subgraphs already in the wanted state are dropped, so a selection that has nothing to
    // collapse or expand returns false and leaves no undo step.
    std::erase_if(subgraphs, [collapsed](const std::shared_ptr<Subgraph> &s) { return s->isCollapsed() == collapsed; });
    if (subgraphs.empty())
        return false;
    return runCommand(canvas, collapsed ? UndoStrings::tr("Collapse") : UndoStrings::tr("Expand"), [&] {
        for (const std::shared_ptr<Subgraph> &subgraph : subgraphs)
            collapsed ? subgraph->collapse() : subgraph->expand();
    });
}

} // namespace

bool VTModel::collapseSubgraphsInSelection(VTSelection &selection)
{
    return setSubgraphsCollapsed(*this, selection, true);
}

bool VTModel::expandSubgraphsInSelection(VTSelection &selection)
{
    return setSubgraphsCollapsed(*this, selection, false);
}

std::shared_ptr<TableGroup> VTModel::makeTableWithSelection(VTSelection &selection)
{
    return makeTableWithGraphics(selection.selectedGraphics(), selection);
}

std::shared_ptr<TableGroup> VTModel::makeTableWithGraphics(const GraphicList &graphics, VTSelection &selection)
{
    GraphicList members = graphicsToChange(*this, graphics, true);
    if (members.size() < 2)
        return nullptr;
    const std::vector<GraphicList> rows = tableRows(members);
    if (rows.empty())
        return nullptr;
    // The cells go in row by row, each from left to right, to match the row and column counts
    // passed along. With two rows of three, cells 0 to 2 are the upper row and 3 to 5 the lower.
    GraphicList cells;
    for (const GraphicList &row : rows)
        cells.insert(cells.end(), row.begin(), row.end());
    // From here `members` is in stacking order and serves only for the places on the canvas, while
    // `cells` keeps the reading order for the table.
    sortByStackingOrder(members);
    const std::vector<Placement> out = placementsOf<Placement>(members);
    auto table = TableGroup::tableWithGraphics(cells, int(rows.size()), int(rows.front().size()));
    if (!table)
        return nullptr;
    runCommand(*this, UndoStrings::tr("Make Table"), [&] {
        exchangePlacements(out, {{out.front().layer, out.front().index, table}});
        selection.clearAndSelectGraphic(table);
    });
    return table;
}

// Flags -----------------------------------------------------------------------------------

namespace {

// The graphics of this canvas that `wanted` picks, none twice; none, with the refusal
// announced, when the document is read-only.
GraphicList graphicsOfCanvas(const VTModel &canvas, const GraphicList &graphics, const std::function<bool(const Graphic &)> &wanted)
{
    GraphicList result;
    // The read-only rule is asked only when there are graphics, so a command on an empty selection
    // announces no refusal.
    if (!graphics.empty() && ReadOnlyRule::refuses(canvas.portfolio()))
        return result;
    GraphicSet seen;
    // The tests run in this order because the `wanted` conditions use the graphic's layer without
    // checking it. The set insertion comes last and fails for a graphic that was already taken.
    for (const GraphicPtr &graphic : graphics)
        if (graphic && graphic->layer() && graphic->layer()->model() == &canvas && wanted(*graphic)
            && seen.insert(graphic.get()).second)
            result.push_back(graphic);
    return result;
}

} // namespace

bool VTModel::lockSelection(VTSelection &selection)
{
    return lockGraphics(selection.selectedGraphics());
}

bool VTModel::lockGraphics(const GraphicList &graphics)
{
    const GraphicList chosen = graphicsOfCanvas(*this, graphics, [](const Graphic &g) { return g.isEditable(); });
    if (chosen.empty())
        return false;
    return runCommand(*this, UndoStrings::tr("Lock"), [&] {
        for (const GraphicPtr &graphic : chosen)
            graphic->setIsLocked(true);
    });
}

bool VTModel::unlockGraphics(const GraphicList &graphics)
{
    // Picks by the lock itself and not by isEditable() as lockGraphics() does, since the graphics
    // wanted here are the locked ones. Graphics in a locked layer are left as they are.
    const GraphicList chosen = graphicsOfCanvas(*this, graphics, [](const Graphic &g) {
        return g.isLocked() && !g.layer()->isLocked();
    });
    if (chosen.empty())
        return false;
    return runCommand(*this, UndoStrings::tr("Unlock"), [&] {
        for (const GraphicPtr &graphic : chosen)
            graphic->setIsLocked(false);
    });
}

// A locked graphic is hidden and shown too: the lock keeps its geometry and style, not its
// visibility. A locked layer keeps its graphics as they are.
bool VTModel::hideGraphics(const GraphicList &graphics)
{
    // Graphics already hidden are left out, so hiding them again makes no undo step.
    const GraphicList chosen =
        graphicsOfCanvas(*this, graphics, [](const Graphic &g) { return !g.layer()->isLocked() && g.isVisible(); });
    if (chosen.empty())
        return false;
    return runCommand(*this, UndoStrings::tr("Hide"), [&] {
        for (const GraphicPtr &graphic : chosen)
            graphic->setIsVisible(false);
    });
}

bool VTModel::showGraphics(const GraphicList &graphics)
{
    const GraphicList chosen =
        graphicsOfCanvas(*this, graphics, [](const Graphic &g) { return !g.layer()->isLocked() && !g.isVisible(); });
    if (chosen.empty())
        return false;
    return runCommand(*this, UndoStrings::tr("Show"), [&] {
        for (const GraphicPtr &graphic : chosen)
            graphic->setIsVisible(true);
    });
}

// Stacking order ----------------------------------------------------------------------------

namespace {

// A planned order for one layer. The plain pointer suffices because the plan is used up within
// restack() and is not kept for the undo.
struct LayerOrder
{
    VTLayer *layer;
    GraphicList order;
};

// The layers whose order the reordering changes, with their new order.
std::vector<LayerOrder> reorderedLayers(const GraphicList &graphics, const Reordering &reorder)
{
    std::vector<LayerOrder> result;
    std::vector<VTLayer *> layers;
    GraphicSet chosen;
    for (const GraphicPtr &graphic : graphics) {
        chosen.insert(graphic.get());
        // Each layer is listed once, in the order in which the graphics first lead to it. All
        // graphics must be in a layer.
        if (std::find(layers.begin(), layers.end(), graphic->layer()) == layers.end())
            layers.push_back(graphic->layer());
    }
    for (VTLayer *layer : layers) {
        // One set of chosen graphics serves all layers, because the reordering looks only at the
        // graphics of the layer it is given.
        GraphicList order = reorder(layer->graphics(), chosen);
        // A layer whose order stays the same is dropped, so bringing the front graphic to the
        // front changes nothing and registers nothing.
        if (order != layer->graphics())
            result.push_back({layer, std::move(order)});
    }
    return result;
}

} // namespace

namespace {

bool restack(VTModel &canvas, const GraphicList &graphics, const char *title, const Reordering &reorder)
{
    // The new orders are worked out in full before the first move, so the moves do not influence
    // the plan.
    const std::vector<LayerOrder> changes = reorderedLayers(graphicsToChange(canvas, graphics, true), reorder);
    if (changes.empty())
        return false;
    return runCommand(canvas, UndoStrings::tr(title), [&] {
        // Filling the places from index 0 upwards means that those already filled stay put, as the
        // next graphic comes from further back. Turning a, b, c into c, a, b moves c to 0, after
        // which a and b are already where they belong.
        for (const LayerOrder &change : changes)
            for (qsizetype i = 0; i < qsizetype(change.order.size()); ++i)
                canvas.moveGraphic(change.order[i], i, change.layer);
    });
}

} // namespace

bool VTModel::bringGraphicsToFront(const GraphicList &graphics, VTSelection &)
{
    return restack(*this, graphics, "Bring to Front", toFront);
}

bool VTModel::sendGraphicsToBack(const GraphicList &graphics, VTSelection &)
{
    return restack(*this, graphics, "Send to Back", toBack);
}

bool VTModel::bringGraphicsForward(const GraphicList &graphics, VTSelection &)
{
    return restack(*this, graphics, "Bring Forward", [](const GraphicList &all, const GraphicSet &chosen) { return oneStep(all, chosen, true); });
}

bool VTModel::sendGraphicsBackward(const GraphicList &graphics, VTSelection &)
{
    return restack(*this, graphics, "Send Backward", [](const GraphicList &all, const GraphicSet &chosen) { return oneStep(all, chosen, false); });
}

// Geometry ----------------------------------------------------------------------------------

namespace {

// A frame that is planned but not yet applied. Commands collect these first, so they can return
// false before opening an undo step when nothing would change.
struct FrameChange
{
    GraphicPtr graphic;
    QRectF frame;
};

// Applies new frames (lines move by the offset of their frame's origin, as they have no size).
void applyFrames(const std::vector<FrameChange> &changes)
{
    for (const FrameChange &change : changes) {
        // Only the top left corner matters for a line: going from (10, 10) to (16, 8) moves it by
        // (6, -2), and a new size is ignored.
        if (change.graphic->isConsideredALine())
            change.graphic->moveBy(change.frame.topLeft() - change.graphic->frame().topLeft());
        else
            change.graphic->setBounds(change.frame);
    }
}

// The frames `newFrame` gives the selected editable graphics, leaving out those it keeps.
std::vector<FrameChange> frameChanges(const VTModel &canvas, const GraphicList &graphics,
                                      const std::function<QRectF(const Graphic &)> &newFrame)
{
    std::vector<FrameChange> result;
    for (const GraphicPtr &graphic : graphicsToChange(canvas, graphics, false)) {
        const QRectF frame = newFrame(*graphic);
        // isValid() asks for a width and height above zero. When both corners of a small graphic
        // snap to the same grid line, the new frame has no extent and the graphic keeps its old
        // one.
        if (frame != graphic->frame() && frame.isValid())
            result.push_back({graphic, frame});
    }
    return result;
}

} // namespace

bool VTModel::makeSameWidth(bool width, bool height, VTSelection &selection)
{
    const GraphicList selected = selection.selectedGraphics();
    if (selected.size() < 2 || (!width && !height))
        return false;
    // The first selected graphic sets the measure and is itself left unchanged; only the others
    // are resized.
    const QSizeF size = selected.front()->frame().size();
    const GraphicList others(selected.begin() + 1, selected.end());
    const std::vector<FrameChange> changes = frameChanges(*this, others, [&](const Graphic &g) {
        // Returning the present frame makes frameChanges() leave the line out.
        if (g.isConsideredALine())
            return g.frame();
        QRectF frame = g.frame();
        // setSize() keeps the top left corner, so graphics grow or shrink to the right and
        // downwards. With 80 × 60 as the measure and only the width asked for, a 50 × 20 graphic
        // becomes 80 × 20.
        frame.setSize(QSizeF(width ? size.width() : frame.width(), height ? size.height() : frame.height()));
        return frame;
    });
    if (changes.empty())
        return false;
    const char *title = width && height ? "Make Same Size" : width ? "Make Same Width" : "Make Same Height";
    return runCommand(*this, UndoStrings::tr(title), [&] { applyFrames(changes); });
}

namespace {

bool flipSelection(VTModel &canvas, VTSelection &selection, bool horizontally)
{
    const GraphicList chosen = graphicsToChange(canvas, selection.selectedGraphics(), false);
    if (chosen.empty())
        return false;
    // The middle is taken once before anything moves, so all graphics are mirrored about the same
    // axis.
    const QPointF middle = unitedFrames(chosen).center();
    return runCommand(canvas, horizontally ? UndoStrings::tr("Flip Horizontally") : UndoStrings::tr("Flip Vertically"), [&] {
        for (const GraphicPtr &graphic : chosen) {
            const QPointF c = graphic->center();
            // Mirrors the centre about the middle: with the middle at 100, a centre at 70 goes to
            // 2 × 100 - 70 = 130. This moves the graphic to the other side, and the flip after it
            // turns the graphic itself.
            const QPointF mirrored = horizontally ? QPointF(2 * middle.x() - c.x(), c.y()) : QPointF(c.x(), 2 * middle.y() - c.y());
            graphic->moveBy(mirrored - c);
            horizontally ? graphic->flipHorizontally() : graphic->flipVertically();
        }
    });
}

} // namespace

bool VTModel::flipSelectionHorizontally(VTSelection &selection)
{
    return flipSelection(*this, selection, true);
}

bool VTModel::flipSelectionVertically(VTSelection &selection)
{
    return flipSelection(*this, selection, false);
}

bool VTModel::centerSelectionOnGrid(VTSelection &selection)
{
    return centerGraphicsOnGrid(selection.selectedGraphics());
}

bool VTModel::centerGraphicsOnGrid(const GraphicList &graphics)
{
    // The whole frame is shifted by the distance from the centre to its nearest grid point, so the
    // size stays: a centre at 47 with the nearest point at 50 moves the frame by 3.
    // forceGridPoint() makes this work with snapping turned off.
    const std::vector<FrameChange> changes = frameChanges(*this, graphics, [this](const Graphic &g) {
        return g.frame().translated(forceGridPoint(g.center()) - g.center());
    });
    if (changes.empty())
        return false;
    return runCommand(*this, UndoStrings::tr("Center on Grid"), [&] { applyFrames(changes); });
}

bool VTModel::sizeSelectionToGrid(VTSelection &selection)
{
    // Without positioning the top left corner stays where it is and only the bottom right one goes
    // to the grid.
    return adjustGraphicsToGrid(selection.selectedGraphics(), false, true);
}

bool VTModel::adjustSelectionToGrid(VTSelection &selection)
{
    return adjustGraphicsToGrid(selection.selectedGraphics(), true, true);
}

bool VTModel::adjustGraphicsToGrid(const GraphicList &graphics, bool position, bool size)
{
    if (!position && !size)
        return false;
    const std::vector<FrameChange> changes = frameChanges(*this, graphics, [this, position, size](const Graphic &g) {
        const QRectF frame = g.frame();
        const QPointF topLeft = position ? forceGridPoint(frame.topLeft()) : frame.topLeft();
        // Lines and position-only calls are shifted as a whole by the movement of the top left
        // corner.
        if (!size || g.isConsideredALine())
            return frame.translated(topLeft - frame.topLeft());
        // The bottom right corner snaps on its own, from the old frame, so the size may change.
        // With grid points 10 apart, a graphic from 12 to 38 becomes 10 to 40, and its width goes
        // from 26 to 30.
        return QRectF(topLeft, forceGridPoint(frame.bottomRight()));
    });
    if (changes.empty())
        return false;
    const QString name = position && size ? UndoStrings::tr("Align to Grid")
        : size                            ? UndoStrings::tr("Size to Grid")
                                          : UndoStrings::tr("Move to Grid");
    return runCommand(*this, name, [&] { applyFrames(changes); });
}

// Deleting, duplicating, moving between layers ----------------------------------------------

bool VTModel::deleteSelection(VTSelection &selection)
{
    const GraphicList chosen = graphicsToChange(*this, selection.selectedGraphics(), false);
    GraphicList topLevel;
    // Members of groups are collected by group, so each group gets its new member list once,
    // however many of its members are deleted.
    std::unordered_map<Group *, GraphicSet> fromGroups;
    for (const GraphicPtr &graphic : chosen) {
        if (Group *group = graphic->group())
            fromGroups[group].insert(graphic.get());
        else
            topLevel.push_back(graphic);
    }
    if (topLevel.empty() && fromGroups.empty())
        return false;
    return runCommand(*this, UndoStrings::tr("Delete"), [&] {
        for (auto &[group, leaving] : fromGroups) {
            // If the group itself is being deleted, its members go with it and there is no need to
            // edit its list first.
            if (std::find_if(topLevel.begin(), topLevel.end(), [g = group](const GraphicPtr &t) { return t.get() == g; }) != topLevel.end())
                continue; // the whole group goes
            GraphicList remaining;
            for (const GraphicPtr &member : group->graphics())
                if (!leaving.count(member.get()))
                    remaining.push_back(member);
            // A top-level group that loses its last member is deleted too. It joins `topLevel`
            // here, which is why removeGraphics() has to come after this loop.
            if (remaining.empty() && !group->group())
                topLevel.push_back(group->shared_from_this());
            else
                group->setGraphics(remaining);
        }
        // The selection lets go of the graphics while they are still on the canvas, before they
        // are removed.
        selection.deselectGraphics(chosen);
        removeGraphics(topLevel);
    });
}

GraphicList VTModel::duplicateSelection(VTSelection &selection, const QPointF &offset)
{
    return GraphicDuplication::insertCopies(*this, graphicsToChange(*this, selection.selectedGraphics(), true), offset,
                                            &selection);
}

bool VTModel::layerTakesGraphics(const VTLayer *layer) const
{
    // The null test comes first because the others use the layer. Clones are refused even though
    // combinedLayers() lists them beside the canvas's own layers.
    return layer && layer->model() == this && !layer->isLocked() && !layer->isClone();
}

bool VTModel::moveSelection(VTSelection &selection, VTLayer *layer)
{
    return SharedLayerCommands::moveGraphics(*this, selection.selectedGraphics(), layer);
}

#include "GroupMembers.h"

#include "CommandSupport.h"
#include "VTModel.h"
#include "VTSelection.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <algorithm>
#include <unordered_set>

namespace GroupMembers {

namespace {

struct MemberList
{
    std::shared_ptr<Group> group;
    GraphicList members;
};

/// Gives each group its new members, in turn, as one change whose undo gives them back their
/// old ones in the opposite order. A group joining another gets its members first, a group
/// leaving one loses them after: every member then belongs to the group listing it.
void setMemberLists(VTModel &canvas, const std::vector<MemberList> &lists)
{
    std::vector<MemberList> previous;
    UndoManager *manager = canvas.undoManager();
    if (manager)
        manager->disableUndoRegistration();
    for (const MemberList &list : lists) {
        previous.insert(previous.begin(), {list.group, list.group->graphics()});
        list.group->setGraphics(list.members);
    }
    if (manager)
        manager->enableUndoRegistration();
    canvas.registerUndo([previous](VTModel &m) { setMemberLists(m, previous); });
}

std::shared_ptr<Group> sharedGroup(Group *group)
{
    return std::static_pointer_cast<Group>(group->shared_from_this());
}

int depth(const Graphic &graphic)
{
    int result = 0;
    for (const Group *g = graphic.group(); g; g = g->group())
        ++result;
    return result;
}

} // namespace

bool keepsItsMembers(const Group &group)
{
    return group.geometryLocked() || group.isReferenceInstance() || group.referenceInstanceGroup()
           || dynamic_cast<const TableGroup *>(&group);
}

bool inGroupKeepingItsMembers(const Graphic &graphic)
{
    return graphic.group() && keepsItsMembers(*graphic.group());
}

bool anyInGroup(const GraphicList &graphics)
{
    return std::any_of(graphics.begin(), graphics.end(),
                       [](const GraphicPtr &g) { return g && !g->isLineLabel() && g->group(); });
}

std::shared_ptr<Group> groupMembers(VTModel &canvas, const GraphicList &graphics, VTSelection &selection)
{
    Group *outer = nullptr;
    for (const GraphicPtr &graphic : graphics) {
        if (!graphic || graphic->isLineLabel() || graphic->model() != &canvas)
            continue;
        if (!graphic->group() || (outer && graphic->group() != outer))
            return nullptr; // members of different groups, or a group's with others
        outer = graphic->group();
    }
    const GraphicList editable = CommandSupport::graphicsToChange(canvas, graphics, false);
    if (!outer || keepsItsMembers(*outer))
        return nullptr;
    std::unordered_set<const Graphic *> chosen;
    for (const GraphicPtr &graphic : editable)
        if (graphic->group() == outer)
            chosen.insert(graphic.get());
    if (const auto *subgraph = dynamic_cast<const Subgraph *>(outer); subgraph && chosen.count(subgraph->backgroundGraphic().get()))
        return nullptr;
    if (chosen.size() < 2)
        return nullptr;

    GraphicList members, remaining;
    qsizetype place = -1;
    for (const GraphicPtr &member : outer->graphics()) {
        if (!chosen.count(member.get())) {
            remaining.push_back(member);
            continue;
        }
        if (place < 0)
            place = qsizetype(remaining.size());
        members.push_back(member);
    }
    auto group = std::make_shared<Group>();
    group->setUniqueID(canvas.nextUniqueID());
    remaining.insert(remaining.begin() + place, group);
    CommandSupport::runCommand(canvas, UndoStrings::tr("Group"), [&] {
        setMemberLists(canvas, {{group, members}, {sharedGroup(outer), remaining}});
        selection.clearAndSelectGraphic(group);
    });
    return group;
}

GraphicList ungroupMembers(VTModel &canvas, std::vector<std::shared_ptr<Group>> groups)
{
    std::stable_sort(groups.begin(), groups.end(),
                     [](const std::shared_ptr<Group> &a, const std::shared_ptr<Group> &b) { return depth(*a) > depth(*b); });
    GraphicList freed;
    for (const std::shared_ptr<Group> &group : groups) {
        Group *outer = group->group();
        if (!outer)
            continue;
        GraphicList members;
        for (const GraphicPtr &member : outer->graphics()) {
            if (member != group) {
                members.push_back(member);
                continue;
            }
            members.insert(members.end(), group->graphics().begin(), group->graphics().end());
            freed.insert(freed.end(), group->graphics().begin(), group->graphics().end());
        }
        setMemberLists(canvas, {{sharedGroup(outer), members}, {group, {}}});
    }
    return freed;
}

} // namespace GroupMembers

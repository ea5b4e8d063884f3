#pragma once
// Grouping and ungrouping inside a group: members of one group made a group of their own at
// their place in it, and a group inside a group taken apart into the group around it.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <memory>
#include <vector>

class Group;
class VTModel;
class VTSelection;

namespace GroupMembers {

/// Whether the members of `group` stay as they are: a group that is locked or sits in
/// something locked (its geometry is locked), a symbol's instance or a group inside one
/// (whose members are the symbol's), and a table (whose members are its cells).
TAVLOSHAPES_EXPORT bool keepsItsMembers(const Group &group);

/// Whether `graphic` is a member of a group that keeps its members: Ungroup leaves it whole.
TAVLOSHAPES_EXPORT bool inGroupKeepingItsMembers(const Graphic &graphic);

/// Whether any of `graphics` (line labels aside) is a member of a group.
TAVLOSHAPES_EXPORT bool anyInGroup(const GraphicList &graphics);

/// The editable members among `graphics`, all members of one group of `canvas`, made a new
/// group at the place of the front-most of them in that group's member list, keeping their
/// order, as one undo step named "Group"; `selection` becomes the new group. Null, with
/// nothing changed, when fewer than two members are left, when `graphics` also hold graphics
/// of another group or of none, when that group keeps its members (keepsItsMembers()) or the
/// subgraph's background is among them, or when the document is read-only.
TAVLOSHAPES_EXPORT std::shared_ptr<Group> groupMembers(VTModel &canvas, const GraphicList &graphics,
                                                       VTSelection &selection);

/// Inside a running command: takes each of `groups` (members of groups that take changes)
/// apart, its members going to its place in the group around it, the deepest first. Answers
/// the freed members.
TAVLOSHAPES_EXPORT GraphicList ungroupMembers(VTModel &canvas, std::vector<std::shared_ptr<Group>> groups);

} // namespace GroupMembers

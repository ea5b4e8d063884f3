#pragma once
// How outline edits put shapes and lines into groups: the subgraph that encloses a shape,
// and moving graphics into a group's members at a position.

#include <TavloShapes/Graphics/Graphic.h>

class Group;
class Subgraph;

namespace OutlineGroups {

/// A subgraph is its own enclosing subgraph; otherwise its group's, up the chain; null outside.
Subgraph *enclosingSubgraph(const Graphic *graphic);
/// A group's own members (a subgraph's without its background).
GraphicList members(const Group &group);
/// Puts `graphics`, in order, among `group`'s members from `position` on, taking each from
/// its canvas or its old group first; one already standing at the position stays.
void insertGraphics(Group &group, const GraphicList &graphics, qsizetype position);
/// The lines glued to `graphic` that are on a canvas (a deleted line keeps its ends).
GraphicList linesOnCanvas(const Graphic &graphic);
/// Takes `graphic` out of `group` back onto the group's layer.
void removeFromGroup(Group &group, const GraphicPtr &graphic);

} // namespace OutlineGroups

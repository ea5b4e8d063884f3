#pragma once
// How outline edits put shapes and lines into groups: the subgraph that encloses a shape,
// and moving graphics into a group's members at a position.

#include <TavloShapes/Graphics/Graphic.h>

#include <utility>

class Group;
class Subgraph;
class VTLayer;
class VTModel;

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

/// The graphic that carries `graphic`'s lines: itself when lines are glued to it; else, for a
/// group that lets its members connect, the first member (searched the same way) that does.
GraphicPtr connectionCarrier(const GraphicPtr &graphic);
/// What a line to `graphic` attaches to when none carries its lines yet: for a group that lets
/// its members connect, its first member's (searched the same way); else the graphic itself.
GraphicPtr representativeGraphic(const GraphicPtr &graphic);

/// The position of `graphic` in `model`'s list of top-level graphics; -1 when not there.
qsizetype positionInCanvas(const VTModel &model, const Graphic *graphic);
/// A position in that list as the first unlocked layer that holds it and the index there;
/// no layer when none does.
std::pair<VTLayer *, qsizetype> layerPosition(const VTModel &model, qsizetype position);

} // namespace OutlineGroups

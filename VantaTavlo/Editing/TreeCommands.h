#pragma once
// Growing a tree of shapes joined by lines: a child below or beside a shape joined from it,
// a sibling beside it joined from each of its parents, a parent joined to it. Where the new
// shape goes follows the canvas's hierarchical layout orientation when it has one; otherwise
// trees grow to the right and siblings stack downwards. Each addition is one undo step, and
// the new shape is selected with its text ready for typing.

#include "DirectionalCommands.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

class CommandContext;
class CommandRouter;
class QMenu;

class VANTATAVLOAPP_EXPORT TreeCommands
{
public:
    enum Relationship { Child = 0, Sibling = 1, Parent = 2 };

    TreeCommands(EditingHost &host, DirectionalCommands &directions) : m_host(host), m_directions(directions) {}

    /// The direction a new graphic takes from `sibling` (when given) or `parent`.
    unsigned offsetDirection(const Graphic *parent, const Graphic *sibling) const;
    GraphicPtr addSiblingToGraphic(const GraphicPtr &graphic);
    GraphicPtr addParentToGraphic(const GraphicPtr &graphic);
    GraphicPtr addChildToGraphic(const GraphicPtr &graphic);
    /// The relationship added to the last selected graphic that can take part; a sibling with
    /// nothing selected is a new shape at the canvas's corner. Null (and a beep) when nothing
    /// was added.
    GraphicPtr add(Relationship relationship);

    void install(CommandContext &context);
    static void addMenuItems(QMenu &menu, CommandRouter &router);

private:
    GraphicPtr addLine(const GraphicPtr &tail, const GraphicPtr &head, const Graphic *model = nullptr);

    EditingHost &m_host;
    DirectionalCommands &m_directions;
};

#pragma once
// Growing a tree of shapes joined by lines. The Arrange menu's tree commands go through the
// window's outline: a child, sibling, parent, partner or aunt of the selected items as a new
// "Topic", and indenting or outdenting the selected items. The copy commands grow the tree
// from one graphic with copies instead: a copy of it as its sibling, joined to each of its
// parents by a copy of the line from that parent; a copy as its parent (a copy of its parent
// when it has one, which gives it a second parent); a copy as its child, beside its last child.
// Where a new shape goes follows the canvas's hierarchical layout orientation when it has one;
// otherwise trees grow to the right and siblings stack downwards. Each command is one undo
// step; the outline's new shape is selected with its text ready for typing while the canvas
// has the keys, a copy is selected and takes over the typing when the copied graphic was
// being typed in.

#include "DirectionalCommands.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

class CommandContext;
class CommandRouter;
class LineGraphic;
class QMenu;

class VANTATAVLOAPP_EXPORT TreeCommands
{
public:
    enum Relationship { Child = 0, Sibling = 1, Parent = 2, Spouse = 3, Aunt = 4 };

    TreeCommands(EditingHost &host, DirectionalCommands &directions) : m_host(host), m_directions(directions) {}

    /// The direction a new graphic takes from `sibling` (when given) or `parent` on `model`.
    static unsigned offsetDirection(const VTModel *model, const Graphic *parent, const Graphic *sibling);
    /// Moves `graphic`, new in a tree on `model`, beside `sibling`, else beside `parent`;
    /// with neither, beside the canvas's back-most other graphic, or to the canvas's corner.
    static void offsetGraphic(VTModel &model, Graphic &graphic, const Graphic *parent, const Graphic *sibling);

    /// A copy of `graphic` beside it as its sibling, joined to each of its parents (the tails
    /// of the lines that end at it, in the order they were glued) by a copy of that line. Null
    /// when `graphic` cannot be copied. Not selected.
    GraphicPtr addSiblingToGraphic(const GraphicPtr &graphic);
    /// A copy of the parent of `graphic` (the tail of the last line ending at it) beside that
    /// parent, else a copy of `graphic` on the side away from its children; joined to
    /// `graphic` by a new line in the line tool's style. Null, and no line, when nothing could
    /// be copied. Not selected.
    GraphicPtr addParentToGraphic(const GraphicPtr &graphic);
    /// A copy of `graphic` as its child, joined to it by a new line in the line tool's style,
    /// beside its last child when it has one. Null when `graphic` cannot be copied. Not
    /// selected.
    GraphicPtr addChildToGraphic(const GraphicPtr &graphic);
    /// The copy of `relationship` (child, sibling or parent) to the graphic the copy commands
    /// act on, selected, in one undo step; typing in that graphic goes on in the copy. Null,
    /// with a beep, when nothing was added.
    GraphicPtr addCopyToGraphic(Relationship relationship);
    /// A new outline item in `relationship` to each selected item; a sibling with nothing
    /// selected is a new top-level item. The first new shape is selected and its text edited.
    /// Empty without the window's outline.
    GraphicList addOutlineItems(Relationship relationship);
    /// Indents (or outdents) the selected outline items.
    void indentSelection(bool indent);
    /// Whether the command of `identifier` can act on the selection now.
    bool canPerform(const QString &identifier) const;

    void install(CommandContext &context);
    static void addMenuItems(QMenu &menu, CommandRouter &router);

private:
    /// What an addition copied, and from which graphic.
    struct Addition
    {
        GraphicPtr made;
        GraphicPtr original;
    };
    Addition addSibling(const GraphicPtr &graphic);
    Addition addParent(const GraphicPtr &graphic);
    Addition addChild(const GraphicPtr &graphic);
    /// A copy of `line` from `parent` to `child`, between their centres, its ends glued as
    /// the ends of `line` are.
    void addCopyOfLine(const LineGraphic &line, const GraphicPtr &parent, const GraphicPtr &child);
    /// The graphic the copy commands act on: the one the context menu is open on, else the
    /// last selected graphic, else the one typed in; null when there is none.
    GraphicPtr graphicToCopy() const;
    unsigned offsetDirection(const Graphic *parent, const Graphic *sibling) const;

    EditingHost &m_host;
    DirectionalCommands &m_directions;
};

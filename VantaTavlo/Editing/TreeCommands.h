#pragma once
// Growing a tree of shapes joined by lines. The Arrange menu's tree commands go through the
// window's outline: a child, sibling, parent, partner or aunt of the selected items as a new
// "Topic", and indenting or outdenting the selected items. Where a new shape goes follows the
// canvas's hierarchical layout orientation when it has one; otherwise trees grow to the right
// and siblings stack downwards. Each command is one undo step, and a new shape is selected
// with its text ready for typing while the canvas has the keys.

#include "DirectionalCommands.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

class CommandContext;
class CommandRouter;
class QMenu;

class VANTATAVLOAPP_EXPORT TreeCommands
{
public:
    enum Relationship { Child = 0, Sibling = 1, Parent = 2, Spouse = 3, Aunt = 4 };

    explicit TreeCommands(EditingHost &host) : m_host(host) {}

    /// The direction a new graphic takes from `sibling` (when given) or `parent` on `model`.
    static unsigned offsetDirection(const VTModel *model, const Graphic *parent, const Graphic *sibling);
    /// Moves `graphic`, new in a tree on `model`, beside `sibling`, else beside `parent`;
    /// with neither, beside the canvas's back-most other graphic, or to the canvas's corner.
    static void offsetGraphic(VTModel &model, Graphic &graphic, const Graphic *parent, const Graphic *sibling);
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
    EditingHost &m_host;
};

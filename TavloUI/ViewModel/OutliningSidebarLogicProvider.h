#pragma once
// The logic behind the window's outline: a canvas seen as a tree of its connected shapes
// (a parent's shape joined by a line to each child's shape) under an invisible root, kept
// in a cache of one outline per canvas that is dropped when the canvas changes, and the
// edits made through that tree: new children, siblings, parents, partners and aunts of
// existing items, and indenting and outdenting items. New items are "Topic" shapes of
// 100 by 50 points joined to their parents by lines like their siblings'.
//
// No undo group is opened here: callers make one step of each edit. Main thread only.

#include <TavloUI/Sidebar/SidebarLogicProvider.h>
#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Layout/VTOutlineTree.h>

#include <QtCore/QByteArray>
#include <QtCore/QMetaType>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class Group;
class TavloViewModel;
class VTModel;

using VTOutlineNodeList = std::vector<VTOutlineNodePtr>;
/// Where outline items go: the top level of a canvas, or under a node (whose canvas is its
/// graphic's). Nothing: nowhere.
using OutlinePlace = std::variant<std::monostate, VTModel *, VTOutlineNode *>;

class TAVLOUI_EXPORT OutliningSidebarLogicProvider : public SidebarLogicProvider
{
public:
    /// Posted (sender: the provider) after a canvas's cached outline was dropped.
    static inline const QString CacheInvalidated =
        QStringLiteral("com.vantaworks.vantatavlo.OutliningSidebarLogicProvider.CacheInvalidated");

    /// How a new item stands to the node it is made for.
    enum class Relationship {
        Child = 0,   ///< a new last child of the node
        Sibling = 1, ///< a new sibling right after the node
        Parent = 2,  ///< a new parent of the node
        Spouse = 3,  ///< a partner joined to the node, laid out at its rank
        Aunt = 4,    ///< a new sibling right after the node's parent
    };
    /// 0 to 4; none for any other value.
    static std::optional<Relationship> relationshipFromRawValue(int value);

    /// Starts with an empty cache and the view model's canvases; `viewModel` is the window's
    /// (not owned).
    explicit OutliningSidebarLogicProvider(TavloViewModel *viewModel);
    virtual ~OutliningSidebarLogicProvider();

    TavloViewModel *viewModel() const { return m_viewModel; }
    void detachViewModel() { m_viewModel = nullptr; }
    /// The size every new item's shape is given.
    QSizeF defaultNewGraphicSize() const { return m_defaultNewGraphicSize; }

    // The outline and its nodes -------------------------------------------------------------------
    /// A new outline of `model` under a root without graphic. Items and their children come in
    /// the order they were made: shapes back to front, and children by their lines' age.
    static VTOutlineNodePtr buildOutline(VTModel *model);
    /// `model`'s outline, from the cache when there; an outline without nodes is not kept.
    std::shared_ptr<VTOutlineTree> outlineForModel(VTModel *model);
    /// Drops `model`'s cached outline and posts CacheInvalidated.
    virtual void invalidateCachedOutline(VTModel *model);
    /// The nodes of `graphics` in their canvases' outlines, in order; graphics without a canvas
    /// or without a node are left out.
    VTOutlineNodeList nodesForGraphics(const GraphicList &graphics);
    /// The graphics of `nodes`, in order; nodes without one (the root) are left out.
    static GraphicList existingGraphicsForNodes(const VTOutlineNodeList &nodes);
    /// The nodes of the current canvas's selected graphics; empty without a view model, a
    /// current canvas or a selection.
    VTOutlineNodeList selectedNodes();

    // Creating items --------------------------------------------------------------------------------
    /// One new item in `relationship` to each node, on `model`; answers the new nodes in the
    /// order of `nodes`. Nodes without the relative the relationship needs (a sibling of the
    /// root, an aunt of a top-level node) get nothing. Empty without a view model or window.
    VTOutlineNodeList create(Relationship relationship, const VTOutlineNodeList &nodes, VTModel *model);
    /// create() for the nodes of the selection on the current canvas.
    VTOutlineNodeList createFromSelection(Relationship relationship);
    /// A new item as child `index` of `parent` (the top level when null); as a member of the
    /// parent's subgraph with `preferSubgraph`. Null when no item could be made.
    VTOutlineNodePtr createNewItemAsChild(qsizetype index, VTOutlineNode *parent, VTModel *model, bool preferSubgraph);
    /// Gives `node` a new shape on `model`: a copy of the canvas's shape prototype, 100 by 50,
    /// reading "Topic".
    void createGraphicForNode(VTOutlineNode &node, VTModel *model);
    /// A new line from the parent's shape to the child's, in the style of the parent's line to
    /// an existing child, else of the connection tool; null when either has no shape.
    GraphicPtr connect(VTOutlineNode &parent, VTOutlineNode &child);

    // Restructuring ----------------------------------------------------------------------------------
    /// Makes each topmost of `nodes` the last child of its previous sibling; answers those
    /// siblings. Stops at the first node without a previous sibling and then answers nothing.
    VTOutlineNodeList indent(const VTOutlineNodeList &nodes, VTModel *model);
    /// Makes each topmost of `nodes` the sibling right after its parent; stops at the first
    /// top-level node.
    void outdent(const VTOutlineNodeList &nodes, VTModel *model);
    VTOutlineNodeList indentSelectedNodes();
    void outdentSelectedNodes();
    /// Whether some node has a previous sibling (indent can act).
    static bool canIndent(const VTOutlineNodeList &nodes);
    /// Whether some node is below the top level (outdent can act, an aunt can be made).
    static bool canOutdent(const VTOutlineNodeList &nodes);
    /// Moves the children's shapes from `fromParent` on `fromModel` under `toParent` (the top
    /// level when null) on `toModel`, before child `beforeIndex` of the new parent (-1: after
    /// the last), re-attaching or replacing their lines from the old parent. From another
    /// canvas (or none) the subtrees are copied over and their originals deleted.
    void move(const VTOutlineNodeList &children, VTOutlineNode *fromParent, VTModel *fromModel, VTOutlineNode *toParent,
              VTModel *toModel, qsizetype beforeIndex);
    /// The same with each parent a canvas (its top level) or a node; does nothing unless both
    /// canvases are known (a node without graphic names none).
    void move(const VTOutlineNodeList &children, OutlinePlace fromParent, OutlinePlace toNewParent, qsizetype beforeIndex);
    /// Moves `node`'s subtree to `model` at `position` of its list of graphics: the shapes and the
    /// lines among them are copied there, the originals deleted and the nodes given the copies.
    /// Answers the copy of the node's own graphic (null when nothing could be copied).
    GraphicPtr copySubtree(VTOutlineNode &node, VTModel *model, qsizetype position);
    /// Copies of the subtrees of `nodes` (shapes and the lines among them) added to `model`;
    /// answers the roots of the copies, each a new tree of the copied shapes.
    VTOutlineNodeList duplicateSubtrees(const VTOutlineNodeList &nodes, VTModel *model);
    /// Drops `nodes` under `target` (a node, or a canvas's top level) at child `index`: moved
    /// with `preferMove`, else copied. Refused (false, nothing changed) for a target that is
    /// neither, a node without shape on a canvas, or a node inside a dropped subtree.
    bool drop(const VTOutlineNodeList &nodes, OutlinePlace target, qsizetype index, bool preferMove);
    /// Drops shapes dragged as graphics drag data: copied from another document, else moved
    /// from their canvas of this document. False, with a debug message, when it read nothing
    /// or could not move them.
    bool drop(const QByteArray &data, OutlinePlace target, qsizetype index);
    /// Whether such data can be dropped there: a known canvas of a writable document, and for
    /// shapes of this document, a target outside their own subtrees.
    bool acceptsDrop(const QByteArray &data, OutlinePlace target);
    using SidebarLogicProvider::drop;
    /// The position in `model`'s list of graphics that a top-level item before `beforeIndex`
    /// (-1: after the last) takes.
    qsizetype rootInsertionIndex(VTModel *model, qsizetype beforeIndex);

    // Reselection -----------------------------------------------------------------------------------
    /// The items moves and drops made, to be selected once the outline shows them again.
    const std::optional<VTOutlineNodeList> &itemsToSelectOnNextReload() const { return m_itemsToSelectOnNextReload; }
    void setItemsToSelectOnNextReload(std::optional<VTOutlineNodeList> nodes) { m_itemsToSelectOnNextReload = std::move(nodes); }
    bool hasSelectionToApplyAfterReload() const { return m_itemsToSelectOnNextReload.has_value(); }

private:
    /// The nodes of the shapes dragged from a canvas of `destination`'s document; none (with
    /// the reason in `problem`) for data of another document, that names no canvas of it or
    /// no graphics, or a dragged shape that has no node.
    std::optional<VTOutlineNodeList> draggedNodes(const QByteArray &data, VTModel &destination,
                                                  QString *problem = nullptr);
    void placeChild(VTOutlineNode &node, VTOutlineNode &parent, qsizetype index, VTOutlineNode *neighbour, VTModel *model);
    void placeInSubgraph(VTOutlineNode &node, VTOutlineNode &parent, VTOutlineNode *neighbour, VTModel *model);
    void placeParent(VTOutlineNode &node, VTOutlineNode &child, VTModel *model);
    void placeSpouse(VTOutlineNode &node, VTOutlineNode &partner, VTModel *model);
    void offset(Graphic &graphic, Graphic *parent, Graphic *sibling);
    qsizetype stackingIndex(VTOutlineNode *parent, qsizetype beforeIndex, VTModel &model) const;

    QSizeF m_defaultNewGraphicSize {100, 50};
    TavloViewModel *m_viewModel;
    std::map<const VTModel *, std::shared_ptr<VTOutlineTree>> m_outlines;
    std::optional<VTOutlineNodeList> m_itemsToSelectOnNextReload;
};

/// The nodes a select-and-edit request carries.
Q_DECLARE_METATYPE(VTOutlineNodeList)

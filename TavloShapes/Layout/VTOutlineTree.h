#pragma once
// An outline of one canvas under an invisible root, with the insertions an outline editor
// makes before it gives the new nodes their graphics: a child at a position, a parent, a
// partner. The new nodes have no graphic yet.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Layout/VTOutlineNode.h>

#include <functional>
#include <memory>

class TAVLOSHAPES_EXPORT VTOutlineTree
{
public:
    /// A new node and the sibling it was placed next to (null when it has none).
    struct Insertion
    {
        VTOutlineNodePtr node;
        VTOutlineNodePtr neighbour;
    };

    explicit VTOutlineTree(const VTOutlineNodePtr &rootNode) : m_root(rootNode) {}
    const VTOutlineNodePtr &rootNode() const { return m_root; }

    /// A new child of `parent` at `index` (clamped). The neighbour is the sibling before it,
    /// or, for a first child, the one after it.
    Insertion insertChild(VTOutlineNode &parent, qsizetype index);
    /// A new member of the subgraph node `parent` at `index`; the neighbour is the sibling it
    /// stands before, null when it is the last.
    Insertion insertSubgraphMember(VTOutlineNode &parent, qsizetype index);
    /// A new parent of `node`, put last at the top level; a top-level node moves under it.
    VTOutlineNodePtr insertParent(VTOutlineNode &node);
    /// A new partner of `node`, hanging from it as its line does.
    VTOutlineNodePtr insertSpouse(VTOutlineNode &node);
    /// Calls `visit` for every node below the root, depth first.
    void visitNodes(const std::function<void(const VTOutlineNodePtr &)> &visit) const;

private:
    VTOutlineNodePtr m_root;
};

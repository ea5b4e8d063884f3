/*
 * Inserts blank nodes, without graphic or text, at chosen places in an outline and visits its
 * nodes. m_root only holds the top level together and is not visited itself.
 */
#include "VTOutlineTree.h"

#include <algorithm>

namespace {

VTOutlineNodePtr sharedChild(const VTOutlineNode &parent, qsizetype index)
{
    const auto &children = parent.children();
    return index >= 0 && index < qsizetype(children.size()) ? children[size_t(index)] : nullptr;
}

} // namespace

VTOutlineTree::Insertion VTOutlineTree::insertChild(VTOutlineNode &parent, qsizetype index)
{
    index = std::clamp<qsizetype>(index, 0, qsizetype(parent.children().size()));
    VTOutlineNodePtr node = VTOutlineNode::withGraphic(nullptr);
    parent.insertChild(node, index);
    // The second value is the sibling before the new node, or the one after it when it came first;
    // it is null for an only child.
    return {node, sharedChild(parent, index == 0 ? 1 : index - 1)};
}

VTOutlineTree::Insertion VTOutlineTree::insertSubgraphMember(VTOutlineNode &parent, qsizetype index)
{
    index = std::clamp<qsizetype>(index, 0, qsizetype(parent.children().size()));
    VTOutlineNodePtr node = VTOutlineNode::withGraphic(nullptr);
    parent.insertChild(node, index);
    // Here it is the sibling that held this index before, null when the node went last.
    return {node, sharedChild(parent, index + 1)};
}

VTOutlineNodePtr VTOutlineTree::insertParent(VTOutlineNode &node)
{
    VTOutlineNodePtr parent = VTOutlineNode::withGraphic(nullptr);
    // Only a top-level node moves under the new parent, which joins the end of the top level; for
    // a deeper node the new parent stays childless.
    const bool topLevel = node.parentNode() == m_root.get();
    const VTOutlineNodePtr shared = topLevel ? sharedChild(*m_root, m_root->indexOfChild(&node)) : nullptr;
    m_root->addChild(parent);
    if (shared)
        parent->insertChild(shared, 0);
    return parent;
}

VTOutlineNodePtr VTOutlineTree::insertSpouse(VTOutlineNode &node)
{
    VTOutlineNodePtr spouse = VTOutlineNode::withGraphic(nullptr);
    node.addChild(spouse);
    return spouse;
}

void VTOutlineTree::visitNodes(const std::function<void(const VTOutlineNodePtr &)> &visit) const
{
    // subtreeNodes() returns a copy, but the outer loop runs over the root's own list, so `visit`
    // must not change the top level.
    for (const VTOutlineNodePtr &top : m_root->children())
        for (const VTOutlineNodePtr &node : top->subtreeNodes())
            visit(node);
}

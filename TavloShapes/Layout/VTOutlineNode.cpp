/*
 * Builds, edits and walks outline trees. Owning pointers run from parent to child and weak ones
 * back up, so parentNode() answers null once the parent is gone. The editing methods keep both
 * directions in step, and the walks up and down end only because the tree has no cycles.
 */
#include "VTOutlineNode.h"

#include <algorithm>

VTOutlineNodePtr VTOutlineNode::withGraphic(const GraphicPtr &graphic)
{
    // The private constructor rules out std::make_shared here. Shared ownership is still required,
    // since weak_from_this() and shared_from_this() depend on it.
    VTOutlineNodePtr node(new VTOutlineNode);
    node->m_graphic = graphic;
    return node;
}

VTOutlineNodePtr VTOutlineNode::withText(const QString &text)
{
    VTOutlineNodePtr node(new VTOutlineNode);
    node->m_text = text;
    return node;
}

QString VTOutlineNode::text() const
{
    if (!m_text.isEmpty() || !m_graphic)
        return m_text;
    return m_graphic->graphicName();
}

void VTOutlineNode::setChildren(const std::vector<VTOutlineNodePtr> &children)
{
    // Old links are cut before the new ones are made, so a child found in both lists ends up with
    // this node as its parent.
    for (const VTOutlineNodePtr &child : m_children)
        child->m_parent.reset();
    m_children.clear();
    for (const VTOutlineNodePtr &child : children)
        addChild(child);
}

// Unlike insertChild(), this leaves an earlier parent's list alone and does not look for cycles,
// so it suits nodes that have no parent yet.
void VTOutlineNode::addChild(const VTOutlineNodePtr &child)
{
    if (!child || child.get() == this)
        return;
    child->m_parent = weak_from_this();
    m_children.push_back(child);
}

VTOutlineNode *VTOutlineNode::rootNode()
{
    VTOutlineNode *node = this;
    while (VTOutlineNode *parent = node->parentNode())
        node = parent;
    return node;
}

VTOutlineNode *VTOutlineNode::descendantNodeForGraphic(const Graphic *graphic)
{
    // A null `graphic` matches the first node that has none.
    if (m_graphic.get() == graphic)
        return this;
    for (const VTOutlineNodePtr &child : m_children)
        if (VTOutlineNode *found = child->descendantNodeForGraphic(graphic))
            return found;
    return nullptr;
}

VTOutlineNode *VTOutlineNode::childAt(qsizetype index) const
{
    return index >= 0 && index < qsizetype(m_children.size()) ? m_children[size_t(index)].get() : nullptr;
}

qsizetype VTOutlineNode::indexOfChild(const VTOutlineNode *child) const
{
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == child)
            return qsizetype(i);
    return -1;
}

void VTOutlineNode::insertChild(const VTOutlineNodePtr &child, qsizetype index)
{
    // Taking in an ancestor would close a cycle, and rootNode() would then never return.
    if (!child || child.get() == this || isDescendantOf(child.get()))
        return;
    if (VTOutlineNode *old = child->parentNode())
        old->removeChild(child.get());
    // The index is clamped after the removal and counts the remaining children: moving A to 2 in
    // A, B, C gives B, C, A.
    index = std::clamp<qsizetype>(index, 0, qsizetype(m_children.size()));
    child->m_parent = weak_from_this();
    m_children.insert(m_children.begin() + index, child);
}

void VTOutlineNode::removeChild(const VTOutlineNode *child)
{
    const qsizetype index = indexOfChild(child);
    if (index < 0)
        return;
    // The parent link is cleared first, because erasing may release the last owner of the child.
    m_children[size_t(index)]->m_parent.reset();
    m_children.erase(m_children.begin() + index);
}

bool VTOutlineNode::isDescendantOf(const VTOutlineNode *ancestor) const
{
    for (const VTOutlineNode *node = parentNode(); node; node = node->parentNode())
        if (node == ancestor)
            return true;
    return false;
}

std::vector<VTOutlineNodePtr> VTOutlineNode::subtreeNodes()
{
    std::vector<VTOutlineNodePtr> nodes {shared_from_this()};
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Depth first: a node's children follow it before its next sibling.
        const auto &children = nodes[i]->m_children;
        // For R with children A and B, where A has A1, the list grows from R to R, A, B and then
        // R, A, A1, B. `children` belongs to the node, so it survives the list's reallocation.
        nodes.insert(nodes.begin() + qsizetype(i) + 1, children.begin(), children.end());
    }
    return nodes;
}

GraphicList VTOutlineNode::subtreeGraphics()
{
    GraphicList graphics;
    for (const VTOutlineNodePtr &node : subtreeNodes())
        if (node->graphic())
            graphics.push_back(node->graphic());
    return graphics;
}

std::vector<VTOutlineNodePtr> VTOutlineNode::subtreeRoots(const std::vector<VTOutlineNodePtr> &nodes)
{
    std::vector<VTOutlineNodePtr> roots;
    for (const VTOutlineNodePtr &node : nodes) {
        // Only the given nodes count as ancestors, at any distance. For A, its grandchild G and A
        // again, the result is A once.
        const bool below = std::any_of(nodes.begin(), nodes.end(), [&](const VTOutlineNodePtr &other) {
            return other != node && node->isDescendantOf(other.get());
        });
        if (node && !below && std::find(roots.begin(), roots.end(), node) == roots.end())
            roots.push_back(node);
    }
    return roots;
}

#include "VTOutlineNode.h"

VTOutlineNodePtr VTOutlineNode::withGraphic(const GraphicPtr &graphic)
{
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
    for (const VTOutlineNodePtr &child : m_children)
        child->m_parent.reset();
    m_children.clear();
    for (const VTOutlineNodePtr &child : children)
        addChild(child);
}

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
    if (m_graphic.get() == graphic)
        return this;
    for (const VTOutlineNodePtr &child : m_children)
        if (VTOutlineNode *found = child->descendantNodeForGraphic(graphic))
            return found;
    return nullptr;
}

#pragma once
// A node of an outline made from a diagram: a graphic (or a plain text) and the nodes its
// lines lead to. Parents are held weakly; a tree is owned by its roots.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QString>

#include <memory>
#include <vector>

class VTOutlineNode;
using VTOutlineNodePtr = std::shared_ptr<VTOutlineNode>;

class TAVLOSHAPES_EXPORT VTOutlineNode : public std::enable_shared_from_this<VTOutlineNode>
{
public:
    static VTOutlineNodePtr withGraphic(const GraphicPtr &graphic);
    static VTOutlineNodePtr withText(const QString &text);

    GraphicPtr graphic() const { return m_graphic; }
    void setGraphic(const GraphicPtr &graphic) { m_graphic = graphic; }
    /// The node's text: its own, else the graphic's name.
    QString text() const;
    void setText(const QString &text) { m_text = text; }

    const std::vector<VTOutlineNodePtr> &children() const { return m_children; }
    /// Replaces the children and makes this node their parent.
    void setChildren(const std::vector<VTOutlineNodePtr> &children);
    void addChild(const VTOutlineNodePtr &child);
    VTOutlineNode *parentNode() const { return m_parent.lock().get(); }
    VTOutlineNode *rootNode();
    /// This node or a descendant showing `graphic`, depth first; null when none does.
    VTOutlineNode *descendantNodeForGraphic(const Graphic *graphic);

    /// The child at `index`; null when out of range.
    VTOutlineNode *childAt(qsizetype index) const;
    /// The position of `child` among the children; -1 when it is none of them.
    qsizetype indexOfChild(const VTOutlineNode *child) const;
    /// Makes `child` a child at `index` (clamped), taking it from its old parent first.
    void insertChild(const VTOutlineNodePtr &child, qsizetype index);
    /// Takes `child` out of the children; it has no parent afterwards.
    void removeChild(const VTOutlineNode *child);
    bool isDescendantOf(const VTOutlineNode *ancestor) const;
    /// This node and every node below it, depth first, parents before children.
    std::vector<VTOutlineNodePtr> subtreeNodes();
    /// The graphics of the subtree's nodes, in the same order; nodes without one left out.
    GraphicList subtreeGraphics();
    /// Of `nodes`, those that are not below another of them, in list order.
    static std::vector<VTOutlineNodePtr> subtreeRoots(const std::vector<VTOutlineNodePtr> &nodes);

private:
    VTOutlineNode() = default;
    GraphicPtr m_graphic;
    QString m_text;
    std::vector<VTOutlineNodePtr> m_children;
    std::weak_ptr<VTOutlineNode> m_parent;
};

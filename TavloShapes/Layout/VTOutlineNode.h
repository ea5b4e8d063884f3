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

private:
    VTOutlineNode() = default;
    GraphicPtr m_graphic;
    QString m_text;
    std::vector<VTOutlineNodePtr> m_children;
    std::weak_ptr<VTOutlineNode> m_parent;
};

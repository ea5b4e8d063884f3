#pragma once
// The prototypes of an import template: the template's first canvas read as an outline (its
// lines lead from parent to child shapes). The shape for an index path is the template node
// at the same position, each index kept to the template's last child at that level and the
// deepest template level standing for every deeper one; the line into a node is the
// template's line into that node's template node.

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Layout/VTOutlineNode.h>

#include <memory>
#include <vector>

class GraphDocument;
class VTModel;

class OutlineStyleTree
{
public:
    explicit OutlineStyleTree(std::shared_ptr<GraphDocument> templateDocument);
    ~OutlineStyleTree();

    /// The template's first canvas, or null.
    VTModel *canvas() const;
    GraphicPtr graphicPrototypeForPath(const std::vector<int> &path) const;
    GraphicPtr linePrototypeForChildAtPath(const std::vector<int> &path) const;

private:
    VTOutlineNode *nodeForPath(const std::vector<int> &path) const;

    std::shared_ptr<GraphDocument> m_document;
    std::vector<VTOutlineNodePtr> m_roots;
    GraphicList m_lines;
};

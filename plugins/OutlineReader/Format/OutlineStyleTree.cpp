/*
 * Reads the first canvas of a template document as a tree of shapes and finds the shape or line to
 * copy for a position in the outline. The constructor gathers lines and root nodes once; both
 * lookups then go through nodeForPath. The document is held for as long as the tree, and without a
 * canvas both lists stay empty and the lookups give null.
 */
#include "OutlineStyleTree.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Layout/LayoutManager.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <algorithm>

OutlineStyleTree::OutlineStyleTree(std::shared_ptr<GraphDocument> templateDocument)
    : m_document(std::move(templateDocument))
{
    VTModel *model = canvas();
    if (!model)
        return;
    const GraphicList graphics = model->graphics();
    for (const GraphicPtr &graphic : graphics)
        if (dynamic_cast<LineGraphic *>(graphic.get()))
            m_lines.push_back(graphic);
    m_roots = LayoutManager::outlineForGraphics(graphics, model, true);
    // Lines are not nodes of their own.
    std::erase_if(m_roots, [](const VTOutlineNodePtr &node) {
        return !node->graphic() || dynamic_cast<LineGraphic *>(node->graphic().get());
    });
}

OutlineStyleTree::~OutlineStyleTree() = default;

VTModel *OutlineStyleTree::canvas() const
{
    if (!m_document || !m_document->portfolio() || m_document->portfolio()->models().empty())
        return nullptr;
    return m_document->portfolio()->models().front().get();
}

// With three roots, path {5, 0} takes the third root and then its first child; if that root has no
// children, the root itself is the answer. Negative indexes count as 0.
VTOutlineNode *OutlineStyleTree::nodeForPath(const std::vector<int> &path) const
{
    if (m_roots.empty() || path.empty())
        return nullptr;
    VTOutlineNode *node = m_roots[size_t(std::clamp(path.front(), 0, int(m_roots.size()) - 1))].get();
    for (size_t level = 1; level < path.size(); ++level) {
        const auto &children = node->children();
        if (children.empty())
            break;
        node = children[size_t(std::clamp(path[level], 0, int(children.size()) - 1))].get();
    }
    return node;
}

GraphicPtr OutlineStyleTree::graphicPrototypeForPath(const std::vector<int> &path) const
{
    VTOutlineNode *node = nodeForPath(path);
    return node ? node->graphic() : nullptr;
}

// A matching line has the node's shape at its head and the parent's at its tail. If the node has
// no parent or no line matches, the first line of the template is used, and null only if it has
// none.
GraphicPtr OutlineStyleTree::linePrototypeForChildAtPath(const std::vector<int> &path) const
{
    VTOutlineNode *node = nodeForPath(path);
    VTOutlineNode *parent = node ? node->parentNode() : nullptr;
    if (node && parent) {
        for (const GraphicPtr &graphic : m_lines) {
            // The cast needs no check, as the constructor puts only line graphics in this list.
            const auto *line = static_cast<LineGraphic *>(graphic.get());
            if (line->headGraphic() == node->graphic() && line->tailGraphic() == parent->graphic())
                return graphic;
        }
    }
    return m_lines.empty() ? nullptr : m_lines.front();
}

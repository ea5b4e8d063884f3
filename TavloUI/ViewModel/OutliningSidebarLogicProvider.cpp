/*
 * Derives outline trees from canvases and turns requests for related items into edits of those
 * trees. Lookups run from the selection through nodesForGraphics() to outlineForModel(), which
 * fills the cache that invalidateCachedOutline() empties one canvas at a time. For a child,
 * sibling or aunt, create() works out a parent and an index and leaves the rest to
 * createNewItemAsChild(); a parent or spouse is inserted directly. Either way the node enters the
 * tree first, and a place function then receives it together with its relatives.
 */
#include "OutliningSidebarLogicProvider.h"

#include "TavloViewModel.h"
#include "WindowControllerInterface.h"

#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Layout/LayoutManager.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/NotificationCenter.h>

#include <algorithm>

OutliningSidebarLogicProvider::OutliningSidebarLogicProvider(TavloViewModel *viewModel) : m_viewModel(viewModel)
{
    // Without a view model or a portfolio the list stays empty, and setModels() is still called
    // with it.
    std::vector<VTModel *> canvases;
    if (VTPortfolio *portfolio = viewModel ? viewModel->portfolio.get() : nullptr)
        for (const VTModelPtr &model : portfolio->models())
            canvases.push_back(model.get());
    setModels(std::move(canvases));
}

OutliningSidebarLogicProvider::~OutliningSidebarLogicProvider() = default;

std::optional<OutliningSidebarLogicProvider::Relationship> OutliningSidebarLogicProvider::relationshipFromRawValue(int value)
{
    // The bounds are the first and last enumerators, so -1 and 5 give nothing while 0 to 4
    // convert. An enumerator added after Aunt is refused until the upper bound names it.
    if (value < int(Relationship::Child) || value > int(Relationship::Aunt))
        return std::nullopt;
    return Relationship(value);
}

namespace {

// The items among `graphics` (top-level or a subgraph's members), oldest first; a subgraph's
// members, as an outline of their own, follow the items its lines lead to.
std::vector<VTOutlineNodePtr> outlineOf(GraphicList graphics, VTModel *model)
{
    // `graphics` is taken by value, so reversing it leaves the caller's list as it was.
    std::reverse(graphics.begin(), graphics.end());
    std::vector<VTOutlineNodePtr> nodes = LayoutManager::outlineForGraphics(graphics, model, true);
    // Visits every node, not just the top ones, since a subgraph may sit at any depth. If S has a
    // line to A and holds M1 and M2, its children end up as A, M1, M2. The recursion does the same
    // for subgraphs inside S.
    for (const VTOutlineNodePtr &top : nodes)
        for (const VTOutlineNodePtr &node : top->subtreeNodes())
            if (auto *subgraph = dynamic_cast<Subgraph *>(node->graphic().get()))
                for (const VTOutlineNodePtr &member : outlineOf(subgraph->subGraphics(), model))
                    node->addChild(member);
    return nodes;
}

} // namespace

VTOutlineNodePtr OutliningSidebarLogicProvider::buildOutline(VTModel *model)
{
    // The root carries no graphic, which is how other methods tell it from an item. A null model
    // yields this bare root rather than null, so callers can use the result unchecked.
    VTOutlineNodePtr root = VTOutlineNode::withGraphic(nullptr);
    if (model)
        root->setChildren(outlineOf(model->graphics(), model));
    return root;
}

std::shared_ptr<VTOutlineTree> OutliningSidebarLogicProvider::outlineForModel(VTModel *model)
{
    // A hit returns the very tree handed out before, so nodes keep their identity between calls
    // until the canvas is invalidated.
    if (const auto cached = m_outlines.find(model); cached != m_outlines.end())
        return cached->second;
    const VTOutlineNodePtr root = buildOutline(model);
    auto outline = std::make_shared<VTOutlineTree>(root);
    // A canvas without items is asked again next time: it has nothing worth keeping.
    if (model && !root->children().empty())
        m_outlines[model] = outline;
    return outline;
}

void OutliningSidebarLogicProvider::invalidateCachedOutline(VTModel *model)
{
    // Erased before posting, so an observer that asks for the outline in response gets a rebuilt
    // one. The notification goes out even if nothing was cached, and through the default center
    // once the view model is detached.
    m_outlines.erase(model);
    NotificationCenter &center = m_viewModel ? m_viewModel->notificationCenter() : NotificationCenter::defaultCenter();
    center.post(CacheInvalidated, this);
}

VTOutlineNodeList OutliningSidebarLogicProvider::nodesForGraphics(const GraphicList &graphics)
{
    VTOutlineNodeList nodes;
    for (const GraphicPtr &graphic : graphics) {
        VTModel *model = graphic ? graphic->model() : nullptr;
        if (!model)
            continue;
        // Looked up per graphic because the list may span several canvases; the cache keeps the
        // repeated lookups cheap.
        const std::shared_ptr<VTOutlineTree> outline = outlineForModel(model);
        if (VTOutlineNode *node = outline->rootNode()->descendantNodeForGraphic(graphic.get()); node && node->graphic())
            nodes.push_back(node->shared_from_this());
    }
    return nodes;
}

GraphicList OutliningSidebarLogicProvider::existingGraphicsForNodes(const VTOutlineNodeList &nodes)
{
    GraphicList graphics;
    for (const VTOutlineNodePtr &node : nodes)
        if (node && node->graphic())
            graphics.push_back(node->graphic());
    return graphics;
}

VTOutlineNodeList OutliningSidebarLogicProvider::selectedNodes()
{
    VTModel *model = m_viewModel ? m_viewModel->currentModel() : nullptr;
    if (!model)
        return {};
    const VTSelectionPtr selection = m_viewModel->selectionForModel(model);
    if (!selection || selection->selectedGraphics().empty())
        return {};
    return nodesForGraphics(selection->selectedGraphics());
}

VTOutlineNodeList OutliningSidebarLogicProvider::create(Relationship relationship, const VTOutlineNodeList &nodes, VTModel *model)
{
    WindowControllerInterface *window = m_viewModel ? m_viewModel->tavloWindowController() : nullptr;
    if (!window || !model)
        return {};
    // Runs once, ahead of the loop, so the layer is ready before the first item is made.
    window->ensureActiveLayerIsAvailableForOutliningIn(model);
    VTOutlineNodeList made;
    // Drops null results, so the answer can be shorter than `nodes` and its positions need not
    // match.
    auto keep = [&made](const VTOutlineNodePtr &node) {
        if (node)
            made.push_back(node);
    };
    for (const VTOutlineNodePtr &node : nodes) {
        if (!node)
            continue;
        VTOutlineNode *parent = node->parentNode();
        switch (relationship) {
        case Relationship::Child:
            // The child count is the index just past the last child: with three children the new
            // one goes in at 3.
            keep(createNewItemAsChild(qsizetype(node->children().size()), node.get(), model, false));
            break;
        case Relationship::Sibling:
            // A top-level node's parent is the root: its sibling is a new top-level item.
            if (parent)
                keep(createNewItemAsChild(parent->indexOfChild(node.get()) + 1, parent, model,
                                          dynamic_cast<Subgraph *>(parent->graphic().get()) != nullptr));
            break;
        case Relationship::Parent: {
            // Wraps the root of the tree the node already belongs to, so the insertion changes
            // that tree and not a fresh outline.
            VTOutlineTree outline(node->rootNode()->shared_from_this());
            const VTOutlineNodePtr added = outline.insertParent(*node);
            placeParent(*added, *node, model);
            made.push_back(added);
            break;
        }
        case Relationship::Spouse: {
            VTOutlineTree outline(node->rootNode()->shared_from_this());
            const VTOutlineNodePtr added = outline.insertSpouse(*node);
            placeSpouse(*added, *node, model);
            made.push_back(added);
            break;
        }
        case Relationship::Aunt:
            if (VTOutlineNode *grandparent = parent ? parent->parentNode() : nullptr)
                keep(createNewItemAsChild(grandparent->indexOfChild(parent) + 1, grandparent, model, false));
            break;
        }
    }
    return made;
}

VTOutlineNodeList OutliningSidebarLogicProvider::createFromSelection(Relationship relationship)
{
    VTModel *model = m_viewModel ? m_viewModel->currentModel() : nullptr;
    const VTOutlineNodeList nodes = selectedNodes();
    if (!model || nodes.empty())
        return {};
    return create(relationship, nodes, model);
}

VTOutlineNodePtr OutliningSidebarLogicProvider::createNewItemAsChild(qsizetype index, VTOutlineNode *parent, VTModel *model,
                                                                     bool preferSubgraph)
{
    if (!model)
        return nullptr;
    // Held for the whole call: an empty canvas's outline is not cached, so this pointer may be all
    // that keeps the root behind `into` alive.
    const std::shared_ptr<VTOutlineTree> outline = outlineForModel(model);
    VTOutlineNode &into = parent ? *parent : *outline->rootNode();
    // A shared layer shown here belongs to another canvas's layer list: new items stay off it.
    if (VTLayer *active = model->activeLayer(); active && active->isClone())
        model->setActiveLayer(nullptr);
    if (preferSubgraph) {
        // The insertion also reports a neighbour, passed on as a raw pointer because there may be
        // none.
        const VTOutlineTree::Insertion insertion = outline->insertSubgraphMember(into, index);
        placeInSubgraph(*insertion.node, into, insertion.neighbour.get(), model);
        return insertion.node;
    }
    const VTOutlineTree::Insertion insertion = outline->insertChild(into, index);
    placeChild(*insertion.node, into, index, insertion.neighbour.get(), model);
    return insertion.node;
}

// Outline items that change canvas, and dropped items: a subtree copied to another canvas with
// the lines among its shapes, and drops that move or copy items under a node or to the top
// level of a canvas.

#include "OutliningSidebarLogicProvider.h"

#include "OutlineGroups.h"

#include <TavloUI/Pasteboard/PasteboardHelper.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/UndoManager.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace {

using CopyMap = std::map<const Graphic *, GraphicPtr>;

// The shapes a subtree copy takes along: each node's own, except members of a group that is
// copied too (they come with it).
GraphicList shapesOf(VTOutlineNode &node)
{
    GraphicList shapes;
    const GraphicList subtree = node.subtreeGraphics();
    const std::set<const Graphic *> inSubtree = [&] {
        std::set<const Graphic *> set;
        for (const GraphicPtr &graphic : subtree)
            set.insert(graphic.get());
        return set;
    }();
    for (const GraphicPtr &graphic : subtree) {
        bool withItsGroup = false;
        for (const Graphic *g = graphic->group(); g && !withItsGroup; g = g->group())
            withItsGroup = inSubtree.count(g) > 0;
        if (!withItsGroup)
            shapes.push_back(graphic);
    }
    return shapes;
}

// The lines on the canvas between two of `shapes` (or their members), not inside a copied group.
GraphicList linesAmong(const GraphicList &shapes)
{
    std::set<const Graphic *> ends;
    std::function<void(const GraphicPtr &)> add = [&](const GraphicPtr &graphic) {
        ends.insert(graphic.get());
        if (const auto *group = dynamic_cast<const Group *>(graphic.get()))
            for (const GraphicPtr &member : OutlineGroups::members(*group))
                add(member);
    };
    for (const GraphicPtr &shape : shapes)
        add(shape);
    GraphicList lines;
    for (const GraphicPtr &shape : shapes)
        for (const GraphicPtr &line : OutlineGroups::linesOnCanvas(*shape)) {
            const auto *asLine = dynamic_cast<const LineGraphic *>(line.get());
            if (!asLine || line->group() || !ends.count(asLine->headGraphic().get()) || !ends.count(asLine->tailGraphic().get()))
                continue;
            if (std::find(lines.begin(), lines.end(), line) == lines.end())
                lines.push_back(line);
        }
    return lines;
}

// Pairs each original with its copy, members of groups included.
void mapCopies(const GraphicPtr &original, const GraphicPtr &copy, CopyMap &copies)
{
    copies[original.get()] = copy;
    const auto *from = dynamic_cast<const Group *>(original.get());
    const auto *to = dynamic_cast<const Group *>(copy.get());
    if (!from || !to)
        return;
    const GraphicList a = OutlineGroups::members(*from);
    const GraphicList b = OutlineGroups::members(*to);
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        mapCopies(a[i], b[i], copies);
}

// Copies `node`'s subtree with its lines onto `model`; answers the copies in the order of the
// originals given (shapes, then lines) and pairs them in `copies`.
GraphicList copyOnto(VTOutlineNode &node, VTModel &model, CopyMap &copies, GraphicList *originals)
{
    GraphicList list = shapesOf(node);
    const GraphicList lines = linesAmong(list);
    list.insert(list.end(), lines.begin(), lines.end());
    PasteboardHelper helper;
    if (list.empty() || !helper.copyGraphics(list, &model) || helper.graphics().size() != list.size())
        return {};
    for (size_t i = 0; i < list.size(); ++i)
        mapCopies(list[i], helper.graphics()[i], copies);
    if (originals)
        *originals = list;
    return helper.graphics();
}

// A new tree like `node`'s over the copies of its graphics; nodes whose graphic was not copied
// are left out with their subtrees.
VTOutlineNodePtr treeOfCopies(const VTOutlineNode &node, const CopyMap &copies)
{
    const auto found = copies.find(node.graphic().get());
    if (found == copies.end())
        return nullptr;
    VTOutlineNodePtr copy = VTOutlineNode::withGraphic(found->second);
    for (const VTOutlineNodePtr &child : node.children())
        if (VTOutlineNodePtr childCopy = treeOfCopies(*child, copies))
            copy->addChild(childCopy);
    return copy;
}

// Removes `graphics` from their canvas with every line still glued to them there.
void deleteOriginals(const GraphicList &graphics)
{
    std::map<VTModel *, GraphicList> byCanvas;
    for (const GraphicPtr &graphic : graphics) {
        if (!graphic->model())
            continue;
        GraphicList &list = byCanvas[graphic->model()];
        if (std::find(list.begin(), list.end(), graphic) == list.end())
            list.push_back(graphic);
        for (const GraphicPtr &line : OutlineGroups::linesOnCanvas(*graphic))
            if (std::find(list.begin(), list.end(), line) == list.end() && !line->group())
                list.push_back(line);
    }
    for (auto &[model, list] : byCanvas)
        model->removeGraphics(list);
}

} // namespace

VTOutlineNodeList OutliningSidebarLogicProvider::duplicateSubtrees(const VTOutlineNodeList &nodes, VTModel *model)
{
    VTOutlineNodeList roots;
    if (!model)
        return roots;
    for (const VTOutlineNodePtr &node : nodes) {
        CopyMap copies;
        if (node && node->graphic() && !copyOnto(*node, *model, copies, nullptr).empty())
            if (VTOutlineNodePtr root = treeOfCopies(*node, copies))
                roots.push_back(root);
    }
    return roots;
}

GraphicPtr OutliningSidebarLogicProvider::copySubtree(VTOutlineNode &node, VTModel *model, qsizetype position)
{
    if (!model || !node.graphic())
        return nullptr;
    CopyMap copies;
    GraphicList originals;
    const GraphicList made = copyOnto(node, *model, copies, &originals);
    if (made.empty())
        return nullptr;
    // The copies take the place asked for, in the order of the subtree.
    qsizetype at = std::clamp<qsizetype>(position, 0, qsizetype(model->graphics().size()));
    for (const GraphicPtr &copy : made) {
        if (copy->group() || !copy->model())
            continue;
        const auto [layer, index] = OutlineGroups::layerPosition(*model, at);
        if (layer) {
            model->moveGraphic(copy, index, layer);
            at = std::max<qsizetype>(0, OutlineGroups::positionInCanvas(*model, copy.get())) + 1;
        }
    }
    deleteOriginals(originals);
    for (const VTOutlineNodePtr &inSubtree : node.subtreeNodes())
        if (const auto found = copies.find(inSubtree->graphic().get()); found != copies.end())
            inSubtree->setGraphic(found->second);
    return node.graphic();
}

bool OutliningSidebarLogicProvider::drop(const VTOutlineNodeList &nodes, OutlinePlace target, qsizetype index, bool preferMove)
{
    VTModel *destination = nullptr;
    VTOutlineNode *targetNode = nullptr;
    GraphicPtr targetGraphic;
    if (VTOutlineNode *const *node = std::get_if<VTOutlineNode *>(&target); node && *node) {
        targetNode = *node;
        targetGraphic = targetNode->graphic();
        destination = targetGraphic ? targetGraphic->model() : nullptr;
        if (!destination)
            return false;
        // Into itself or one of its own descendants: the item would contain itself.
        for (const VTOutlineNodePtr &dropped : nodes)
            if (dropped && (dropped.get() == targetNode || dropped->descendantNodeForGraphic(targetGraphic.get())))
                return false;
    } else if (VTModel *const *canvas = std::get_if<VTModel *>(&target); canvas && *canvas) {
        destination = *canvas;
    } else {
        return false;
    }

    // The node of a graphic in an outline; the caller holds the outline while it uses the node.
    const auto nodeIn = [](const VTOutlineTree &outline, const GraphicPtr &graphic) -> VTOutlineNode * {
        VTOutlineNode *node = graphic ? outline.rootNode()->descendantNodeForGraphic(graphic.get()) : nullptr;
        return node && node->graphic() ? node : nullptr;
    };

    VTPortfolio *portfolio = destination->portfolio();
    if (portfolio)
        portfolio->setIsAccumulatingGraphicChanges(true);
    if (!preferMove) {
        const VTOutlineNodeList duplicates = duplicateSubtrees(nodes, destination);
        invalidateCachedOutline(destination);
        const std::shared_ptr<VTOutlineTree> outline = outlineForModel(destination);
        // The outline was made again: the target is the node of its graphic in the new one.
        VTOutlineNode *newTarget = nodeIn(*outline, targetGraphic);
        // The copies are new: placing them is part of making them, not a step of its own.
        VFWithoutUndo(destination->undoManager(), [&] {
            move(duplicates, outline->rootNode().get(), destination, newTarget, destination, index);
        });
        VTOutlineNodeList everyCopy;
        for (const VTOutlineNodePtr &duplicate : duplicates) {
            const VTOutlineNodeList subtree = duplicate->subtreeNodes();
            everyCopy.insert(everyCopy.end(), subtree.begin(), subtree.end());
        }
        m_itemsToSelectOnNextReload = everyCopy;
    } else {
        // Each move makes the outline again and frees the nodes of the one before, the target
        // and the old parents among them: both are remembered by their graphics and found again
        // before each move. Copies from another canvas come in at the top level.
        const VTOutlineNodeList roots = VTOutlineNode::subtreeRoots(nodes);
        std::vector<GraphicPtr> parentsOfRoots;
        for (const VTOutlineNodePtr &root : roots) {
            const VTOutlineNode *parent = root ? root->parentNode() : nullptr;
            parentsOfRoots.push_back(parent ? parent->graphic() : nullptr);
        }
        VTOutlineNodeList toMove;
        std::vector<GraphicPtr> oldParents;
        for (std::size_t i = 0; i < roots.size(); ++i) {
            const VTOutlineNodePtr &root = roots[i];
            VTModel *canvas = root && root->graphic() ? root->graphic()->model() : nullptr;
            if (!canvas)
                continue;
            if (canvas == destination) {
                toMove.push_back(root);
                oldParents.push_back(parentsOfRoots[i]);
                continue;
            }
            const VTOutlineNodeList duplicates = duplicateSubtrees({root}, destination);
            if (duplicates.empty())
                continue; // nothing could be copied: the originals stay where they are
            toMove.insert(toMove.end(), duplicates.begin(), duplicates.end());
            oldParents.resize(toMove.size());
            deleteOriginals(shapesOf(*root));
            invalidateCachedOutline(canvas);
        }
        // Everything to move is on the destination canvas by now.
        for (std::size_t i = 0; i < toMove.size(); ++i) {
            if (!toMove[i]->graphic())
                continue;
            const std::shared_ptr<VTOutlineTree> outline = outlineForModel(destination);
            VTOutlineNode *newTarget = nodeIn(*outline, targetGraphic);
            if (targetGraphic && !newTarget)
                break;
            VTOutlineNode *parent = nodeIn(*outline, oldParents[i]);
            const OutlinePlace from = parent ? OutlinePlace(parent) : OutlinePlace(destination);
            move({toMove[i]}, from, newTarget ? OutlinePlace(newTarget) : OutlinePlace(destination), index);
        }
    }
    if (portfolio)
        portfolio->setIsAccumulatingGraphicChanges(false);
    return true;
}

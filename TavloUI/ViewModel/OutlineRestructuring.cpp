// Moving outline items to another parent on their canvas, and indenting and outdenting them:
// their shapes are restacked or put into a subgraph, their lines from the old parent move
// to the new parent or give way to a new line, and stray incoming lines are removed.

#include "OutliningSidebarLogicProvider.h"

#include "OutlineGroups.h"
#include "TavloViewModel.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>

#include <QtCore/QDebug>
#include <QtCore/QLoggingCategory>

#include <algorithm>

namespace {

// The warning threshold keeps the debug messages below silent until a logging rule turns this
// category on.
Q_LOGGING_CATEGORY(outlineLog, "vantatavlo.outline", QtWarningMsg)

QString describe(const VTOutlineNode *node)
{
    if (!node)
        return QStringLiteral("(none)");
    if (!node->graphic())
        return QStringLiteral("(root)");
    return QStringLiteral("%1 %2").arg(node->graphic()->className()).arg(node->graphic()->uniqueID());
}

// The lines on the canvas glued from `parent` to `child`.
GraphicList linesBetween(const Graphic &parent, const Graphic &child)
{
    GraphicList lines;
    // Lists the child's lines in both directions, so the test below has to check both ends.
    for (const GraphicPtr &line : OutlineGroups::linesOnCanvas(child)) {
        const auto *asLine = dynamic_cast<const LineGraphic *>(line.get());
        if (asLine && asLine->headGraphic().get() == &child && asLine->tailGraphic().get() == &parent)
            lines.push_back(line);
    }
    return lines;
}

// A parent as the moves take it: the canvas for the root.
OutlinePlace movePlace(VTOutlineNode *parent, VTModel *model)
{
    // Covers the outline's root, which has no graphic, and a parent whose graphic is on no canvas;
    // move() could not resolve either as a node.
    if (!parent->graphic() || !parent->graphic()->model())
        return model;
    return parent;
}

void deleteLine(const GraphicPtr &line)
{
    // Leaving the group can put the line back on a layer, so the canvas is asked for only after
    // that, and the line is then removed from it.
    if (Group *group = line->group())
        OutlineGroups::removeFromGroup(*group, line);
    if (VTModel *model = line->model())
        model->removeGraphic(line);
}

} // namespace

// Gives the place in the canvas's stacking order that matches a place among `parent`'s children.
// The two run opposite ways: index 0 is the front, and a later child stands further forward.
// `beforeIndex` is the child to go before; past the last child means after them all. A negative
// value means the same at the top level, but under a shape it gives the shape's own position.
qsizetype OutliningSidebarLogicProvider::stackingIndex(VTOutlineNode *parent, qsizetype beforeIndex, VTModel &model) const
{
    const auto position = [&](const VTOutlineNode *node) {
        // A node without a graphic, or one whose graphic is inside a group, counts as position 0.
        return node && node->graphic() ? std::max<qsizetype>(0, OutlineGroups::positionInCanvas(model, node->graphic().get())) : 0;
    };
    const qsizetype count = qsizetype(parent->children().size());
    if (!parent->graphic()) {
        if (count == 0)
            return 0;
        if (beforeIndex < 0 || beforeIndex >= count)
            return position(parent->childAt(count - 1));
        // One behind the child it goes before. With A at 5, B at 3 and C at 0, going before B
        // gives 4, between A and B; going last gives 0, in front of C.
        return position(parent->childAt(beforeIndex)) + 1;
    }
    const qsizetype own = position(parent);
    if (count == 0 || beforeIndex < 0)
        return own;
    const qsizetype k = beforeIndex < count ? beforeIndex : count - 1;
    // With a parent at 9 and children at 7 and 4: before the first gives 8, before the second 5,
    // and after both 4.
    return position(parent->childAt(k)) + (beforeIndex < count ? 1 : 0);
}

qsizetype OutliningSidebarLogicProvider::rootInsertionIndex(VTModel *model, qsizetype beforeIndex)
{
    return model ? stackingIndex(outlineForModel(model)->rootNode().get(), beforeIndex, *model) : 0;
}

// Turns both places into a node and its canvas, then calls the overload that does the work.
// Nothing moves when either place has no canvas.
void OutliningSidebarLogicProvider::move(const VTOutlineNodeList &children, OutlinePlace fromParent, OutlinePlace toNewParent,
                                         qsizetype beforeIndex)
{
    // A canvas stands for its top level; a node for itself, on its graphic's canvas.
    const auto resolve = [this](const OutlinePlace &place) -> std::pair<VTOutlineNode *, VTModel *> {
        if (VTModel *const *canvas = std::get_if<VTModel *>(&place); canvas && *canvas)
            return {outlineForModel(*canvas)->rootNode().get(), *canvas};
        if (VTOutlineNode *const *node = std::get_if<VTOutlineNode *>(&place); node && *node && (*node)->graphic())
            return {*node, (*node)->graphic()->model()};
        return {nullptr, nullptr};
    };
    const auto [from, fromModel] = resolve(fromParent);
    const auto [to, toModel] = resolve(toNewParent);
    if (!fromModel || !toModel)
        return;
    // The top level is passed on as a null parent. The other overload looks up the root itself and
    // draws no new lines for it.
    move(children, from, fromModel, to && to->graphic() ? to : nullptr, toModel, beforeIndex);
}

// Works in a fixed order: shapes are moved or copied, old and stray lines are deleted, the
// remaining lines are attached to the new parent, and only then are the nodes themselves moved.
// The positions and the pattern for new lines are read from the new parent's children, so changing
// that list earlier would shift them. `fromParent` may be null, and a null `toParent` means the
// top level.
void OutliningSidebarLogicProvider::move(const VTOutlineNodeList &children, VTOutlineNode *fromParent, VTModel *fromModel,
                                         VTOutlineNode *toParent, VTModel *toModel, qsizetype beforeIndex)
{
    if (!toModel)
        return;
    VTModel *model = toModel;
    const bool sameCanvas = fromModel == toModel;
    // Held until the function returns, since `parent` may be a bare pointer to this outline's
    // root.
    const std::shared_ptr<VTOutlineTree> outline = outlineForModel(model);
    VTOutlineNode *parent = toParent ? toParent : outline->rootNode().get();
    const GraphicPtr parentGraphic = parent->graphic();
    auto *parentSubgraph = dynamic_cast<Subgraph *>(parentGraphic.get());
    // Children of a subgraph become its members; children of a shape inside a group join that same
    // group. Null means they are stacked on the canvas.
    Group *target = parentSubgraph ? parentSubgraph : (parentGraphic ? parentGraphic->group() : nullptr);
    if (VTLayer *active = model->activeLayer(); active && active->isClone())
        model->setActiveLayer(nullptr);

    if (target) {
        // The front, unless there is a child to go before; then the slot right behind that child's
        // graphic. With it at index 1 the shapes start at 2.
        qsizetype position = 0;
        if (beforeIndex >= 0 && beforeIndex < qsizetype(parent->children().size()))
            if (const VTOutlineNode *at = parent->childAt(beforeIndex); at && at->graphic()) {
                const GraphicList members = OutlineGroups::members(*target);
                const auto found = std::find(members.begin(), members.end(), at->graphic());
                position = found == members.end() ? 0 : (found - members.begin()) + 1;
            }
        GraphicList graphics;
        // Whole subtrees are gathered into one list, so insertGraphics takes them from the canvas
        // in a single step.
        for (const VTOutlineNodePtr &node : children) {
            const GraphicList subtree = node->subtreeGraphics();
            graphics.insert(graphics.end(), subtree.begin(), subtree.end());
        }
        OutlineGroups::insertGraphics(*target, graphics, position);
    } else {
        // Shapes leave their subgraphs before the position is worked out: each one put back on the
        // canvas joins the top-level list that stackingIndex counts in. Members of a plain group
        // are left there, and the same-canvas loop below passes over them.
        for (const VTOutlineNodePtr &node : children)
            if (const GraphicPtr graphic = node->graphic())
                if (Subgraph *subgraph = dynamic_cast<Subgraph *>(graphic->group()))
                    OutlineGroups::removeFromGroup(*subgraph, graphic);
        qsizetype position = stackingIndex(parent, beforeIndex, *model);
        if (!sameCanvas) {
            // Each copy takes the position of the one before it and so ends up in front of it, the
            // stacking order that later children have. If a copy fails, the position stays for the
            // next.
            for (const VTOutlineNodePtr &node : children)
                if (node->graphic())
                    if (const GraphicPtr copy = copySubtree(*node, model, position))
                        position = std::max<qsizetype>(0, OutlineGroups::positionInCanvas(*model, copy.get()));
        } else {
            auto [layer, index] = OutlineGroups::layerPosition(*model, position);
            for (const VTOutlineNodePtr &node : children)
                if (const GraphicPtr graphic = node->graphic(); graphic && layer && !graphic->group()) {
                    // The position counts the graphic where it stands now: below it, one less
                    // once it has left its place.
                    const qsizetype from = graphic->layer() == layer ? layer->indexOfGraphic(graphic.get()) : -1;
                    // A shape at 2 bound for 5 in the same layer is sent to 4; one from behind 5
                    // or from another layer is sent to 5. The index is then read back, so that the
                    // next child lands in front of this one.
                    model->moveGraphic(graphic, from >= 0 && from < index ? index - 1 : index, layer);
                    index = std::max<qsizetype>(0, layer->indexOfGraphic(graphic.get()));
                }
        }
    }

    const GraphicPtr oldParentGraphic = fromParent ? fromParent->graphic() : nullptr;
    // At the top level or in a subgraph no line from a parent is wanted, so the ones from the old
    // parent go. Under an ordinary shape they are kept for now, to be attached to the new parent
    // below.
    if ((!parentGraphic || parentSubgraph) && oldParentGraphic)
        for (const VTOutlineNodePtr &node : children)
            if (node->graphic())
                for (const GraphicPtr &line : linesBetween(*oldParentGraphic, *node->graphic()))
                    deleteLine(line);

    // A moved shape keeps at most one line from outside the moved items: with several, only
    // one from the new parent survives.
    for (const VTOutlineNodePtr &node : children) {
        const GraphicPtr graphic = node->graphic();
        if (!graphic)
            continue;
        int counted = 0;
        GraphicList stray;
        for (const GraphicPtr &line : OutlineGroups::linesOnCanvas(*graphic)) {
            const auto *asLine = dynamic_cast<const LineGraphic *>(line.get());
            const GraphicPtr from = asLine && asLine->headGraphic() == graphic ? asLine->tailGraphic() : nullptr;
            // Outgoing lines, lines without a tail and lines from another moved item are not
            // counted.
            if (!from || std::any_of(children.begin(), children.end(), [&](const VTOutlineNodePtr &n) { return n->graphic() == from; }))
                continue;
            ++counted;
            if (from != parentGraphic)
                stray.push_back(line);
        }
        // A single incoming line is kept, wherever it comes from. Of two from the new parent and
        // X, the one from X goes; of two from X and Y, both go.
        if (counted >= 2)
            for (const GraphicPtr &line : stray)
                deleteLine(line);
    }

    // Lines change only when the parent's graphic does: reordering under the same parent keeps
    // them. A subgraph parent needs none, as its members belong to it without a line.
    if (toParent && !(!oldParentGraphic && !parentGraphic) && oldParentGraphic != parentGraphic && !parentSubgraph) {
        for (const VTOutlineNodePtr &node : children) {
            const GraphicPtr graphic = node->graphic();
            bool reattached = false;
            // An existing line is moved only within one canvas and between two shapes; in the
            // other cases the child gets a new line from connect().
            if (sameCanvas && graphic && oldParentGraphic && parentGraphic && toParent->parentNode())
                for (const GraphicPtr &line : linesBetween(*oldParentGraphic, *graphic)) {
                    auto *asLine = dynamic_cast<LineGraphic *>(line.get());
                    // A group whose members connect passes the line on to one of them.
                    GraphicPtr carrier = OutlineGroups::connectionCarrier(parentGraphic);
                    if (!carrier)
                        carrier = OutlineGroups::representativeGraphic(parentGraphic);
                    // Only the graphic at the tail changes; the old tail's target info is passed
                    // along. The path was drawn from the old parent, so it is reset next.
                    asLine->setTail(VTConnection(carrier, asLine->tail().targetInfo()));
                    asLine->resetPath();
                    // The line follows its child. If the child is in no group, the line leaves its
                    // own; if child and new parent share a group, the line joins it at the front.
                    Group *shared = graphic->group();
                    if (Group *group = line->group(); group && !shared)
                        OutlineGroups::removeFromGroup(*group, line);
                    else if (shared && shared == parentGraphic->group() && line->group() != shared)
                        OutlineGroups::insertGraphics(*shared, {line}, 0);
                    reattached = true;
                }
            if (!reattached)
                connect(*toParent, *node);
        }
    }
    // The nodes go to the end whatever `beforeIndex` was. The wanted order is held by the stacking
    // of the shapes, and the cached outline is dropped below.
    for (const VTOutlineNodePtr &node : children)
        parent->insertChild(node, qsizetype(parent->children().size()));
    // Added to what is already waiting: indent() and outdent() call move() once for each node, and
    // the selection has to gather them all.
    VTOutlineNodeList selectNext = m_itemsToSelectOnNextReload.value_or(VTOutlineNodeList());
    selectNext.insert(selectNext.end(), children.begin(), children.end());
    m_itemsToSelectOnNextReload = std::move(selectNext);
    invalidateCachedOutline(model);
    if (fromModel)
        invalidateCachedOutline(fromModel);
}

// Makes each node the last child of the sibling before it and returns those siblings, one entry
// for each node moved, so one may appear twice. The first node that can't be indented ends the run
// with an empty list; moves made before it stand.
VTOutlineNodeList OutliningSidebarLogicProvider::indent(const VTOutlineNodeList &nodes, VTModel *model)
{
    VTOutlineNodeList parents;
    for (const VTOutlineNodePtr &node : VTOutlineNode::subtreeRoots(nodes)) {
        VTOutlineNode *parent = node->parentNode();
        if (!parent) {
            qCDebug(outlineLog).noquote() << QStringLiteral("indent problem: node %1 has no parent").arg(describe(node.get()));
            return {};
        }
        const qsizetype index = parent->indexOfChild(node.get());
        if (index < 0) {
            qCDebug(outlineLog).noquote() << QStringLiteral("indent problem: node %1 is not a child of %2").arg(describe(node.get()), describe(parent));
            return {};
        }
        // For a first child this asks for index -1; the null check below is the case of having no
        // sibling to go under.
        VTOutlineNode *previous = parent->childAt(index - 1);
        if (!previous) {
            qCDebug(outlineLog).noquote() << QStringLiteral("indent problem: parent %1 has no child at %2").arg(describe(parent)).arg(index - 1);
            return {};
        }
        if (previous == node.get()) {
            qCDebug(outlineLog).noquote() << QStringLiteral("indent problem: unknown configuration");
            return {};
        }
        // An owning pointer, since move() drops the cached outline and the caller gets this node
        // back.
        const VTOutlineNodePtr newParent = previous->shared_from_this();
        move({node}, movePlace(parent, model), newParent.get(), qsizetype(newParent->children().size()));
        parents.push_back(newParent);
    }
    return parents;
}

// Moves each node out to stand right after its parent, among the parent's siblings. Stops at the
// first node that has no grandparent to go to.
void OutliningSidebarLogicProvider::outdent(const VTOutlineNodeList &nodes, VTModel *model)
{
    for (const VTOutlineNodePtr &node : VTOutlineNode::subtreeRoots(nodes)) {
        VTOutlineNode *parent = node->parentNode();
        if (!parent) {
            qCDebug(outlineLog).noquote() << QStringLiteral("outdent problem: node %1 has no parent").arg(describe(node.get()));
            return;
        }
        VTOutlineNode *grandparent = parent->parentNode();
        if (!grandparent) {
            qCDebug(outlineLog).noquote() << QStringLiteral("outdent problem: parent %1 has no parent").arg(describe(parent));
            return;
        }
        const qsizetype index = grandparent->indexOfChild(parent);
        if (index < 0) {
            qCDebug(outlineLog).noquote()
                << QStringLiteral("outdent problem: node %1 is not a child of %2").arg(describe(parent), describe(grandparent));
            return;
        }
        // Going before index + 1 means right after the old parent: with the parent at 2, the node
        // goes before 3, or last if there is no 3. The old parent has a parent of its own, so it
        // is passed as a node; only the grandparent can be the root and need movePlace.
        move({node}, parent, movePlace(grandparent, model), index + 1);
    }
}

// Returns an empty list both when there is no current canvas or selection and when indent() gives
// up.
VTOutlineNodeList OutliningSidebarLogicProvider::indentSelectedNodes()
{
    VTModel *model = m_viewModel ? m_viewModel->currentModel() : nullptr;
    const VTOutlineNodeList nodes = selectedNodes();
    return model && !nodes.empty() ? indent(nodes, model) : VTOutlineNodeList();
}

void OutliningSidebarLogicProvider::outdentSelectedNodes()
{
    VTModel *model = m_viewModel ? m_viewModel->currentModel() : nullptr;
    const VTOutlineNodeList nodes = selectedNodes();
    if (model && !nodes.empty())
        outdent(nodes, model);
}

// One node with a sibling before it is enough for true, so indent() still has to check each node
// itself.
bool OutliningSidebarLogicProvider::canIndent(const VTOutlineNodeList &nodes)
{
    return std::any_of(nodes.begin(), nodes.end(), [](const VTOutlineNodePtr &node) {
        const VTOutlineNode *parent = node ? node->parentNode() : nullptr;
        return parent && parent->indexOfChild(node.get()) > 0;
    });
}

// A top-level item's parent is the root, and there is nothing further out to move to. As in
// canIndent, one suitable node is enough.
bool OutliningSidebarLogicProvider::canOutdent(const VTOutlineNodeList &nodes)
{
    return std::any_of(nodes.begin(), nodes.end(), [](const VTOutlineNodePtr &node) {
        const VTOutlineNode *parent = node ? node->parentNode() : nullptr;
        return parent && parent != node->rootNode();
    });
}

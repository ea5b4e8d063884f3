// Shapes dropped on the outline as drag data: read relative to the canvas that receives them,
// copied in from another document, or found on their canvas of this document and moved.

#include "OutliningSidebarLogicProvider.h"

#include <TavloUI/Pasteboard/PasteboardHelper.h>
#include <TavloUI/Sidebar/SidebarDragPayload.h>

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <QtCore/QDebug>
#include <QtCore/QLoggingCategory>

namespace {

// Null has three causes: a null canvas in the target, a node without a graphic, or a graphic that
// is on no canvas. Both callers refuse the drop on null.
VTModel *canvasOf(const OutlinePlace &target)
{
    if (VTModel *const *canvas = std::get_if<VTModel *>(&target))
        return *canvas;
    if (VTOutlineNode *const *node = std::get_if<VTOutlineNode *>(&target); node && *node && (*node)->graphic())
        return (*node)->graphic()->model();
    return nullptr;
}

// The last node of `outline` showing `graphic`, or null.
VTOutlineNodePtr nodeShowing(const VTOutlineTree &outline, const Graphic *graphic)
{
    VTOutlineNodePtr found;
    // The visitor has no way to stop the walk, so a later match overwrites an earlier one.
    // Graphics are compared by address, not by ID.
    outline.visitNodes([&](const VTOutlineNodePtr &node) {
        if (node->graphic().get() == graphic)
            found = node;
    });
    return found;
}

QString describe(const OutlinePlace &target)
{
    if (std::holds_alternative<VTModel *>(target))
        return QStringLiteral("canvas");
    if (VTOutlineNode *const *node = std::get_if<VTOutlineNode *>(&target); node && *node && (*node)->graphic())
        return QStringLiteral("node %1").arg((*node)->graphic()->uniqueID());
    return QStringLiteral("(none)");
}

} // namespace

// Turns drag data into the nodes to move, all or nothing: one dragged graphic without a node
// refuses the whole drag. Data from another document is refused too, since its graphics have no
// nodes here; drop() copies those in before it looks for nodes. An empty optional means refusal,
// with the reason in `problem` when the caller passes one; an empty list is a success with nothing
// to move.
std::optional<VTOutlineNodeList> OutliningSidebarLogicProvider::draggedNodes(const QByteArray &data, VTModel &destination,
                                                                           QString *problem)
{
    const auto refuse = [&](const QString &why) -> std::optional<VTOutlineNodeList> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    const SidebarDragPayload::GraphicDropInfo info = SidebarDragPayload::graphicDropInfo(data, destination);
    if (info.dropType == DropType::none)
        return refuse(QStringLiteral("node drop: drop type is .none indicating an issue"));
    if (info.dropType == DropType::interDocument || !destination.portfolio())
        return refuse(QStringLiteral("node drop: drag model does not match any models in the destination document"));
    VTModel *source = nullptr;
    // The items may come from another canvas of this document, so the source is looked up by ID in
    // the portfolio rather than taken to be `destination`.
    for (const VTModelPtr &model : destination.portfolio()->models())
        if (model->uniqueID() == info.sourceModelID) {
            source = model.get();
            break;
        }
    if (!source)
        return refuse(QStringLiteral("node drop: drag model does not match any models in the destination document"));
    const std::optional<std::vector<int>> ids = SidebarDragPayload::graphicIDs(info.propertyList);
    if (!ids)
        return refuse(QStringLiteral("node drop: graphic drop plist setup not recognized"));
    // The source canvas's outline, not the destination's: until the move is made, the nodes are
    // found there.
    const std::shared_ptr<VTOutlineTree> outline = outlineForModel(source);
    VTOutlineNodeList nodes;
    for (const GraphicPtr &graphic : SidebarDragPayload::graphicsWithUniqueIDs(*source, *ids)) {
        VTOutlineNodePtr node = nodeShowing(*outline, graphic.get());
        if (!node)
            return refuse(QStringLiteral("node drop: source model does not contain graphic node with id %1").arg(graphic->uniqueID()));
        nodes.push_back(node);
    }
    return nodes;
}

// Runs the same lookup as drop(), through draggedNodes, but discards the reason for a refusal and
// moves nothing. A read-only portfolio is turned down before the data is read.
bool OutliningSidebarLogicProvider::acceptsDrop(const QByteArray &data, OutlinePlace target)
{
    VTModel *destination = canvasOf(target);
    if (!destination || !destination->portfolio() || destination->portfolio()->readOnly())
        return false;
    const SidebarDragPayload::GraphicDropInfo info = SidebarDragPayload::graphicDropInfo(data, *destination);
    if (info.dropType == DropType::none)
        return false;
    if (info.dropType == DropType::interDocument)
        return true; // copies: nothing of this document moves
    // Null for a drop on the canvas itself, which lies in no item's subtree. A node here has a
    // graphic, or canvasOf would have given null above.
    VTOutlineNode *const *onto = std::get_if<VTOutlineNode *>(&target);
    const std::optional<VTOutlineNodeList> nodes = draggedNodes(data, *destination);
    if (!nodes)
        return false;
    // Never into one of the dropped items' own subtrees.
    if (onto && *onto)
        for (const VTOutlineNodePtr &node : *nodes)
            if (node->descendantNodeForGraphic((*onto)->graphic().get()))
                return false;
    return true;
}

// Gets the items as nodes, by copying or by lookup, then hands them to the overload that takes
// nodes. The data is read afresh rather than kept from acceptsDrop, so the two calls share no
// state.
bool OutliningSidebarLogicProvider::drop(const QByteArray &data, OutlinePlace target, qsizetype index)
{
    VTModel *destination = canvasOf(target);
    if (!destination || !destination->portfolio()) {
        qCDebug(sidebarDrag) << "node drop: drop model unknown";
        return false;
    }
    const SidebarDragPayload::GraphicDropInfo info = SidebarDragPayload::graphicDropInfo(data, *destination);
    VTOutlineNodeList nodes;
    switch (info.dropType) {
    case DropType::none:
        qCDebug(sidebarDrag) << "node drop: drop type is .none indicating an issue";
        return false;
    case DropType::interDocument: {
        PasteboardHelper helper;
        if (!helper.unloadFromPropertyList(info.propertyList, destination->portfolio()->document(), destination, PasteboardHelper::UnloadOptions {})) {
            qCDebug(sidebarDrag) << "graphic drop: copying graphic failed";
            return false;
        }
        // Asked for only after the copies are on the destination, as before that no node could
        // show them.
        const std::shared_ptr<VTOutlineTree> outline = outlineForModel(destination);
        for (const GraphicPtr &graphic : helper.graphics()) {
            VTOutlineNodePtr node = nodeShowing(*outline, graphic.get());
            if (!node) {
                // The copies stay where they were put.
                qCDebug(sidebarDrag).noquote() << QStringLiteral("node drop: source model does not contain graphic node with id %1").arg(graphic->uniqueID());
                // Leaves before any node is moved, so copies whose nodes were already found stay
                // put as well.
                return true;
            }
            nodes.push_back(node);
        }
        break;
    }
    // Both kinds take one path: draggedNodes finds the source canvas from its ID, whether or not
    // it is the destination.
    case DropType::intraModel:
    case DropType::interModel: {
        QString problem;
        const std::optional<VTOutlineNodeList> dragged = draggedNodes(data, *destination, &problem);
        if (!dragged) {
            qCDebug(sidebarDrag).noquote() << problem;
            return false;
        }
        nodes = *dragged;
        break;
    }
    }
    if (!drop(nodes, target, index, true)) {
        qCDebug(sidebarDrag).noquote() << QStringLiteral("node drop: problem moving graphic node to %1 at %2").arg(describe(target)).arg(index);
        return false;
    }
    return true;
}

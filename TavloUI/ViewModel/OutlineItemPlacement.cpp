// Where a new outline item's shape goes: stacked next to its neighbour's shape or put into
// its parent's subgraph, moved beside its sibling or parent, and joined to its parent.

#include "OutliningSidebarLogicProvider.h"

#include "OutlineGroups.h"
#include "TavloViewModel.h"
#include "WindowControllerInterface.h"

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Model/PrototypeManager.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>

#include <algorithm>

namespace {

// -1 when absent. Callers choose what that means: the front of the list in connect and placeChild,
// the end in placeInSubgraph.
qsizetype memberIndex(const GraphicList &members, const Graphic *graphic)
{
    const auto found = std::find_if(members.begin(), members.end(), [&](const GraphicPtr &g) { return g.get() == graphic; });
    return found == members.end() ? -1 : found - members.begin();
}

} // namespace

// Without a window controller the shape simply keeps its place. `parent` and `sibling` may each be
// null.
void OutliningSidebarLogicProvider::offset(Graphic &graphic, Graphic *parent, Graphic *sibling)
{
    if (WindowControllerInterface *window = m_viewModel ? m_viewModel->tavloWindowController() : nullptr)
        window->offsetGraphic(graphic, parent, sibling);
}

// Copies the canvas's shape prototype, puts it on the canvas, sizes and titles it, and only then
// gives it to the node. With no canvas, prototype or copy the node is left as it was, which is why
// the callers test node.graphic() afterwards.
void OutliningSidebarLogicProvider::createGraphicForNode(VTOutlineNode &node, VTModel *model)
{
    const GraphicPtr prototype = model ? model->prototypeManager().shapePrototype() : nullptr;
    const GraphicPtr graphic = prototype ? prototype->copy() : nullptr;
    if (!graphic)
        return;
    model->addGraphic(graphic, model->layerToAddGraphics());
    // The resize is part of making the shape, so it is kept from being recorded for undo. The top
    // left corner stays; only the size changes.
    VFWithoutUndo(graphic->undoManager(), [&] {
        graphic->setBounds(QRectF(graphic->geometricBounds().topLeft(), m_defaultNewGraphicSize));
    });
    if (auto *solid = dynamic_cast<SolidGraphic *>(graphic.get())) {
        // The text is changed in a local string that starts from the prototype's contents, so it
        // has to be set back on the text area.
        AttributedString text = solid->textArea()->contents();
        text.replace(0, text.length(), QCoreApplication::translate("OutliningSidebarLogicProvider", "Topic",
                                                                   "Initial contents of new outline item"));
        solid->textArea()->setContents(text);
    }
    node.setGraphic(graphic);
}

// Joins the two shapes with a line whose tail is at the parent and head at the child, the
// direction the outline moves look for. Gives null when a shape is missing, neither is on a
// canvas, or no line could be made.
GraphicPtr OutliningSidebarLogicProvider::connect(VTOutlineNode &parent, VTOutlineNode &child)
{
    const GraphicPtr from = parent.graphic();
    const GraphicPtr to = child.graphic();
    VTModel *model = from && to ? (from->model() ? from->model() : to->model()) : nullptr;
    if (!model)
        return nullptr;
    // A new child's line looks like the line to its first sibling.
    GraphicPtr pattern = model->prototypeManager().connectionPrototype();
    // With `child` already among the children, two of them means there is one sibling to copy
    // from. Only the first sibling is looked at; if it has no line from this parent, the prototype
    // stays the pattern.
    if (parent.children().size() >= 2) {
        const auto sibling = std::find_if(parent.children().begin(), parent.children().end(),
                                          [&](const VTOutlineNodePtr &n) { return n.get() != &child; });
        if (sibling != parent.children().end() && (*sibling)->graphic())
            for (const GraphicPtr &line : OutlineGroups::linesOnCanvas(*(*sibling)->graphic())) {
                const auto *asLine = dynamic_cast<const LineGraphic *>(line.get());
                // A sibling may have other lines too, its own outgoing ones among them; only one
                // that leaves this parent will do.
                if (asLine && asLine->tailGraphic() == from) {
                    pattern = line;
                    break;
                }
            }
    }
    const GraphicPtr line = model->addNewLineFromTail(from, to, pattern);
    if (!line)
        return nullptr;
    // Two shapes in the same group keep their line in it. The line takes the child's index, so
    // [parent, child] becomes [parent, line, child].
    Group *group = from->group();
    if (group && group == to->group() && line->group() != group)
        OutlineGroups::insertGraphics(*group, {line}, std::max<qsizetype>(0, memberIndex(OutlineGroups::members(*group), to.get())));
    return line;
}

// Makes the shape, joins it to its parent, then places it. The line comes before the placing so
// that shape and line can enter a subgraph in one insertGraphics call. Outside a subgraph only the
// shape is restacked here; the line stays where connect put it.
void OutliningSidebarLogicProvider::placeChild(VTOutlineNode &node, VTOutlineNode &parent, qsizetype index,
                                               VTOutlineNode *neighbour, VTModel *model)
{
    createGraphicForNode(node, model);
    const GraphicPtr graphic = node.graphic();
    if (!graphic)
        return;
    const GraphicPtr line = connect(parent, node);
    Graphic *parentGraphic = parent.graphic().get();
    const GraphicPtr neighbourGraphic = neighbour ? neighbour->graphic() : nullptr;
    if (Subgraph *subgraph = OutlineGroups::enclosingSubgraph(parentGraphic)) {
        // The neighbour's index, or the front if there is none or it is not a direct member. With
        // the neighbour at 2, the shape lands at 2, the line at 3 and the neighbour moves to 4.
        const qsizetype position =
            neighbourGraphic ? std::max<qsizetype>(0, memberIndex(subgraph->subGraphics(), neighbourGraphic.get())) : 0;
        offset(*graphic, subgraph, neighbourGraphic.get());
        GraphicList moved {graphic};
        if (line)
            moved.push_back(line);
        OutlineGroups::insertGraphics(*subgraph, moved, position);
        return;
    }
    VTLayer *neighbourLayer = neighbourGraphic ? neighbourGraphic->layer() : nullptr;
    // The neighbour's layer can't be used, so the shape goes to the front of the active layer,
    // placed by its parent alone. With no active layer it stays where createGraphicForNode put it.
    if (!neighbourLayer || neighbourLayer->isLocked() || neighbourGraphic->group()) {
        if (VTLayer *active = model->activeLayer()) {
            model->moveGraphic(graphic, 0, active);
            offset(*graphic, parentGraphic, nullptr);
        }
        return;
    }
    // Stacked with its neighbour: in front of the sibling it follows, behind a first child's.
    const qsizetype at = neighbourLayer->indexOfGraphic(neighbourGraphic.get());
    // Index 0 is the front of a layer, so `at` asks for the neighbour's own slot and `at + 1` for
    // the one behind it.
    if (index != 0) {
        model->moveGraphic(graphic, at, neighbourLayer);
        offset(*graphic, parentGraphic, neighbourGraphic.get());
    } else {
        model->moveGraphic(graphic, at + 1, neighbourLayer);
        offset(*graphic, parentGraphic, nullptr);
    }
}

// For a parent that is itself a subgraph: being a member makes the new shape its child, so no line
// is drawn. If the parent is anything else, nothing is created.
void OutliningSidebarLogicProvider::placeInSubgraph(VTOutlineNode &node, VTOutlineNode &parent, VTOutlineNode *neighbour,
                                                    VTModel *model)
{
    auto *subgraph = dynamic_cast<Subgraph *>(parent.graphic().get());
    if (!subgraph)
        return;
    createGraphicForNode(node, model);
    const GraphicPtr graphic = node.graphic();
    if (!graphic)
        return;
    const GraphicPtr neighbourGraphic = neighbour ? neighbour->graphic() : nullptr;
    const GraphicList members = subgraph->subGraphics();
    const qsizetype before = neighbourGraphic ? memberIndex(members, neighbourGraphic.get()) : -1;
    offset(*graphic, nullptr, neighbourGraphic.get());
    // The members were listed before the insertion, so their count is the end: without a
    // neighbour, a subgraph of three gets the shape at 3.
    OutlineGroups::insertGraphics(*subgraph, {graphic}, before < 0 ? qsizetype(members.size()) : before);
}

void OutliningSidebarLogicProvider::placeParent(VTOutlineNode &node, VTOutlineNode &child, VTModel *model)
{
    createGraphicForNode(node, model);
    const GraphicPtr graphic = node.graphic();
    if (!graphic)
        return;
    const auto &top = node.rootNode()->children();
    // The new node is expected last at the top level, so the one before it is the sibling: with
    // [A, B, new], index 1 gives B. The check below covers the new node itself standing there.
    Graphic *sibling = top.size() >= 2 ? top[top.size() - 2]->graphic().get() : nullptr;
    offset(*graphic, nullptr, sibling == graphic.get() ? nullptr : sibling);
    const GraphicPtr line = connect(node, child);
    // The new parent follows its child into the child's subgraph, but only when a line joins them;
    // otherwise it stays on the canvas.
    if (Subgraph *subgraph = line ? OutlineGroups::enclosingSubgraph(child.graphic().get()) : nullptr)
        OutlineGroups::insertGraphics(*subgraph, {graphic, line}, 0);
}

// The line runs from the partner to the new shape, just as one to a child would. Giving both the
// same rank is what sets them side by side in the layout.
void OutliningSidebarLogicProvider::placeSpouse(VTOutlineNode &node, VTOutlineNode &partner, VTModel *model)
{
    createGraphicForNode(node, model);
    const GraphicPtr graphic = node.graphic();
    const GraphicPtr other = partner.graphic();
    if (!graphic)
        return;
    offset(*graphic, nullptr, other.get());
    const GraphicPtr line = connect(partner, node);
    if (other)
        if (const std::shared_ptr<LayoutInfo> layout = model->layoutInfo())
            layout->makeGraphicsSameRank({graphic.get(), other.get()});
    if (Subgraph *subgraph = OutlineGroups::enclosingSubgraph(other.get())) {
        GraphicList moved {graphic};
        if (line)
            moved.push_back(line);
        OutlineGroups::insertGraphics(*subgraph, moved, 0);
    }
}

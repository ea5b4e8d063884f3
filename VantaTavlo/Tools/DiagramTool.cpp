// The diagramming tool: each click grows the diagram by one outline item related to the
// selected shape, made by the window's outline logic as the outline commands make theirs.

#include "EditingTools.h"

#include "ToolStrings.h"

#include "Canvas/ScrollView/CanvasSizing.h"

#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/VTMagneticGraphic.h>
#include <TavloShapes/Model/PrototypeManager.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include <cmath>
#include <map>

using Relationship = OutliningSidebarLogicProvider::Relationship;
using ToolStrings::filled;

QString VTDiagramTool::toolTip() const
{
    return filled("Diagram%@: Click to add a child of the selected shape; Alt-click to add a sibling; Shift-click "
                  "to add a parent; Ctrl-click to add an unconnected shape",
                  parentheticalHotKeyString());
}

QString VTDiagramTool::localizedLongLabel() const
{
    return ToolStrings::localized("Diagram Tool");
}

namespace {

TavloViewModel *viewModelOf(const TavloView &view)
{
    return dynamic_cast<TavloViewModel *>(view.viewModel().get());
}

// The cursors' artwork: boxes for shapes, joined by a stroke where the new one relates.
enum class Glyph { Solo, Child, Parent, Sibling };

QCursor makeCursor(Glyph glyph)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(Qt::white);
    const QRectF big(6, 8, 12, 8);
    const QRectF small(0, 0, 8, 5);
    switch (glyph) {
    case Glyph::Solo:
        painter.drawRect(big);
        painter.drawLine(QPointF(12, 0), QPointF(12, 5));
        painter.drawLine(QPointF(12, 19), QPointF(12, 24));
        break;
    case Glyph::Child:
        painter.drawLine(QPointF(12, 2), QPointF(12, 8));
        painter.drawRect(small.translated(8, 0).adjusted(0, -1, 0, -1));
        painter.drawRect(big);
        break;
    case Glyph::Parent:
        painter.drawLine(QPointF(12, 16), QPointF(12, 22));
        painter.drawRect(big);
        painter.drawRect(small.translated(8, 19));
        break;
    case Glyph::Sibling:
        painter.drawRect(QRectF(1, 8, 9, 8));
        painter.drawRect(QRectF(14, 8, 9, 8));
        break;
    }
    painter.end();
    return QCursor(pixmap, pixmap.width() / 2, pixmap.height() / 2);
}

} // namespace

const QCursor &VTDiagramTool::diagramSoloCursor()
{
    static const QCursor cursor = makeCursor(Glyph::Solo);
    return cursor;
}

const QCursor &VTDiagramTool::diagramChildCursor()
{
    static const QCursor cursor = makeCursor(Glyph::Child);
    return cursor;
}

const QCursor &VTDiagramTool::diagramParentCursor()
{
    static const QCursor cursor = makeCursor(Glyph::Parent);
    return cursor;
}

const QCursor &VTDiagramTool::diagramSiblingCursor()
{
    static const QCursor cursor = makeCursor(Glyph::Sibling);
    return cursor;
}

OutliningSidebarLogicProvider *VTDiagramTool::outliningLogicProvider(TavloViewModel *viewModel)
{
    // The window's own logic: a tool shared by all windows then always edits the clicked one.
    return viewModel ? viewModel->outliningData.get().get() : nullptr;
}

VTModel *VTDiagramTool::firstModelInNodes(const VTOutlineNodeList &nodes)
{
    for (const VTOutlineNodePtr &node : nodes)
        if (VTModel *model = node && node->graphic() ? node->graphic()->model() : nullptr)
            return model;
    return nullptr;
}

std::vector<VTOutlineNodeList> VTDiagramTool::groupNodesByModel(const VTOutlineNodeList &nodes, TavloViewModel *viewModel)
{
    std::map<int, VTOutlineNodeList> groups;
    std::vector<int> order;
    for (const VTOutlineNodePtr &node : nodes) {
        VTModel *model = node && node->graphic() ? node->graphic()->model() : nullptr;
        if (!model && viewModel)
            model = viewModel->currentModel();
        const int key = model ? model->uniqueID() : -1;
        if (!groups.count(key))
            order.push_back(key);
        groups[key].push_back(node);
    }
    std::vector<VTOutlineNodeList> grouped;
    for (int key : order)
        grouped.push_back(groups[key]);
    return grouped;
}

GraphicList VTDiagramTool::addRelationship(int relationship, const VTOutlineNodeList &nodes, TavloView &view)
{
    TavloViewModel *viewModel = viewModelOf(view);
    OutliningSidebarLogicProvider *outline = outliningLogicProvider(viewModel);
    const std::optional<Relationship> kind = OutliningSidebarLogicProvider::relationshipFromRawValue(relationship);
    if (!outline || !kind)
        return {};
    VTOutlineNodeList made;
    std::vector<VTPortfolio *> accumulating;
    for (const VTOutlineNodeList &group : groupNodesByModel(nodes, viewModel)) {
        VTModel *model = firstModelInNodes(group);
        if (!model)
            model = viewModel->currentModel();
        if (!model)
            continue;
        if (VTPortfolio *portfolio = model->portfolio()) {
            portfolio->setIsAccumulatingGraphicChanges(true);
            accumulating.push_back(portfolio);
        }
        const VTOutlineNodeList answered = outline->create(*kind, group, model);
        made.insert(made.end(), answered.begin(), answered.end());
    }
    const GraphicList graphics = OutliningSidebarLogicProvider::existingGraphicsForNodes(made);
    if (!graphics.empty())
        if (VTSelection *selection = viewModel->currentSelection())
            selection->clearAndSelectGraphic(graphics.front());
    for (VTPortfolio *portfolio : accumulating)
        portfolio->setIsAccumulatingGraphicChanges(false);
    return graphics;
}

VTTool::Press VTDiagramTool::mouseDown(const ToolMouseEvent &event, TavloView &view)
{
    VTModel *model = view.graphModel();
    VTSelection *selection = view.selection();
    if (!model || !selection)
        return Press::Handled;
    // A press on an unlocked graphic selects and drags it as the selection tool does.
    if (const GraphicPtr hit = view.graphicUnderPoint(event.point); hit && !hit->isLocked())
        return Press::PassToView;

    const bool command = event.modifiers & Qt::ControlModifier;
    const bool option = event.modifiers & Qt::AltModifier;
    const bool shift = event.modifiers & Qt::ShiftModifier;
    Relationship relationship = Relationship::Child;
    if (option && shift)
        relationship = Relationship::Spouse;
    else if (shift)
        relationship = Relationship::Parent;
    else if (option && !command)
        relationship = Relationship::Sibling;

    GraphicPtr added;
    UndoManager *undo = model->undoManager();
    undo->beginUndoGrouping();
    model->ensureActiveLayerIsAvailableForOutlining();
    // The selected shapes that take connections, on layers an outline may use.
    GraphicList candidates;
    for (const GraphicPtr &graphic : selection->selectedGraphics())
        if (!graphic->isLocked() && dynamic_cast<VTMagneticGraphic *>(graphic.get())
            && !dynamic_cast<LineGraphic *>(graphic.get()) && graphic->model() == model && graphic->layer()
            && graphic->layer()->isAvailableForOutlining())
            candidates.push_back(graphic);

    const VTOutlineNodePtr root = OutliningSidebarLogicProvider::buildOutline(model);
    // With Ctrl the new shape relates to the invisible root: a child of it stands alone.
    VTOutlineNodePtr anchor = root;
    if (!command && !candidates.empty())
        if (VTOutlineNode *node = root->descendantNodeForGraphic(candidates.front().get()))
            anchor = node->shared_from_this();
    const GraphicList made = addRelationship(int(relationship), {anchor}, view);
    added = made.empty() ? nullptr : made.front();
    if (added) {
        const QSizeF size = added->geometricBounds().size();
        const QPointF origin(std::floor(event.point.x() - size.width() / 2), std::floor(event.point.y() - size.height() / 2));
        const QPointF snapped = CanvasSizing::nearestInterestingPoint(model, origin, view.pixelsPerPoint() * view.devicePixelRatioF());
        VFWithoutUndo(added->undoManager(), [&] { added->setBounds(QRectF(snapped, size)); });
        // Further selected shapes hang from a new parent, or a new child hangs from them too.
        if (!command && (relationship == Relationship::Child || relationship == Relationship::Parent))
            for (const GraphicPtr &other : candidates) {
                if (other == anchor->graphic())
                    continue;
                const GraphicPtr line = model->prototypeManager().linePrototype();
                if (relationship == Relationship::Child)
                    model->addNewLineFromTail(other, added, line);
                else
                    model->addNewLineFromTail(added, other, line);
            }
    }
    undo->setActionName(UndoStrings::tr("Create"));
    undo->endUndoGrouping();
    selection->clearSelection();
    if (!added) {
        view.update();
        return Press::Handled;
    }
    selection->clearAndSelectGraphic(added);
    view.update();
    // A drag before the release moves the new shape.
    m_dragged = added;
    m_dragStart = event.point;
    m_dragOrigin = added->frame().topLeft();
    return Press::Tracking;
}

void VTDiagramTool::mouseDragged(const ToolMouseEvent &event, TavloView &view)
{
    if (!m_dragged || !m_dragged->model())
        return;
    const QPointF target = m_dragOrigin + (event.point - m_dragStart);
    // Part of the creation: undoing it takes the shape away wherever it went.
    VFWithoutUndo(m_dragged->undoManager(), [&] { m_dragged->moveBy(target - m_dragged->frame().topLeft()); });
    view.update();
}

void VTDiagramTool::mouseUp(const ToolMouseEvent &event, TavloView &view)
{
    mouseDragged(event, view);
    m_dragged.reset();
}

void VTDiagramTool::cancelTracking(TavloView &view)
{
    if (m_dragged && m_dragged->model()) {
        VFWithoutUndo(m_dragged->undoManager(), [&] { m_dragged->moveBy(m_dragOrigin - m_dragged->frame().topLeft()); });
        view.update();
    }
    m_dragged.reset();
}

QCursor VTDiagramTool::cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    if (view.hitGraphic(point))
        return QCursor(Qt::ArrowCursor); // a click there selects
    VTSelection *selection = view.selection();
    if (!selection || selection->selectedGraphics().empty() || (modifiers & Qt::ControlModifier))
        return diagramSoloCursor();
    if (modifiers & Qt::AltModifier)
        return diagramSiblingCursor();
    if (modifiers & Qt::ShiftModifier)
        return diagramParentCursor();
    return diagramChildCursor();
}

void VTDiagramTool::flagsChanged(Qt::KeyboardModifiers modifiers, TavloView &view)
{
    view.setCursor(cursor(view, view.viewToDocument(view.mapFromGlobal(QCursor::pos())), modifiers));
}

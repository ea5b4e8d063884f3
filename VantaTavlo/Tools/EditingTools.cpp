#include "EditingTools.h"

#include "ToolStrings.h"
#include "VTModeController.h"

#include <TavloUI/DrawingViews/TavloView.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/VTConnection.h>
#include <TavloShapes/Graphics/VTMagneticGraphic.h>
#include <TavloShapes/Model/PrototypeManager.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Shapes/BezierShape.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <QtGui/QKeyEvent>

#include <cmath>

namespace {

using ToolStrings::filled;

/// View units within which a click hits a point.
constexpr double PointReach = 6.0;
constexpr int PlainHighlight = 2;

double reachInPoints(const TavloView &view)
{
    return PointReach / std::max(view.zoom(), 0.01);
}

bool near(const QPointF &a, const QPointF &b, double reach)
{
    return std::abs(a.x() - b.x()) <= reach && std::abs(a.y() - b.y()) <= reach;
}

GraphicPtr editableGraphicUnder(TavloView &view, const QPointF &point)
{
    const GraphicPtr graphic = view.graphicUnderPoint(point, 0);
    if (!graphic || graphic->isLocked() || (graphic->layer() && graphic->layer()->isLocked()))
        return nullptr;
    return graphic;
}

void hover(TavloView &view, const QPointF &point)
{
    if (VTModeController *modes = VTModeController::forView(&view)) {
        const GraphicPtr graphic = editableGraphicUnder(view, point);
        modes->setTargetGraphic(graphic.get(), 0, PlainHighlight);
    }
}

} // namespace

void performUndoableChange(VTModel &model, const QString &actionName, const std::function<void()> &change)
{
    UndoManager *undo = model.undoManager();
    if (!undo) {
        change();
        return;
    }
    undo->beginUndoGrouping();
    change();
    undo->setActionName(actionName);
    undo->endUndoGrouping();
}

// Pen -------------------------------------------------------------------------------------------

QString VTPenTool::toolTip() const
{
    return filled("Pen Tool%@: Draw custom shapes. Double-click to close the shape; Command-drag to extend Bézier "
                  "handles.",
                  parentheticalHotKeyString());
}

GraphicPtr VTPenTool::prototypeInModel(VTModel *model) const
{
    return model ? model->prototypeManager().freehandPrototype() : nullptr;
}

VTTool::Press VTPenTool::mouseDown(const ToolMouseEvent &event, TavloView &view)
{
    if (m_points.empty()) {
        if (sampleMode() || (allowSelectionAndKnobs() && pressHitsSelection(event, view)))
            return VTGraphicTool::mouseDown(event, view);
        m_points.push_back(event.point);
        m_rubber.reset();
        view.update();
        return Press::Handled;
    }
    const bool onFirst = near(event.point, m_points.front(), reachInPoints(view));
    if (event.clickCount >= 2 || onFirst) {
        if (!onFirst && !near(event.point, m_points.back(), reachInPoints(view)))
            m_points.push_back(event.point);
        finish(view);
        return Press::Handled;
    }
    m_points.push_back(event.point);
    view.update();
    return Press::Handled;
}

void VTPenTool::mouseMoved(const ToolMouseEvent &event, TavloView &view)
{
    if (m_points.empty()) {
        VTGraphicTool::mouseMoved(event, view);
        return;
    }
    m_rubber = event.point;
    view.update();
}

bool VTPenTool::keyPressed(QKeyEvent &event, TavloView &view)
{
    if (m_points.empty())
        return false;
    if (event.key() == Qt::Key_Escape) {
        cancelTracking(view);
        return true;
    }
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        finish(view);
        return true;
    }
    return false;
}

void VTPenTool::cancelTracking(TavloView &view)
{
    VTGraphicTool::cancelTracking(view);
    if (m_points.empty())
        return;
    m_points.clear();
    m_rubber.reset();
    view.update();
}

void VTPenTool::finish(TavloView &view)
{
    std::vector<QPointF> points = std::exchange(m_points, {});
    m_rubber.reset();
    VTModel *model = view.graphModel();
    const auto prototype = std::dynamic_pointer_cast<ShapedGraphic>(prototypeInModel(model));
    if (!model || !prototype || points.size() < 3) {
        view.update();
        return;
    }
    auto graphic = std::static_pointer_cast<ShapedGraphic>(prototype->copy());
    QRectF bounds;
    const auto shape = BezierShape::bezierShapeWithPolygonPoints(points, nullptr, &bounds);
    if (!shape || bounds.isEmpty()) {
        view.update();
        return;
    }
    VTLayer *layer = layerToAddGraphics(view);
    performUndoableChange(*model, UndoStrings::tr("Create"), [&] {
        VFWithoutUndo(model->undoManager(), [&] {
            graphic->setShape(shape, bounds);
            model->addGraphic(graphic, layer);
            clearStringFromContentsOfGraphic(*graphic);
        });
        model->undoManager()->registerUndo(model, [model, graphic] { model->removeGraphic(graphic); });
    });
    if (VTModeController *modes = modeControllerFor(view)) {
        modes->graphicViewDidCreateGraphic(graphic);
        modes->graphicViewPerformedMouseDown();
    }
    view.update();
}

// Point editor ----------------------------------------------------------------------------------

QString VTBezierPointsTool::toolTip() const
{
    return filled("Point Editor%@: Alter shapes and lines. Double-click to add vector points; Command-drag vector "
                  "points to extend Bézier handles.",
                  parentheticalHotKeyString());
}

std::vector<QPointF> VTBezierPointsTool::editablePoints(const Graphic &graphic)
{
    if (const auto *line = dynamic_cast<const LineGraphic *>(&graphic))
        return line->points();
    const auto *shaped = dynamic_cast<const ShapedGraphic *>(&graphic);
    if (!shaped || !dynamic_cast<const BezierShape *>(shaped->shape().get()))
        return {};
    // The path's elements in canvas coordinates, the closing repeat of the start left out.
    const QPainterPath path = shaped->shape()->fillPathInRect(shaped->bounds());
    std::vector<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points.push_back(path.elementAt(i));
    if (points.size() > 1 && points.back() == points.front())
        points.pop_back();
    return points;
}

void VTBezierPointsTool::setEditablePoints(Graphic &graphic, const std::vector<QPointF> &points)
{
    if (auto *line = dynamic_cast<LineGraphic *>(&graphic)) {
        line->setPoints(points);
        return;
    }
    auto *shaped = dynamic_cast<ShapedGraphic *>(&graphic);
    if (!shaped)
        return;
    QPainterPath path = shaped->shape()->fillPathInRect(shaped->bounds());
    const int count = int(points.size());
    for (int i = 0; i < path.elementCount() && count > 0; ++i) {
        const QPointF &point = points[size_t(std::min(i, count - 1))];
        path.setElementPositionAt(i, i < count ? point.x() : points.front().x(), i < count ? point.y() : points.front().y());
    }
    QRectF bounds;
    if (const auto shape = BezierShape::bezierShapeWithPath(path, nullptr, &bounds); shape && !bounds.isEmpty())
        shaped->setShape(shape, bounds);
}

int VTBezierPointsTool::pointUnder(const Graphic &graphic, const QPointF &point, const TavloView &view) const
{
    const std::vector<QPointF> points = editablePoints(graphic);
    for (int i = 0; i < int(points.size()); ++i) {
        if (near(points[size_t(i)], point, reachInPoints(view)))
            return i;
    }
    return -1;
}

VTTool::Press VTBezierPointsTool::mouseDown(const ToolMouseEvent &event, TavloView &view)
{
    VTSelection *selection = view.selection();
    if (!selection)
        return Press::Handled;
    for (const GraphicPtr &graphic : selection->selectedGraphics()) {
        const int index = graphic->isLocked() ? -1 : pointUnder(*graphic, event.point, view);
        if (index >= 0) {
            m_graphic = graphic;
            m_index = index;
            m_startPoints = editablePoints(*graphic);
            m_press = event.point;
            m_moved = false;
            return Press::Tracking;
        }
    }
    // Elsewhere a click selects what it is on, as the selection tool does.
    return Press::PassToView;
}

void VTBezierPointsTool::mouseDragged(const ToolMouseEvent &event, TavloView &view)
{
    if (!m_graphic)
        return;
    m_moved = true;
    std::vector<QPointF> points = m_startPoints;
    points[size_t(m_index)] += event.point - m_press;
    VTModel *model = m_graphic->model();
    VFWithoutUndo(model ? model->undoManager() : nullptr, [&] { setEditablePoints(*m_graphic, points); });
    view.update();
}

void VTBezierPointsTool::mouseUp(const ToolMouseEvent &event, TavloView &view)
{
    GraphicPtr graphic = std::exchange(m_graphic, nullptr);
    if (!graphic || !m_moved)
        return;
    std::vector<QPointF> points = m_startPoints;
    points[size_t(m_index)] += event.point - m_press;
    VTModel *model = graphic->model();
    if (!model)
        return;
    // Back to the start without undo, then the whole move as one undoable change.
    VFWithoutUndo(model->undoManager(), [&] { setEditablePoints(*graphic, m_startPoints); });
    performUndoableChange(*model, UndoStrings::tr("Move"), [&] { setEditablePoints(*graphic, points); });
    view.update();
}

void VTBezierPointsTool::cancelTracking(TavloView &view)
{
    GraphicPtr graphic = std::exchange(m_graphic, nullptr);
    if (!graphic)
        return;
    VTModel *model = graphic->model();
    VFWithoutUndo(model ? model->undoManager() : nullptr, [&] { setEditablePoints(*graphic, m_startPoints); });
    view.update();
}

QCursor VTBezierPointsTool::cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    (void)modifiers;
    if (VTSelection *selection = view.selection()) {
        for (const GraphicPtr &graphic : selection->selectedGraphics()) {
            if (pointUnder(*graphic, point, view) >= 0)
                return QCursor(Qt::CrossCursor);
        }
    }
    return QCursor(Qt::ArrowCursor);
}

// Style brush -----------------------------------------------------------------------------------

QString VTStyleTool::toolTip() const
{
    return filled("Style Brush%@: Option-click to copy an object’s styles, then click to paste those styles on other "
                  "objects",
                  parentheticalHotKeyString());
}

VTTool::Press VTStyleTool::mouseDown(const ToolMouseEvent &event, TavloView &view)
{
    const GraphicPtr graphic = (event.modifiers & Qt::AltModifier) ? view.graphicUnderPoint(event.point, 0)
                                                                   : editableGraphicUnder(view, event.point);
    if (!graphic)
        return Press::Handled;
    if ((event.modifiers & Qt::AltModifier) || !m_style) {
        PlistDictionary style;
        graphic->addStyle(StyleTypeMask(0xFFFFFF), style);
        m_style = style;
        sendWillChange();
        return Press::Handled;
    }
    if (VTModel *model = graphic->model(); model && graphic->canApplyStyle(*m_style))
        performUndoableChange(*model, UndoStrings::tr("Brush"), [&] { graphic->applyStyle(*m_style); });
    view.update();
    return Press::Handled;
}

void VTStyleTool::mouseMoved(const ToolMouseEvent &event, TavloView &view)
{
    hover(view, event.point);
}

QCursor VTStyleTool::cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    (void)view, (void)point;
    return (modifiers & Qt::AltModifier) || !m_style ? sampleModeCursor() : QCursor(Qt::PointingHandCursor);
}

void VTStyleTool::resetDefaults()
{
    m_style.reset();
    sendWillChange();
}

// Rubber stamp ----------------------------------------------------------------------------------

QString VTStampTool::toolTip() const
{
    return filled("Rubber Stamp%@: Option-click to copy an object, then click to stamp out copies.",
                  parentheticalHotKeyString());
}

VTTool::Press VTStampTool::mouseDown(const ToolMouseEvent &event, TavloView &view)
{
    VTModel *model = view.graphModel();
    if (!model)
        return Press::Handled;
    if (event.modifiers & Qt::AltModifier) {
        if (const GraphicPtr graphic = view.graphicUnderPoint(event.point, 0)) {
            m_stamp = graphic->copy();
            sendWillChange();
        }
        return Press::Handled;
    }
    if (!m_stamp)
        return Press::Handled;
    GraphicPtr copy = m_stamp->copy();
    const QRectF bounds = copy->bounds();
    VTLayer *layer = model->layerToAddGraphics();
    performUndoableChange(*model, UndoStrings::tr("Stamp"), [&] {
        VFWithoutUndo(model->undoManager(), [&] {
            copy->setBounds(QRectF(event.point - QPointF(bounds.width() / 2, bounds.height() / 2), bounds.size()));
            model->addGraphic(copy, layer);
        });
        model->undoManager()->registerUndo(model, [model, copy] { model->removeGraphic(copy); });
    });
    if (VTSelection *selection = view.selection())
        selection->clearAndSelectGraphic(copy);
    view.update();
    return Press::Handled;
}

void VTStampTool::mouseMoved(const ToolMouseEvent &event, TavloView &view)
{
    if (event.modifiers & Qt::AltModifier) {
        if (VTModeController *modes = modeControllerFor(view))
            modes->setTargetGraphic(view.graphicUnderPoint(event.point, 0).get(), 0, PlainHighlight);
    } else if (VTModeController *modes = modeControllerFor(view)) {
        modes->setTargetGraphic(nullptr);
    }
}

QCursor VTStampTool::cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    (void)view, (void)point;
    return (modifiers & Qt::AltModifier) || !m_stamp ? sampleModeCursor() : QCursor(Qt::CrossCursor);
}

// Magnets ---------------------------------------------------------------------------------------

QString VTMagnetTool::toolTip() const
{
    return filled("Magnet Tool%@: Click a shape to add a magnet for guiding connection lines. Drag a magnet to move "
                  "it. Option-click a magnet to delete it.",
                  parentheticalHotKeyString());
}

VTTool::Press VTMagnetTool::mouseDown(const ToolMouseEvent &event, TavloView &view)
{
    const GraphicPtr graphic = editableGraphicUnder(view, event.point);
    auto *magnetic = dynamic_cast<VTMagneticGraphic *>(graphic.get());
    VTModel *model = graphic ? graphic->model() : nullptr;
    if (!magnetic || !model)
        return Press::Handled;
    const int index = magnetic->magnetUnderPoint(event.point, view.knobScale());
    if (index >= 0 && (event.modifiers & Qt::AltModifier)) {
        performUndoableChange(*model, UndoStrings::tr("Delete Magnet"), [&] { magnetic->removeMagnet(index); });
        view.update();
        return Press::Handled;
    }
    if (index >= 0) {
        m_graphic = graphic;
        m_index = index;
        m_startUnit = magnetic->magnets()[size_t(index)].magnetLocation();
        m_moved = false;
        return Press::Tracking;
    }
    performUndoableChange(*model, UndoStrings::tr("Add Magnet"), [&] { magnetic->createMagnetAtViewLocation(event.point); });
    view.update();
    return Press::Handled;
}

void VTMagnetTool::mouseDragged(const ToolMouseEvent &event, TavloView &view)
{
    auto *magnetic = dynamic_cast<VTMagneticGraphic *>(m_graphic.get());
    if (!magnetic)
        return;
    m_moved = true;
    VFWithoutUndo(m_graphic->model()->undoManager(),
                  [&] { magnetic->setMagnetLocation(magnetic->unitLocationForCanvasPoint(event.point), m_index); });
    view.update();
}

void VTMagnetTool::mouseUp(const ToolMouseEvent &event, TavloView &view)
{
    GraphicPtr graphic = std::exchange(m_graphic, nullptr);
    auto *magnetic = dynamic_cast<VTMagneticGraphic *>(graphic.get());
    if (!magnetic || !m_moved || !graphic->model())
        return;
    const QPointF unit = magnetic->unitLocationForCanvasPoint(event.point);
    VFWithoutUndo(graphic->model()->undoManager(), [&] { magnetic->setMagnetLocation(m_startUnit, m_index); });
    performUndoableChange(*graphic->model(), UndoStrings::tr("Move Magnet"),
                          [&] { magnetic->setMagnetLocation(unit, m_index); });
    view.update();
}

void VTMagnetTool::cancelTracking(TavloView &view)
{
    GraphicPtr graphic = std::exchange(m_graphic, nullptr);
    if (auto *magnetic = dynamic_cast<VTMagneticGraphic *>(graphic.get()); magnetic && graphic->model()) {
        VFWithoutUndo(graphic->model()->undoManager(), [&] { magnetic->setMagnetLocation(m_startUnit, m_index); });
        view.update();
    }
}

void VTMagnetTool::mouseMoved(const ToolMouseEvent &event, TavloView &view)
{
    if (VTModeController *modes = modeControllerFor(view)) {
        const GraphicPtr graphic = editableGraphicUnder(view, event.point);
        modes->setTargetGraphic(dynamic_cast<VTMagneticGraphic *>(graphic.get()) ? graphic.get() : nullptr, 0, 4);
    }
}

// Diagramming -----------------------------------------------------------------------------------

QString VTDiagramTool::toolTip() const
{
    return filled("Diagram%@: Click to add a child of the selected shape; Option-click to add a sibling; Shift-click "
                  "to add a parent; Command-click to add an unconnected shape",
                  parentheticalHotKeyString());
}

namespace {

/// The shape a line glued with its head to `graphic` starts from.
GraphicPtr parentOf(const VTModel &model, const Graphic &graphic)
{
    for (const GraphicPtr &candidate : model.allGraphics()) {
        const auto *line = dynamic_cast<const LineGraphic *>(candidate.get());
        if (line && line->head().target().get() == &graphic && line->tail().target())
            return line->tail().target();
    }
    return nullptr;
}

} // namespace

VTTool::Press VTDiagramTool::mouseDown(const ToolMouseEvent &event, TavloView &view)
{
    VTModel *model = view.graphModel();
    VTSelection *selection = view.selection();
    if (!model || !selection)
        return Press::Handled;
    const GraphicList selected = selection->selectedGraphics();
    GraphicPtr from = selected.size() == 1 && std::dynamic_pointer_cast<SolidGraphic>(selected.front()) ? selected.front()
                                                                                                         : nullptr;
    const GraphicPtr pattern = from ? from : model->prototypeManager().shapePrototype();
    GraphicPtr shape = pattern->copy();
    const QSizeF size = shape->bounds().size();
    enum class Link { Child, Sibling, Parent, None } link = Link::Child;
    if (event.modifiers & Qt::ControlModifier)
        link = Link::None;
    else if (event.modifiers & Qt::ShiftModifier)
        link = Link::Parent;
    else if (event.modifiers & Qt::AltModifier)
        link = Link::Sibling;
    GraphicPtr tail;
    GraphicPtr head;
    if (from && link == Link::Child) {
        tail = from;
        head = shape;
    } else if (from && link == Link::Parent) {
        tail = shape;
        head = from;
    } else if (from && link == Link::Sibling) {
        tail = parentOf(*model, *from);
        head = tail ? shape : nullptr;
    }
    VTLayer *layer = model->layerToAddGraphics();
    performUndoableChange(*model, UndoStrings::tr("Create"), [&] {
        VFWithoutUndo(model->undoManager(), [&] {
            shape->setBounds(QRectF(event.point - QPointF(size.width() / 2, size.height() / 2), size));
            VTGraphicTool::clearStringFromContentsOfGraphic(*shape);
            model->addGraphic(shape, layer);
        });
        model->undoManager()->registerUndo(model, [model, shape] { model->removeGraphic(shape); });
        if (tail && head) {
            auto line = std::dynamic_pointer_cast<LineGraphic>(model->prototypeManager().connectionPrototype()->copy());
            if (line) {
                VFWithoutUndo(model->undoManager(), [&] {
                    line->setPoints({tail->bounds().center(), head->bounds().center()});
                    model->addGraphic(line, layer);
                    line->setTail(VTConnection(tail));
                    line->setHead(VTConnection(head));
                });
                model->undoManager()->registerUndo(model, [model, line] { model->removeGraphic(line); });
            }
        }
    });
    selection->clearAndSelectGraphic(shape);
    view.update();
    return Press::Handled;
}

QCursor VTDiagramTool::cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    (void)view, (void)point, (void)modifiers;
    return QCursor(Qt::CrossCursor);
}

#include "CreationTools.h"

#include "BasicTools.h"
#include "EditingTools.h"
#include "ToolStrings.h"
#include "VTModeController.h"

#include "Canvas/GraphicView.h"
#include "Preferences/VTModePreferences.h"

#include <TavloUI/DrawingViews/TavloView.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/VTMagneticGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/VTConnection.h>
#include <TavloShapes/Graphics/VTLabelConnection.h>
#include <TavloShapes/Model/PrototypeManager.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Styles/CanvasAppearanceSettings.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtGui/QKeyEvent>

#include <cmath>

namespace {

using ToolStrings::filled;

/// Highlight modes of a target graphic.
constexpr int ConnectionHighlight = 4;
constexpr int CreateTextHighlight = 16;
constexpr int EditTextHighlight = 64;

} // namespace

// Shapes ----------------------------------------------------------------------------------------

QString VTShapeTool::toolTip() const
{
    return filled("Shape Tool%@: Draw and modify shapes", parentheticalHotKeyString());
}

GraphicPtr VTShapeTool::prototypeInModel(VTModel *model) const
{
    return model ? model->prototypeManager().shapePrototype() : nullptr;
}

void VTShapeTool::editCreatedGraphic(const GraphicPtr &graphic, TavloView &view)
{
    (void)view;
    VTModel *model = graphic->model();
    auto *magnetic = dynamic_cast<VTMagneticGraphic *>(graphic.get());
    if (!model || !magnetic)
        return;
    if (const auto settings = model->appearanceSettings())
        settings->updateMagneticGraphic(*magnetic);
}

QString VTArtboardTool::toolTip() const
{
    return filled("Artboard Tool%@: Create artboards", parentheticalHotKeyString());
}

GraphicPtr VTArtboardTool::prototypeInModel(VTModel *model) const
{
    return model ? model->prototypeManager().artboardPrototype() : nullptr;
}

GraphicPtr VTArtboardTool::artboardUnderPoint(TavloView &view, const QPointF &point)
{
    return view.graphicUnderPoint(point, CanvasQuery::OnlyArtboardLayers);
}

VTArtboardTool::Part VTArtboardTool::partUnderPoint(const Graphic &artboard, const QPointF &point, TavloView &view,
                                                    std::optional<VTKnob> *knob)
{
    if (const std::optional<VTKnob> found = artboard.knobUnderPoint(point, view.knobScale(), view.selection());
        found && found->knobType == VTKnob::Frame) {
        if (knob)
            *knob = found;
        return Part::Handle;
    }
    const auto *shaped = dynamic_cast<const ShapedGraphic *>(&artboard);
    if (shaped && shaped->isStrokeHitByPoint(point, view.hitPadding()))
        return Part::Border;
    return Part::None;
}

VTTool::Press VTArtboardTool::mouseDown(const ToolMouseEvent &event, TavloView &view)
{
    VTSelection *selection = view.selection();
    if (sampleMode() || !selection)
        return VTShapeTool::mouseDown(event, view);
    const GraphicPtr artboard = artboardUnderPoint(view, event.point);
    if (artboard)
        selection->clearAndSelectGraphic(artboard);
    else
        selection->clearSelection();
    // The canvas view resizes the artboard, now the selection, by the handle pressed, and moves
    // it (with what lies on it) by its border.
    if (artboard && !artboard->isLocked()) {
        switch (partUnderPoint(*artboard, event.point, view)) {
        case Part::Handle:
            return Press::PassToView;
        case Part::Border:
            if (auto *canvas = qobject_cast<GraphicView *>(&view))
                canvas->setNextPressTarget(artboard);
            return Press::PassToView;
        case Part::None:
            break;
        }
    }
    return VTShapeTool::mouseDown(event, view);
}

QCursor VTArtboardTool::cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    if (sampleMode())
        return sampleModeCursor();
    (void)modifiers;
    const GraphicPtr artboard = artboardUnderPoint(view, point);
    VTSelection *selection = view.selection();
    if (artboard && selection && selection->graphicIsSelected(artboard.get())) {
        std::optional<VTKnob> knob;
        switch (partUnderPoint(*artboard, point, view, &knob)) {
        case Part::Handle: {
            const QString name = VTSelectionTool::cursorImageName(*knob, *artboard, false, false);
            if (const std::optional<QCursor> cursor = VTSelectionTool::cursorForImageName(name))
                return *cursor;
            break;
        }
        case Part::Border:
            if (const std::optional<QCursor> cursor = VTSelectionTool::cursorForImageName(QStringLiteral("BiDirectional")))
                return *cursor;
            break;
        case Part::None:
            break;
        }
    }
    return QCursor(Qt::CrossCursor);
}

VTLayer *VTArtboardTool::layerToAddGraphics(TavloView &view) const
{
    VTModel *model = view.graphModel();
    if (!model)
        return nullptr;
    // The canvas's artboard layer; a canvas without one takes artboards on its layer for new
    // graphics, which is then marked as holding artboards.
    for (const VTLayerPtr &layer : model->layers()) {
        if (layer->isArtboardLayer())
            return layer.get();
    }
    VTLayer *layer = model->layerToAddGraphics();
    if (layer && layer->graphics().empty())
        layer->setIsArtboardLayer(true);
    return layer;
}

// Lines -----------------------------------------------------------------------------------------

QString VTLineTool::toolTip() const
{
    return filled("Line Tool%@: Draw standalone (non-connecting) lines. Click and drag for a simple line, or click "
                  "for each desired point and double-click to end the line.",
                  parentheticalHotKeyString());
}

GraphicPtr VTLineTool::prototypeInModel(VTModel *model) const
{
    return model ? model->prototypeManager().linePrototype() : nullptr;
}

void VTLineTool::mouseMoved(const ToolMouseEvent &event, TavloView &view)
{
    (void)event;
    flagsChanged(event.modifiers, view);
}

void VTLineTool::flagsChanged(Qt::KeyboardModifiers modifiers, TavloView &view)
{
    (void)modifiers;
    VTModeController *modes = modeControllerFor(view);
    if (modes && modes->targetGraphic())
        modes->setTargetGraphic(nullptr);
}

void VTLineTool::beginShaping(Graphic &graphic, const ToolMouseEvent &event, TavloView &view)
{
    (void)event, (void)view;
    if (auto *line = dynamic_cast<LineGraphic *>(&graphic))
        line->setPoints({pressPoint(), pressPoint()});
}

void VTLineTool::continueShaping(Graphic &graphic, const ToolMouseEvent &event, TavloView &view)
{
    (void)view;
    auto *line = dynamic_cast<LineGraphic *>(&graphic);
    if (!line)
        return;
    QPointF end = landingPoint(event.point);
    if (event.modifiers & Qt::ShiftModifier) {
        // Shift keeps the line at a multiple of 45 degrees.
        const QPointF delta = end - pressPoint();
        const double length = std::hypot(delta.x(), delta.y());
        const double angle = std::round(std::atan2(delta.y(), delta.x()) / (M_PI / 4)) * (M_PI / 4);
        end = pressPoint() + QPointF(length * std::cos(angle), length * std::sin(angle));
    }
    line->setPoints({pressPoint(), end});
}

bool VTLineTool::finishShaping(Graphic &graphic, const ToolMouseEvent &event, TavloView &view)
{
    if (!hasDragged()) {
        // A click: the line goes through the points clicked from here on.
        if (!sampleMode())
            m_points = {pressPoint()};
        return false;
    }
    continueShaping(graphic, event, view);
    auto *line = dynamic_cast<LineGraphic *>(&graphic);
    if (!line || line->points().size() < 2)
        return false;
    const QPointF delta = line->points().back() - line->points().front();
    if (std::abs(delta.x()) + std::abs(delta.y()) < 1.0)
        return false;
    glueEnds(*line, view);
    return true;
}

VTTool::Press VTLineTool::mouseDown(const ToolMouseEvent &event, TavloView &view)
{
    if (m_points.empty())
        return VTGraphicTool::mouseDown(event, view);
    // Either a double-click ends the line, or a plain click does and Alt-click adds a point.
    const bool doubleClickEnds = VFPreference::preferenceForKey(VTModePreferences::DoubleClickEndsLineKey)->boolValue();
    const bool ends = doubleClickEnds ? event.clickCount >= 2 : !(event.modifiers & Qt::AltModifier);
    if (event.clickCount < 2 || m_points.back() != event.point)
        m_points.push_back(event.point);
    if (ends)
        finishConstruction(view);
    view.update();
    return Press::Handled;
}

bool VTLineTool::keyPressed(QKeyEvent &event, TavloView &view)
{
    if (m_points.empty())
        return false;
    if (event.key() == Qt::Key_Escape)
        cancelTracking(view);
    else if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        finishConstruction(view);
    else
        return false;
    return true;
}

void VTLineTool::cancelTracking(TavloView &view)
{
    VTGraphicTool::cancelTracking(view);
    m_points.clear();
}

void VTLineTool::finishConstruction(TavloView &view)
{
    std::vector<QPointF> points = std::exchange(m_points, {});
    VTModel *model = view.graphModel();
    const GraphicPtr prototype = prototypeInModel(model);
    if (!model || !prototype || points.size() < 2)
        return;
    auto line = std::dynamic_pointer_cast<LineGraphic>(prototype->copy());
    if (!line)
        return;
    VTLayer *layer = layerToAddGraphics(view);
    performUndoableChange(*model, UndoStrings::tr("Create"), [&] {
        VFWithoutUndo(model->undoManager(), [&] {
            line->setPoints(points);
            model->addGraphic(line, layer);
            glueEnds(*line, view);
        });
        model->undoManager()->registerUndo(model, [model, line] { model->removeGraphic(line); });
    });
    if (VTModeController *modes = modeControllerFor(view)) {
        modes->graphicViewDidCreateGraphic(line);
        modes->graphicViewPerformedMouseDown();
    }
}

// Connections -----------------------------------------------------------------------------------

QString VTConnectionTool::localizedLabel() const
{
    return ToolStrings::localized("Connection", "Connection tool label");
}

QString VTConnectionTool::toolTip() const
{
    return VFLocalizedString("Localizable",
                             "Connection Tool%@: Draw connection lines between shapes. Click and drag, or click on both "
                             "shapes and at any desired midpoint in between.",
                             "connection tool tooltip format string")
        .replace(QLatin1String("%@"), parentheticalHotKeyString());
}

GraphicPtr VTConnectionTool::prototypeInModel(VTModel *model) const
{
    return model ? model->prototypeManager().connectionPrototype() : nullptr;
}

GraphicPtr VTConnectionTool::connectionTarget(const LineGraphic &line, const QPointF &point, TavloView &view,
                                              int *targetInfo)
{
    VTModel *model = view.graphModel();
    VTLayer *layer = model ? model->activeLayer() : nullptr;
    if (!layer)
        return nullptr;
    GraphicList candidates;
    for (const GraphicPtr &graphic : layer->graphics()) {
        if (graphic.get() != &line)
            candidates.push_back(graphic);
    }
    return line.connectionUnderPoint(point, candidates, targetInfo, view.knobScale());
}

void VTConnectionTool::mouseMoved(const ToolMouseEvent &event, TavloView &view)
{
    VTModeController *modes = modeControllerFor(view);
    if (!modes || !view.graphModel())
        return;
    const auto line = std::dynamic_pointer_cast<LineGraphic>(prototypeInModel(view.graphModel()));
    if (!line || !view.visibleDocumentRect().contains(event.point)) {
        modes->setTargetGraphic(nullptr);
        return;
    }
    int info = 0;
    const GraphicPtr target = connectionTarget(*line, event.point, view, &info);
    if (!target) {
        modes->setTargetGraphic(nullptr);
    } else {
        // A line takes the connection somewhere along it.
        if (dynamic_cast<const LineGraphic *>(target.get()))
            info = -1;
        if (target.get() == modes->targetGraphic() && info == modes->targetInfo())
            return;
        modes->setTargetGraphic(target.get(), info, ConnectionHighlight);
        // Over a magnet, the magnet the line will glue to pulses.
        const auto *magnetic = dynamic_cast<const VTMagneticGraphic *>(target.get());
        if (magnetic && info > 0 && info <= int(magnetic->magnets().size()))
            view.animateTargetWithMagnet(&magnetic->magnets()[size_t(info - 1)], target.get());
    }
}

void VTConnectionTool::glueEnds(LineGraphic &line, TavloView &view)
{
    int tailInfo = 0;
    int headInfo = 0;
    const GraphicPtr tail = connectionTarget(line, line.points().front(), view, &tailInfo);
    const GraphicPtr head = connectionTarget(line, line.points().back(), view, &headInfo);
    if (tail)
        line.setTail(VTConnection(tail, tailInfo));
    if (head && head != tail)
        line.setHead(VTConnection(head, headInfo));
    if (VTModeController *modes = modeControllerFor(view))
        modes->setTargetGraphic(nullptr);
}

// Text ------------------------------------------------------------------------------------------

QString VTTextTool::toolTip() const
{
    return filled("Text Tool%@: Create or edit text shapes and line labels", parentheticalHotKeyString());
}

GraphicPtr VTTextTool::prototypeInModel(VTModel *model) const
{
    return model ? model->prototypeManager().textPrototype() : nullptr;
}

QCursor VTTextTool::cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    (void)view, (void)point, (void)modifiers;
    return QCursor(Qt::IBeamCursor);
}

GraphicPtr VTTextTool::editableTextGraphicAt(const QPointF &point, TavloView &view, bool *wouldCreate)
{
    if (wouldCreate)
        *wouldCreate = false;
    const GraphicPtr graphic = view.graphicUnderPoint(point, 0);
    if (!graphic || graphic->isLocked() || (graphic->layer() && graphic->layer()->isLocked()))
        return nullptr;
    if (const auto *line = dynamic_cast<const LineGraphic *>(graphic.get())) {
        // A line's label is edited; elsewhere on the line a click adds a label.
        if (GraphicPtr label = line->labelAtPoint(point, view.knobScale()))
            return label;
        if (wouldCreate)
            *wouldCreate = true;
        return graphic;
    }
    if (!std::dynamic_pointer_cast<SolidGraphic>(graphic))
        return nullptr;
    if (wouldCreate)
        *wouldCreate = static_cast<const SolidGraphic &>(*graphic).textArea()->isEmpty();
    return graphic;
}

void VTTextTool::mouseMoved(const ToolMouseEvent &event, TavloView &view)
{
    VTModeController *modes = modeControllerForHover(event.point, view);
    if (!modes)
        return;
    bool wouldCreate = false;
    const GraphicPtr target = editableTextGraphicAt(event.point, view, &wouldCreate);
    if (!target) {
        modes->setTargetGraphic(nullptr);
        return;
    }
    modes->setTargetGraphic(target.get(), 0, wouldCreate ? CreateTextHighlight : EditTextHighlight);
}

GraphicPtr VTTextTool::addLabel(LineGraphic &line, const QPointF &point, TavloView &view)
{
    VTModel *model = view.graphModel();
    const GraphicPtr prototype = prototypeInModel(model);
    if (!model || !prototype)
        return nullptr;
    GraphicPtr label = prototype->copy();
    VFWithoutUndo(model->undoManager(), [&] {
        clearStringFromContentsOfGraphic(*label);
        postProcessCreatedGraphic(*label);
    });
    std::shared_ptr<VTLabelConnection> connection;
    performUndoableChange(*model, UndoStrings::tr("Add Label"),
                          [&] { connection = line.labelConnectionAtPoint(point, label); });
    return connection ? label : nullptr;
}

VTTool::Press VTTextTool::mouseDown(const ToolMouseEvent &event, TavloView &view)
{
    VTModeController *modes = modeControllerFor(view);
    if (!sampleMode()) {
        if (modes)
            modes->setTargetGraphic(nullptr);
        GraphicPtr target = editableTextGraphicAt(event.point, view);
        if (auto *line = dynamic_cast<LineGraphic *>(target.get()))
            target = addLabel(*line, event.point, view);
        if (target && modes && modes->editText(target, &event.point)) {
            // The HUD shows the graphic whose text is edited (a line's label: the line).
            if (VTSelection *selection = view.selection()) {
                Graphic *owner = target->isLineLabel() ? target->labelConnectionLine() : target.get();
                if (owner && owner->layer())
                    selection->clearAndSelectGraphic(owner->shared_from_this());
                else
                    selection->clearSelection();
            }
            modes->showSelectionHUD();
            return Press::Handled;
        }
    }
    return VTGraphicTool::mouseDown(event, view);
}

void VTTextTool::postProcessCreatedGraphic(Graphic &graphic)
{
    if (auto *solid = dynamic_cast<SolidGraphic *>(&graphic))
        solid->setTextFlow(VTTextFlow::ResizeToFit);
}

void VTTextTool::editCreatedGraphic(const GraphicPtr &graphic, TavloView &view)
{
    if (VTModeController *modes = modeControllerFor(view))
        modes->editText(graphic, nullptr);
}

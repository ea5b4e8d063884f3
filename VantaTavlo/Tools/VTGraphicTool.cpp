#include "VTGraphicTool.h"

#include "BasicTools.h"
#include "VTModeController.h"
#include "VTToolManager.h"

#include "Canvas/GraphicView.h"
#include "Editing/GuideCommands.h"

#include <TavloUI/DrawingViews/TavloView.h>

#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <QtGui/QCursor>

#include <cmath>
#include <utility>

namespace {

/// Window units the pointer must travel before a press becomes a drag.
constexpr double DragThreshold = 3.0;

} // namespace

QRectF creationRect(const QPointF &press, const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    QPointF delta = point - press;
    if (modifiers & Qt::ShiftModifier) {
        const double side = std::max(std::abs(delta.x()), std::abs(delta.y()));
        delta = QPointF(std::copysign(side, delta.x()), std::copysign(side, delta.y()));
    }
    if (modifiers & Qt::AltModifier)
        return QRectF(press - delta, press + delta).normalized();
    return QRectF(press, press + delta).normalized();
}

QString VTGraphicTool::localizedLongLabel() const
{
    return VTTool::localizedLongLabel();
}

VTLayer *VTGraphicTool::layerToAddGraphics(TavloView &view) const
{
    VTModel *model = view.graphModel();
    return model ? model->layerToAddGraphics() : nullptr;
}

bool VTGraphicTool::pressHitsSelection(const ToolMouseEvent &event, TavloView &view) const
{
    if (event.modifiers & (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    VTSelection *selection = view.selection();
    if (!selection)
        return false;
    // The knobs stand a few view units outside a graphic's frame.
    const double reach = 6.0 / std::max(view.zoom(), 0.01);
    for (const GraphicPtr &graphic : selection->selectedGraphics()) {
        if (graphic->isLocked())
            continue;
        if (graphic->bounds().adjusted(-reach, -reach, reach, reach).contains(event.point))
            return true;
    }
    return false;
}

VTTool::Press VTGraphicTool::mouseDown(const ToolMouseEvent &event, TavloView &view)
{
    VTModel *model = view.graphModel();
    const GraphicPtr prototype = prototypeInModel(model);
    if (!model || !prototype)
        return Press::Handled;

    if (sampleMode()) {
        setSampleMode(false);
        VTModeController *modes = modeControllerFor(view);
        if (Graphic *target = modes ? modes->targetGraphic() : nullptr) {
            PlistDictionary style;
            target->addStyle(StyleTypeMask(0xFFFFFF), style);
            prototype->applyStyle(style);
        }
        return Press::Handled;
    }

    auto *canvas = qobject_cast<GraphicView *>(&view);
    if (allowSelectionAndKnobs() && canvas) {
        // Selected graphics, their knobs, guides and the ruler origin are the canvas's to drag.
        if (pressHitsSelection(event, view) || canvas->pressGoesToGuideOrOrigin(event.point))
            return Press::PassToView;
        // Another graphic waits: a click selects it, a drag draws from the press.
        if (GraphicPtr hit = canvas->graphicForClick(event.point)) {
            m_pressedGraphic = std::move(hit);
            m_pressEvent = event;
            return Press::Tracking;
        }
    }
    return startCreating(event, view);
}

VTTool::Press VTGraphicTool::startCreating(const ToolMouseEvent &event, TavloView &view)
{
    VTModel *model = view.graphModel();
    const GraphicPtr prototype = prototypeInModel(model);
    if (!model || !prototype)
        return Press::Handled;
    auto *canvas = qobject_cast<GraphicView *>(&view);
    if (canvas && !canvas->prepareToCreateGraphic())
        return Press::Handled;
    UndoManager *undo = model->undoManager();
    GraphicPtr graphic = prototype->copy();
    VTLayer *layer = layerToAddGraphics(view);
    VFWithoutUndo(undo, [&] {
        model->addGraphic(graphic, layer);
        if (model->isMasterModel()) {
            graphic->setFollowTheme(false);
        } else if (const VTModelPtr theme = model->theme()) {
            theme->applyToGraphic(*graphic);
        }
        postProcessCreatedGraphic(*graphic);
    });
    if (VTSelection *selection = view.selection())
        selection->clearSelection();

    m_creating = graphic;
    m_model = model;
    // The shaping's changes go out as one notice when the creation ends, not one a drag step.
    if (VTPortfolio *portfolio = model->portfolio()) {
        portfolio->setIsAccumulatingGraphicChanges(true);
        m_accumulating = true;
    }
    m_pressPoint = landingPoint(event.point);
    m_pressViewPoint = event.viewPoint;
    m_dragged = false;
    VFWithoutUndo(undo, [&] { beginShaping(*graphic, event, view); });
    return Press::Tracking;
}

bool VTGraphicTool::startCreatingAfterPress(const ToolMouseEvent &event, TavloView &view)
{
    if (!m_pressedGraphic)
        return false;
    const QPointF travel = event.viewPoint - m_pressEvent.viewPoint;
    if (std::abs(travel.x()) < GraphicView::DragThreshold && std::abs(travel.y()) < GraphicView::DragThreshold)
        return false;
    m_pressedGraphic.reset();
    return startCreating(m_pressEvent, view) == Press::Tracking;
}

void VTGraphicTool::mouseDragged(const ToolMouseEvent &event, TavloView &view)
{
    startCreatingAfterPress(event, view);
    if (!m_creating)
        return;
    const QPointF travel = event.viewPoint - m_pressViewPoint;
    if (!m_dragged && std::abs(travel.x()) < DragThreshold && std::abs(travel.y()) < DragThreshold)
        return;
    m_dragged = true;
    VFWithoutUndo(m_model->undoManager(), [&] { continueShaping(*m_creating, event, view); });
    view.update();
}

void VTGraphicTool::mouseUp(const ToolMouseEvent &event, TavloView &view)
{
    if (GraphicPtr clicked = std::exchange(m_pressedGraphic, nullptr)) {
        if (auto *canvas = qobject_cast<GraphicView *>(&view))
            canvas->clickWithoutDrag(clicked, m_pressEvent.point, m_pressEvent.modifiers);
        return;
    }
    if (!m_creating)
        return;
    GraphicPtr graphic = m_creating;
    VTModel *model = m_model;
    UndoManager *undo = model->undoManager();
    bool kept = false;
    VFWithoutUndo(undo, [&] { kept = finishShaping(*graphic, event, view); });
    if (!kept) {
        abandon(view);
        return;
    }
    VFWithoutUndo(undo, [&] { clearStringFromContentsOfGraphic(*graphic); });
    endCreating();
    undo->beginUndoGrouping();
    editCreatedGraphic(graphic, view);
    undo->registerUndo(model, [model, graphic] { model->removeGraphic(graphic); });
    if (auto *canvas = qobject_cast<GraphicView *>(&view))
        canvas->placeCreatedGraphic(graphic, m_pressPoint);
    undo->setActionName(UndoStrings::tr("Create"));
    undo->endUndoGrouping();
    // A graphic whose text is being edited stays in the editor rather than becoming selected.
    VTModeController *modes = modeControllerFor(view);
    if (modes && !modes->activeTextEditor())
        modes->graphicViewDidCreateGraphic(graphic);
    view.update();
}

void VTGraphicTool::cancelTracking(TavloView &view)
{
    m_pressedGraphic.reset();
    if (m_creating)
        abandon(view);
}

void VTGraphicTool::abandon(TavloView &view)
{
    GraphicPtr graphic = m_creating;
    VTModel *model = m_model;
    endCreating();
    if (graphic && model)
        VFWithoutUndo(model->undoManager(), [&] { model->removeGraphic(graphic); });
    view.update();
}

void VTGraphicTool::endCreating()
{
    if (VTPortfolio *portfolio = m_model ? m_model->portfolio() : nullptr; portfolio && std::exchange(m_accumulating, false))
        portfolio->setIsAccumulatingGraphicChanges(false);
    m_accumulating = false;
    m_creating.reset();
    m_model = nullptr;
    m_dragged = false;
}

QPointF VTGraphicTool::landingPoint(const QPointF &point) const
{
    return m_model ? GuideCommands::guidedPoint(m_model, m_model->gridPoint(point)) : point;
}

void VTGraphicTool::beginShaping(Graphic &graphic, const ToolMouseEvent &event, TavloView &view)
{
    (void)event, (void)view;
    graphic.setBounds(QRectF(m_pressPoint, QSizeF(0, 0)));
}

void VTGraphicTool::continueShaping(Graphic &graphic, const ToolMouseEvent &event, TavloView &view)
{
    (void)view;
    graphic.setBounds(creationRect(m_pressPoint, landingPoint(event.point), event.modifiers));
}

bool VTGraphicTool::finishShaping(Graphic &graphic, const ToolMouseEvent &event, TavloView &view)
{
    if (m_dragged) {
        continueShaping(graphic, event, view);
        const QRectF bounds = graphic.bounds();
        return bounds.width() >= 1.0 || bounds.height() >= 1.0;
    }
    // A click places the prototype's own size with its top left at the click.
    const GraphicPtr prototype = prototypeInModel(view.graphModel());
    const QSizeF size = prototype ? prototype->bounds().size() : QSizeF();
    if (size.width() < 1.0 && size.height() < 1.0)
        return false;
    graphic.setBounds(QRectF(m_pressPoint, size));
    return true;
}

void VTGraphicTool::mouseMoved(const ToolMouseEvent &event, TavloView &view)
{
    VTTool::mouseMoved(event, view);
    if (VTModeController *modes = modeControllerFor(view))
        modes->setCurrentCursor(event.point, event.modifiers);
}

void VTGraphicTool::flagsChanged(Qt::KeyboardModifiers modifiers, TavloView &view)
{
    // Shift or Ctrl turn a press on the selection into a creation: the cursor says so at once.
    if (VTModeController *modes = modeControllerFor(view))
        modes->setCurrentCursor(view.viewToDocument(QPointF(view.mapFromGlobal(QCursor::pos()))), modifiers);
}

QCursor VTGraphicTool::cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    if (sampleMode())
        return sampleModeCursor();
    // What a press will do: where the selection handling takes it (a knob, a guide), its
    // cursor, a resize cursor over a knob say; elsewhere the creation cursor.
    const bool passesToSelection = allowSelectionAndKnobs() && !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier));
    if (VTSelectionTool *selecting = VTToolManager::sharedToolManager().firstToolOfClass<VTSelectionTool>();
        selecting && passesToSelection) {
        // Without Alt: the selection tool would measure the distances to the graphic under it.
        const QCursor shown = selecting->cursor(view, point, modifiers & ~Qt::AltModifier);
        if (shown.shape() != Qt::ArrowCursor)
            return shown;
    }
    return QCursor(Qt::CrossCursor);
}

std::optional<CharacterAttributes> VTGraphicTool::typingAttributesForGraphic(const Graphic &graphic) const
{
    const auto firstCharacter = [](const Graphic *g) -> std::optional<CharacterAttributes> {
        const auto *solid = dynamic_cast<const SolidGraphic *>(g);
        if (!solid || solid->textArea()->contents().length() == 0)
            return std::nullopt;
        return solid->textArea()->contents().attributesAt(0).character;
    };
    if (!dynamic_cast<const SolidGraphic *>(&graphic))
        return std::nullopt;
    if (const auto own = firstCharacter(&graphic))
        return own;
    const GraphicPtr prototype = prototypeInModel(graphic.model());
    return firstCharacter(prototype.get());
}

void VTGraphicTool::clearStringFromContentsOfGraphic(Graphic &graphic)
{
    auto *solid = dynamic_cast<SolidGraphic *>(&graphic);
    if (!solid || solid->textArea()->isEmpty())
        return;
    solid->textArea()->setContents(AttributedString());
}

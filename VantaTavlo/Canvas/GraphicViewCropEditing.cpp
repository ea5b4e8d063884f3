// Cropping an image on the canvas: Mask Image (or a double click on a picture) turns it on for
// the selected graphic, or for the canvas background when nothing is selected; an image palette
// turns it on for the graphic it inspects. While it is on
// the image's corners scale the image, a drag inside the image moves it within the graphic,
// and the graphic's own handles resize the frame that masks it. Each drag is one undo step.

#include "GraphicView.h"

#include "CanvasGestures.h"
#include "GraphicViewController.h"
#include "Overlay/SelectionHudPresenter.h"

#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Interaction/ImageCropTracking.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/NotificationCenter.h>

#include <QtGui/QPainter>

namespace {

std::shared_ptr<SolidGraphic> asSolid(const GraphicPtr &graphic)
{
    return std::dynamic_pointer_cast<SolidGraphic>(graphic);
}

bool hasImageFill(const GraphicPtr &graphic)
{
    const auto solid = asSolid(graphic);
    return solid && solid->imageFill().has_value();
}

TrackingEvent trackingEventAt(const QPointF &point)
{
    TrackingEvent event;
    event.point = point;
    return event;
}

/// The graphic's frame handle tracked as the mask of its image: the whole picture shows meanwhile.
class CropFrameTracker : public GraphicTracker
{
public:
    CropFrameTracker(std::shared_ptr<SolidGraphic> graphic, std::unique_ptr<GraphicTracker> tracker)
        : m_graphic(std::move(graphic)), m_tracker(std::move(tracker))
    {
        m_graphic->setIsResizingImageCrop(true);
    }
    ~CropFrameTracker() override { m_graphic->setIsResizingImageCrop(false); }
    void update(const TrackingEvent &event) override { m_tracker->update(event); }
    bool end(const TrackingEvent &event) override
    {
        m_finished = true;
        m_graphic->setIsResizingImageCrop(false);
        return m_tracker->end(event);
    }
    void cancel() override
    {
        m_finished = true;
        m_graphic->setIsResizingImageCrop(false);
        m_tracker->cancel();
    }

private:
    std::shared_ptr<SolidGraphic> m_graphic;
    std::unique_ptr<GraphicTracker> m_tracker;
};

} // namespace

void GraphicView::setCropEditingGraphic(const GraphicPtr &graphic)
{
    if (graphic == m_cropEditingGraphic)
        return;
    m_cropEditingGraphic = graphic;
    invalidateAll();
    NotificationCenter::defaultCenter().post(WindowControllerInterface::CroppingDidChange);
    if (graphic) {
        ensureDocumentRectVisible(selectedDrawingBounds());
        clearCenteringGradient();
    }
}

bool GraphicView::canEditCrop() const
{
    VTModel *model = graphModel();
    const VTSelection *sel = selection();
    if (!model || !sel)
        return false;
    const GraphicList graphics = sel->selectedGraphics();
    if (graphics.empty())
        return hasImageFill(model->canvasBackgroundGraphic());
    return graphics.size() == 1 && hasImageFill(graphics.front());
}

void GraphicView::setIsCropping(bool cropping)
{
    SelectionHudPresenter *hud = m_controller ? m_controller->selectionHud() : nullptr;
    if (!cropping) {
        if (!isCropping())
            return;
        setCropEditingGraphic(nullptr);
        if (hud && m_hudShownBeforeCropping)
            hud->showSelectionHud();
        m_hudShownBeforeCropping = false;
        return;
    }
    VTModel *model = graphModel();
    if (!model || !selection())
        return;
    const GraphicList ordered = selection()->orderedSelectedGraphics();
    GraphicPtr target = ordered.empty() ? nullptr : ordered.back();
    if (!asSolid(target))
        target = model->canvasBackgroundGraphic();
    startCropEditing(target);
}

void GraphicView::startCropEditing(const GraphicPtr &graphic)
{
    SelectionHudPresenter *hud = m_controller ? m_controller->selectionHud() : nullptr;
    if (hud && !isCropping()) {
        m_hudShownBeforeCropping = hud->isShown();
        hud->hideSelectionHud();
    }
    setCropEditingGraphic(graphic);
}

bool GraphicView::cropImageOf(const GraphicPtr &graphic)
{
    VTModel *model = graphModel();
    VTSelection *sel = selection();
    if (!model || !sel || !hasImageFill(graphic))
        return false;
    // The crop lasts while its graphic is the selection, or while nothing is selected for the
    // background: the selection is made to fit first.
    if (graphic == model->canvasBackgroundGraphic()) {
        if (sel->count() > 0)
            sel->clearSelection();
    } else {
        if (graphic->model() != model)
            return false;
        if (sel->orderedSelectedGraphics() != GraphicList {graphic})
            sel->clearAndSelectGraphic(graphic);
        if (sel->orderedSelectedGraphics() != GraphicList {graphic})
            return false;
    }
    startCropEditing(graphic);
    return true;
}

void GraphicView::cropSelectionDidChange()
{
    if (!m_cropEditingGraphic)
        return;
    // Cropping lasts while its graphic is the selection, or while nothing is selected for
    // the canvas background.
    const GraphicList ordered = selection() ? selection()->orderedSelectedGraphics() : GraphicList();
    const bool background = graphModel() && m_cropEditingGraphic == graphModel()->canvasBackgroundGraphic();
    const bool fits = background ? ordered.empty() : ordered.size() == 1 && ordered.back() == m_cropEditingGraphic;
    if (!fits)
        setIsCropping(false);
}

bool GraphicView::startBackgroundCropGesture(const QPointF &point)
{
    VTModel *model = graphModel();
    if (!m_cropEditingGraphic || !model || m_cropEditingGraphic != model->canvasBackgroundGraphic())
        return false;
    const auto background = asSolid(m_cropEditingGraphic);
    std::unique_ptr<GraphicTracker> tracker;
    if (background && !isReadOnly()) {
        if (const auto knob = ImageCropping::imageKnobUnderPoint(*background, point, knobScale()))
            tracker = ImageCropTracker::begin(background, knob, trackingEventAt(point));
        else if (!clickedGraphic(point) && ImageCropping::imageHitByPoint(*background, point))
            tracker = ImageCropTracker::begin(background, std::nullopt, trackingEventAt(point));
    }
    if (!tracker) {
        setIsCropping(false);
        return false;
    }
    m_gesture = std::make_unique<TrackerGesture>(std::move(tracker), point);
    return true;
}

bool GraphicView::startCropGesture(const QPointF &point)
{
    const auto graphic = asSolid(m_cropEditingGraphic);
    const GraphicList graphics = selectedGraphics();
    if (!graphic || graphics.size() != 1 || isReadOnly() || graphic->isLocked() || graphic->ancestorIsLocked())
        return false;
    const double scale = knobScale();
    std::unique_ptr<GraphicTracker> tracker;
    if (const auto knob = graphic->knobUnderPoint(point, scale, selection());
        knob && knob->knobType != VTKnob::Move && !graphic->geometryLocked()) {
        if (auto frame = graphic->beginTrackingKnob(*knob))
            tracker = std::make_unique<CropFrameTracker>(graphic, std::move(frame));
    } else if (const auto imageKnob = ImageCropping::imageKnobUnderPoint(*graphic, point, scale)) {
        tracker = ImageCropTracker::begin(graphic, imageKnob, trackingEventAt(point));
    } else if (ImageCropping::imageHitByPoint(*graphic, point) && !graphic->isStrokeHitByPoint(point, hitPadding())) {
        // Inside the image, away from the frame's edge, the image moves; on the edge the frame does.
        tracker = ImageCropTracker::begin(graphic, std::nullopt, trackingEventAt(point));
    }
    if (!tracker)
        return false;
    m_gesture = std::make_unique<TrackerGesture>(std::move(tracker), point);
    return true;
}

bool GraphicView::startCroppingByDoubleClick(const GraphicPtr &target)
{
    const auto solid = asSolid(target);
    // A picture without text crops on a double click; text is edited instead.
    if (!solid || !solid->textArea()->isEmpty() || ImageCropping::croppableImageBounds(*solid).isEmpty()
        || isReadOnly() || presentationMode() || !selection())
        return false;
    selection()->clearAndSelectGraphic(target);
    setIsCropping(true);
    return true;
}

void GraphicView::drawCropKnobs(QPainter &painter) const
{
    const auto graphic = asSolid(m_cropEditingGraphic);
    if (!graphic || presentationMode())
        return;
    const QRectF image = ImageCropping::croppableImageBounds(*graphic);
    if (image.isEmpty())
        return;
    const QColor color = selectionHighlightColor().isValid() ? selectionHighlightColor() : QColor(0, 120, 255);
    const QRectF frame = documentToView(image);
    painter.save();
    painter.setPen(QPen(color, 1.0, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
    if (!isReadOnly()) {
        const double size = SelectionKnobs::knobSize();
        painter.setPen(QPen(Qt::white, 1.0));
        painter.setBrush(color);
        for (const QPointF &corner : {frame.topLeft(), frame.topRight(), frame.bottomLeft(), frame.bottomRight()})
            painter.drawEllipse(QRectF(corner.x() - size / 2, corner.y() - size / 2, size, size));
    }
    painter.restore();
}

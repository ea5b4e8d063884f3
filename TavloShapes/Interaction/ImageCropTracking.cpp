#include "ImageCropTracking.h"
#include "HandleSize.h"

#include <TavloShapes/Model/ReadOnlyRule.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <cmath>

namespace ImageCropping {

namespace {

bool croppable(const SolidGraphic &graphic)
{
    const auto &fill = graphic.imageFill();
    return fill && fill->imageReference() && fill->imageSizing() == VTImageSizingType::Manual
        && !fill->imageReference()->naturalSize().isEmpty();
}

// Corner `number` (1 top-left, 3 bottom-left, 5 bottom-right, 7 top-right) of `r`.
QPointF corner(const QRectF &r, int number)
{
    switch (number) {
    case 1: return r.topLeft();
    case 3: return r.bottomLeft();
    case 5: return r.bottomRight();
    default: return r.topRight();
    }
}

QRectF localImageRect(const SolidGraphic &graphic)
{
    return graphic.imageFill()->imageBounds(graphic.bounds());
}

} // namespace

QRectF croppableImageBounds(const SolidGraphic &graphic)
{
    return croppable(graphic) ? graphic.transform().mapRect(localImageRect(graphic)) : QRectF();
}

std::optional<VTKnob> imageKnobUnderPoint(const SolidGraphic &graphic, const QPointF &point, double knobScale)
{
    if (!croppable(graphic) || !graphic.isEditable())
        return std::nullopt;
    const double reach = (HandleSize::preferredSide() / 2 + 1) * std::max(knobScale, 1e-6);
    const QRectF image = localImageRect(graphic);
    for (int number : {1, 3, 5, 7}) {
        const QPointF at = graphic.transform().map(corner(image, number));
        if (std::abs(at.x() - point.x()) <= reach && std::abs(at.y() - point.y()) <= reach)
            return VTKnob::knobWithNumber(number, ImageCornerKnob);
    }
    return std::nullopt;
}

bool imageHitByPoint(const SolidGraphic &graphic, const QPointF &point)
{
    return croppable(graphic) && localImageRect(graphic).contains(graphic.inverseTransform().map(point));
}

ImageFill fillPlacingImage(const ImageFill &fill, const QRectF &graphicBounds, const QRectF &imageRect)
{
    const QSizeF natural = fill.imageReference() ? fill.imageReference()->naturalSize() : QSizeF();
    if (natural.isEmpty() || imageRect.width() <= 0 || imageRect.height() <= 0)
        return fill;
    const QSizeF scale(imageRect.width() / natural.width(), imageRect.height() / natural.height());
    const QPointF unit((graphicBounds.width() + imageRect.width()) / 2, (graphicBounds.height() + imageRect.height()) / 2);
    const QPointF shift = imageRect.center() - graphicBounds.center();
    const QPointF offset(unit.x() > 0 ? shift.x() / unit.x() : 0.0, unit.y() > 0 ? -shift.y() / unit.y() : 0.0);
    return fill.withComputedScale(scale).withImageOffset(offset);
}

} // namespace ImageCropping

std::unique_ptr<ImageCropTracker> ImageCropTracker::begin(const std::shared_ptr<SolidGraphic> &graphic,
                                                          std::optional<VTKnob> knob, const TrackingEvent &mouseDown)
{
    if (!graphic || ImageCropping::croppableImageBounds(*graphic).isEmpty() || !graphic->isEditable())
        return nullptr;
    if (knob && knob->knobType != ImageCropping::ImageCornerKnob)
        return nullptr;
    return std::unique_ptr<ImageCropTracker>(new ImageCropTracker(graphic, knob, mouseDown.point));
}

ImageCropTracker::ImageCropTracker(const std::shared_ptr<SolidGraphic> &graphic, std::optional<VTKnob> knob,
                                   const QPointF &start)
    : m_graphic(graphic)
    , m_knob(knob)
    , m_start(graphic->inverseTransform().map(start))
    , m_startFill(*graphic->imageFill())
    , m_startImage(graphic->imageFill()->imageBounds(graphic->bounds()))
{
    if (UndoManager *undo = m_graphic->undoManager())
        ReadOnlyRule::beginPreview(undo);
    // Moving the image shows only what stays inside; scaling it shows the whole picture.
    if (m_knob)
        m_graphic->setIsResizingImageCrop(true);
}

void ImageCropTracker::update(const TrackingEvent &event)
{
    if (m_finished)
        return;
    const QPointF local = m_graphic->inverseTransform().map(event.point);
    QRectF image = m_startImage;
    if (!m_knob) {
        image.translate(local - m_start);
    } else {
        const int n = m_knob->knobNumber;
        const QPointF pinned = n == 1 ? image.bottomRight() : n == 3 ? image.topRight() : n == 5 ? image.topLeft() : image.bottomLeft();
        image = QRectF(pinned, local).normalized();
        if (event.constrain && m_startImage.height() > 0) {
            // Keep the image's proportions: the width decides.
            const double ratio = m_startImage.width() / m_startImage.height();
            QRectF kept(QPointF(), QSizeF(image.width(), image.width() / ratio));
            kept.moveCenter(image.center());
            if (local.y() < pinned.y())
                kept.moveBottom(pinned.y());
            else
                kept.moveTop(pinned.y());
            image = kept;
        }
        if (image.width() < 1 || image.height() < 1)
            return;
    }
    m_graphic->setImageFill(ImageCropping::fillPlacingImage(m_startFill, m_graphic->bounds(), image));
}

bool ImageCropTracker::end(const TrackingEvent &event)
{
    if (m_finished)
        return false;
    update(event);
    m_finished = true;
    m_graphic->setIsResizingImageCrop(false);
    UndoManager *undo = m_graphic->undoManager();
    if (undo)
        ReadOnlyRule::endPreview(undo);
    const ImageFill final = *m_graphic->imageFill();
    if (final == m_startFill)
        return false;
    VFWithoutUndo(undo, [&] { m_graphic->setImageFill(m_startFill); });
    if (undo)
        undo->beginUndoGrouping();
    m_graphic->setImageFill(final);
    if (undo) {
        undo->setActionName(UndoStrings::tr("Crop Image"));
        undo->endUndoGrouping();
    }
    return true;
}

void ImageCropTracker::cancel()
{
    if (m_finished)
        return;
    m_finished = true;
    m_graphic->setIsResizingImageCrop(false);
    m_graphic->setImageFill(m_startFill);
    if (UndoManager *undo = m_graphic->undoManager())
        ReadOnlyRule::endPreview(undo);
}

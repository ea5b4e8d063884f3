#pragma once
// Cropping the image inside a graphic: its corner handles scale the image (the opposite corner
// stays), a drag inside it moves the image within the graphic. Only images sized by hand can
// be cropped; an image stretched to the graphic has no handles of its own.

#include "GraphicTracker.h"

#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Interaction/VTKnob.h>

#include <optional>

namespace ImageCropping {

/// Knob type of an image corner; numbers as frame handles (1, 3, 5, 7).
inline constexpr int ImageCornerKnob = 106;

/// The image's rectangle on the canvas (the graphic's turn applied to its corners' frame),
/// empty when the image cannot be cropped.
TAVLOSHAPES_EXPORT QRectF croppableImageBounds(const SolidGraphic &graphic);
TAVLOSHAPES_EXPORT std::optional<VTKnob> imageKnobUnderPoint(const SolidGraphic &graphic, const QPointF &point,
                                                             double knobScale);
TAVLOSHAPES_EXPORT bool imageHitByPoint(const SolidGraphic &graphic, const QPointF &point);
/// The image fill that puts the image on `imageRect` (the graphic's own coordinates).
TAVLOSHAPES_EXPORT ImageFill fillPlacingImage(const ImageFill &fill, const QRectF &graphicBounds, const QRectF &imageRect);

} // namespace ImageCropping

/// Scales the image by a corner (trackImageKnob) or, without a knob, moves it
/// (trackImageDrag); one undo step "Crop Image" at the end.
class TAVLOSHAPES_EXPORT ImageCropTracker : public GraphicTracker
{
public:
    /// Null when the graphic's image cannot be cropped or the knob is not an image corner.
    static std::unique_ptr<ImageCropTracker> begin(const std::shared_ptr<SolidGraphic> &graphic,
                                                   std::optional<VTKnob> knob, const TrackingEvent &mouseDown);
    void update(const TrackingEvent &event) override;
    bool end(const TrackingEvent &event) override;
    void cancel() override;

private:
    ImageCropTracker(const std::shared_ptr<SolidGraphic> &graphic, std::optional<VTKnob> knob, const QPointF &start);
    std::shared_ptr<SolidGraphic> m_graphic;
    std::optional<VTKnob> m_knob;
    QPointF m_start;
    ImageFill m_startFill;
    QRectF m_startImage;
};

#pragma once
// The image palettes' view model: the image inside the inspected shaped graphics, or with
// `inspectingCanvasGraphic` the image of each inspected canvas's background. It gathers the
// image, its offset (shown with y down), scale, opacity and sizing, and texts about the image
// (kind, sizes, resolution, file size, colour space), and acts on the editable graphics: a new
// image from a file, linked or embedded, removing it, placing it, fitting it to the shape,
// embedding a linked file. Showing a linked file in the file manager reaches locked graphics
// too. Every write is one undo step; refused numbers change nothing.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/InspectorViewModel.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>

#include <TavloShapes/Graphics/SolidGraphic.h>

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

class QWidget;

class TAVLOUI_EXPORT ImageViewModel : public SolidGraphicInspectorViewModel
{
public:
    /// The largest scale written; offsets are kept within ±maximumOffset.
    static constexpr double maximumScale = 1e4;
    static constexpr double maximumOffset = 1e4;

    explicit ImageViewModel(TavloViewModel *viewModel, bool inspectingCanvasGraphic = false);

    using Number = ViewModelInspectedValue<SolidGraphic, double>;
    using Text = ViewModelInspectedValue<SolidGraphic, QString>;
    Number &offsetX() { return m_offsetX; }
    /// The fill's y with the sign turned (y grows downwards here), never a negative zero.
    Number &offsetY() { return m_offsetY; }
    Number &scaleWidth() { return m_scaleWidth; }
    Number &scaleHeight() { return m_scaleHeight; }
    Number &opacity() { return m_opacity; }
    ViewModelInspectedValue<SolidGraphic, ImageReferencePtr> &imageReference() { return m_imageReference; }
    ViewModelInspectedValue<SolidGraphic, VTImageSizingType> &imageSizing() { return m_imageSizing; }
    Text &fileType() { return m_fileType; }
    Text &imageSize() { return m_imageSize; }
    Text &resolution() { return m_resolution; }
    Text &visibleSize() { return m_visibleSize; }
    Text &fileSize() { return m_fileSize; }
    Text &colorSpaceName() { return m_colorSpaceName; }

    /// The bounds of the one inspected graphic when it has an image; a zero rectangle otherwise.
    QRectF cachedImageGraphicBounds() const
    {
        refreshIfStale();
        return m_cachedBounds;
    }

    bool inspectingCanvasGraphic() const { return m_inspectingCanvasGraphic; }
    /// Backgrounds of the inspected canvases (the current one when none is selected) in canvas
    /// mode; else the shaped graphics among those the base inspects.
    GraphicList inspectedGraphics() const override;
    /// In canvas mode the backgrounds, unless the document is read-only.
    GraphicList editableGraphics() const override;
    void updatePalette() override;

    // What the palette's controls follow, as of the last refresh (brought up to date when a
    // refresh passed the view model by).
    bool hasImage() const { return state().hasImage; }
    bool hasLinkedImage() const { return state().hasLinkedImage; }
    bool maskingDisabled() const { return state().maskingDisabled; }
    /// The graphic whose image masking crops on the canvas: the one editable graphic with an
    /// image, when it lies on the canvas shown (or is its background); null otherwise.
    GraphicPtr maskedGraphic() const;
    bool originalSizeDisabled() const { return state().originalSizeDisabled; }
    bool fitToShapeDisabled() const { return state().fitToShapeDisabled; }
    /// Both offsets, or both scales, when each holds one value.
    std::optional<QPointF> offset() const;
    std::optional<QSizeF> scale() const;
    bool resizesWithShape() const;
    void setResizesWithShape(bool resizes);
    bool tilesImage() const;
    void setTilesImage(bool tiles);
    /// "Kind: ...", "Image Size: ..." and the other texts that hold one value, one a line.
    std::optional<QString> imageInfo() const;

    /// The "Set Image" file dialog, window-modal on `parent`'s window; the chosen file goes to
    /// placeImageFile() and a file that cannot be used is reported there. Nothing happens
    /// without an editable graphic.
    void chooseImage(QWidget *parent);
    /// Shows the image of `path` (linked or embedded) in every editable shaped graphic, as one
    /// undo step. A file that is no usable picture changes nothing and gives `error`.
    bool placeImageFile(const QString &path, bool link, QString *error = nullptr);
    void removeImage();
    void resetOffsetAndScale();
    void fitImageToShape();
    void positionImageAtCenter();
    void positionImageAtTopLeft();
    /// The files of the inspected graphics' linked images, locked graphics included.
    QStringList linkedFiles() const;
    /// Shows linkedFiles() in the file manager.
    void revealImage();
    /// Replaces the linked images of the editable graphics by embedded copies of their files; a
    /// file that cannot be read keeps its link and is named in `error`.
    bool embedImage(QString *error = nullptr);

private:
    struct State
    {
        bool hasImage = false;
        bool hasLinkedImage = false;
        bool maskingDisabled = true;
        bool originalSizeDisabled = true;
        bool fitToShapeDisabled = true;
    };
    State stateOf(const GraphicList &inspected) const;
    const State &state() const
    {
        refreshIfStale();
        return m_state;
    }
    /// The editable graphics with an image fill, as solid graphics.
    std::vector<SolidGraphic *> editableFills() const;
    void writeFills(const std::function<std::optional<ImageFill>(SolidGraphic &, const ImageFill &)> &change);
    void setSizing(VTImageSizingType sizing);

    Number m_offsetX;
    Number m_offsetY;
    Number m_scaleWidth;
    Number m_scaleHeight;
    Number m_opacity;
    ViewModelInspectedValue<SolidGraphic, ImageReferencePtr> m_imageReference;
    ViewModelInspectedValue<SolidGraphic, VTImageSizingType> m_imageSizing;
    Text m_fileType;
    Text m_imageSize;
    Text m_resolution;
    Text m_visibleSize;
    Text m_fileSize;
    Text m_colorSpaceName;
    QRectF m_cachedBounds;
    State m_state;
    bool m_inspectingCanvasGraphic;
};

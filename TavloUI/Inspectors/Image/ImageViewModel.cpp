/*
 * Reads and edits the image fills of the selected shapes, or of the canvas background when built
 * for it. updatePalette() gathers the inspected graphics, feeds them to the inspected values,
 * works out the button states and then announces the refresh; the getters answer from those stored
 * results. Edits take the narrower list of editable graphics, change them inside performEdit() and
 * call updatePalette() again, so that the stored values follow the document. Most changes to a
 * fill go through writeFills(), which hands a copy of the fill to a function and stores what comes
 * back. Setting, removing and embedding images have their own loops.
 */
#include "ImageViewModel.h"

#include "ImageChooser.h"

#include <TavloUI/Platform/FileManager.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Images/ImageFiles.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/CachedDowncast.h>

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QMimeDatabase>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <QtGui/QColorSpace>
#include <QtGui/QImageReader>

#include <bit>
#include <cmath>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ImageViewModel", text);
}

std::optional<ImageFill> fillOf(const SolidGraphic &graphic)
{
    return graphic.imageFill();
}

/// The fill's number read by `read`; none without a fill.
ViewModelInspectedValue<SolidGraphic, double> fillNumber(std::function<double(const ImageFill &)> read,
                                                         std::function<ImageFill(const ImageFill &, double)> write,
                                                         std::function<bool(double)> acceptable)
{
    // The getter and setter both start from the graphic's present fill, so a write changes what
    // the write function touches and keeps the rest. A value that is not acceptable is dropped
    // without a message, and a graphic without a fill is left as it is.
    return ViewModelInspectedValue<SolidGraphic, double>(
        [read](SolidGraphic &graphic) -> std::optional<double> {
            const std::optional<ImageFill> fill = fillOf(graphic);
            return fill ? std::optional<double>(read(*fill)) : std::nullopt;
        },
        [write, acceptable](SolidGraphic &graphic, const double &value) {
            const std::optional<ImageFill> fill = fillOf(graphic);
            if (fill && acceptable(value))
                graphic.setImageFill(write(*fill, value));
        });
}

bool acceptableOffset(double value)
{
    // NaN and infinity are refused before the range test; both ends of the range are allowed.
    return std::isfinite(value) && std::abs(value) <= ImageViewModel::maximumOffset;
}

bool acceptableScale(double value)
{
    // Zero is refused as well as negative numbers: the preview divides by the scale.
    return std::isfinite(value) && value > 0 && value <= ImageViewModel::maximumScale;
}

/// A text about the image of a graphic's fill; none without an image.
ViewModelInspectedValue<SolidGraphic, QString> imageText(std::function<std::optional<QString>(const ImageReference &)> text)
{
    // The empty setter makes these texts read-only. The graphic's image is tested here, so the
    // text functions can take a reference and need no null test.
    return ViewModelInspectedValue<SolidGraphic, QString>(
        [text](SolidGraphic &graphic) -> std::optional<QString> {
            const ImageReferencePtr image = graphic.image();
            return image ? text(*image) : std::nullopt;
        },
        [](SolidGraphic &, const QString &) {});
}

/// The image's size in pixels: as its data declares it, else as decoded.
QSize pixelSize(const ImageReference &image)
{
    // A size counts as declared when neither side is negative, so a declared 0 x 0 does not fall
    // back to the decoded picture. Callers therefore test for an empty size themselves.
    return image.originalSize().isValid() ? image.originalSize() : image.image().size();
}

// Finds a readable name for the image's type. A known extension decides by itself, through a
// made-up file name that is matched by its ending and not opened. Without an extension the format
// is detected from the data, so "png" is looked up as "image/png". An unknown type, the generic
// default type or one without a description gives no text.
std::optional<QString> kindOf(const ImageReference &image)
{
    const QMimeDatabase types;
    QMimeType type;
    if (!image.originalExtension().isEmpty()) {
        type = types.mimeTypeForFile(QStringLiteral("image.") + image.originalExtension(), QMimeDatabase::MatchExtension);
    } else {
        QByteArray data = image.originalData();
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        const QByteArray format = QImageReader::imageFormat(&buffer);
        if (!format.isEmpty())
            type = types.mimeTypeForName(QStringLiteral("image/") + QString::fromLatin1(format));
    }
    if (!type.isValid() || type.isDefault() || type.comment().isEmpty())
        return std::nullopt;
    return type.comment();
}

std::optional<QString> sizeOf(const ImageReference &image)
{
    const QSize pixels = pixelSize(image);
    if (pixels.isEmpty())
        return std::nullopt;
    return QStringLiteral("%1 \u00d7 %2 px").arg(pixels.width()).arg(pixels.height());
}

// Works from 72 points to the inch: 600 pixels across 144 points are 600 * 72 / 144 = 300 DPI.
// Equal resolutions on both axes give one number; an image stretched to 144 x 144 points from 600
// x 300 pixels gives "300 × 150 DPI".
std::optional<QString> resolutionOf(const ImageReference &image)
{
    const QSizeF points = image.naturalSize();
    const QSize pixels = pixelSize(image);
    // Both sides are tested: a height of 0 would give an endless resolution.
    if (!(points.width() > 0) || !(points.height() > 0) || pixels.isEmpty())
        return std::nullopt;
    const double horizontal = pixels.width() * 72.0 / points.width();
    const double vertical = pixels.height() * 72.0 / points.height();
    if (horizontal == vertical)
        return QString::asprintf("%.0f DPI", horizontal);
    return QString::asprintf("%.0f \u00d7 %.0f DPI", horizontal, vertical);
}

std::optional<QString> fileSizeOf(const ImageReference &image)
{
    if (image.originalData().isEmpty())
        return std::nullopt;
    // SI units count in thousands, with one decimal: 1,500,000 bytes read as 1.5 MB, with the
    // decimal sign of the user's locale.
    return QLocale().formattedDataSize(image.originalData().size(), 1, QLocale::DataSizeSIFormat);
}

std::optional<QString> colorSpaceOf(const ImageReference &image)
{
    const QImage &decoded = image.image();
    if (decoded.isNull())
        return std::nullopt;
    const QString described = decoded.colorSpace().description();
    if (!described.isEmpty())
        return described;
    // Reached when the picture's colour space has no description. The test looks at the colours in
    // use, so a picture stored as RGB that holds nothing but greys is called "Gray".
    return decoded.isGrayscale() ? tr("Gray") : tr("RGB");
}

} // namespace

// Sets up one inspected value per field of the palette, each as a getter and a setter on a single
// graphic. Nothing is read here: the values are filled by updatePalette(). Writing an offset or
// scale also locks the fill's scale, while opacity, image and sizing leave the lock alone.
ImageViewModel::ImageViewModel(TavloViewModel *viewModel, bool inspectingCanvasGraphic)
    : SolidGraphicInspectorViewModel(viewModel),
      m_offsetX(fillNumber([](const ImageFill &fill) { return fill.imageOffset().x(); },
                           [](const ImageFill &fill, double x) {
                               return fill.withImageOffset(QPointF(x, fill.imageOffset().y())).withLockScale(true);
                           },
                           acceptableOffset)),
      m_offsetY(fillNumber([](const ImageFill &fill) { return fill.imageOffset().y() == 0 ? 0.0 : -fill.imageOffset().y(); },
                           [](const ImageFill &fill, double y) {
                               // The field shows the fill's y with its sign turned, and this turns
                               // it back: a stored 0.25 reads as -0.25, and typing -0.25 stores
                               // 0.25. Zero is handled apart in both directions, so that no
                               // negative zero arises.
                               return fill.withImageOffset(QPointF(fill.imageOffset().x(), y == 0 ? 0.0 : -y))
                                   .withLockScale(true);
                           },
                           acceptableOffset)),
      m_scaleWidth(fillNumber([](const ImageFill &fill) { return fill.computedScale().width(); },
                              [](const ImageFill &fill, double width) {
                                  return fill.withComputedScale(QSizeF(width, fill.computedScale().height())).withLockScale(true);
                              },
                              acceptableScale)),
      m_scaleHeight(fillNumber([](const ImageFill &fill) { return fill.computedScale().height(); },
                               [](const ImageFill &fill, double height) {
                                   return fill.withComputedScale(QSizeF(fill.computedScale().width(), height)).withLockScale(true);
                               },
                               acceptableScale)),
      m_opacity(fillNumber([](const ImageFill &fill) { return fill.imageOpacity(); },
                           [](const ImageFill &fill, double opacity) { return fill.withImageOpacity(opacity); },
                           [](double opacity) { return std::isfinite(opacity) && opacity >= 0 && opacity <= 1; })),
      m_imageReference(
          [](SolidGraphic &graphic) -> std::optional<ImageReferencePtr> {
              const std::optional<ImageFill> fill = fillOf(graphic);
              // Two levels of "nothing": no value means that the graphic has no fill, while a null
              // pointer is the value of a fill without an image. Readers have to test for one
              // value first and then for null.
              return fill ? std::optional<ImageReferencePtr>(fill->imageReference()) : std::nullopt;
          },
          [](SolidGraphic &graphic, const ImageReferencePtr &image) {
              if (const std::optional<ImageFill> fill = fillOf(graphic))
                  graphic.setImageFill(fill->withImageReference(image));
          }),
      m_imageSizing(
          [](SolidGraphic &graphic) -> std::optional<VTImageSizingType> {
              const std::optional<ImageFill> fill = fillOf(graphic);
              return fill ? std::optional<VTImageSizingType>(fill->imageSizing()) : std::nullopt;
          },
          [](SolidGraphic &graphic, const VTImageSizingType &sizing) {
              if (const std::optional<ImageFill> fill = fillOf(graphic))
                  graphic.setImageFill(fill->withImageSizing(sizing));
          }),
      m_fileType(imageText(kindOf)),
      m_imageSize(imageText(sizeOf)),
      m_resolution(imageText(resolutionOf)),
      m_visibleSize(
          // Selected graphics mostly share their size: its text is made once for a run of them.
          [last = std::pair<QSizeF, QString>()](SolidGraphic &graphic) mutable -> std::optional<QString> {
              const QSizeF size = graphic.geometricBounds().size();
              // Compares the bits, so that a NaN side equals itself and the stored text is still
              // reused; 0.0 and -0.0 count as different.
              const auto same = [](double a, double b) { return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b); };
              if (last.second.isEmpty() || !same(size.width(), last.first.width()) || !same(size.height(), last.first.height()))
                  last = {size, QString::asprintf("%.0f \u00d7 %.0f px", size.width(), size.height())};
              return last.second;
          },
          [](SolidGraphic &, const QString &) {}),
      m_fileSize(imageText(fileSizeOf)),
      m_colorSpaceName(imageText(colorSpaceOf)),
      m_inspectingCanvasGraphic(inspectingCanvasGraphic)
{
}

// Decides what the palette shows, including graphics that cannot be edited. For the canvas image
// it takes the backgrounds of the inspected canvases, or of the current canvas when none is
// inspected, and skips canvases without a background. Otherwise it keeps the shaped graphics of
// the base class's list.
GraphicList ImageViewModel::inspectedGraphics() const
{
    GraphicList graphics;
    if (m_inspectingCanvasGraphic) {
        std::vector<VTModelPtr> canvases = inspectedModels();
        if (canvases.empty() && viewModel() && viewModel()->currentModel())
            canvases.push_back(viewModel()->currentModel()->shared_from_this());
        for (const VTModelPtr &canvas : canvases)
            if (GraphicPtr background = canvas ? canvas->canvasBackgroundGraphic() : nullptr)
                graphics.push_back(std::move(background));
        return graphics;
    }
    for (GraphicPtr &graphic : SolidGraphicInspectorViewModel::inspectedGraphics())
        if (cachedDowncast<ShapedGraphic>(graphic.get()))
            graphics.push_back(std::move(graphic));
    return graphics;
}

// Decides what an edit may change. Shapes follow the base class's rule, narrowed to shaped
// graphics. Canvas backgrounds are all editable unless the view model is read-only, in which case
// there are none.
GraphicList ImageViewModel::editableGraphics() const
{
    if (!m_inspectingCanvasGraphic) {
        GraphicList graphics;
        for (GraphicPtr &graphic : SolidGraphicInspectorViewModel::editableGraphics())
            if (cachedDowncast<ShapedGraphic>(graphic.get()))
                graphics.push_back(std::move(graphic));
        return graphics;
    }
    if (!viewModel() || viewModel()->readOnly())
        return {};
    return inspectedGraphics();
}

// Has to run after an edit, since the getters, the preview and the button states use what it
// stores. The values and the state are brought up to date before didRefresh(), so that whoever is
// told reads the new ones.
void ImageViewModel::updatePalette()
{
    SolidGraphicInspectorViewModel::updatePalette();
    const GraphicList graphics = inspectedGraphics();
    // Locked graphics keep the palette enabled: their files can still be shown.
    setDisabled(graphics.empty());
    // Cleared first, so that bounds of an earlier selection do not remain. They are set again for
    // exactly one inspected graphic with an image fill; two graphics leave them empty, and the
    // preview then marks no visible part.
    m_cachedBounds = QRectF();
    if (graphics.size() == 1)
        if (auto *solid = cachedDowncast<SolidGraphic>(graphics.front().get()); solid && solid->imageFill())
            m_cachedBounds = solid->geometricBounds();
    for (Number *number : {&m_offsetX, &m_offsetY, &m_scaleWidth, &m_scaleHeight, &m_opacity})
        number->update(graphics, *this);
    m_imageReference.update(graphics, *this);
    m_imageSizing.update(graphics, *this);
    for (Text *text : {&m_fileType, &m_imageSize, &m_resolution, &m_visibleSize, &m_fileSize, &m_colorSpaceName})
        text->update(graphics, *this);
    m_state = stateOf(graphics);
    didRefresh();
}

// The plain pointers do not keep their graphics alive: use them at once and do not store them.
// Editable graphics without an image fill are left out.
std::vector<SolidGraphic *> ImageViewModel::editableFills() const
{
    std::vector<SolidGraphic *> fills;
    for (const GraphicPtr &graphic : editableGraphics())
        if (auto *solid = cachedDowncast<SolidGraphic>(graphic.get()); solid && solid->imageFill())
            fills.push_back(solid);
    return fills;
}

// Runs one edit over all editable fills. `change` gets the graphic and its present fill and
// returns the new fill, or nothing to leave that graphic untouched. The palette is updated in
// either case.
void ImageViewModel::writeFills(const std::function<std::optional<ImageFill>(SolidGraphic &, const ImageFill &)> &change)
{
    performEdit([&] {
        for (SolidGraphic *graphic : editableFills())
            if (std::optional<ImageFill> changed = change(*graphic, *graphic->imageFill()))
                graphic->setImageFill(*changed);
    });
    updatePalette();
}

ImageViewModel::State ImageViewModel::stateOf(const GraphicList &inspected) const
{
    State state;
    const GraphicList editable = editableGraphics();
    std::vector<SolidGraphic *> fills;
    for (const GraphicPtr &graphic : editable)
        if (auto *solid = cachedDowncast<SolidGraphic>(graphic.get()); solid && solid->imageFill())
            fills.push_back(solid);
    // The first editable graphic decides whether there is an image to edit.
    if (!editable.empty())
        if (auto *solid = cachedDowncast<SolidGraphic>(editable.front().get()))
            state.hasImage = solid->image() != nullptr;
    // Looks through the inspected graphics, not just the editable ones, so a locked graphic with a
    // linked file counts too. One is enough.
    for (const GraphicPtr &graphic : inspected)
        if (auto *solid = cachedDowncast<SolidGraphic>(graphic.get()); solid && solid->image() && solid->image()->isAlias()) {
            state.hasLinkedImage = true;
            break;
        }
    // "Original Size" is judged by the fill's own values when a single graphic is editable and has
    // a fill. With several editable graphics it is on as soon as one of them has a fill, even if
    // there is nothing to reset.
    const bool one = editable.size() == 1 && fills.size() == 1;
    state.maskingDisabled = !maskedGraphic();
    if (one) {
        const ImageFill fill = *fills.front()->imageFill();
        state.originalSizeDisabled = fill.imageOffset() == QPointF() && fill.computedScale() == QSizeF(1, 1);
    } else {
        state.originalSizeDisabled = fills.empty();
    }
    if (fills.size() == 1) {
        const ImageFill fill = *fills.front()->imageFill();
        // A fill that was moved, or whose scale is locked, keeps "Fit to Shape" on.
        state.fitToShapeDisabled = fill.imageOffset() == QPointF() && !fill.lockScale();
    } else {
        state.fitToShapeDisabled = fills.empty();
    }
    return state;
}

// Returns the graphic that the canvas can crop, or null. It needs a current canvas and exactly one
// editable graphic with an image fill; stateOf() turns a null into a disabled mask button.
GraphicPtr ImageViewModel::maskedGraphic() const
{
    VTModel *canvas = viewModel() ? viewModel()->currentModel() : nullptr;
    const GraphicList editable = editableGraphics();
    if (!canvas || editable.size() != 1)
        return nullptr;
    const GraphicPtr &graphic = editable.front();
    const auto *solid = cachedDowncast<SolidGraphic>(graphic.get());
    if (!solid || !solid->imageFill())
        return nullptr;
    // The canvas crops only what it shows: not a tool's prototype, a style or another canvas.
    const bool shown = m_inspectingCanvasGraphic ? graphic == canvas->canvasBackgroundGraphic() : graphic->model() == canvas;
    return shown ? graphic : nullptr;
}

// Gives a point when both coordinates are common to the inspected fills; one mixed coordinate is
// enough for no result. The y has the sign shown in the field, not the one stored in the fill.
std::optional<QPointF> ImageViewModel::offset() const
{
    const auto &x = m_offsetX.wrappedValue();
    const auto &y = m_offsetY.wrappedValue();
    if (!x.isOne() || !y.isOne())
        return std::nullopt;
    return QPointF(*x.singleValue(), *y.singleValue());
}

std::optional<QSizeF> ImageViewModel::scale() const
{
    const auto &width = m_scaleWidth.wrappedValue();
    const auto &height = m_scaleHeight.wrappedValue();
    if (!width.isOne() || !height.isOne())
        return std::nullopt;
    return QSizeF(*width.singleValue(), *height.singleValue());
}

bool ImageViewModel::resizesWithShape() const
{
    const auto &sizing = m_imageSizing.wrappedValue();
    // Mixed sizings and no fill at all both read as off.
    return sizing.isOne() && *sizing.singleValue() == VTImageSizingType::ResizeWithShape;
}

bool ImageViewModel::tilesImage() const
{
    const auto &sizing = m_imageSizing.wrappedValue();
    return sizing.isOne() && *sizing.singleValue() == VTImageSizingType::Tile;
}

void ImageViewModel::setSizing(VTImageSizingType sizing)
{
    writeFills([sizing](SolidGraphic &, const ImageFill &fill) { return fill.withImageSizing(sizing); });
}

void ImageViewModel::setResizesWithShape(bool resizes)
{
    // Turning either sizing off places the image by hand, whichever sizing was on.
    setSizing(resizes ? VTImageSizingType::ResizeWithShape : VTImageSizingType::Manual);
}

void ImageViewModel::setTilesImage(bool tiles)
{
    setSizing(tiles ? VTImageSizingType::Tile : VTImageSizingType::Manual);
}

// Joins the known texts into one tip, a line for each. A text that differs between the graphics is
// left out: two different images of the same kind and size still show those two lines but not
// their unequal file sizes. With nothing to show there is no tip.
std::optional<QString> ImageViewModel::imageInfo() const
{
    const std::pair<const char *, const Text *> lines[] = {
        {"Kind: ", &m_fileType},          {"Image Size: ", &m_imageSize}, {"Visible Size: ", &m_visibleSize},
        {"Resolution: ", &m_resolution},  {"File Size: ", &m_fileSize},   {"Color Space: ", &m_colorSpaceName},
    };
    QStringList shown;
    for (const auto &[label, text] : lines)
        if (text->wrappedValue().isOne() && !text->wrappedValue().singleValue()->isEmpty())
            shown << QString::fromLatin1(label) + *text->wrappedValue().singleValue();
    if (shown.isEmpty())
        return std::nullopt;
    return shown.join(u'\n');
}

void ImageViewModel::chooseImage(QWidget *parent)
{
    if (editableGraphics().empty() || !viewModel())
        return;
    // The answer may come after the palette or the model is gone, so neither is held strongly. The
    // cast of an expired pointer gives null, which the callback tests before it uses the model.
    const std::weak_ptr<InspectorViewModel> weak = weak_from_this();
    const QPointer<QWidget> anchor(parent);
    ImageChooser::run(parent, [weak, anchor](const QString &path, bool link) {
        const auto self = std::static_pointer_cast<ImageViewModel>(weak.lock());
        if (!self)
            return;
        QString error;
        if (!self->placeImageFile(path, link, &error))
            ImageChooser::reportRefusal(anchor.data(), error);
    });
}

// Adds the file to the portfolio and shows it in all editable shapes. The file is added before the
// edit starts, so a refused file changes no graphic. `error` may be null; otherwise a failure
// fills it with the description and, if there is one, the reason on a second line.
bool ImageViewModel::placeImageFile(const QString &path, bool link, QString *error)
{
    VTPortfolio *portfolio = viewModel() ? viewModel()->portfolio.get() : nullptr;
    const GraphicList graphics = editableGraphics();
    if (!portfolio || graphics.empty()) {
        if (error)
            *error = tr("There is no graphic to show the image in.");
        return false;
    }
    Error refusal;
    const ImageReferencePtr image = ImageFiles::addImageFile(*portfolio, path, link, &refusal);
    if (!image) {
        if (error)
            *error = refusal.localizedFailureReason().isEmpty()
                         ? refusal.localizedDescription()
                         : refusal.localizedDescription() + u'\n' + refusal.localizedFailureReason();
        return false;
    }
    performEdit([&] {
        // Goes through the editable graphics instead of editableFills(), which would pass over
        // shapes that have no image fill yet.
        for (const GraphicPtr &graphic : graphics)
            if (auto *shaped = cachedDowncast<ShapedGraphic>(graphic.get()))
                shaped->setImageReference(image);
    });
    updatePalette();
    return true;
}

void ImageViewModel::removeImage()
{
    performEdit([&] {
        // Shapes without an image are skipped, so the edit does not touch them.
        for (const GraphicPtr &graphic : editableGraphics())
            if (auto *shaped = cachedDowncast<ShapedGraphic>(graphic.get()); shaped && shaped->image())
                shaped->setImageReference(nullptr);
    });
    updatePalette();
}

// Brings back the values that stateOf() tests for "Original Size": no offset and a scale of 1 on
// both axes. For a single graphic the button is then disabled.
void ImageViewModel::resetOffsetAndScale()
{
    writeFills([](SolidGraphic &, const ImageFill &fill) {
        return fill.withLockScale(true).withImageOffset(QPointF()).withComputedScale(QSizeF(1, 1));
    });
}

void ImageViewModel::fitImageToShape()
{
    writeFills([](SolidGraphic &graphic, const ImageFill &fill) -> std::optional<ImageFill> {
        const QSizeF natural = fill.imageReference() ? fill.imageReference()->naturalSize() : QSizeF();
        const QRectF bounds = graphic.geometricBounds();
        // An image or shape without area has no scale that fits.
        if (!(natural.width() > 0) || !(natural.height() > 0) || !(bounds.width() > 0) || !(bounds.height() > 0))
            return std::nullopt;
        // The axes are scaled separately, so the image fills the shape and may lose its
        // proportions: a 600 x 200 image in a 300 x 200 shape gets the scale 0.5 x 1.
        return fill.withImageOffset(QPointF())
            .withLockScale(true)
            .withComputedScale(QSizeF(bounds.width() / natural.width(), bounds.height() / natural.height()));
    });
}

// Changes the offset alone; the scale and its lock stay as they are.
void ImageViewModel::positionImageAtCenter()
{
    writeFills([](SolidGraphic &, const ImageFill &fill) { return fill.withImageOffset(QPointF()); });
}

void ImageViewModel::positionImageAtTopLeft()
{
    writeFills([](SolidGraphic &graphic, const ImageFill &fill) -> std::optional<ImageFill> {
        // A tiled image takes a fixed offset, so it needs neither a natural size nor the shape's
        // bounds.
        if (fill.imageSizing() == VTImageSizingType::Tile)
            return fill.withImageOffset(QPointF(-1, 1));
        const QSizeF natural = fill.imageReference() ? fill.imageReference()->naturalSize() : QSizeF();
        if (natural.isEmpty())
            return std::nullopt;
        const QRectF bounds = graphic.geometricBounds();
        // The image's size as drawn, scale included: 200 points at a scale of 0.5 count as 100. In
        // a shape 300 wide the x offset is then -(300 - 100) / (300 + 100) = -0.5, and with equal
        // widths it is 0. The sums are tested because they are divided by.
        const double width = natural.width() * fill.computedScale().width();
        const double height = natural.height() * fill.computedScale().height();
        const double across = bounds.width() + width;
        const double down = bounds.height() + height;
        if (!(across > 0) || !(down > 0))
            return std::nullopt;
        return fill.withImageOffset(QPointF(-(bounds.width() - width) / across, (bounds.height() - height) / down));
    });
}

// Takes the inspected graphics, so the files of locked ones can be shown too. A file used by
// several graphics is listed once, at its first place, and images without a path are left out.
QStringList ImageViewModel::linkedFiles() const
{
    QStringList files;
    for (const GraphicPtr &graphic : inspectedGraphics())
        if (auto *solid = cachedDowncast<SolidGraphic>(graphic.get()); solid && solid->image() && solid->image()->isAlias())
            if (const QString path = solid->image()->absolutePath(); !path.isEmpty() && !files.contains(path))
                files << path;
    return files;
}

void ImageViewModel::revealImage()
{
    FileManager::showItems(linkedFiles());
}

// Replaces linked images by copies kept in the portfolio. Failures do not stop the loop: readable
// files are embedded, the others stay linked and are named in `error`, and the result is false.
// With nothing linked it returns true. Without a portfolio it returns false and leaves `error` as
// it was.
bool ImageViewModel::embedImage(QString *error)
{
    VTPortfolio *portfolio = viewModel() ? viewModel()->portfolio.get() : nullptr;
    if (!portfolio)
        return false;
    QStringList unreadable;
    performEdit([&] {
        for (SolidGraphic *graphic : editableFills()) {
            const ImageReferencePtr linked = graphic->image();
            if (!linked || !linked->isAlias())
                continue;
            // The fill gets the reference that the portfolio returns, not the copy passed in. A
            // null result counts as unreadable, and its path is noted once even if several
            // graphics share the file.
            if (const ImageReferencePtr embedded = portfolio->addImageFromReference(linked->embeddedCopy()))
                graphic->setImageFill(graphic->imageFill()->withImageReference(embedded));
            else if (!unreadable.contains(linked->absolutePath()))
                unreadable << linked->absolutePath();
        }
    });
    updatePalette();
    if (unreadable.isEmpty())
        return true;
    if (error)
        *error = tr("These files could not be read and stay linked:") + u'\n' + unreadable.join(u'\n');
    return false;
}

/*
 * Renders a canvas into a small image and packs that of a document's first canvas as PNG data.
 * quickLookDataForDocument() runs canvasThumbnail() and then encodedThumbnail(); a null image or a
 * failed encoding on the way leaves the stored thumbnail empty and reports no error. Nothing is
 * kept between calls.
 */
#include "CanvasThumbnail.h"

#include "BitmapEncoder.h"
#include "VTGraphic2Image.h"

#include <TavloShapes/Graphics/GraphicDisplayModel.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <cmath>

namespace CanvasThumbnail {

std::optional<QByteArray> encodedThumbnail(const QImage &image)
{
    return BitmapEncoder::encode(image, ExportType::PNG, BitmapEncodeOptions());
}

QImage canvasThumbnail(VTModel &canvas, int size)
{
    const QRectF area = canvas.finiteCanvasRect();
    const QSizeF canvasSize = area.size();
    // NaN compares false with <= 0, so finiteness needs a test of its own before the sizes serve
    // as divisors below.
    if (size < 1 || !std::isfinite(canvasSize.width()) || !std::isfinite(canvasSize.height())
        || canvasSize.width() <= 0 || canvasSize.height() <= 0)
        return {};
    // Drawn here and now, on the thread that owns the canvas: the graphics themselves, not
    // copies of them, which would cost a copy of every graphic and a fresh text layout each.
    const GraphicList &graphics = canvas.graphics();
    QImage image;
    GraphicDisplay::withTemporaryDisplayModel(&canvas, graphics, [&] {
        VTGraphic2Image renderer(RenderSnapshot::wrap(graphics), &canvas, true);
        // A canvas without a portfolio or document is drawn with the settings the renderer starts
        // with.
        if (const GraphDocument *document = canvas.portfolio() ? canvas.portfolio()->document() : nullptr)
            renderer.setExportSettings(document->exportSettings());
        renderer.setBounds(area);
        renderer.setBackgroundGraphic(canvas.canvasBackgroundGraphic());
        // The smaller ratio lets both edges fit: for size 256, a canvas of 800 × 400 gives
        // min(0.32, 0.64) = 0.32, about 256 × 128 pixels.
        renderer.setScale(std::min(size / canvasSize.width(), size / canvasSize.height()));
        image = renderer.newImage();
    });
    if (!image.isNull() && (image.width() > size || image.height() > size)) // rounding never enlarges, but be sure
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

DocumentQuickLookData quickLookDataForDocument(const GraphDocument &document)
{
    DocumentQuickLookData data;
    const std::vector<VTModelPtr> &canvases = document.portfolio()->models();
    if (canvases.empty())
        return data;
    const QImage image = canvasThumbnail(*canvases.front(), storedThumbnailSize);
    if (image.isNull())
        return data;
    data.thumbnailPNG = encodedThumbnail(image).value_or(QByteArray());
    return data;
}

} // namespace CanvasThumbnail

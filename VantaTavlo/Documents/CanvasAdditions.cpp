/*
 * Turns canvas graphics into property lists, clipboard data and images, and brings them back as
 * new graphics or a separate canvas. The clipboard functions let a PasteboardHelper do the coding,
 * while image drawing works out bounds and scale for VTGraphic2Image. Loading a style canvas
 * copies a document's first canvas through a property list, because the document itself is
 * destroyed on return.
 */
#include "CanvasAdditions.h"

#include "DocumentErrors.h"
#include "DocumentReading.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <TavloUI/Pasteboard/PasteboardHelper.h>
#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QMimeData>

#include <algorithm>

namespace CanvasAdditions {

namespace {

GraphDocument *documentOf(const VTModel &canvas)
{
    // Null for a canvas without a portfolio, such as one made by styleModelForURL().
    return canvas.portfolio() ? canvas.portfolio()->document() : nullptr;
}

} // namespace

PlistDictionary propertyListForGraphics(const VTModel &canvas, const GraphicList &graphics)
{
    return PasteboardHelper::pasteboardHelper()->propertyListForGraphics(graphics, &canvas);
}

PlistDictionary propertyListForLayers(const std::vector<const VTLayer *> &layers)
{
    return PasteboardHelper::pasteboardHelper()->propertyListForLayers(layers);
}

GraphicList unloadFromPropertyList(VTModel &canvas, const PlistDictionary &plist)
{
    // The helper is kept in a variable because the unloaded graphics are fetched from it
    // afterwards.
    std::unique_ptr<PasteboardHelper> helper = PasteboardHelper::pasteboardHelper();
    if (!helper->unloadFromPropertyList(plist, documentOf(canvas), &canvas, PasteboardHelper::UnloadOptions()))
        return {};
    return helper->graphics();
}

void loadGraphicsOntoPasteboard(const VTModel &canvas, const GraphicList &graphics, QMimeData &data)
{
    data.clear();
    PasteboardHelper::pasteboardHelper()->loadGraphics(graphics, &canvas, QColor(), 1.0, data, false);
}

GraphicList unloadGraphicsFromPasteboard(VTModel &canvas, const QMimeData &data)
{
    std::unique_ptr<PasteboardHelper> helper = PasteboardHelper::pasteboardHelper();
    if (!helper->unloadFromPasteboard(data, &canvas, PasteboardHelper::UnloadOptions()))
        return {};
    return helper->graphics();
}

QImage generateImageWithSides(VTModel &canvas, const QSizeF &sides, bool capScale, bool background)
{
    const GraphicList graphics = canvas.graphics();
    const GraphicPtr backgroundGraphic = canvas.canvasBackgroundGraphic();
    QRectF bounds;
    // A stroked background sets the bounds by itself; otherwise the margin adds 16 to both the
    // width and the height.
    if (backgroundGraphic && backgroundGraphic->strokeStyle()->drawsStroke())
        bounds = backgroundGraphic->geometricBounds();
    else
        bounds = VTGraphic2Image::integralDrawingBoundsForGraphics(graphics).adjusted(-8, -8, 8, 8);
    // A flat or empty drawing could give a zero side, and the scale below divides by both sides.
    bounds.setWidth(std::max(bounds.width(), 1.0));
    bounds.setHeight(std::max(bounds.height(), 1.0));

    VTGraphic2Image renderer(graphics, &canvas);
    if (background) {
        renderer.setBackgroundGraphic(backgroundGraphic);
        renderer.setDrawBackground(true);
    } else {
        renderer.setDrawBackground(false);
    }
    // The smaller ratio makes both sides fit: 400 x 200 bounds in 100 x 100 give min(0.25, 0.5) =
    // 0.25, about 100 x 50. For 40 x 20 bounds the ratio is 2.5, which capScale lowers to 1.
    double scale = std::min(sides.width() / bounds.width(), sides.height() / bounds.height());
    if (capScale)
        scale = std::min(scale, 1.0);
    renderer.setScale(scale);
    renderer.setBounds(bounds);
    renderer.setThinnestPossibleLine(0.5);
    return renderer.newImage();
}

VTModelPtr styleModelForURL(const QString &path, Error *error)
{
    std::unique_ptr<GraphDocument> document = DocumentReading::readDocument(path, error);
    if (!document)
        return nullptr;
    VTPortfolio *portfolio = document->portfolio();
    if (!portfolio || portfolio->models().empty()) {
        setError(error, Error(DocumentErrors::Domain, DocumentErrors::FileReadUnknown,
                              QCoreApplication::translate("CanvasAdditions", "The file holds no canvas.")));
        return nullptr;
    }
    // The document is a throwaway from here on, so the work below needs no undo steps or
    // notifications.
    document->undoManager()->disableUndoRegistration();
    portfolio->disallowNotifications();

    PropertyListExportContext exportContext(portfolio);
    const PlistDictionary plist = ModelCoding::propertyListRepresentation(*portfolio->models().front(), exportContext);

    auto canvas = std::make_shared<VTModel>();
    canvas->setPortfolio(portfolio);
    PropertyListImportContext importContext(plist);
    // Images are handed over as objects under the identifiers the export gave them, so that the
    // import can match them.
    for (const std::shared_ptr<ImageReference> &image : exportContext.imageReferences())
        importContext.setImageReference(exportContext.identifierForImage(image), image);
    Error loadError;
    // The result is looked at after the portfolio is cleared, so a failed load is detached from
    // the document as well.
    const bool loaded = ModelCoding::loadPropertyListRepresentation(*canvas, plist, importContext, &loadError);
    // The canvas outlives the document it was read from.
    canvas->setPortfolio(nullptr);
    if (!loaded) {
        setError(error, loadError);
        return nullptr;
    }
    return canvas;
}

} // namespace CanvasAdditions

#include "CanvasAdditions.h"

#include "DocumentErrors.h"
#include "DocumentReading.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/FileFormat/GraphicCoding.h>
#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PlistKeys.h>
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

/// Switches the portfolio's change notices off for a scope, and on again however it is left.
class QuietPortfolio
{
public:
    explicit QuietPortfolio(VTPortfolio *portfolio) : m_portfolio(portfolio)
    {
        if (m_portfolio)
            m_portfolio->disallowNotifications();
    }
    ~QuietPortfolio()
    {
        if (m_portfolio)
            m_portfolio->allowNotifications();
    }
    QuietPortfolio(const QuietPortfolio &) = delete;
    QuietPortfolio &operator=(const QuietPortfolio &) = delete;

private:
    VTPortfolio *m_portfolio;
};

double iconScale(const VTModel &canvas, const QSizeF &size)
{
    const QRectF rect = canvas.finiteCanvasRect();
    double scale = 1.0;
    if (rect.width() > 0)
        scale = std::min(scale, size.width() / rect.width());
    if (rect.height() > 0)
        scale = std::min(scale, size.height() / rect.height());
    return scale;
}

GraphDocument *documentOf(const VTModel &canvas)
{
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
    if (backgroundGraphic && backgroundGraphic->strokeStyle()->drawsStroke())
        bounds = backgroundGraphic->geometricBounds();
    else
        bounds = VTGraphic2Image::integralDrawingBoundsForGraphics(graphics).adjusted(-8, -8, 8, 8);
    bounds.setWidth(std::max(bounds.width(), 1.0));
    bounds.setHeight(std::max(bounds.height(), 1.0));

    VTGraphic2Image renderer(graphics, &canvas);
    if (background) {
        renderer.setBackgroundGraphic(backgroundGraphic);
        renderer.setDrawBackground(true);
    } else {
        renderer.setDrawBackground(false);
    }
    double scale = std::min(sides.width() / bounds.width(), sides.height() / bounds.height());
    if (capScale)
        scale = std::min(scale, 1.0);
    renderer.setScale(scale);
    renderer.setBounds(bounds);
    renderer.setThinnestPossibleLine(0.5);
    return renderer.newImage();
}

QImage drawCanvasSidebarIcon(VTModel &canvas, const QSizeF &size, const GraphicList &graphics, bool drawBackground)
{
    VTGraphic2Image renderer(graphics, &canvas);
    renderer.setUseChitImages(true);
    renderer.setDrawBackground(drawBackground);
    renderer.setScale(iconScale(canvas, size));
    renderer.setBounds(canvas.finiteCanvasRect());
    renderer.setThinnestPossibleLine(SidebarIconThinnestLine);
    if (canvas.isMasterModel()) {
        renderer.setGrid(canvas.gridInfo());
        if (const std::optional<CanvasScaleSettings> settings = PasteboardHelper::scaleSettings(canvas))
            renderer.setRulerOrigin(settings->rulerOrigin);
    }
    renderer.setBackgroundGraphic(canvas.canvasBackgroundGraphic());
    renderer.setBorderType(drawBackground ? 1 : 0);
    return renderer.screenImage(1.0);
}

PlistDictionary graphicsDictionaryForIconDrawing(VTModel &canvas, const QSizeF &size)
{
    QuietPortfolio quiet(canvas.portfolio());
    const QRectF rect = canvas.finiteCanvasRect();
    const double scale = iconScale(canvas, size);
    PlistArray list;
    if (scale * rect.width() >= MinimumIconExtent && scale * rect.height() >= MinimumIconExtent) {
        PropertyListExportContext context(canvas.portfolio());
        for (const GraphicPtr &graphic : canvas.graphics()) {
            // Graphics too small to leave a mark at the icon's scale are left out.
            const QRectF drawn = graphic->drawingBounds();
            if (std::max(drawn.width(), drawn.height()) * scale < 0.25)
                continue;
            if (graphic->layer() && !graphic->layer()->isVisible())
                continue;
            list.push_back(GraphicCoding::propertyListRepresentation(*graphic, context));
        }
    }
    PlistDictionary icon;
    icon.insert(PlistKeys::GraphicsList, std::move(list));
    return icon;
}

GraphicList restoreIconDrawingGraphicsFromDictionary(VTModel &canvas, const PlistDictionary &icon)
{
    PropertyListImportContext context(icon);
    GraphicList graphics;
    for (const Plist &entry : icon.arrayValue(PlistKeys::GraphicsList)) {
        if (!entry.isDictionary())
            continue;
        Error error;
        if (GraphicPtr graphic =
                GraphicCoding::graphicWithPropertyListRepresentation(entry.toDictionary(), context, false, &error))
            graphics.push_back(std::move(graphic));
    }
    context.resolveDeferred(canvas);
    return graphics;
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
    document->undoManager()->disableUndoRegistration();
    portfolio->disallowNotifications();

    PropertyListExportContext exportContext(portfolio);
    const PlistDictionary plist = ModelCoding::propertyListRepresentation(*portfolio->models().front(), exportContext);

    auto canvas = std::make_shared<VTModel>();
    canvas->setPortfolio(portfolio);
    PropertyListImportContext importContext(plist);
    for (const std::shared_ptr<ImageReference> &image : exportContext.imageReferences())
        importContext.setImageReference(exportContext.identifierForImage(image), image);
    Error loadError;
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

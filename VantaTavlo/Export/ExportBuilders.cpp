// The builders of the export driver: they list what an export makes (one item per canvas or
// artboard, one output per item and size row, with names, bounds and scales) and hand the
// outputs to the document's producers.

#include "ExportHelper.h"

#include "DocumentExportProducers.h"
#include "ExportNames.h"
#include "ExportOperation.h"
#include "ExportPDF.h"

#include "Documents/VTAbstractDocument.h"

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

#include <cstdio>

namespace {

// Writes one notice to standard output and flushes it at once, so it shows up in the right order
// even when the output goes through a pipe and is buffered.
void say(const char *line)
{
    std::puts(line);
    std::fflush(stdout);
}

// The canvas must not be null: it is dereferenced here, and the callers test it first. The
// background graphic fills the item's graphic field, but the code below reads that field only for
// artboard exports; for a canvas the bounds come from the canvas itself.
ExportItem canvasItem(const VTModelPtr &canvas)
{
    return {ExportNames::canvasItemName(canvas->sheetTitle()), canvas->canvasBackgroundGraphic(), canvas};
}

// Drops the folder and only the last suffix: "/out/plan.v2.pdf" gives "plan.v2". Exports of a
// selection or of all objects take their item name from the chosen path this way.
QString baseNameOf(const QString &path)
{
    return QFileInfo(path).completeBaseName();
}

/// The artboards a canvas shows: shaped graphics on its visible artboard layers.
std::vector<std::shared_ptr<ShapedGraphic>> visibleArtboards(const VTModel &canvas)
{
    std::vector<std::shared_ptr<ShapedGraphic>> artboards;
    for (const VTLayerPtr &layer : canvas.combinedLayers()) {
        if (!layer || !layer->isVisible())
            continue;
        // A clone stands in for a layer that lives elsewhere, so the artboards are read from its
        // master. The visibility tested above is that of the layer on this canvas; the master's
        // own visibility is not looked at.
        const VTLayerPtr master = layer->isClone() ? static_cast<const VTLayerClone &>(*layer).masterLayer() : layer;
        if (!master || !master->isArtboardLayer())
            continue;
        // Graphics that are not shaped, or that are hidden, are passed over. The order is that of
        // the layers and then of the graphics on each, and it becomes the order of the outputs.
        for (const GraphicPtr &graphic : master->graphics())
            if (auto shaped = std::dynamic_pointer_cast<ShapedGraphic>(graphic); shaped && shaped->isVisible())
                artboards.push_back(shaped);
    }
    return artboards;
}

// Makes one item per visible artboard. It gives nullopt rather than an empty list when there is
// nothing to make, so callers have only the optional to test.
std::optional<std::vector<ExportItem>> artboardItems(VTExportAreaType area, const VTModelPtr &canvas)
{
    if (!canvas)
        return std::nullopt;
    std::vector<VTModelPtr> canvases;
    switch (area) {
    case VTExportAreaType::AllObjects:
    case VTExportAreaType::CurrentCanvas:
        canvases = {canvas};
        break;
    // A canvas without a portfolio leaves the list empty, and the test at the end then turns that
    // into nullopt.
    case VTExportAreaType::EntireDocument:
        if (canvas->portfolio())
            canvases = canvas->portfolio()->models();
        break;
    case VTExportAreaType::Selection:
        say("Artboard export of a selection is not defined; nothing is exported");
        return std::nullopt;
    case VTExportAreaType::CanvasRange:
        say("CanvasRange not implemented!");
        return std::nullopt;
    }
    std::vector<ExportItem> items;
    for (const VTModelPtr &model : canvases) {
        if (!model)
            continue;
        // Artboards of one canvas stay together, and the canvases keep their order in the
        // portfolio. Each item keeps its canvas, because the graphics inside the frame are looked
        // up there later.
        for (const std::shared_ptr<ShapedGraphic> &artboard : visibleArtboards(*model)) {
            QString name = artboard->graphicName();
            if (name.isEmpty())
                name = QCoreApplication::translate("ExportHelper", "Artboard");
            // An artboard on a cloned layer can appear on several canvases under one name, so the
            // canvas title is put in front to tell the outputs apart. "Logo" shown through a clone
            // on the canvas "Page 2" becomes "Page 2-Logo"; an artboard on an ordinary layer stays
            // "Logo".
            for (const auto &clone : model->layerClones())
                if (clone && clone->masterLayer().get() == artboard->layer()) {
                    name = model->sheetTitle() + QLatin1Char('-') + name;
                    break;
                }
            items.push_back({ExportNames::canvasItemName(name), artboard, model});
        }
    }
    if (items.empty())
        return std::nullopt;
    return items;
}

/// The graphics an artboard holds: those of its canvas whose frames meet its own.
GraphicList orderedGraphicsInArtboard(const VTModel &canvas, const Graphic &artboard)
{
    GraphicList inside;
    const QRectF frame = artboard.frame();
    // The order of the shown graphics is kept. The frames must overlap by some area: with a frame
    // from x = 0 to 100, a graphic that starts at x = 90 is taken whole, and one that starts at x
    // = 100 only touches the edge and is left out. The artboard itself and whatever lies on
    // artboard layers are not content.
    for (const GraphicPtr &graphic : VTAbstractDocument::shownGraphics(canvas))
        if (graphic && graphic.get() != &artboard && !(graphic->layer() && graphic->layer()->isArtboardLayer())
            && graphic->geometricBounds().intersects(frame))
            inside.push_back(graphic);
    return inside;
}

} // namespace

// The result is a position in the given list, the first one marked if there are several, and -1 if
// none is. outlinerGraphics uses it as an index into the portfolio too, so there the list must be
// in portfolio order.
int ExportHelper::selectedCanvasIndex(const std::vector<CanvasDescriptor> &descriptors)
{
    for (size_t index = 0; index < descriptors.size(); ++index)
        if (descriptors[index].isSelectedCanvas)
            return int(index);
    return -1;
}

QRectF ExportHelper::canvasBounds(const VTModel &canvas)
{
    // What the canvas shows: its stored origin, in canvas points (the size is on paper).
    return canvas.finiteCanvasRect();
}

// Used for a selection or for all objects, where the area follows from the graphics and not from
// the canvas. exportSpecifiers does not call it with an empty list.
QRectF ExportHelper::graphicsBounds(const GraphicList &graphics, const VTModel *canvas) const
{
    return VTGraphic2Image::integralDrawingBoundsForExport(graphics, canvas);
}

// The area decides where the list starts: what the canvas shows for a canvas or document export,
// and all its graphics otherwise. Artboard layers are then taken out, and layers that do not print
// as well unless the settings ask for them.
GraphicList ExportHelper::exportableGraphics(const VTModel &canvas, VTExportAreaType area) const
{
    GraphicList candidates = area == VTExportAreaType::CurrentCanvas || area == VTExportAreaType::EntireDocument
                                 ? VTAbstractDocument::shownGraphics(canvas)
                                 : canvas.allGraphics();
    const bool nonPrinting = m_settings.exportNonPrintingLayers;
    // The candidates are this call's own: those kept move over, without a share taken and
    // given back for each of tens of thousands of graphics.
    GraphicList kept;
    kept.reserve(candidates.size());
    for (GraphicPtr &graphic : candidates) {
        if (!graphic)
            continue;
        const VTLayer *layer = graphic->layer();
        if (layer && layer->isArtboardLayer())
            continue;
        // A graphic without a layer counts as printable. The move leaves a null pointer behind in
        // candidates, which is harmless because the loop does not come back to it.
        if (!layer || layer->isPrintable() || nonPrinting)
            kept.push_back(std::move(graphic));
    }
    return kept;
}

// Makes whole-canvas items, so only the current canvas and the entire document give a result. The
// other areas print a notice and return nullopt, which callers treat as nothing to export.
std::optional<std::vector<ExportItem>> ExportHelper::canvasItems(const VTModelPtr &current) const
{
    switch (m_settings.exportAreaType) {
    case VTExportAreaType::CurrentCanvas:
        if (!current)
            return std::nullopt;
        return std::vector<ExportItem> {canvasItem(current)};
    case VTExportAreaType::EntireDocument: {
        // The portfolio of the current canvas comes first, and the document's own is asked only
        // when there is no current canvas.
        const VTPortfolio *portfolio = current ? current->portfolio() : m_document->portfolio();
        if (!portfolio)
            return std::nullopt;
        std::vector<ExportItem> items;
        for (const VTModelPtr &canvas : portfolio->models())
            if (canvas)
                items.push_back(canvasItem(canvas));
        if (items.empty())
            return std::nullopt;
        return items;
    }
    case VTExportAreaType::Selection:
        say("Selection not compatible with canvas background graphics");
        return std::nullopt;
    case VTExportAreaType::AllObjects:
        say("AllObjects not compatible with canvas background graphics");
        return std::nullopt;
    case VTExportAreaType::CanvasRange:
        break;
    }
    say("CanvasRange not implemented!");
    return std::nullopt;
}

// Crosses the items with the size rows, item by item: items A and B with two sizes give A1, A2,
// B1, B2. An item with no usable area drops out with all its rows, so the result can be shorter
// than items times sizes, and empty sizes give an empty list.
std::vector<ExportImageSpecifier> ExportHelper::exportSpecifiers(ExportType type, const std::vector<ExportItem> &items,
                                                                 const std::optional<GraphicList> &given,
                                                                 const ExportSizes &sizes, bool artboards) const
{
    std::vector<ExportImageSpecifier> specifiers;
    const VTExportAreaType area = m_settings.exportAreaType;
    for (const ExportItem &item : items) {
        GraphicList graphics;
        QRectF bounds;
        bool bounded = false;
        // A given list, such as the selection, replaces the lookup on the canvas. It is copied for
        // each item, because the last size row below moves the item's list away.
        if (given) {
            graphics = *given;
            if (artboards && item.graphic) {
                bounds = item.graphic->frame();
                bounded = true;
            }
        } else if (artboards) {
            if (item.canvas && item.graphic)
                graphics = orderedGraphicsInArtboard(*item.canvas, *item.graphic);
            // An artboard's frame is its area, whatever its graphics cover. An item without a
            // graphic gets an empty rectangle and is dropped by the test further down.
            bounds = item.graphic ? item.graphic->frame() : QRectF();
            bounded = true;
        } else if (item.canvas) {
            graphics = exportableGraphics(*item.canvas, area);
        } else {
            continue;
        }
        if (!bounded) {
            if (!item.canvas)
                continue;
            // A canvas export covers the canvas even where nothing is drawn, while a selection or
            // all objects shrink to the drawn graphics. That is why an empty canvas can still make
            // an output and an empty selection cannot.
            if (area == VTExportAreaType::CurrentCanvas || area == VTExportAreaType::EntireDocument) {
                bounds = canvasBounds(*item.canvas);
            } else if (area == VTExportAreaType::Selection || area == VTExportAreaType::AllObjects) {
                if (graphics.empty())
                    continue;
                bounds = graphicsBounds(graphics, item.canvas.get());
            } else {
                say("CanvasRange not implemented!");
                continue;
            }
        }
        // An area without width or height cannot be drawn or scaled to a size, so it is dropped
        // before any scale is worked out.
        if (bounds.isNull() || bounds.isEmpty())
            continue;
        for (size_t row = 0; row < sizes.size(); ++row) {
            const ExportInforming &size = sizes[row];
            ExportImageSpecifier specifier;
            specifier.filename = ExportNames::exportFileName(item.name, size.suffix(), type);
            specifier.model = item.canvas;
            // The last size row takes the list itself.
            specifier.graphics = row + 1 < sizes.size() ? graphics : std::move(graphics);
            specifier.clippingBounds = bounds;
            specifier.clippingGraphic = artboards ? item.graphic : nullptr;
            // This comes after the fields above because pageArea is handed the specifier itself
            // and works from what it holds by then. The scale depends on that page area, so one
            // size row can give different scales for different items.
            specifier.scale = size.scaleFor(ExportPDF::pageArea(specifier, m_settings).size());
            specifiers.push_back(std::move(specifier));
        }
    }
    return specifiers;
}

// Makes one output per specifier, in the same order and under the specifier's file name. With no
// specifiers the operation is still made, only without outputs.
std::shared_ptr<ExportOperation> ExportHelper::imageOperation(ExportType type,
                                                              const std::vector<ExportImageSpecifier> &specifiers,
                                                              bool artboards)
{
    // The stored number may lie outside the enumeration, since it comes from settings. Values from
    // 0 to 2 are kept; 7 or -1, for example, falls back to PNG.
    HTMLImageMapImageType imageType = m_settings.HTMLImageType;
    if (int(imageType) < 0 || int(imageType) > 2)
        imageType = HTMLImageMapImageType::PNG;
    std::vector<MultiFileExportOperation::Item> items;
    for (const ExportImageSpecifier &specifier : specifiers) {
        ExportStep step = type == ExportType::HTMLImageMap
                              ? DocumentExportProducers::htmlImageMapExport(*m_document, m_settings, imageType, specifier)
                              : DocumentExportProducers::imageExport(*m_document, m_settings, type, artboards, specifier);
        items.push_back({specifier.filename, std::move(step)});
    }
    return std::make_shared<MultiFileExportOperation>(std::move(items));
}

// First turns the area into items, then the items into specifiers, then those into an operation.
// Only the area Selection reads the descriptors, so the PDF builder can pass nullopt for the
// canvas and document areas.
ExportHelper::Planned ExportHelper::imageExportOperation(ExportType type, const QString &path,
                                                         const std::optional<std::vector<CanvasDescriptor>> &descriptors,
                                                         const ExportSizes &sizes)
{
    const VTModelPtr current = currentModel();
    std::optional<std::vector<ExportItem>> items;
    std::optional<GraphicList> graphics;
    bool artboards = false;
    switch (m_settings.exportAreaType) {
    case VTExportAreaType::CurrentCanvas:
    case VTExportAreaType::EntireDocument:
        artboards = m_settings.useArtboardsForSaveOperation(int(SaveOperation::SaveTo));
        items = artboards ? artboardItems(m_settings.exportAreaType, current) : canvasItems(current);
        break;
    case VTExportAreaType::AllObjects:
        // No graphics are given here, so exportSpecifiers collects them from the canvas. The item
        // is named after the target path, because the output is not tied to a canvas title.
        if (current)
            items = std::vector<ExportItem> {{baseNameOf(path), current->canvasBackgroundGraphic(), current}};
        break;
    case VTExportAreaType::Selection:
        // Only the first descriptor is read, so the chosen canvas has to stand first in the list.
        // If that descriptor has no canvas, the current one is used. Without descriptors the items
        // stay unset and nothing is exported.
        if (descriptors && !descriptors->empty() && current) {
            const VTModelPtr canvas = descriptors->front().canvas ? descriptors->front().canvas : current;
            items = std::vector<ExportItem> {{baseNameOf(path), canvas->canvasBackgroundGraphic(), canvas}};
            graphics = descriptors->front().selectedGraphics;
        }
        break;
    case VTExportAreaType::CanvasRange:
        say("WARNING: no implementation for CanvasRange");
        break;
    }
    // An EmptyOperation, not a null pointer: makeExportOperation then still has an operation to
    // return, and its callers do not take their branch for a missing one.
    if (!items)
        return {std::make_shared<EmptyOperation>(), 0};
    const std::vector<ExportImageSpecifier> specifiers = exportSpecifiers(type, *items, graphics, sizes, artboards);
    return {imageOperation(type, specifiers, artboards), int(specifiers.size())};
}

// Lists the pages of one multi-page PDF. This differs from exportSpecifiers in that a page is
// listed once, without size rows: pdfExportOperation copies the list for each size and sets the
// scales there.
std::optional<std::vector<ExportImageSpecifier>> ExportHelper::pdfPageSpecifiers(const VTModelPtr &current) const
{
    const bool artboards = m_settings.useArtboardsForSaveOperation(int(SaveOperation::SaveTo));
    const std::optional<std::vector<ExportItem>> items =
        artboards ? artboardItems(m_settings.exportAreaType, current) : canvasItems(current);
    if (!items)
        return std::nullopt;
    std::vector<ExportImageSpecifier> pages;
    for (const ExportItem &item : *items) {
        if (!item.canvas)
            continue;
        ExportImageSpecifier page;
        if (artboards && item.graphic) {
            page.graphics = orderedGraphicsInArtboard(*item.canvas, *item.graphic);
            page.clippingBounds = item.graphic->frame();
            page.clippingGraphic = item.graphic;
        } else {
            // The area is passed as EntireDocument so that the list starts from what the canvas
            // shows.
            page.graphics = exportableGraphics(*item.canvas, VTExportAreaType::EntireDocument);
            page.clippingBounds = canvasBounds(*item.canvas);
        }
        if (page.clippingBounds.width() <= 0 || page.clippingBounds.height() <= 0)
            continue;
        // The bare item name, without suffix or extension, since a page is not a file of its own
        // here.
        page.filename = item.name;
        page.model = item.canvas;
        // Only a starting value; pdfExportOperation replaces it for each size row.
        page.scale = 1.0f;
        pages.push_back(std::move(page));
    }
    return pages;
}

// A PDF is made in one of two ways. With multiPageExport and the area EntireDocument, each size
// row gives one file that holds all the pages; otherwise the image path is used, with one file per
// item and size.
ExportHelper::Planned ExportHelper::pdfExportOperation(const QString &path, const ExportSizes &sizes,
                                                       const std::optional<std::vector<CanvasDescriptor>> &descriptors)
{
    const VTModelPtr current = currentModel();
    switch (m_settings.exportAreaType) {
    case VTExportAreaType::Selection:
    case VTExportAreaType::AllObjects: {
        if (!current)
            return {std::make_shared<EmptyOperation>(), 0};
        GraphicList graphics;
        VTModelPtr canvas = current;
        if (m_settings.exportAreaType == VTExportAreaType::Selection) {
            // A selection export without a descriptor has nothing to draw and ends as an empty
            // operation. It does not fall back to the whole canvas.
            if (!descriptors || descriptors->empty())
                return {std::make_shared<EmptyOperation>(), 0};
            graphics = descriptors->front().selectedGraphics;
            if (descriptors->front().canvas)
                canvas = descriptors->front().canvas;
        } else {
            graphics = exportableGraphics(*current, VTExportAreaType::AllObjects);
        }
        // One item with its graphics given, so exportSpecifiers takes the bounds from those
        // graphics. The artboard flag is false, because artboards play no part in a selection or
        // in all objects.
        const std::vector<ExportItem> items {{baseNameOf(path), canvas->canvasBackgroundGraphic(), canvas}};
        const std::vector<ExportImageSpecifier> specifiers =
            exportSpecifiers(ExportType::PDF, items, graphics, sizes, false);
        return {imageOperation(ExportType::PDF, specifiers, false), int(specifiers.size())};
    }
    case VTExportAreaType::CurrentCanvas:
        return imageExportOperation(ExportType::PDF, path, std::nullopt, sizes);
    case VTExportAreaType::EntireDocument: {
        if (!m_settings.multiPageExport)
            return imageExportOperation(ExportType::PDF, path, std::nullopt, sizes);
        const std::optional<std::vector<ExportImageSpecifier>> pages = pdfPageSpecifiers(current);
        if (!pages)
            return {std::make_shared<EmptyOperation>(), 0};
        // The file is named after the document, as it holds more than one canvas. A document that
        // has no file URL yet gets "Untitled".
        const QString base = m_document->fileURL().isEmpty() ? QStringLiteral("Untitled")
                                                              : QFileInfo(m_document->fileURL()).completeBaseName();
        std::vector<MultiFileExportOperation::Item> items;
        for (const ExportInforming &size : sizes) {
            // A fresh copy for each size, so that the scales of one row do not carry over into the
            // next. The scale is worked out page by page, since pages can differ in area.
            std::vector<ExportImageSpecifier> scaled = *pages;
            for (ExportImageSpecifier &page : scaled)
                page.scale = size.scaleFor(ExportPDF::pageArea(page, m_settings).size());
            const QString filename = ExportNames::exportFileName(base, size.suffix(), ExportType::PDF);
            items.push_back({filename, DocumentExportProducers::pdfExport(*m_document, m_settings, scaled, filename)});
        }
        // The count is in pages, not files: three pages in two sizes give two files and a count of
        // 6. makeExportOperation divides it by the number of sizes to get 3 pages per size.
        return {std::make_shared<MultiFileExportOperation>(std::move(items)), int(sizes.size() * pages->size())};
    }
    case VTExportAreaType::CanvasRange:
        break;
    }
    return {std::make_shared<EmptyOperation>(), 0};
}

std::vector<ExportImageSpecifier> ExportHelper::svgPages(const std::vector<VTModelPtr> &canvases) const
{
    // Each artboard on its own, when the settings say so: one drawing of its area each.
    if (m_settings.useArtboardsForSaveOperation(int(SaveOperation::SaveTo))) {
        std::vector<ExportItem> items;
        // Asking with CurrentCanvas keeps artboardItems to the one canvas passed in; with
        // EntireDocument it would list the whole portfolio again for each canvas in the loop. A
        // canvas that is null or has no artboards adds nothing.
        for (const VTModelPtr &canvas : canvases)
            if (const std::optional<std::vector<ExportItem>> boards = artboardItems(VTExportAreaType::CurrentCanvas, canvas))
                items.insert(items.end(), boards->begin(), boards->end());
        // A single default size row, so an artboard gives at most one page. The request's own
        // sizes are not used for SVG.
        return exportSpecifiers(ExportType::SVG, items, std::nullopt, {ScaledExport {}}, true);
    }
    std::vector<ExportImageSpecifier> pages;
    for (const VTModelPtr &canvas : canvases) {
        if (!canvas)
            continue;
        ExportImageSpecifier page;
        page.filename = ExportNames::exportFileName(ExportNames::canvasItemName(canvas->sheetTitle()), QString(), ExportType::SVG);
        page.model = canvas;
        // Takes what the canvas shows as it is, without the layer filter of exportableGraphics.
        // Clipping is to the canvas rectangle, and the page's scale is left at its default.
        page.graphics = VTAbstractDocument::shownGraphics(*canvas);
        page.clippingBounds = canvasBounds(*canvas);
        pages.push_back(std::move(page));
    }
    return pages;
}

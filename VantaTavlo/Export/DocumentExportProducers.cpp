/*
 * Turns a document, image specifiers or a list of graphics into export steps: closures that answer
 * finished FileWrappers, or nullopt on failure. Each producer works in two phases: it first
 * gathers renderers, detached outline nodes, a property list or a copy writer, then captures them
 * by value in the step, which does the rendering or writing. Image, image map and SVG exports
 * share imageRenderer() and render(), while the Photoshop export sets up its own renderers and
 * feeds them to a PSDWriter in bands. Both outliner exports meet in outlineStep(), and the Visio
 * export rereads a snapshot into a private GraphDocument.
 */
#include "DocumentExportProducers.h"

#include "ExportHelper.h"
#include "ExportNames.h"
#include "ExportPDF.h"
#include "Writers/PSDWriter.h"
#include "Writers/VTImageMapFilter.h"
#include "Writers/VTTreelaneExportFilter.h"
#include "Writers/VTVisioXMLExportFilter.h"

#include "Documents/VTAbstractDocument.h"
#include "Window/TavloWindowController.h"
#include "Window/VTWindow.h"

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Document/TavloErrors.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Layout/LayoutManager.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/TextStyles/VSStyleContext.h>
#include <TavloUI/Rendering/RenderItems.h>
#include <TavloUI/Rendering/VTGraphic2Image.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/Error.h>
#include <Vanta/VFCompression.h>
#include <Vanta/VFFileUtilities.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <cmath>
#include <unordered_map>

namespace DocumentExportProducers {

namespace {

// These are free functions with no QObject class to supply a translation context, so the context
// name is given by hand; translations are looked up under exactly this string.
QString tr(const char *text)
{
    return QCoreApplication::translate("DocumentExportProducers", text);
}

using Renderer = std::shared_ptr<VTGraphic2Image>;

/// A renderer of the specifier's output, set up as the running export's settings say.
Renderer imageRenderer(const VTExportSettings &settings, ExportType type, const ExportImageSpecifier &specifier)
{
    // Without a model there is nothing to draw; the null renderer travels into the step, where
    // render() answers it with no data.
    if (!specifier.model)
        return nullptr;
    // An export run to its end here is drawn here: on the thread that laid the texts out.
    static const GraphicList none;
    // A bitmap is drawn next: the threads that draw it in bands start at once.
    auto renderer = std::make_shared<VTGraphic2Image>(
        specifier.graphics ? *specifier.graphics : none, specifier.model.get(), true,
        settings.forceMainThread ? RenderSnapshot::DrawnOn::thisThread : RenderSnapshot::DrawnOn::anyThread,
        ExportTypes::isBitmap(type) ? VTGraphic2Image::BandHelpers::StartedNow : VTGraphic2Image::BandHelpers::StartedWhenDrawn);
    renderer->setExportSettings(settings);
    // The background and the clipping graphic are handed over as detached copies, because the
    // renderer may draw on another thread while the document's own graphics change.
    renderer->setBackgroundGraphic(detachedCopy(specifier.model->canvasBackgroundGraphic()));
    renderer->setIgnorePrintableSetting(settings.exportNonPrintingLayers);
    renderer->setUseOldGradients(type == ExportType::PDF || type == ExportType::EPS);
    // htmlImageMapExport() reads this area back through bounds() to align its map, so a change of
    // the area moves image and map together.
    renderer->setBounds(ExportPDF::pageArea(specifier, settings));
    renderer->setClippingGraphic(detachedCopy(specifier.clippingGraphic));
    if (type == ExportType::PDF) {
        // The portfolio may be missing; the document information is then built from a null
        // document.
        const VTPortfolio *portfolio = specifier.model->portfolio();
        PDFDocumentInfo info = PDFDocumentInfo::forDocument(portfolio ? portfolio->document() : nullptr);
        // The document's title is dropped after the information has been gathered, so a PDF made
        // through this renderer carries none.
        info.title.clear();
        info.producingApplication = QStringLiteral("VantaTavlo %1").arg(QStringLiteral(VT_APP_VERSION));
        renderer->setDocumentInfo(info);
    }
    return renderer;
}

// Draws with a prepared renderer and reports failure in one place. A null renderer gives no data
// and leaves `error` untouched; a failed drawing is logged and also sets `error`.
std::optional<QByteArray> render(const Renderer &renderer, ExportType type, float scale, Error *error)
{
    if (!renderer)
        return std::nullopt;
    Error problem;
    std::optional<QByteArray> data = renderer->dataRepresentationOfType(qint64(type), double(scale), &problem);
    if (!data) {
        qWarning("Failure when trying to produce data of type %s: %s", qPrintable(ExportTypes::typeIdentifier(type)),
                 qPrintable(problem.toString()));
        // The renderer's own error is preferred; the general one for the type stands in only when
        // the renderer gave no data and no reason.
        setError(error, problem.isNull() ? errorForFailedExportWithType(type) : problem);
    }
    return data;
}

std::vector<FileWrapper> one(FileWrapper wrapper)
{
    // The list is filled by moving; a braced initialiser list would copy the wrapper, since its
    // elements are const.
    std::vector<FileWrapper> list;
    list.push_back(std::move(wrapper));
    return list;
}

/// The graphics a layer shows on `canvas` (a shared layer's are its master's).
GraphicList layerGraphics(const VTLayer &layer)
{
    // The static_cast is valid only because isClone() has been asked first; keep the two together.
    return layer.isClone() ? static_cast<const VTLayerClone &>(layer).masterGraphics() : layer.graphics();
}

/// Whether the canvas shows a background: an image, or a colour that is not clear.
bool showsBackground(VTModel &canvas)
{
    // A missing background, or one that is not a SolidGraphic, makes the cast null, and the canvas
    // colour then decides alone.
    const auto *background = dynamic_cast<const SolidGraphic *>(canvas.canvasBackgroundGraphic().get());
    if (background && background->imageFill())
        return true;
    // Partly transparent colours count: alpha 1 of 255 is a background, alpha 0 or an invalid
    // colour is not.
    const QColor color = canvas.canvasColor();
    return color.isValid() && color.alpha() != 0;
}

} // namespace

GraphicPtr detachedCopy(const GraphicPtr &graphic)
{
    return RenderSnapshot::detachedCopy(graphic);
}

Error errorForFailedExportWithType(ExportType type)
{
    const QString text = QStringLiteral("Failure when trying to produce data of type %1 - check the console for messages")
                             .arg(ExportTypes::typeIdentifier(type));
    return Error(TavloErrors::Domain, TavloErrors::WrongTypeOrExportFailed, text, text);
}

ExportStep imageExport(VTAbstractDocument &, const VTExportSettings &settings, ExportType type, bool,
                       const ExportImageSpecifier &specifier)
{
    // The renderer is built now, and name and scale are copied, so the step holds nothing of the
    // specifier, which was passed by reference and may be gone when the step runs.
    const Renderer renderer = imageRenderer(settings, type, specifier);
    const QString filename = specifier.filename;
    const float scale = specifier.scale;
    return [renderer, type, scale, filename](Error *error, const ExportCancelled &cancelled) -> std::optional<std::vector<FileWrapper>> {
        std::optional<QByteArray> data = render(renderer, type, scale, error);
        if (!data)
            return std::nullopt;
        return one(FileWrapper::regularFile(filename, *data));
    };
}

ExportStep htmlImageMapExport(VTAbstractDocument &, const VTExportSettings &settings, HTMLImageMapImageType imageType,
                              const ExportImageSpecifier &specifier)
{
    const ExportType image = ExportEnums::exportType(imageType);
    // The image is rendered at the image map's resolution; the settings of the document stay as they are.
    VTExportSettings imageSettings = settings;
    const double pixelsPerPoint = settings.pixelsPerPointForFileType(ExportType::HTMLImageMap);
    // The resolution is read under the image map type but stored under the type of the image
    // itself, because that is the type imageRenderer() and render() are given below.
    imageSettings.setPixelsPerPoint(pixelsPerPoint, image);
    ExportImageSpecifier imageSpecifier = specifier;
    imageSpecifier.filename =
        ExportNames::appendingPathExtension(specifier.filename, ExportEnums::preferredFileExtension(imageType));
    // Made before the HTML, which needs the renderer's bounds to place its areas.
    const Renderer renderer = imageRenderer(imageSettings, image, imageSpecifier);

    const QString htmlExtension = ExportTypes::preferredFileExtension(ExportType::HTMLImageMap).value_or(QStringLiteral("html"));
    const QString htmlName = ExportNames::appendingPathExtension(specifier.filename, htmlExtension);
    // The page is written here and not in the step, since the filter reads the live model. It
    // stays empty without a model, but then the renderer is null too and the step ends before
    // using it.
    QByteArray html;
    if (specifier.model) {
        VTImageMapFilter filter;
        filter.setHTMLExtension(htmlExtension);
        // The map follows the area the image shows, margin included.
        filter.setImageArea(renderer ? renderer->bounds() : QRectF(), double(float(pixelsPerPoint)));
        // The page is told the image's final file name, extension included, so it has to be the
        // same name the step gives the image file.
        html = filter.htmlRepresentation(specifier.graphics.value_or(GraphicList()), *specifier.model,
                                         imageSpecifier.filename, double(specifier.scale));
    }
    const QString imageName = imageSpecifier.filename;
    const float scale = specifier.scale;
    return [renderer, image, scale, imageName, htmlName, html](Error *error, const ExportCancelled &cancelled) -> std::optional<std::vector<FileWrapper>> {
        // The image comes first: if it fails, the finished HTML is not delivered either.
        std::optional<QByteArray> data = render(renderer, image, scale, error);
        if (!data)
            return std::nullopt;
        std::vector<FileWrapper> files;
        files.push_back(FileWrapper::regularFile(imageName, *data));
        files.push_back(FileWrapper::regularFile(htmlName, html));
        return files;
    };
}

ExportStep pdfExport(VTAbstractDocument &document, const VTExportSettings &settings,
                     const std::vector<ExportImageSpecifier> &pages, const QString &filename)
{
    // Held by a shared pointer so that the step can be copied, with all copies using one assembly
    // that lives as long as they do.
    auto assembly = std::make_shared<ExportPDF>(document, settings, pages);
    return [assembly, filename](Error *error, const ExportCancelled &cancelled) -> std::optional<std::vector<FileWrapper>> {
        // The cancel check is passed on, so that an assembly of many pages can ask it while it
        // works.
        std::optional<QByteArray> pdf = assembly->render(error, cancelled);
        if (!pdf)
            return std::nullopt;
        return one(FileWrapper::regularFile(filename, *pdf));
    };
}

ExportStep photoshopExport(VTAbstractDocument &, const VTExportSettings &settings, const QRectF &bounds, float scale,
                           const VTModelPtr &canvas, const QString &filename)
{
    struct Layer
    {
        QString name;
        Renderer renderer;
    };
    std::vector<Layer> layers;
    // A scale that is NaN, infinite, zero or negative becomes 1, since the factor is later a
    // divisor: 2 stays 2, while 0 and -3 both give 1.
    const double factor = std::isfinite(scale) && scale > 0 ? double(scale) : 1.0;
    // Captures by reference, so it may only be called inside this function and must not be stored
    // in the step. All renderers get the same settings and bounds, which keeps the layers aligned
    // with one another and with the composite.
    auto makeRenderer = [&](const GraphicList &graphics, bool background) {
        auto renderer = std::make_shared<VTGraphic2Image>(graphics, canvas.get(), true);
        renderer->setExportSettings(settings);
        renderer->setIgnorePrintableSetting(settings.exportNonPrintingLayers);
        renderer->setUseOldGradients(false);
        renderer->setDrawBackground(background);
        // A renderer without background gets none at all, so a layer holds just its own graphics.
        renderer->setBackgroundGraphic(background ? detachedCopy(canvas->canvasBackgroundGraphic()) : nullptr);
        renderer->setGrid(nullptr);
        renderer->setBounds(bounds);
        return renderer;
    };
    // Stays null without a canvas; the step takes that as failure.
    Renderer composite;
    if (canvas) {
        GraphicList all;
        for (const VTLayerPtr &layer : canvas->combinedLayers()) {
            // Hidden layers are left out of both the layer list and the composite, so the two show
            // the same content.
            if (!layer || !layer->isVisible())
                continue;
            const GraphicList graphics = layerGraphics(*layer);
            layers.push_back({layer->name(), makeRenderer(graphics, false)});
            // Appended in layer order, so that the composite keeps the sequence in which the
            // single layers are written.
            all.insert(all.end(), graphics.begin(), graphics.end());
        }
        // The background lies under the layers, drawn through the same area and scale, when
        // there is one to see.
        if (settings.drawTIFFBackground && showsBackground(*canvas))
            layers.push_back({QStringLiteral("Background"), makeRenderer({}, true)});
        // Follows the setting alone, without showsBackground(): a clear background needs no layer
        // of its own but does no harm in the composite.
        composite = makeRenderer(all, settings.drawTIFFBackground);
    }
    // Sizes are cut, not rounded: 100.5 points at factor 1.5 are 150.75 pixels and give 150, so no
    // partly covered column or row is added.
    const int width = int(std::trunc(bounds.width() * factor));
    const int height = int(std::trunc(bounds.height() * factor));
    return [layers, composite, bounds, factor, width, height, filename](Error *error, const ExportCancelled &cancelled)
               -> std::optional<std::vector<FileWrapper>> {
        if (!composite) {
            setError(error, errorForFailedExportWithType(ExportType::PSD));
            return std::nullopt;
        }
        // The folder is deleted with its last owner. Handing this pointer to the returned wrapper
        // keeps the written file alive after the step ends; on an early return the folder and any
        // partial file go away.
        auto scratch = std::make_shared<QTemporaryDir>();
        if (!scratch->isValid()) {
            setError(error, Error(TavloErrors::Domain, TavloErrors::WriteFailed, tr("No temporary folder could be made."),
                                  scratch->errorString()));
            return std::nullopt;
        }
        const QString path = scratch->filePath(QStringLiteral("photoshopExport.tmp"));
        PSDWriter writer(width, height, 72.0 * factor);
        writer.setCancelled(cancelled);
        // Makes the callback through which the writer asks for rows, so a layer need not be held
        // as one full image. Rows are pixels and bounds are points: with factor 2 and bounds
        // starting at y 10, rows 100 to 149 are drawn from y 10 + 100 / 2 = 60 with a height of 50
        // / 2 = 25.
        auto band = [bounds, factor, width](const Renderer &renderer) {
            return [renderer, bounds, factor, width](int first, int rows) {
                // A little more than the rows, so that rounding never loses the last one.
                renderer->setBounds(QRectF(bounds.x(), bounds.y() + first / factor, width / factor + 1e-7,
                                           rows / factor + 1e-7));
                // Each band moves the bounds of the shared renderer just before drawing, so the
                // bands of one renderer must be drawn one after another, never at the same time.
                return renderer->renderImage(factor);
            };
        };
        // The writer is driven in a fixed order: begin, one addLayer for each layer, then finish
        // with the composite. The first failure or refusal ends the step.
        if (!writer.begin(path, error))
            return std::nullopt;
        for (const Layer &layer : layers)
            if (!writer.addLayer(layer.name, band(layer.renderer), error))
                return std::nullopt;
        if (!writer.finish(band(composite), error))
            return std::nullopt;
        return one(FileWrapper::scratchFile(filename, scratch, path));
    };
}

FileWrapper outlinerPackage(const QByteArray &xml, bool compress)
{
    // Starts as the plain XML and is replaced only by a successful compression, so the package has
    // contents either way.
    QByteArray contents = xml;
    if (compress) {
        // A failed compression keeps the plain text.
        if (std::optional<QByteArray> packed = VFDataCreateCompressedGzipData(xml, nullptr))
            contents = *packed;
    }
    std::vector<FileWrapper> children;
    // The name is the same for plain and compressed contents; a reader has to tell them apart by
    // the data.
    children.push_back(FileWrapper::regularFile(QStringLiteral("contents.xml"), contents));
    return FileWrapper::directory(QString(), std::move(children));
}

namespace {

/// The outline's nodes show copies of their graphics from here on, so that the outline can
/// be written on another thread while the document changes; the named styles each graphic's
/// text inherits are noted for its copy.
void detachGraphics(const std::vector<VTOutlineNodePtr> &nodes, std::unordered_map<const Graphic *, QStringList> &named)
{
    // Works on the nodes in place: the vector is const, but the nodes are shared, so whoever else
    // holds them sees the copies too.
    for (const VTOutlineNodePtr &node : nodes) {
        if (!node)
            continue;
        if (const GraphicPtr graphic = node->graphic()) {
            const GraphicPtr copy = detachedCopy(graphic);
            // Styles are read from the original but filed under the address of the copy, because
            // the filter will meet only the copy. The node keeps the copy alive, so the key stays
            // valid.
            if (QStringList styles = VTTreelaneExportFilter::namedStylesOfGraphic(*graphic); !styles.isEmpty())
                named.emplace(copy.get(), std::move(styles));
            node->setGraphic(copy);
        }
        // Outside the test for a graphic, so that nodes with text alone, such as the canvas titles
        // of outlinerExport(), still have their children detached.
        detachGraphics(node->children(), named);
    }
}

// The shared second half of both outliner exports. Everything that depends on the document is
// settled before the step is made: graphics are detached, and the style names are stored in the
// filter.
ExportStep outlineStep(const std::vector<VTOutlineNodePtr> &nodes, const VTPortfolio *portfolio, bool compress)
{
    auto filter = std::make_shared<VTTreelaneExportFilter>();
    std::unordered_map<const Graphic *, QStringList> named;
    detachGraphics(nodes, named);
    filter->setGraphicNamedStyles(std::move(named));
    if (portfolio)
        filter->setNamedStyles(VTTreelaneExportFilter::namedStylesOf(portfolio->styleContext()));
    return [nodes, filter, compress](Error *error, const ExportCancelled &cancelled) -> std::optional<std::vector<FileWrapper>> {
        const std::optional<QByteArray> xml = filter->dataForNodes(nodes);
        // An empty result counts as a failure too, so that no package without an outline is
        // delivered.
        if (!xml || xml->isEmpty()) {
            setError(error, errorForFailedExportWithType(ExportType::OutlinerXML));
            return std::nullopt;
        }
        return one(outlinerPackage(*xml, compress));
    };
}

} // namespace

ExportStep outlinerExport(VTAbstractDocument &document, bool compress)
{
    std::vector<VTOutlineNodePtr> nodes;
    if (const VTPortfolio *portfolio = document.portfolio())
        for (const VTModelPtr &canvas : portfolio->models()) {
            if (!canvas)
                continue;
            // Each canvas becomes one top node with its title, and the outline of its graphics
            // hangs below; the nodes follow the order of the portfolio's models.
            VTOutlineNodePtr node = VTOutlineNode::withText(canvas->sheetTitle());
            node->setChildren(LayoutManager::outlineForGraphics(canvas->graphics(), canvas.get(), true));
            nodes.push_back(node);
        }
    return outlineStep(nodes, document.portfolio(), compress);
}

ExportStep outlinerExportForGraphics(const GraphicList &graphics, VTModel &canvas, bool compress)
{
    // The outlines of the graphics are the top nodes here, with no title node for the canvas above
    // them.
    return outlineStep(LayoutManager::outlineForGraphics(graphics, &canvas, true), canvas.portfolio(), compress);
}

namespace {

/// What each window of the document shows, read on the main thread: its canvas, zoom,
/// visible area and view options, and whether it fills the screen or is minimised.
std::vector<VTVisioXMLExportFilter::WindowState> visioWindowStates(const VTAbstractDocument &document,
                                                                   const VTPortfolio &portfolio)
{
    std::vector<VTVisioXMLExportFilter::WindowState> windows;
    // Widgets may only be touched on the main thread, which is why this runs while the step is
    // prepared and never inside it.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // Other kinds of top-level widget give null here, and the chain below passes over them,
        // over windows without a controller and over those of other documents.
        auto *window = qobject_cast<VTWindow *>(widget);
        TavloWindowController *controller = window ? window->delegate() : nullptr;
        if (!controller || controller->tavloDocument() != &document)
            continue;
        VTVisioXMLExportFilter::WindowState state;
        if (const std::shared_ptr<TavloViewModel> view = controller->viewModel()) {
            // A negative index, for a canvas that is not found in the portfolio, becomes 0, the
            // first page.
            state.pageIndex = std::max(0, portfolio.indexOfModel(view->currentModel()));
            state.visibleRect = view->visibleRect.get();
            state.zoomLevel = view->zoomLevel();
            state.rulersVisible = view->rulersVisible.get();
            state.gridVisible = view->gridVisible.get();
            state.pageBreaksVisible = view->pageBreaksVisible.get();
            state.snapsToGrid = view->snapsToGrid.get();
        }
        // Read outside the test for a view model, so a window without one is still listed, with
        // the defaults of WindowState for the rest.
        state.zoomed = window->isMaximized();
        state.miniaturized = window->isMinimized();
        windows.push_back(state);
    }
    return windows;
}

} // namespace

ExportStep visioExport(VTAbstractDocument &document)
{
    // A whole copy of the document, taken now and read back where the step runs: the drawing
    // is made of that copy, never of the document as it goes on changing.
    std::vector<VTVisioXMLExportFilter::WindowState> windows;
    // Without a portfolio the list stays empty; the content is captured all the same.
    if (const VTPortfolio *portfolio = document.portfolio())
        windows = visioWindowStates(document, *portfolio);
    const PlistDictionary content = document.contentSnapshot();
    return [windows, content](Error *error, const ExportCancelled &cancelled) -> std::optional<std::vector<FileWrapper>> {
        // Built and read inside the step, so it belongs to the thread that runs it and nothing of
        // the open document is shared.
        GraphDocument copy;
        Error problem;
        std::optional<QByteArray> data;
        if (copy.readFromPropertyList(content, VFCompression::None, &problem)) {
            VTVisioXMLExportFilter filter;
            filter.setWindowStates(windows);
            // The portfolio is dereferenced only after a successful read.
            data = filter.dataForPortfolio(*copy.portfolio());
        } else {
            qWarning("The copy of the document for the Visio drawing could not be read: %s", qPrintable(problem.toString()));
        }
        // A failed read and a failed conversion arrive here alike and give the same message; the
        // reason for a failed read goes to the log alone.
        if (!data) {
            const QString text = tr("Failure when trying to produce Visio data - check the console for messages.");
            setError(error, Error(TavloErrors::Domain, TavloErrors::WrongTypeOrExportFailed, text, text));
            return std::nullopt;
        }
        return one(FileWrapper::regularFile(QString(), *data));
    };
}

ExportStep svgExport(VTAbstractDocument &, const VTExportSettings &settings, const std::vector<ExportImageSpecifier> &drawings)
{
    std::vector<std::pair<QString, Renderer>> pages;
    // Specifiers without a model are dropped here, so the number of files can be smaller than the
    // number of drawings.
    for (const ExportImageSpecifier &specifier : drawings)
        if (specifier.model)
            pages.emplace_back(specifier.filename, imageRenderer(settings, ExportType::SVG, specifier));
    return [pages](Error *error, const ExportCancelled &cancelled) -> std::optional<std::vector<FileWrapper>> {
        std::vector<FileWrapper> files;
        for (const auto &[name, renderer] : pages) {
            std::optional<QByteArray> data = render(renderer, ExportType::SVG, 1.0f, error);
            if (!data) {
                // Replaces whatever render() reported with the general SVG failure. One drawing
                // that fails ends the whole export, and those already made are discarded.
                setError(error, errorForFailedExportWithType(ExportType::SVG));
                return std::nullopt;
            }
            files.push_back(FileWrapper::regularFile(name, *data));
        }
        // With no drawing left there is an error instead of an empty folder.
        if (files.empty()) {
            setError(error, errorForFailedExportWithType(ExportType::SVG));
            return std::nullopt;
        }
        // A single drawing is returned as a plain file under its specifier's name, without a
        // folder around it.
        if (files.size() == 1)
            return files;
        // Several canvases: a folder of one drawing each.
        return one(FileWrapper::directory(QString(), std::move(files)));
    };
}

ExportStep svgSelectionExport(VTAbstractDocument &, const VTExportSettings &settings, const GraphicList &graphics,
                              const VTModelPtr &canvas)
{
    ExportImageSpecifier specifier;
    specifier.model = canvas;
    specifier.graphics = graphics;
    // A copy, so the margin is switched on for this export only and the caller's settings stay
    // unchanged.
    VTExportSettings withMargin = settings;
    withMargin.borderSpace = true;
    specifier.clippingBounds = VTGraphic2Image::integralDrawingBoundsForGraphics(graphics);
    // An empty selection gives no renderer, which the step turns into the SVG failure. The
    // clipping bounds have to be set before this line, since the renderer takes its area from the
    // specifier.
    const Renderer renderer = graphics.empty() ? nullptr : imageRenderer(withMargin, ExportType::SVG, specifier);
    return [renderer](Error *error, const ExportCancelled &cancelled) -> std::optional<std::vector<FileWrapper>> {
        std::optional<QByteArray> data = render(renderer, ExportType::SVG, 1.0f, error);
        if (!data) {
            setError(error, errorForFailedExportWithType(ExportType::SVG));
            return std::nullopt;
        }
        return one(FileWrapper::regularFile(QString(), *data));
    };
}

ExportStep nativeExport(VTAbstractDocument &document, const QString &filename)
{
    // The copy is taken now; it is written where the step runs.
    Error problem;
    // A failure at this point is not reported at once: the error is kept with the empty writer and
    // handed out when the step runs, so callers find failures in a single place.
    const std::optional<GraphDocument::CopyWriter> writer =
        document.nativeCopyWriter(ExportTypes::typeIdentifier(ExportType::Native), &problem);
    // Used just for the path inside the private folder, where a usable file name is needed even if
    // none was given; the returned wrapper carries the name as it was passed in.
    const QString name = ExportNames::fileSystemName(filename.isEmpty() ? QStringLiteral("Copy.tavlo") : filename);
    return [writer, problem, name, filename](Error *error, const ExportCancelled &cancelled) -> std::optional<std::vector<FileWrapper>> {
        if (!writer) {
            setError(error, problem);
            return std::nullopt;
        }
        auto scratch = std::make_shared<QTemporaryDir>();
        if (!scratch->isValid()) {
            setError(error, Error(TavloErrors::Domain, TavloErrors::WriteFailed, tr("No temporary folder could be made."),
                                  scratch->errorString()));
            return std::nullopt;
        }
        const QString path = scratch->filePath(name);
        // The writer sets the error itself; returning then drops the last reference to the folder
        // and so removes what was written.
        if (!(*writer)(path, error))
            return std::nullopt;
        return one(FileWrapper::scratchFile(filename, scratch, path));
    };
}

} // namespace DocumentExportProducers

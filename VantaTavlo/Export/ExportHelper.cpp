/*
 * Turns a request to export into an operation and runs it, either at once on the calling thread or
 * through the shared queue. The public entries fill a Request with path, type, sizes and
 * descriptors; makeExportOperation picks the builder for the type, and runExport carries the
 * result out and reports failure. The settings and the preferred canvas are shared state that the
 * builders read while the operation is built, so both must be in place before that. Queued exports
 * report back on the application's thread, possibly after the helper has gone.
 */
#include "ExportHelper.h"

#include "DocumentExportProducers.h"
#include "ExportNames.h"
#include "ExportOperation.h"
#include "ExportQueue.h"

#include "Documents/VTAbstractDocument.h"

#include <TavloShapes/Document/TavloErrors.h>
#include <TavloShapes/FileFormat/PlistKeys.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/VFFileUtilities.h>
#include <Vanta/VFThreadHandOver.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QPointer>

#include <algorithm>
#include <utility>
#include <cstdio>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ExportHelper", text);
}

void say(const char *line)
{
    std::puts(line);
    std::fflush(stdout);
}

// The headline depends on the export type and the reason says what went wrong this time, so
// different failures of one type share a title.
Error nothingToExport(ExportType type, const QString &reason)
{
    return Error(TavloErrors::Domain, TavloErrors::WrongTypeOrExportFailed,
                 DocumentExportProducers::errorForFailedExportWithType(type).localizedDescription(), reason);
}

// Fills path and type only when the identifier is known. Otherwise the request stays as it was and
// the error names both the path and the identifier.
bool requestFor(const QString &path, const QString &typeIdentifier, ExportHelper::Request &request, Error *error)
{
    const std::optional<ExportType> type = ExportTypes::exportTypeForIdentifier(typeIdentifier);
    if (!type)
        return setError(error, Error(TavloErrors::Domain, TavloErrors::WrongTypeOrExportFailed,
                                     tr("Error saving to %1 with unexpected type %2").arg(path, typeIdentifier)));
    request.path = path;
    request.type = *type;
    return true;
}

} // namespace

ExportHelper::ExportHelper(VTAbstractDocument &document)
    : m_document(&document)
    , m_settings(document.exportSettings())
{
}

ExportHelper::~ExportHelper() = default;

ExportQueue &ExportHelper::exportQueue()
{
    return ExportQueue::shared();
}

// Finds the canvas an export works on, in three steps: the one set on this helper, the one in the
// front window, then the document's stored index. The result is an element of the portfolio's own
// list, or null if that list is empty or missing; headlessExportToURL relies on this when it looks
// up the position.
VTModelPtr ExportHelper::currentModel() const
{
    const VTPortfolio *portfolio = m_document->portfolio();
    if (!portfolio || portfolio->models().empty())
        return nullptr;
    const auto &models = portfolio->models();
    // The canvas is held weakly and may have been deleted or taken out of the portfolio since it
    // was set. In both cases the choice passes on to the front window.
    if (const VTModelPtr given = m_canvas.lock(); given && std::find(models.begin(), models.end(), given) != models.end())
        return given;
    if (const std::optional<VTAbstractDocument::ActiveWindow> front = m_document->activeWindow())
        for (const VTModelPtr &canvas : models)
            if (canvas.get() == front->currentCanvas)
                return canvas;
    // The stored index can be out of range: with three canvases, both -1 and 5 lead to the first
    // canvas.
    const int index = m_document->currentModelIndex();
    return models[index >= 0 && size_t(index) < models.size() ? size_t(index) : 0];
}

// Both flags apply to one export and not to the next, so they are reset when an export finishes on
// the queue or when there was nothing to build.
void ExportHelper::clearFlags()
{
    m_settings.setIgnoreDocumentSettings(false);
    m_settings.forceMainThread = false;
}

// Exports without asking the user anything: canvas and selection come from the document's present
// state. The area to export is still the one in the settings.
bool ExportHelper::headlessExportToURL(const QString &path, const QString &typeIdentifier, Error *error)
{
    Request request;
    if (!requestFor(path, typeIdentifier, request, error))
        return false;
    // A scripted export, where only its own settings count, comes in the sizes they give.
    if (m_settings.ignoresDocumentSettings())
        request.sizes = ExportSizeRows::rowsFromPairs(m_settings.exportSizes);
    // Set but empty, which the builders read as no selection. It is filled below only if the front
    // window has something selected.
    request.selectedModelsExportDescriptor = std::vector<CanvasDescriptor>();
    if (const VTPortfolio *portfolio = m_document->portfolio()) {
        const VTModelPtr current = currentModel();
        const std::vector<VTModelPtr> chosen = current ? std::vector<VTModelPtr> {current} : std::vector<VTModelPtr>();
        // A selection export takes what the front window has selected; without a window
        // there is no selection and it has nothing to export.
        GraphicList selection;
        if (const std::optional<VTAbstractDocument::ActiveWindow> front = m_document->activeWindow())
            selection = front->currentlyActiveSelection;
        // This list stays in portfolio order, because outlinerGraphics uses positions in it as
        // canvas indexes.
        request.portfolioExportDescriptor = CanvasDescriptors::exportDescriptorWithSelectedModels(*portfolio, chosen, selection);
        // The builders read only the first descriptor, so the current canvas's descriptor is
        // picked out by its position in the portfolio and passed alone. If the current canvas is
        // the third, the element at index 2 is taken.
        if (!selection.empty() && current)
            request.selectedModelsExportDescriptor = std::vector<CanvasDescriptor> {
                CanvasDescriptors::exportDescriptorWithSelectedModels(*portfolio, chosen, selection)
                    .at(size_t(std::find(portfolio->models().begin(), portfolio->models().end(), current)
                               - portfolio->models().begin()))};
    }
    // Replaces instead of adding, so exports still in the queue are cancelled when this one is
    // queued.
    return replaceQueuedExport(request, {}, error);
}

// Here the caller names the canvases and the selection, and the front window's selection is not
// asked for. The export joins the queue behind those already there.
bool ExportHelper::exportWithSelectedModels(const std::vector<VTModelPtr> &models, const GraphicList &selection,
                                            const QString &path, const QString &typeIdentifier, Error *error)
{
    Request request;
    if (!requestFor(path, typeIdentifier, request, error))
        return false;
    describeSelection(request, models, selection);
    return enqueueExport(request, {}, error);
}

// Makes two lists with the same content but different order: one with the chosen canvases first,
// and one in portfolio order. Without a portfolio both stay as they are in the request.
void ExportHelper::describeSelection(Request &request, const std::vector<VTModelPtr> &models,
                                     const GraphicList &selection) const
{
    const VTPortfolio *portfolio = m_document->portfolio();
    if (!portfolio)
        return;
    request.selectedModelsExportDescriptor = CanvasDescriptors::exportDescriptorWithSelectedModels(*portfolio, models, selection);
    // The chosen canvases first: the builders read the first descriptor.
    std::stable_partition(request.selectedModelsExportDescriptor->begin(), request.selectedModelsExportDescriptor->end(),
                          [](const CanvasDescriptor &d) { return d.isSelectedCanvas; });
    // Must not be reordered like the list above: outlinerGraphics takes a position in it as an
    // index into the portfolio's canvases.
    request.portfolioExportDescriptor = CanvasDescriptors::exportDescriptorWithSelectedModels(*portfolio, models, selection);
}

// Exports to a temporary file, waits for it on the calling thread and returns the bytes. It goes
// past the queue, so it neither waits for nor cancels other exports. The folder goes away with the
// local object, so the file has to be read before returning.
std::optional<QByteArray> ExportHelper::exportData(ExportType type, double scale, const VTModelPtr &canvas,
                                                   const GraphicList &selection, Error *error)
{
    // A private folder: no other document or user can collide with (or plant) the file.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        setError(error, Error(TavloErrors::Domain, TavloErrors::WriteFailed, tr("No temporary folder could be made."),
                              folder.errorString()));
        return std::nullopt;
    }
    const std::optional<QString> extension = ExportTypes::preferredFileExtension(type);
    Request request;
    request.path = folder.filePath(QStringLiteral("export") + (extension ? QLatin1Char('.') + *extension : QString()));
    request.type = type;
    // One size row with the caller's scale, so an item gives no more than one output and the
    // result can be a single file.
    ScaledExport size;
    size.storedScale = float(scale);
    size.storedSuffix = QString();
    request.sizes = {size};
    describeSelection(request, canvas ? std::vector<VTModelPtr> {canvas} : std::vector<VTModelPtr>(), selection);

    // currentModel looks at m_canvas first, so the wanted canvas is put there while the operation
    // is built. The earlier value is put back straight after, before any of the returns below.
    const std::weak_ptr<VTModel> keptCanvas = std::exchange(m_canvas, canvas);
    Built built = makeExportOperation(request);
    m_canvas = keptCanvas;
    if (!built.operation) {
        setError(error, nothingToExport(type, built.reason.value_or(tr("There is nothing to export."))));
        return std::nullopt;
    }
    ExportOperation &operation = *built.operation;
    operation.exportMainOperation();
    // The operation does not return its failure; it keeps it, so it can be asked for only after
    // the run.
    if (operation.exportError()) {
        setError(error, *operation.exportError());
        return std::nullopt;
    }
    const QString written = operation.url().value_or(QString());
    QString main = written;
    // The operation may have put a folder at its URL instead of a file. Then the one file that
    // stands for the export has to be found, or the call fails because a single block of data
    // cannot hold several files.
    if (QFileInfo(written).isDir()) {
        const QDir contents(written);
        const QStringList files = contents.entryList(QDir::Files);
        const QString page = extension ? QStringLiteral("*.") + *extension : QString();
        const QStringList pages = page.isEmpty() ? QStringList() : contents.entryList({page}, QDir::Files);
        // A package's own file: an outline's "contents.xml", a document's property list.
        const QString packageFile = type == ExportType::OutlinerXML ? QStringLiteral("contents.xml")
                                    : type == ExportType::Native  ? PlistKeys::PackageDataFile
                                                                  : QString();
        // Exactly one page is accepted. With two canvases there would be two pages and no way to
        // tell which one is meant, so that case goes on to the error below.
        if (type == ExportType::HTMLImageMap && pages.size() == 1)
            main = contents.filePath(pages.front());
        else if (!packageFile.isEmpty() && files.contains(packageFile))
            main = contents.filePath(packageFile);
        else {
            setError(error, Error(TavloErrors::Domain, TavloErrors::WrongTypeOrExportFailed,
                                  tr("This export makes several files, not one."),
                                  tr("Export the canvases one at a time, or choose PDF.")));
            return std::nullopt;
        }
    }
    QFile file(main);
    // Tests the disk and not only the operation: a run can end without an error and still leave no
    // file. isFile also refuses a folder.
    if (!QFileInfo(main).isFile() || !file.open(QIODevice::ReadOnly)) {
        setError(error, nothingToExport(type, tr("Nothing was written.")));
        return std::nullopt;
    }
    return file.readAll();
}

bool ExportHelper::enqueueExport(const Request &request, ExportCompletion completion, Error *error)
{
    return runExport(request, std::move(completion), false, error);
}

bool ExportHelper::replaceQueuedExport(const Request &request, ExportCompletion completion, Error *error)
{
    return runExport(request, std::move(completion), true, error);
}

// Common path of both queue entries. On the direct path the return value tells how the export
// went; on the queue path true means only that it was queued, and a later failure goes to
// presentError.
bool ExportHelper::runExport(const Request &request, ExportCompletion completion, bool replace, Error *error)
{
    Built built = makeExportOperation(request);
    if (!built.operation) {
        clearFlags();
        return setError(error, nothingToExport(request.type, built.reason.value_or(tr("There is nothing to export."))));
    }
    ExportOperation &operation = *built.operation;
    // The direct path does not call the completion; the caller gets the outcome from the return
    // value and the error.
    if (m_settings.forceMainThread) {
        // Run to the end here; the caller learns what happened.
        operation.exportMainOperation();
        // The error and the list of written files are read before the next step, because the
        // operation is moved away there and the reference to it may no longer be valid.
        const std::optional<Error> failure = operation.exportError();
        const bool wrote = !operation.exportURLs().isEmpty();
        ExportQueue::releaseAfterThisTurn(std::move(built.operation));
        if (failure)
            return setError(error, *failure);
        if (!wrote)
            return setError(error, nothingToExport(request.type, tr("Nothing was written.")));
        return true;
    }
    // Done only after the new operation was built, so a request that has nothing to export leaves
    // the running exports alone.
    if (replace)
        exportQueue().cancelAllOperations();
    // The block is stored in the operation itself. A shared pointer in it would make a cycle and
    // the operation would not be freed.
    std::weak_ptr<ExportOperation> weakOperation = built.operation;
    // Expires when m_lifetime is released, so the block can tell whether the raw driver pointer
    // may still be used.
    std::weak_ptr<int> alive = m_lifetime;
    const int count = built.count;
    const int perSize = built.countPerSize;
    ExportHelper *driver = this;
    operation.setCompletionBlock([weakOperation, alive, driver, completion, count, perSize] {
        const std::shared_ptr<ExportOperation> finished = weakOperation.lock();
        if (!finished)
            return;
        // Handing over here and taking over in the queued call are a pair: the operation was
        // worked on by one thread and is read by another. Both are needed, and in this order.
        VFHandOver(finished.get());
        // The results are delivered through the application object, so they arrive on its thread.
        // The queued connection makes them wait for a later turn of the event loop even if the
        // block already runs on that thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [alive, driver, completion, count, perSize, finished] {
                VFTakeOver(finished.get());
                // A cancelled export ends quietly: neither the error presenter nor the completion
                // is called, so a caller must not count on hearing about it.
                if (finished->isCancelled())
                    return;
                // A failure is told before the preview or the caller learns of the (missing) result.
                if (finished->exportError() && !alive.expired())
                    driver->presentError(*finished->exportError());
                // The completion is called after a failure too, and even if the helper is gone. It
                // has to look at the URLs to learn whether anything was written.
                if (completion)
                    completion(finished->exportURLs(), finished->url(), count, perSize);
                if (!alive.expired())
                    driver->clearFlags();
            },
            Qt::QueuedConnection);
    });
    // Comes after the completion block is set, since the operation may start as soon as it is in
    // the queue.
    exportQueue().addOperation(built.operation);
    return true;
}

// A presenter that was set takes over completely. Otherwise the error is printed, and also shown
// in the front window if the document has one, so an export without windows still leaves a trace.
void ExportHelper::presentError(const Error &error) const
{
    if (m_errorPresenter) {
        m_errorPresenter(error);
        return;
    }
    std::printf("Error exporting %s\n", qPrintable(error.toString()));
    std::fflush(stdout);
    if (const std::optional<VTAbstractDocument::ActiveWindow> front = m_document->activeWindow(); front && front->window)
        VTAbstractDocument::presentError(error, front->window);
}

// Picks the builder for the type. An empty operation in the result means there was nothing to
// build, and the callers then use the reason if one is set or a general text if not. Nothing is
// written to the target path here.
ExportHelper::Built ExportHelper::makeExportOperation(const Request &request)
{
    Built built;
    const VTModelPtr current = currentModel();
    const ExportType type = request.type;
    const VTExportAreaType area = m_settings.exportAreaType;
    switch (type) {
    case ExportType::PNG:
    case ExportType::JPEG:
    case ExportType::BMP:
    case ExportType::GIF:
    case ExportType::TIFF:
    case ExportType::EPS:
    case ExportType::HTMLImageMap: {
        const Planned planned = imageExportOperation(type, request.path, request.selectedModelsExportDescriptor, request.sizes);
        built.operation = planned.operation;
        break;
    }
    case ExportType::PDF: {
        const Planned planned = pdfExportOperation(request.path, request.sizes, request.selectedModelsExportDescriptor);
        built.operation = planned.operation;
        built.count = planned.count;
        // The builder counts pages over all sizes, so 6 pages in 2 sizes give 3 per size. Without
        // size rows the division is skipped, as it would divide by zero.
        built.countPerSize = request.sizes.empty() ? planned.count : planned.count / int(request.sizes.size());
        break;
    }
    case ExportType::PSD: {
        // Works with whole canvases only: for a selection, all objects or a range, canvasItems
        // gives nothing and the operation stays unset.
        const std::optional<std::vector<ExportItem>> items = canvasItems(current);
        if (!items)
            break;
        std::vector<MultiFileExportOperation::Item> steps;
        for (const ExportImageSpecifier &specifier : exportSpecifiers(type, *items, std::nullopt, request.sizes, false))
            steps.push_back({specifier.filename,
                             DocumentExportProducers::photoshopExport(*m_document, m_settings, specifier.clippingBounds,
                                                                      specifier.scale, specifier.model,
                                                                      specifier.filename)});
        built.operation = std::make_shared<MultiFileExportOperation>(std::move(steps));
        break;
    }
    case ExportType::OutlinerXML: {
        const bool compress = m_settings.exportTavloCompress;
        if (area == VTExportAreaType::EntireDocument) {
            built.operation = std::make_shared<OutlinerExportOperation>(
                DocumentExportProducers::outlinerExport(*m_document, compress));
        } else if (area == VTExportAreaType::CanvasRange) {
            // A range of canvases has no outline of its own; writing an empty one would look
            // like success.
            say("WARNING: no implementation for CanvasRange");
            built.reason = tr("An outline cannot be made of a range of canvases.");
        } else if (current) {
            // A selection comes from the first descriptor, where the chosen canvas stands. The
            // other areas, and a selection without such a descriptor, go through outlinerGraphics,
            // which needs the list in portfolio order.
            GraphicList graphics;
            if (area == VTExportAreaType::Selection && request.selectedModelsExportDescriptor
                && !request.selectedModelsExportDescriptor->empty())
                graphics = request.selectedModelsExportDescriptor->front().selectedGraphics;
            else if (m_document->portfolio() && request.portfolioExportDescriptor)
                graphics = outlinerGraphics(*m_document->portfolio(), *request.portfolioExportDescriptor);
            built.operation = std::make_shared<OutlinerExportOperation>(
                DocumentExportProducers::outlinerExportForGraphics(graphics, *current, compress));
        }
        break;
    }
    case ExportType::Native: {
        ExportStep step = DocumentExportProducers::nativeExport(*m_document, QFileInfo(request.path).fileName());
        built.operation = std::make_shared<SingleFileExportOperation>(SingleFileExportOperation::blockOfStep(step));
        break;
    }
    case ExportType::SVG: {
        // Stays empty until one of the branches below finds something to draw. Areas without a
        // branch, such as a range of canvases, therefore end with no operation.
        ExportStep step;
        if (area == VTExportAreaType::Selection) {
            if (request.selectedModelsExportDescriptor && !request.selectedModelsExportDescriptor->empty()) {
                const GraphicList graphics = request.selectedModelsExportDescriptor->front().selectedGraphics;
                VTModelPtr canvas = request.selectedModelsExportDescriptor->front().canvas;
                if (!graphics.empty() && graphics.front() && canvas)
                    step = DocumentExportProducers::svgSelectionExport(*m_document, m_settings, graphics, canvas);
            }
        } else if (area == VTExportAreaType::AllObjects && current) {
            step = DocumentExportProducers::svgSelectionExport(*m_document, m_settings, current->allGraphics(), current);
        } else if (area == VTExportAreaType::CurrentCanvas && current) {
            // One canvas and the whole document take the same path and differ only in the list of
            // canvases, so svgPages handles artboards alike for both.
            step = DocumentExportProducers::svgExport(*m_document, m_settings, svgPages({current}));
        } else if (area == VTExportAreaType::EntireDocument && m_document->portfolio()) {
            step = DocumentExportProducers::svgExport(*m_document, m_settings, svgPages(m_document->portfolio()->models()));
        }
        // An operation around an empty step would look like an export that can run. Leaving it out
        // makes the caller report that there is nothing to export.
        if (step)
            built.operation = std::make_shared<SVGExportOperation>(step);
        break;
    }
    case ExportType::VisioXML: {
        built.operation = std::make_shared<SingleFileExportOperation>(
            SingleFileExportOperation::blockOfStep(DocumentExportProducers::visioExport(*m_document)));
        break;
    }
    }
    // Set in one place for whichever operation was built, so the builders need not know the final
    // path. It must happen before the operation runs, because the callers start or queue it right
    // after this returns.
    if (built.operation) {
        built.operation->setUrl(request.path);
        built.operation->setType(type);
    }
    return built;
}

// Brings a finished export to its final place, replacing what is there in one step. A missing
// source is caught first, so the target is not touched in that case.
bool ExportHelper::moveExport(const QString &from, const QString &to, bool hideExtension, Error *error)
{
    Q_UNUSED(hideExtension);
    Error problem;
    const bool moved = QFileInfo::exists(from)
                       && VFReplaceItemAtomically(
                           to,
                           [&from](const QString &staged, Error *failure) {
                               // Renaming saves copying the data. Where it fails, as it can for a
                               // folder that goes to another volume, the item is copied to the
                               // staged place and only the copy's failure is reported.
                               if (QFile::rename(from, staged))
                                   return true;
                               return VFCopyItem(from, staged, failure);
                           },
                           &problem);
    if (moved) {
        // Needed after a copy, which leaves the source behind; after a rename there is nothing
        // left to remove. An error here is not passed on, since the export has already reached its
        // place.
        VFRemoveItem(from, nullptr);
        return true;
    }
    // No problem was recorded if the source did not exist, because the replacement was not tried.
    // The caller then gets an error that names the missing file.
    if (problem.isNull())
        problem = Error(TavloErrors::Domain, TavloErrors::WriteFailed, tr("The exported file is missing."),
                        tr("\"%1\" does not exist.").arg(QFileInfo(from).fileName()));
    std::printf("Error moving document to %s with error %s\n", qPrintable(to), qPrintable(problem.toString()));
    std::fflush(stdout);
    return setError(error, problem);
}

// Collects what an outline lists. The marked descriptor's position is also the canvas's index in
// the portfolio, so both lists must match; if no canvas is marked or the index is too large, the
// result is empty.
GraphicList ExportHelper::outlinerGraphics(const VTPortfolio &portfolio,
                                           const std::vector<CanvasDescriptor> &descriptors) const
{
    const int index = selectedCanvasIndex(descriptors);
    if (index < 0 || size_t(index) >= portfolio.models().size())
        return {};
    const VTModelPtr canvas = portfolio.models()[size_t(index)];
    switch (m_settings.exportAreaType) {
    case VTExportAreaType::Selection:
        return descriptors[size_t(index)].selectedGraphics;
    case VTExportAreaType::AllObjects:
    case VTExportAreaType::CurrentCanvas:
        return canvas ? canvas->allGraphics() : GraphicList();
    // Canvases are joined in portfolio order and null ones are skipped, so the outline follows the
    // order of the document.
    case VTExportAreaType::EntireDocument: {
        GraphicList all;
        for (const VTModelPtr &model : portfolio.models())
            if (model) {
                const GraphicList graphics = model->allGraphics();
                all.insert(all.end(), graphics.begin(), graphics.end());
            }
        return all;
    }
    case VTExportAreaType::CanvasRange:
        break;
    }
    say("WARNING: no implementation for CanvasRange");
    return {};
}

bool ExportHelper::exportCopy(VTAbstractDocument &document, const QString &path, const QString &typeIdentifier,
                              const VTExportSettings &settings, Error *error)
{
    // The helper lives only for this call. Forcing the direct path makes the export end before it
    // is destroyed, and lets the return value tell whether a file was written and not merely
    // queued.
    ExportHelper driver(document);
    // The caller's settings are copied so that the flag can be set without changing theirs.
    VTExportSettings forced = settings;
    forced.forceMainThread = true;
    driver.setExportSettings(forced);
    return driver.headlessExportToURL(path, typeIdentifier, error);
}

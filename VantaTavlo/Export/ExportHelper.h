#pragma once
// The export driver of one document: it turns an export type, size rows and the chosen
// canvases into one export operation, planned on the calling (main) thread from copies of
// what it exports, and runs it on the process's export queue or at once on the calling
// thread. Finished queued exports report to their completion on the main thread.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "ExportSizes.h"

#include <TavloShapes/Export/CanvasDescriptor.h>
#include <TavloShapes/Export/ExportType.h>
#include <TavloShapes/Export/VTExportSettings.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloUI/Rendering/RenderPreferences.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Error;
class ExportOperation;
class ExportQueue;
class VTAbstractDocument;
class VTPortfolio;

/// Called on the main thread with the files written, the operation's final URL, and for
/// PDF its page count and pages per size row (1 and 1 for other types).
using ExportCompletion =
    std::function<void(const QStringList &exportURLs, const std::optional<QString> &url, int count, int countPerSize)>;

/// One item of an export: a canvas (with its background graphic) or an artboard.
struct ExportItem
{
    QString name;
    GraphicPtr graphic;
    VTModelPtr canvas;
};

class VANTATAVLOAPP_EXPORT ExportHelper
{
public:
    /// The user default naming (by identifier) the export type last chosen in the sheet.
    static inline const QString LastExportTypeKey = QStringLiteral("LastExportType");

    explicit ExportHelper(VTAbstractDocument &document);
    ~ExportHelper();

    VTAbstractDocument &document() const { return *m_document; }
    const VTExportSettings &exportSettings() const { return m_settings; }
    VTExportSettings &exportSettings() { return m_settings; }
    void setExportSettings(const VTExportSettings &settings) { m_settings = settings; }

    static ExportQueue &exportQueue();

    /// Shows what went wrong in a queued export, on the main thread. Without one the error
    /// goes to the document's front window (dropped when it has none).
    using ErrorPresenter = std::function<void(const Error &error)>;
    void setErrorPresenter(ErrorPresenter presenter) { m_errorPresenter = std::move(presenter); }

    /// The document's current canvas with an empty selection, one 100 % size, replacing what
    /// is queued. With `forceMainThread` it runs to its end here and answers the outcome
    /// (false with the error when nothing could be exported or written); otherwise it answers
    /// true once the export is queued. Settings that ignore the document's (a script's) give
    /// their own size rows.
    bool headlessExportToURL(const QString &path, const QString &typeIdentifier, Error *error);
    /// The given canvases and selection, queued after what is queued (or run here, as above).
    bool exportWithSelectedModels(const std::vector<VTModelPtr> &models, const GraphicList &selection,
                                  const QString &path, const QString &typeIdentifier, Error *error);
    /// The bytes an export of `type` at `scale` writes, of `canvas` (and, for a selection
    /// export, `selection`), run to its end here into a private temporary folder: a file's own
    /// bytes; of a folder its main file (an image map's page, an outline package's
    /// "contents.xml"). An export that writes several files of one kind (an image of each
    /// canvas) has no one data and fails.
    std::optional<QByteArray> exportData(ExportType type, double scale, const VTModelPtr &canvas,
                                         const GraphicList &selection, Error *error);

    struct Request
    {
        QString path;
        ExportType type = ExportType::PNG;
        ExportSizes sizes {ScaledExport {}};
        std::optional<std::vector<CanvasDescriptor>> selectedModelsExportDescriptor;
        std::optional<std::vector<CanvasDescriptor>> portfolioExportDescriptor;
    };
    /// Queues the export (or, with `forceMainThread`, runs it here and answers the outcome).
    bool enqueueExport(const Request &request, ExportCompletion completion, Error *error = nullptr);
    /// The same after cancelling every queued and running export.
    bool replaceQueuedExport(const Request &request, ExportCompletion completion, Error *error = nullptr);

    struct Built
    {
        std::shared_ptr<ExportOperation> operation;
        int count = 1;
        int countPerSize = 1;
        /// Why no operation could be made.
        std::optional<QString> reason;
    };
    Built makeExportOperation(const Request &request);

    /// Moves a finished result into place, replacing what is there in one step; the old item
    /// stays when that fails. The extension is never hidden: file systems here have no such flag.
    static bool moveExport(const QString &from, const QString &to, bool hideExtension, Error *error);

    GraphicList outlinerGraphics(const VTPortfolio &portfolio, const std::vector<CanvasDescriptor> &descriptors) const;

    // Builders -----------------------------------------------------------------------------------
    struct Planned
    {
        std::shared_ptr<ExportOperation> operation;
        int count = 0;
    };
    Planned imageExportOperation(ExportType type, const QString &path,
                                 const std::optional<std::vector<CanvasDescriptor>> &descriptors,
                                 const ExportSizes &sizes);
    Planned pdfExportOperation(const QString &path, const ExportSizes &sizes,
                               const std::optional<std::vector<CanvasDescriptor>> &descriptors);
    std::optional<std::vector<ExportItem>> canvasItems(const VTModelPtr &currentCanvas) const;
    std::vector<ExportImageSpecifier> exportSpecifiers(ExportType type, const std::vector<ExportItem> &items,
                                                       const std::optional<GraphicList> &graphics,
                                                       const ExportSizes &sizes, bool artboards) const;
    std::optional<std::vector<ExportImageSpecifier>> pdfPageSpecifiers(const VTModelPtr &currentCanvas) const;
    /// The drawings an SVG export of `canvases` makes: one per canvas, or one per artboard.
    std::vector<ExportImageSpecifier> svgPages(const std::vector<VTModelPtr> &canvases) const;
    static int selectedCanvasIndex(const std::vector<CanvasDescriptor> &descriptors);
    GraphicList exportableGraphics(const VTModel &canvas, VTExportAreaType area) const;
    static QRectF canvasBounds(const VTModel &canvas);
    /// What the graphics of `canvas` draw, as an export measures it.
    QRectF graphicsBounds(const GraphicList &graphics, const VTModel *canvas) const;

    /// The canvas exports take: the one given to `setCanvas`, else the one the document shows
    /// (the front window's, else the current one).
    VTModelPtr currentModel() const;
    void setCanvas(const VTModelPtr &canvas) { m_canvas = canvas; }

    /// What the document class's save-to of a foreign type runs: this driver, to its end.
    static bool exportCopy(VTAbstractDocument &document, const QString &path, const QString &typeIdentifier,
                           const VTExportSettings &settings, Error *error);

private:
    bool runExport(const Request &request, ExportCompletion completion, bool replace, Error *error);
    void describeSelection(Request &request, const std::vector<VTModelPtr> &models, const GraphicList &selection) const;
    std::shared_ptr<ExportOperation> imageOperation(ExportType type, const std::vector<ExportImageSpecifier> &specifiers,
                                                    bool artboards);
    void clearFlags();

    void presentError(const Error &error) const;

    VTAbstractDocument *m_document;
    VTExportSettings m_settings;
    ErrorPresenter m_errorPresenter;
    std::weak_ptr<VTModel> m_canvas;
    /// Expires with the driver: completions queued for later check it.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

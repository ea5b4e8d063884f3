#pragma once
// Moves graphics, canvases, layers and guides between canvases, documents and programs as
// property lists on QMimeData (the clipboard, drags): the envelope around the model's own
// property list of each object, the formats, and the order of writing and reading.
//
// Writers never fail. Readers check the data before they change anything: a format that is
// missing, a property list that does not read, counts beyond the model's limits, entries that
// make no object or refer to nothing - all of these refuse the whole paste with an Error and
// leave the document as it was. Edits register undo with the destination's undo manager.
//
// One instance serves one read: the results of the last read are kept in it (graphics(),
// layers(), backgroundColor(), pixelsPerPoint(), copiedModels()). Main thread only.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/Pasteboard/PasteboardTypes.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTLayer.h>

#include <Vanta/Plist.h>

#include <QtCore/QPointF>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Error;
class GraphDocument;
class QMimeData;
class VTManualGuide;
class VTModel;

/// A canvas's drawing scale as pasting needs it.
struct CanvasScaleSettings
{
    /// The display scale in the scale's own text form ("1:2", "1 in = 1 ft").
    QString scaleString;
    /// The ruler origin, in canvas points.
    QPointF rulerOrigin;
    /// Whether pasted graphics are converted to this canvas's scale.
    bool keepGraphicsToScale = false;
};

class TAVLOUI_EXPORT PasteboardHelper
{
public:
    using ScaleProvider = std::function<std::optional<CanvasScaleSettings>(const VTModel &)>;

    /// How an unload places what it reads.
    struct UnloadOptions
    {
        /// Take the canvas count, canvas index and title of the copied document (throwaway
        /// render documents only; never the file name).
        bool useDocumentInformation = false;
        /// Put graphics back on the layers they were copied from, when pasted into the document
        /// they came from.
        bool preserveLayerInformation = false;
        /// Make new layers from the list's own layer list.
        bool forceLayerImport = false;
    };

    /// The most bytes of one clipboard format that are read.
    static constexpr qsizetype MaximumDataSize = 256 * 1024 * 1024;
    /// The most canvases a paste may add to a document through "ModelCount".
    static constexpr qint64 MaximumAddedCanvases = 100;

    PasteboardHelper();
    ~PasteboardHelper();

    /// A new helper for each call (reads keep their results in the instance).
    static std::unique_ptr<PasteboardHelper> pasteboardHelper() { return std::make_unique<PasteboardHelper>(); }
    static std::unique_ptr<PasteboardHelper> sharedPasteboardHelper() { return pasteboardHelper(); }

    /// Where canvases' scales come from (the canvas settings); without one nothing is scaled.
    static void setScaleProvider(ScaleProvider provider);
    static std::optional<CanvasScaleSettings> scaleSettings(const VTModel &model);

    // Property lists -----------------------------------------------------------------------------
    /// The graphics list: "GraphicsList" (each with its layer's index under "LayerIndex"), the
    /// source canvas's layers, combined layer titles and shared-layer canvases, "Scale" and
    /// "Origin" (when the canvas has a scale) and the images the graphics show.
    PlistDictionary propertyListForGraphics(const GraphicList &graphics, const VTModel *model,
                                            bool resetInheritance = false, bool replaceBookmark = false) const;
    /// The clipboard form: the graphics list with "Color", "ZoomLevel" and "DocumentSettings".
    PlistDictionary propertyListDictionaryForGraphics(const GraphicList &graphics, const VTModel *model,
                                                      const QColor &backgroundColor, double pixelsPerPoint,
                                                      bool resetInheritance = false, bool replaceBookmark = false) const;
    /// Canvases of one document; empty for an empty list.
    PlistDictionary propertyListForModels(const std::vector<const VTModel *> &models) const;
    /// Layers with their graphics, grouped by canvas under "Sheets"; shared layers' canvases
    /// under "MasterSheets". Empty for an empty list.
    PlistDictionary propertyListForLayers(const std::vector<const VTLayer *> &layers) const;
    PlistArray propertyListForGuides(const std::vector<std::shared_ptr<VTManualGuide>> &guides) const;
    /// What the clipboard's "DocumentSettings" says of a document; equal for the same document.
    static PlistDictionary pasteboardDictionary(const GraphDocument &document, const VTModel *model);

    // Onto clipboard data ----------------------------------------------------------------------
    /// Both graphics formats; the source canvas is the first graphic's.
    void loadGraphics(const GraphicList &graphics, const QColor &backgroundColor, double pixelsPerPoint, QMimeData &data,
                      bool replaceBookmark = false) const;
    void loadGraphics(const GraphicList &graphics, const VTModel *model, const QColor &backgroundColor,
                      double pixelsPerPoint, QMimeData &data, bool replaceBookmark = false) const;
    /// The image formats among `types` (PDF, PNG, TIFF), rendered from copies of the graphics:
    /// when first asked for when `data` is a PasteboardMimeData, else at once. TIFF shows the
    /// background, PDF does not.
    void addImageTypes(QMimeData &data, const GraphicList &graphics, const VTModel *model, const QStringList &types,
                       const QColor &backgroundColor, double pixelsPerPoint) const;
    /// Canvases; also an empty layers list, so a stale layer format cannot be pasted.
    void loadModels(const std::vector<const VTModel *> &models, QMimeData &data) const;
    /// Layers; also an empty canvases list.
    void loadLayers(const std::vector<const VTLayer *> &layers, QMimeData &data) const;
    /// Both lists at once (either may be empty); a paste takes the canvases first.
    void loadModelsAndLayers(const std::vector<const VTModel *> &models, const std::vector<const VTLayer *> &layers,
                             QMimeData &data) const;
    void loadGuides(const std::vector<std::shared_ptr<VTManualGuide>> &guides, QMimeData &data) const;

    // Reading graphics ---------------------------------------------------------------------------
    /// Whether a paste finds something to make in `data`: canvases, layers or guides, the
    /// model's graphics, files, a picture or text; false for no data.
    static bool holdsPastableGraphics(const QMimeData *data);
    /// `data` offers one of `types` and the property list under it is not empty.
    static bool holdsListUnder(const QMimeData &data, const QStringList &types);
    /// `data` holds at least one canvas.
    static bool holdsModels(const QMimeData &data);
    /// `data` holds at least one layer.
    static bool holdsLayers(const QMimeData &data);
    /// A picture on the clipboard (any image format Qt reads, else the first page of PDF data);
    /// a null image when there is none.
    static QImage newImageFromPasteboard(const QMimeData &data);
    /// The first page of PDF data at 72 pixels per inch; a null image for data that is no
    /// readable PDF or whose page is absurdly large.
    static QImage imageFromPDF(const QByteArray &pdf);
    /// New free-standing graphics for `destination` (in the reverse order of the list), scaled to
    /// it; empty with `error` set when the clipboard holds no readable graphics.
    GraphicList pasteboardGraphics(const QMimeData &data, const VTModel *destination, Error *error = nullptr);
    /// Pastes the clipboard's graphics into `model` (of `document`, or of the model's document).
    bool unloadFromPasteboard(const QMimeData &data, GraphDocument *document, VTModel *model, UnloadOptions options,
                              Error *error = nullptr);
    bool unloadFromPasteboard(const QMimeData &data, VTModel *model, UnloadOptions options, Error *error = nullptr);
    /// The unload itself. Without a canvas, only free-standing graphics and layers are made.
    bool unloadFromPropertyList(const PlistDictionary &plist, GraphDocument *document, VTModel *model,
                                UnloadOptions options, Error *error = nullptr);
    /// Copies graphics into another canvas through their property list (new identifiers, unlocked,
    /// scaled to the destination, on its layer for new graphics).
    bool copyGraphics(const GraphicList &graphics, VTModel *model, bool resetInheritance = false, Error *error = nullptr);
    /// Copies of `graphics` for `destination` (not placed), in order. Free-standing graphics are
    /// their own copies; graphics of the same document are duplicated keeping their glue and
    /// images; those of another document go through their property list, their images joining
    /// the destination's document.
    static GraphicList copiesFor(const GraphicList &graphics, VTModel &destination);

    const GraphicList &graphics() const { return m_graphics; }
    /// Layers made from the list's own layer list by the last unload.
    const std::vector<VTLayerPtr> &layers() const { return m_copiedLayers; }
    QColor backgroundColor() const { return m_backgroundColor; }
    double pixelsPerPoint() const { return m_pixelsPerPoint; }

    // Reading canvases, layers, guides -------------------------------------------------------------
    /// Adds the clipboard's canvases to the document; read them from copiedModels().
    bool unloadModelsFromPasteboard(const QMimeData &data, GraphDocument &document, Error *error = nullptr);
    bool unloadModels(const PlistDictionary &plist, GraphDocument &document, Error *error = nullptr);
    const std::vector<VTModel *> &copiedModels() const { return m_copiedModels; }
    /// Inserts the clipboard's layers at the active layer's place; answers the new layers (shared
    /// layers last). Shared layers reuse the document's shared canvas unless `duplicateMasters`.
    std::vector<VTLayerPtr> unloadLayersFromPasteboard(const QMimeData &data, VTModel &model, bool duplicateMasters,
                                                       Error *error = nullptr);
    std::vector<VTLayerPtr> unloadLayersFromPasteboard(const QMimeData &data, VTModel &model, int atIndex,
                                                       bool duplicateMasters, Error *error = nullptr);
    std::vector<VTLayerPtr> unloadLayers(const PlistDictionary &plist, VTModel &model, int atIndex,
                                         bool duplicateMasters, Error *error = nullptr);
    /// Adds the clipboard's guides to the canvas; answers those added, in list order.
    std::vector<std::shared_ptr<VTManualGuide>> unloadGuidesFromPasteboard(const QMimeData &data, VTModel &model,
                                                                           Error *error = nullptr);

    /// The first of `types` that `data` holds as a readable property list.
    static std::optional<Plist> readPropertyList(const QMimeData &data, const QStringList &types, Error *error);
    /// The graphics formats in the order readers prefer them.
    static QStringList graphicsTypesInReadingOrder();

private:
    GraphicList m_graphics;
    std::vector<VTLayerPtr> m_copiedLayers;
    QColor m_backgroundColor;
    double m_pixelsPerPoint = 1.0;
    std::vector<VTModel *> m_copiedModels;
};

#pragma once
// Contexts for turning graphics, layers and canvases into property lists and back.
// They carry what crosses object boundaries: layer identifiers, image references by
// identifier, and references that can only be resolved once every graphic exists
// (line ends glued to shapes, label connections, jumps).

#include <TavloShapes/TavloShapesExport.h>

#include <Vanta/Plist.h>
#include <Vanta/PlistPieces.h>

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <memory>
#include <vector>

class Graphic;
using GraphicPtr = std::shared_ptr<Graphic>;
class ImageReference;
class Shape;
class VSStyleContext;
class VTLayer;
class VTModel;
class VTPortfolio;

class TAVLOSHAPES_EXPORT PropertyListExportContext
{
public:
    explicit PropertyListExportContext(VTPortfolio *portfolio = nullptr);
    /// For graphics of `model` written on their own (pasteboards, drags): with `includeLayers`
    /// their layers are named by index and the canvas's layers written beside them; with
    /// `includeMasters` the shared-layer canvases their graphics come from are written too.
    PropertyListExportContext(const VTModel *model, bool includeLayers, bool includeMasters = false);
    virtual ~PropertyListExportContext();

    VTPortfolio *portfolio() const { return m_portfolio; }
    const VTModel *sourceModel() const { return m_sourceModel; }

    // Layer and canvas brackets (PropertyListExportBrackets.cpp) --------------------------------
    /// The identifier a written graphic names its layer by: its index among the source canvas's
    /// own layers; none for a layer of another canvas (a shared layer's, whose canvas
    /// finishModelExport() then writes).
    std::optional<int> identifierForLayer(const VTLayer *layer);
    /// Adds the source canvas's layers and combined layer titles, and the shared-layer canvases
    /// met by identifierForLayer(), as the context was made to include them.
    void finishModelExport(PlistDictionary &plist);
    /// Layers written whole with their graphics, one after another; a shared layer brings its canvas.
    void beginLayerExport(const VTLayer *layer);
    /// Adds one sheet per source canvas (its layers and their graphics), the first layer's
    /// canvas's combined layer titles and the shared-layer canvases.
    void finishLayerExport(PlistDictionary &plist);
    /// The identifier graphics refer to their image by; registers the image for the image list.
    int identifierForImage(const std::shared_ptr<ImageReference> &image);
    const std::vector<std::shared_ptr<ImageReference>> &imageReferences() const { return m_images; }
    /// Whether image data is written into the property list (flat files, pasteboards) or
    /// left for the caller to store beside it (packages).
    bool embedsImageData() const { return m_embedImages; }
    void setEmbedsImageData(bool embed) { m_embedImages = embed; }
    /// Whether linked images are written as images of the file's bytes (where their file
    /// can be read) instead of as links.
    bool copiesLinkedImages() const { return m_copyLinkedImages; }
    void setCopiesLinkedImages(bool copy) { m_copyLinkedImages = copy; }
    /// Files to store beside the property list in a package (name inside the package, bytes).
    void addPackageFile(const QString &name, const QByteArray &bytes) { m_packageFiles.emplace_back(name, bytes); }
    const std::vector<std::pair<QString, QByteArray>> &packageFiles() const { return m_packageFiles; }

    /// Masters of symbols are written as instances of themselves (copying from the
    /// reference-objects canvas gives instances where they land).
    bool instancesFromReferences() const { return m_instancesFromReferences; }
    void setInstancesFromReferences(bool instances) { m_instancesFromReferences = instances; }
    /// Instances are written without their overrides: they take their reference's whole look
    /// where they land.
    bool resetsInheritance() const { return m_resetInheritance; }
    void setResetInheritance(bool reset) { m_resetInheritance = reset; }
    /// Each written graphic's source bookmark names the graphic as it stands in the source
    /// document (its file and identifier) instead of the bookmark the graphic carries.
    bool replacesSourceBookmark() const { return m_replaceSourceBookmark; }
    void setReplaceSourceBookmark(bool replace) { m_replaceSourceBookmark = replace; }
    /// The reference graphics the written graphics rely on, to be written beside them, each once
    /// and in the order first added.
    void addReferenceGraphic(const GraphicPtr &reference);
    const std::vector<GraphicPtr> &referenceGraphics() const { return m_references; }

    /// How many threads write a canvas's graphics list (GraphicListBuilding::encode): as many as
    /// its length calls for, or one for each run of it, so that a copy taken for a writer on
    /// another thread holds up the calling thread as little as it can.
    enum class ListThreads { ForLength, ForEachRun };
    ListThreads listThreads() const { return m_listThreads; }
    void setListThreads(ListThreads threads) { m_listThreads = threads; }

    /// A context for writing graphics on another thread: this one's settings and none of what
    /// it gathers. A graphic that would add to what it gathers (an image, a reference graphic)
    /// only marks the copy (gathered()); such a list is written again by this context, so that
    /// identifiers follow the list's order.
    PropertyListExportContext workerCopy() const;
    /// Whether a worker copy was asked to gather something it cannot.
    bool gathered() const { return m_gathered; }

    /// Whether a long graphics list is left out of the tree, its entries written only as the
    /// tree is written to XML (GraphicListBuilding::entriesWriter): for a tree written at
    /// once, before anything changes. Off by default.
    bool writesLongListsAsWritten() const { return m_longListsAsWritten; }
    void setWritesLongListsAsWritten(bool later) { m_longListsAsWritten = later; }
    /// The lists left out of the tree (empty arrays in it) with what writes their entries.
    PlistIO::DeferredXMLArrays &listsWrittenLater() { return m_listsWrittenLater; }

private:
    VTPortfolio *m_portfolio;
    bool m_worker = false;
    bool m_gathered = false;
    bool m_longListsAsWritten = false;
    PlistIO::DeferredXMLArrays m_listsWrittenLater;
    std::vector<std::shared_ptr<ImageReference>> m_images;
    QHash<const ImageReference *, int> m_imageIDs;
    bool m_embedImages = true;
    bool m_copyLinkedImages = false;
    std::vector<std::pair<QString, QByteArray>> m_packageFiles;
    bool m_instancesFromReferences = false;
    bool m_resetInheritance = false;
    bool m_replaceSourceBookmark = false;
    ListThreads m_listThreads = ListThreads::ForLength;
    std::vector<GraphicPtr> m_references;
    const VTModel *m_sourceModel = nullptr;
    bool m_includeLayers = false;
    bool m_includeMasters = false;
    std::vector<const VTModel *> m_masterModels;
    std::vector<const VTLayer *> m_exportedLayers;
    const VTModel *m_firstLayerModel = nullptr;
};

class TAVLOSHAPES_EXPORT PropertyListImportContext
{
public:
    /// `defaultVersion` is assumed when the property list names none.
    explicit PropertyListImportContext(const PlistDictionary &propertyList = {}, int defaultVersion = 0);
    virtual ~PropertyListImportContext();

    int propertyListVersion() const { return m_version; }
    void setPropertyListVersion(int version) { m_version = version; }

    /// The canvas being read; graphics look up their peers in it.
    VTModel *model() const { return m_model; }
    void setModel(VTModel *model) { m_model = model; }

    /// The style context named text styles are looked up in: the one given, else the style
    /// context of the canvas's document, else none.
    const VSStyleContext *styleContext() const;
    void setStyleContext(const VSStyleContext *styleContext) { m_styleContext = styleContext; }

    // Canvas and layer brackets (PropertyListImportBrackets.cpp) --------------------------------
    /// Starts reading the graphics of `propertyList` for `model` (none for graphics read on
    /// their own): the canvas becomes the one graphics look their peers up in, the custom
    /// shapes the list carries ("ExportShapes") are read for its graphics' outlines, and the
    /// layers of an earlier canvas are forgotten.
    void beginModelImport(const PlistDictionary &propertyList, VTModel *model);
    /// Ends it: the work left for once every graphic exists runs against the canvas when there
    /// is one (and is dropped otherwise); the canvas's layers and carried shapes are forgotten.
    void finishModelImport();
    /// The layers graphics name by index ("LayerIndex", or "Layer" in a list of layers): the
    /// canvas's own layers, or the layers of the canvases its shared layers show (`amongShared`).
    void setLayersByIndex(const std::vector<std::shared_ptr<VTLayer>> &layers, bool amongShared);
    /// The layer at `identifier`, or none when the identifier is not a valid index.
    std::shared_ptr<VTLayer> layerFromIdentifier(qint64 identifier, bool amongShared) const;
    /// Starts reading a list of layers ("Sheets", "MasterSheets") into `model`: each sheet
    /// then has its own canvas bracket, and between sheets the canvas is `model` again.
    void setupLayerImport(VTModel *model);
    /// Ends it. The document-wide work left (instances finding their masters, actions naming
    /// layers) runs against the canvas's document when `resolveInDocument`, for lists that came
    /// from that document, and is dropped otherwise: another document's identifiers would name
    /// unrelated graphics.
    void finishLayerImport(bool resolveInDocument);

    void setImageReference(int identifier, const std::shared_ptr<ImageReference> &image);
    std::shared_ptr<ImageReference> imageReference(int identifier) const;

    /// Work to run once every graphic of the canvas exists (connections, labels, jumps). It is
    /// given the context that runs it, to report its problems to: the graphic may have been
    /// read by a context of its own (see workerCopy()).
    using Resolution = std::function<void(VTModel &, PropertyListImportContext &)>;
    void addDeferredResolution(Resolution resolve);
    /// Runs and clears the deferred work for `model`.
    void resolveDeferred(VTModel &model);
    /// Work to run once every canvas and master canvas of the document exists (jumps to
    /// other canvases, shared layers). Nothing runs it when graphics are read on their own.
    using PortfolioResolution = std::function<void(VTPortfolio &, PropertyListImportContext &)>;
    void addDeferredPortfolioResolution(PortfolioResolution resolve);
    /// Runs and clears the deferred document-wide work.
    void resolveDeferredPortfolio(VTPortfolio &portfolio);

    /// The custom shapes the canvas being read carries with it. Its graphics take their
    /// outline from these before the program-wide registry, so two documents that each carry
    /// a shape of the same name keep their own outlines.
    void setCarriedShapes(const std::vector<std::shared_ptr<const Shape>> &shapes);
    std::shared_ptr<const Shape> carriedShape(const QString &name) const { return m_carriedShapes.value(name); }

    /// Non-fatal problems met while reading; shown to the user one after another.
    void addWarning(const QString &warning);
    const QStringList &warnings() const { return m_warnings; }
    /// The problems as one text for a log, empty when there were none.
    QString errors() const;

    /// Called once for every graphic made from a property list.
    virtual void loadedGraphic(Graphic &graphic, const PlistDictionary &propertyList);
    /// Whether loadedGraphic() is this class's own, which does nothing: graphics may then be
    /// read on other threads, each by a workerCopy().
    bool observesLoadedGraphics() const;

    /// A context for reading graphics on another thread: what this one looks up (version,
    /// canvas, style context, layers, images, carried shapes), none of its warnings or
    /// deferred work. Nothing it reads may change while the copy is in use.
    PropertyListImportContext workerCopy() const;
    /// Takes over the warnings and deferred work of `worker`, after its own.
    void adoptWork(PropertyListImportContext &&worker);

    /// Nesting of groups being read; readers refuse input nested deeper than `maximumNesting`.
    int nesting() const { return m_nesting; }
    bool enterNesting();
    void leaveNesting() { --m_nesting; }
    static constexpr int maximumNesting = 256;

private:
    int m_version = 0;
    VTModel *m_model = nullptr;
    const VSStyleContext *m_styleContext = nullptr;
    std::vector<std::shared_ptr<VTLayer>> m_layersByIndex;
    std::vector<std::shared_ptr<VTLayer>> m_sharedLayersByIndex;
    VTModel *m_layerImportModel = nullptr;
    QHash<int, std::shared_ptr<ImageReference>> m_images;
    std::vector<Resolution> m_deferred;
    std::vector<PortfolioResolution> m_deferredPortfolio;
    QStringList m_warnings;
    QHash<QString, std::shared_ptr<const Shape>> m_carriedShapes;
    int m_nesting = 0;
};

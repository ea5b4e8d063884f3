#include "StencilGraphicSearch.h"

#include "StencilSearchManager.h"
#include "Stencils/Index/StencilIndexLog.h"
#include "Stencils/Index/StencilSearchText.h"

#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/ModelLoading.h>
#include <TavloShapes/FileFormat/PlistKeys.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Graphics/GraphicReferenceBookmark.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Notify/GraphicsChangeQueries.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/Error.h>
#include <Vanta/NotificationCenter.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDebug>
#include <QtCore/QHash>
#include <QtCore/QUuid>

namespace {

/// The version of the property lists the index keeps (as the stencil files wrote them).
constexpr int SearchPropertyListVersion = 17;

/// The same bytes for equal property lists, whatever order their keys came in.
QByteArray identity(const PlistDictionary &plist)
{
    PlistIO::WriteOptions options;
    options.sortKeys = true;
    return PlistIO::write(Plist(plist), PlistIO::Format::Binary, options);
}

/// Gives each graphic loaded into the result canvas the bookmark of the first graphic it stands for.
class SearchModelImportContext : public PropertyListImportContext
{
public:
    SearchModelImportContext(const PlistDictionary &plist, const QHash<QByteArray, std::shared_ptr<const GraphicReferenceBookmark>> &bookmarks)
        : PropertyListImportContext(plist, SearchPropertyListVersion), m_bookmarks(bookmarks)
    {
    }
    void loadedGraphic(Graphic &graphic, const PlistDictionary &propertyList) override
    {
        graphic.setSourceGraphicBookmark(m_bookmarks.value(identity(propertyList)));
    }

private:
    const QHash<QByteArray, std::shared_ptr<const GraphicReferenceBookmark>> &m_bookmarks;
};

} // namespace

/// What a search reads, copied on this object's thread: the worker touches nothing else.
struct StencilGraphicSearch::Request
{
    QString text;
    std::optional<QString> focus;
    int limit = 0;
    quint64 generation = 0;
    /// The reference objects that match, read from their index here.
    std::vector<StencilIndex::GraphicRow> referenceRows;
    ScriptAcceptance accepted;
};

/// What the worker gathered, and the canvas made of it.
struct StencilGraphicSearch::Built
{
    QStringList stencils;
    StencilSearchManager::IndexProblem libraryProblem;
    std::vector<QStringList> sources;
    bool hasMore = false;
    PlistDictionary plist; ///< the result canvas's property list
    QHash<QByteArray, std::shared_ptr<const GraphicReferenceBookmark>> bookmarks;
    std::shared_ptr<VTPortfolio> portfolio;
    std::shared_ptr<VTModel> canvas;
};

/// The result canvas while it is made, a part a turn.
struct StencilGraphicSearch::Building
{
    explicit Building(std::shared_ptr<Built> gathered)
        : built(std::move(gathered)), context(built->plist, built->bookmarks)
    {
        built->portfolio = std::make_shared<VTPortfolio>();
        built->portfolio->disallowNotifications();
        built->canvas = std::make_shared<VTModel>();
        built->canvas->setPortfolio(built->portfolio.get());
        loading.emplace(*built->canvas, built->plist, context);
    }
    std::shared_ptr<Built> built;
    SearchModelImportContext context;
    std::optional<ModelLoading> loading; ///< reads the context and the property list: goes first
};

StencilGraphicSearch::StencilGraphicSearch(std::shared_ptr<VTModel> referenceModel, StencilSearchManager *library,
                                           QObject *parent)
    : QObject(parent), m_referenceModel(std::move(referenceModel)), m_library(library)
{
    m_reader.setMaxThreadCount(1);
    m_buildTurns.setInterval(0);
    connect(&m_buildTurns, &QTimer::timeout, this, &StencilGraphicSearch::continueBuilding);
    m_referencePause.setSingleShot(true);
    m_referencePause.setInterval(250);
    connect(&m_referencePause, &QTimer::timeout, this, [this] {
        reindexReferenceObjects();
        if (m_searching)
            search(m_searchString);
    });
    const std::shared_ptr<VTModel> reference = m_referenceModel.lock();
    if (!reference)
        return;
    m_referenceIndex = std::make_unique<StencilIndex>();
    reindexReferenceObjects();
    VTPortfolio *portfolio = reference->portfolio();
    if (!portfolio || !portfolio->notificationCenter())
        return;
    // Symbols added, removed or changed are indexed again after a pause.
    NotificationCenter *center = portfolio->notificationCenter();
    m_referenceChanges.push_back(center->addObserver(QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification),
                                                     portfolio, [this](const Notification &notification) {
                                                         const std::shared_ptr<VTModel> model = m_referenceModel.lock();
                                                         if (model && GraphicsDidChangeNotificationAffectsModel(notification, *model))
                                                             m_referencePause.start();
                                                     }));
    for (const char *name : {ModelNotifications::ModelAddedGraphicsNotification, ModelNotifications::ModelRemovedGraphicsNotification})
        m_referenceChanges.push_back(center->addObserver(QString::fromLatin1(name), reference.get(),
                                                         [this](const Notification &) { m_referencePause.start(); }));
}

StencilGraphicSearch::~StencilGraphicSearch()
{
    if (m_resultPortfolio)
        m_resultPortfolio->invalidate();
}

void StencilGraphicSearch::reindexReferenceObjects()
{
    const std::shared_ptr<VTModel> reference = m_referenceModel.lock();
    if (!m_referenceIndex || !reference)
        return;
    PropertyListExportContext context(reference->portfolio());
    const PlistDictionary canvas = ModelCoding::propertyListRepresentation(*reference, context);
    if (m_referenceIndex->isOpen()) {
        m_referenceIndex->removeAllCanvases();
        m_referenceIndex->indexCanvas(canvas, 0);
        return;
    }
    m_referenceGraphics.clear();
    for (const StencilIndex::CanvasGraphic &kept : StencilIndex::indexedGraphics(canvas)) {
        StencilIndex::GraphicRow row;
        row.name = kept.graphic.stringValue(PlistKeys::Name);
        row.propertyList = StencilIndex::encodePropertyList(kept.graphic);
        row.hasScript = StencilSearchText::hasScriptAction(kept.graphic);
        m_referenceGraphics.emplace_back(std::move(row), StencilSearchText::fold(kept.text));
    }
}

std::vector<StencilIndex::GraphicRow> StencilGraphicSearch::referenceMatches(const QString &text, int limit) const
{
    if (!m_referenceIndex)
        return {};
    if (m_referenceIndex->isOpen())
        return m_referenceIndex->stencilGraphicsMatching(text, std::nullopt, limit);
    const QStringList words = StencilSearchText::words(text);
    std::vector<StencilIndex::GraphicRow> rows;
    for (const auto &[row, folded] : m_referenceGraphics) {
        if (limit >= 0 && rows.size() >= size_t(limit))
            break;
        if (StencilSearchText::matches(folded, words))
            rows.push_back(row);
    }
    return rows;
}

void StencilGraphicSearch::clearResults()
{
    // Kept alive until the views showing the canvas have let go of it.
    const std::shared_ptr<VTPortfolio> oldPortfolio = std::move(m_resultPortfolio);
    const std::shared_ptr<VTModel> oldCanvas = std::move(m_resultModel);
    m_resultPortfolio.reset();
    m_resultModel.reset();
    m_resultSources.clear();
    m_hasMore = false;
    emit resultsDidChange();
    if (oldPortfolio)
        oldPortfolio->invalidate();
}

void StencilGraphicSearch::showMoreResults()
{
    if (!m_searching)
        return;
    m_limit += m_pageSize;
    search(m_searchString);
}

namespace {

/// Decodes the stored property lists of `rows` (logging those that cannot be read).
std::vector<std::optional<PlistDictionary>> decodedGraphics(const std::vector<StencilIndex::GraphicRow> &rows)
{
    std::vector<std::optional<PlistDictionary>> graphics;
    graphics.reserve(rows.size());
    for (const StencilIndex::GraphicRow &row : rows) {
        if (row.propertyList.isEmpty()) {
            graphics.emplace_back();
            continue;
        }
        QString problem;
        graphics.push_back(StencilIndex::decodePropertyList(row.propertyList, &problem));
        if (!graphics.back())
            qCDebug(lcStencilIndex).noquote() << QStringLiteral("could not resolve properties of %1: %2")
                                                     .arg(row.name.isEmpty() ? QStringLiteral("stencil graphic") : row.name, problem);
    }
    return graphics;
}

} // namespace

void StencilGraphicSearch::search(const QString &text)
{
    if (text != m_searchString)
        m_limit = m_pageSize;
    m_searchString = text;
    // Blanks and tabs alone hold no word: no search, not a search for everything.
    m_searching = !StencilSearchText::words(text).isEmpty();
    const quint64 generation = ++*m_generation;
    // A canvas being made for an earlier search is never shown.
    m_buildTurns.stop();
    m_building.reset();
    if (!m_searching) {
        m_activeSearch = false;
        clearResults();
        return;
    }
    m_activeSearch = true;
    StencilSearchManager *library = m_library ? m_library : &StencilSearchManager::shared();
    auto request = std::make_shared<Request>();
    request->text = text;
    request->focus = m_focusedStencil;
    request->limit = m_limit;
    request->generation = generation;
    // One row more than can be shown tells whether there are more.
    request->referenceRows = referenceMatches(text, m_limit + 1);
    if (m_accepted)
        request->accepted = m_accepted();
    // The rest runs on a worker thread; a keystroke typed meanwhile starts a newer search, and
    // only the newest is shown. A read not started yet is for a text typed over: it is dropped.
    const std::weak_ptr<const bool> alive = m_alive;
    const std::shared_ptr<const std::atomic<quint64>> newest = m_generation;
    m_reader.clear();
    m_reader.start([this, alive, library, request, newest] {
        std::shared_ptr<Built> built = gather(*library, *request, *newest);
        if (!built)
            return;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [this, alive, built, generation = request->generation] {
            if (alive.lock() && generation == *m_generation)
                build(built);
        }, Qt::QueuedConnection);
    });
}

std::shared_ptr<StencilGraphicSearch::Built> StencilGraphicSearch::gather(StencilSearchManager &library, const Request &request,
                                                                          const std::atomic<quint64> &newest)
{
    const auto typedOver = [&] { return newest.load() != request.generation; };
    auto built = std::make_shared<Built>();
    built->stencils = library.stencilURLs(request.text);
    built->libraryProblem = library.indexProblem();
    if (typedOver())
        return nullptr;
    std::vector<StencilIndex::GraphicRow> candidates = request.referenceRows;
    const std::vector<StencilIndex::GraphicRow> libraryRows = library.stencilGraphicsMatching(request.text, request.focus, request.limit + 1);
    if (typedOver())
        return nullptr;
    built->hasMore = candidates.size() > size_t(request.limit) || libraryRows.size() > size_t(request.limit);
    candidates.insert(candidates.end(), libraryRows.begin(), libraryRows.end());
    const std::vector<std::optional<PlistDictionary>> decoded = decodedGraphics(candidates);

    // Whether a stencil's scripts were accepted is asked once a search: the answer reads the file.
    QHash<QString, bool> acceptedStencils;
    const auto isAccepted = [&](const QString &path) {
        if (!request.accepted || path.isEmpty())
            return false;
        auto found = acceptedStencils.constFind(path);
        if (found == acceptedStencils.constEnd())
            found = acceptedStencils.insert(path, request.accepted(path));
        return *found;
    };
    PlistArray graphics;
    PlistArray shapes;
    QHash<QByteArray, size_t> positions;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const StencilIndex::GraphicRow &row = candidates[i];
        if (graphics.size() >= size_t(request.limit)) {
            built->hasMore = true;
            break;
        }
        if (typedOver())
            return nullptr;
        std::optional<PlistDictionary> graphic = decoded[i];
        if (!graphic)
            continue;
        if (row.hasScript && !isAccepted(row.stencilPath))
            graphic = StencilSearchText::withoutScriptActions(*graphic);
        if (row.stencilPath.isEmpty()) {
            // A reference object: no file to come from, never merged.
            graphics.push_back(*graphic);
            built->sources.push_back({});
            continue;
        }
        const QByteArray key = identity(*graphic);
        if (auto found = positions.constFind(key); found != positions.constEnd()) {
            built->sources[*found] << row.stencilPath;
            continue;
        }
        positions.insert(key, graphics.size());
        built->bookmarks.insert(key, GraphicReferenceBookmark::create(row.stencilPath, graphic->integerValue(PlistKeys::UID)));
        built->sources.push_back({row.stencilPath});
        if (graphic->value(PlistKeys::Shape).isString())
            if (std::optional<PlistDictionary> shape = library.loadableShapeProperties(graphic->stringValue(PlistKeys::Shape), row.canvasID))
                shapes.push_back(*shape);
        graphics.push_back(*graphic);
    }
    built->plist = PlistDictionary {{PlistKeys::GraphicsList, graphics},
                                    {PlistKeys::ExportShapes, shapes},
                                    {PlistKeys::CanvasUUID, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()}};
    return built;
}

void StencilGraphicSearch::build(std::shared_ptr<Built> built)
{
    m_building = std::make_unique<Building>(std::move(built));
    continueBuilding();
    if (m_building)
        m_buildTurns.start();
}

void StencilGraphicSearch::continueBuilding()
{
    if (!m_building) {
        m_buildTurns.stop();
        return;
    }
    if (!m_building->loading->isDone()) {
        // The canvas is published in a turn of its own: showing it takes a while too.
        m_building->loading->advance(QDeadlineTimer(BuildSliceMilliseconds));
        return;
    }
    m_buildTurns.stop();
    const std::unique_ptr<Building> building = std::move(m_building);
    Built &built = *building->built;
    Error error;
    if (!building->loading->succeeded(&error))
        qCDebug(lcStencilIndex).noquote() << "Unable to load the matching objects:" << error.localizedDescription();
    built.canvas->setSheetTitle(ResultTitle);
    built.portfolio->insertModel(built.canvas, 0);
    publish(built);
}

void StencilGraphicSearch::publish(Built &built)
{
    // The canvas replaced stays alive until the views showing it have heard of the new one.
    const std::shared_ptr<VTPortfolio> oldPortfolio = m_resultPortfolio;
    const std::shared_ptr<VTModel> oldCanvas = m_resultModel;
    m_resultPortfolio = built.portfolio;
    m_resultModel = built.canvas;
    const bool stencilsChanged = built.stencils != m_stencils;
    m_stencils = built.stencils;
    m_resultSources = built.sources;
    m_libraryProblem = built.libraryProblem;
    m_hasMore = built.hasMore;
    m_activeSearch = false;
    emit resultsDidChange();
    if (stencilsChanged)
        emit stencilsDidChange();
}

#include "StencilGraphicSearch.h"

#include "StencilSearchManager.h"
#include "Stencils/Index/StencilSearchText.h"

#include <TavloShapes/FileFormat/ModelCoding.h>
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

struct StencilGraphicSearch::Built
{
    std::shared_ptr<VTPortfolio> portfolio;
    std::shared_ptr<VTModel> canvas;
    QStringList stencils;
    std::vector<QStringList> sources;
    bool hasMore = false;
};

StencilGraphicSearch::StencilGraphicSearch(std::shared_ptr<VTModel> referenceModel, StencilSearchManager *library,
                                           QObject *parent)
    : QObject(parent), m_referenceModel(std::move(referenceModel)), m_library(library)
{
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
    if (VTPortfolio *portfolio = reference->portfolio(); portfolio && portfolio->notificationCenter())
        m_referenceChanges = portfolio->notificationCenter()->addObserver(
            QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification), portfolio,
            [this](const Notification &notification) {
                const std::shared_ptr<VTModel> model = m_referenceModel.lock();
                if (model && GraphicsDidChangeNotificationAffectsModel(notification, *model))
                    m_referencePause.start();
            });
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
    m_referenceIndex->removeAllCanvases();
    PropertyListExportContext context(reference->portfolio());
    m_referenceIndex->indexCanvas(ModelCoding::propertyListRepresentation(*reference, context), 0);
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

void StencilGraphicSearch::search(const QString &text)
{
    if (text != m_searchString)
        m_limit = m_pageSize;
    m_searchString = text;
    // Blanks and tabs alone hold no word: no search, not a search for everything.
    m_searching = !StencilSearchText::words(text).isEmpty();
    if (!m_searching) {
        clearResults();
        return;
    }
    m_activeSearch = true;
    StencilSearchManager &library = m_library ? *m_library : StencilSearchManager::shared();

    auto built = std::make_shared<Built>();
    built->stencils = library.stencilURLs(text);
    // One row more than can be shown tells whether there are more.
    std::vector<StencilIndex::GraphicRow> candidates;
    if (m_referenceIndex)
        candidates = m_referenceIndex->stencilGraphicsMatching(text, std::nullopt, m_limit + 1);
    std::vector<StencilIndex::GraphicRow> libraryRows = library.stencilGraphicsMatching(text, m_focusedStencil, m_limit + 1);
    built->hasMore = candidates.size() > size_t(m_limit) || libraryRows.size() > size_t(m_limit);
    candidates.insert(candidates.end(), std::make_move_iterator(libraryRows.begin()),
                      std::make_move_iterator(libraryRows.end()));

    PlistArray graphics;
    PlistArray shapes;
    QHash<QByteArray, std::shared_ptr<const GraphicReferenceBookmark>> bookmarks;
    QHash<QByteArray, size_t> positions;
    for (const StencilIndex::GraphicRow &row : candidates) {
        if (graphics.size() >= size_t(m_limit)) {
            built->hasMore = true;
            break;
        }
        if (row.propertyList.isEmpty())
            continue;
        QString problem;
        std::optional<PlistDictionary> graphic = StencilIndex::decodePropertyList(row.propertyList, &problem);
        if (!graphic) {
            qInfo().noquote() << QStringLiteral("could not resolve properties of %1: %2")
                                     .arg(row.name.isEmpty() ? QStringLiteral("stencil graphic") : row.name, problem);
            continue;
        }
        if (row.hasScript && !(m_accepted && !row.stencilPath.isEmpty() && m_accepted(row.stencilPath)))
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
        bookmarks.insert(key, GraphicReferenceBookmark::create(row.stencilPath, graphic->integerValue(PlistKeys::UID)));
        built->sources.push_back({row.stencilPath});
        if (graphic->value(PlistKeys::Shape).isString())
            if (std::optional<PlistDictionary> shape = library.loadableShapeProperties(graphic->stringValue(PlistKeys::Shape), row.canvasID))
                shapes.push_back(*shape);
        graphics.push_back(*graphic);
    }

    built->portfolio = std::make_shared<VTPortfolio>();
    built->portfolio->disallowNotifications();
    built->canvas = std::make_shared<VTModel>();
    built->canvas->setPortfolio(built->portfolio.get());
    const PlistDictionary plist {{PlistKeys::GraphicsList, graphics},
                                 {PlistKeys::ExportShapes, shapes},
                                 {PlistKeys::CanvasUUID, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()}};
    SearchModelImportContext context(plist, bookmarks);
    Error error;
    if (!ModelCoding::loadPropertyListRepresentation(*built->canvas, plist, context, &error))
        qInfo().noquote() << "Unable to load the matching objects:" << error.localizedDescription();
    built->canvas->setSheetTitle(ResultTitle);
    built->portfolio->insertModel(built->canvas, 0);
    QMetaObject::invokeMethod(this, [this, built] { publish(built); }, Qt::QueuedConnection);
}

void StencilGraphicSearch::publish(std::shared_ptr<Built> built)
{
    // The canvas replaced stays alive until the views showing it have heard of the new one.
    const std::shared_ptr<VTPortfolio> oldPortfolio = m_resultPortfolio;
    const std::shared_ptr<VTModel> oldCanvas = m_resultModel;
    m_resultPortfolio = built->portfolio;
    m_resultModel = built->canvas;
    m_stencils = built->stencils;
    m_resultSources = built->sources;
    m_hasMore = built->hasMore;
    m_activeSearch = false;
    emit resultsDidChange();
}

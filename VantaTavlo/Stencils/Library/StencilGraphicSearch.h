#pragma once
// A window's search of the stencil library: the graphics whose text holds every word typed,
// shown as one canvas titled "Matching Objects".
//
// A search asks the window's reference objects (a private index rebuilt a quarter second after
// they change) and the library index, reference objects first, then the library by stencil path
// and canvas name. Without SQLite, which every index needs, the reference objects are read one by
// one instead, so they are still found; what keeps the library index from answering is published
// with the results (libraryProblem()). Graphics with identical property lists become one result
// that keeps where each of them came from; the first is its source bookmark. Results are capped (hasMoreResults() then
// says so, and showMoreResults() raises the cap). Script actions are taken out of results whose
// stencil's scripts the user has not accepted, so a found graphic never brings a script into a
// document unasked.
//
// Text of blanks and tabs only is no search: it clears the results as an empty text does.
// A search reads the reference objects' index on this object's thread (it is rebuilt here), then
// a worker thread does the rest on copies: it reads the library index, decodes the graphics,
// merges identical ones, takes out the scripts nobody accepted and finds the shapes they use.
// Only the result canvas is made from that on this object's thread (making graphics reads the
// program's registries of shapes and line ends, which change on this thread), a few graphics a
// turn of the event loop so that typing goes on meanwhile, and published (resultsDidChange())
// in the turn after. A search started
// before the last one was published replaces it: a worker whose search was typed over stops,
// a canvas being made for it is dropped, and only the newest is published.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "StencilSearchManager.h"
#include "Stencils/Index/StencilIndex.h"

#include <Vanta/NotificationToken.h>

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class VTModel;
class VTPortfolio;

class VANTATAVLOAPP_EXPORT StencilGraphicSearch : public QObject
{
    Q_OBJECT

public:
    static inline const QString ResultTitle = QStringLiteral("Matching Objects");
    /// The results shown at first and added by each showMoreResults().
    static constexpr int ResultPageSize = 200;
    /// How long one turn of the event loop makes graphics of the result canvas at most (one
    /// graphic at least).
    static constexpr int BuildSliceMilliseconds = 4;

    /// `referenceModel` may be null. `library` null is the application's manager.
    explicit StencilGraphicSearch(std::shared_ptr<VTModel> referenceModel, StencilSearchManager *library = nullptr,
                                  QObject *parent = nullptr);
    ~StencilGraphicSearch() override;

    /// Whether the user accepted the script actions of the stencil at `path`: asked on the
    /// worker thread, so it answers from copies (see StencilScriptTrust::acceptance()).
    using ScriptAcceptance = std::function<bool(const QString &path)>;
    /// What the user has accepted, asked on this object's thread as each search starts. Unset,
    /// no stencil's scripts are accepted.
    void setScriptAcceptance(std::function<ScriptAcceptance()> current) { m_accepted = std::move(current); }

    void search(const QString &text);
    /// Runs the last search again with room for another page of results.
    void showMoreResults();
    /// How many results a page holds: the first shown for a text, and each "more" adds one
    /// (ResultPageSize unless set; benchmarks measure others).
    int resultPageSize() const { return m_pageSize; }
    void setResultPageSize(int size) { m_limit = m_pageSize = std::max(1, size); }

    const QString &searchString() const { return m_searchString; }
    bool isSearching() const { return m_searching; }
    void setSearching(bool searching) { m_searching = searching; }
    /// A search has run and its results are not published yet.
    bool isActiveSearch() const { return m_activeSearch; }
    /// The stencil files whose names hold every word of the last published search.
    const QStringList &stencils() const { return m_stencils; }
    /// Restricts library matches to one stencil file (a stencil shown on its own).
    const std::optional<QString> &focusedStencil() const { return m_focusedStencil; }
    void setFocusedStencil(const std::optional<QString> &path) { m_focusedStencil = path; }

    VTModel *searchResultModel() const { return m_resultModel.get(); }
    VTPortfolio *searchResultPortfolio() const { return m_resultPortfolio.get(); }
    /// Whether more graphics matched than the published canvas holds.
    bool hasMoreResults() const { return m_hasMore; }
    /// Where each result of the published canvas came from, by result position: the source
    /// files of every identical graphic.
    const std::vector<QStringList> &resultSources() const { return m_resultSources; }
    /// What kept the library index from answering the published search fully (none: nothing).
    const StencilSearchManager::IndexProblem &libraryProblem() const { return m_libraryProblem; }

    /// Re-indexes the reference objects now (after they changed).
    void reindexReferenceObjects();

signals:
    void resultsDidChange();
    /// The stencils whose names match changed (the same ones in the same order tell nobody).
    void stencilsDidChange();

private:
    struct Request;
    struct Built;
    /// What `request` finds, on the worker thread; null once a newer search than the request's
    /// started (`newest` holds the newest's generation).
    static std::shared_ptr<Built> gather(StencilSearchManager &library, const Request &request,
                                         const std::atomic<quint64> &newest);
    struct Building;
    /// Starts making the result canvas of what was gathered.
    void build(std::shared_ptr<Built> built);
    /// Makes a few more graphics of the result canvas, or publishes it once it is made.
    void continueBuilding();
    void publish(Built &built);
    void clearResults();
    /// The reference objects that hold every word of `text`, at most `limit`, in canvas order.
    std::vector<StencilIndex::GraphicRow> referenceMatches(const QString &text, int limit) const;

    std::weak_ptr<VTModel> m_referenceModel; ///< the document owns it
    StencilSearchManager *m_library;
    std::unique_ptr<StencilIndex> m_referenceIndex;
    /// The reference objects, each with its folded text, while their index cannot open.
    std::vector<std::pair<StencilIndex::GraphicRow, QString>> m_referenceGraphics;
    std::vector<NotificationToken> m_referenceChanges;
    QTimer m_referencePause;
    std::function<ScriptAcceptance()> m_accepted;

    QString m_searchString;
    bool m_searching = false;
    bool m_activeSearch = false;
    int m_pageSize = ResultPageSize;
    int m_limit = ResultPageSize;
    std::optional<QString> m_focusedStencil;
    QStringList m_stencils;
    std::shared_ptr<VTPortfolio> m_resultPortfolio;
    std::shared_ptr<VTModel> m_resultModel;
    std::vector<QStringList> m_resultSources;
    bool m_hasMore = false;
    StencilSearchManager::IndexProblem m_libraryProblem;
    /// The generation of the newest search; older answers are dropped, older workers stop.
    std::shared_ptr<std::atomic<quint64>> m_generation = std::make_shared<std::atomic<quint64>>(0);
    /// The result canvas being made for the newest search, and the turns it is made in.
    std::unique_ptr<Building> m_building;
    QTimer m_buildTurns;
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true); ///< for answers arriving late
    QThreadPool m_reader; ///< one library read at a time; let go of (waited for) first
};

// vantatavlo-stencil-index-bench FILES GRAPHICS: writes FILES generated stencil files of GRAPHICS
// named shapes each (words from a fixed list, fixed seed) and measures the stencil index on them:
// the cold build (time, peak memory, database size), a warm pass over the unchanged files, the
// p50 and p95 of searches, the time to make the result canvas of 10 to 10,000 results, and the
// longest the main thread went unserved while the cold build ran. Then, as the palette does it in
// a private home: reading and watching the stencil folder (on the main thread), and words typed
// letter by letter into the palette's search until the palette's data holds their results (end to
// end, with some stencils whose script actions were accepted among the results), with the longest
// main-thread stall meanwhile. Last, as a person types: words typed letter by letter into the
// search field of a window's stencil browser (shown offscreen), a letter every 120 ms, and the
// longest the main thread went unserved from the first letter until the results showed, beside
// the longest it went unserved while idle (the machine's own noise); and each word backspaced
// letter by letter to empty, with the longest the main thread went unserved until the library
// showed again; the same once more with the user's folder of stencils listed in the outline (its
// section expanded). From the typing into the palette's search on, a thread keeps the disk of
// the bench's home busy (large writes, each synced to the disk), as another program would: a
// main thread that waits for the disk shows it in the stalls. The last line is the summary.

#include "Documents/ResourceFolders.h"
#include "Stencils/Library/StencilGraphicSearch.h"
#include "Stencils/Library/StencilResourceManager.h"
#include "Stencils/Library/StencilScriptTrust.h"
#include "Stencils/Library/StencilSearchManager.h"
#include "Stencils/Library/StencilDomain.h"
#include "Stencils/Library/StencilViewData.h"
#include "Stencils/Outline/StencilOutlineView.h"
#include "Stencils/StencilViewDataSource.h"
#include "Stencils/StencilViews.h"
#include "Window/WindowStencilViews.h"

#include "bench/support/BusyDisk.h"

#include <TavloUI/Sidebar/PaletteNSOutlineView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <TavloShapes/Model/VTModel.h>

#include <Vanta/Plist.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <sys/resource.h>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <random>
#include <utility>

namespace {

const char *const Words[] = {"server", "router", "process", "decision", "database", "arrow", "cloud", "actor",
                             "note", "label", "pump", "valve", "gear", "window", "door", "table", "chart", "axis",
                             "café", "naïve", "switch", "cable", "firewall", "storage", "queue", "topic"};
constexpr size_t WordCount = sizeof(Words) / sizeof(Words[0]);

QString rtf(const QString &text)
{
    return QStringLiteral("{\\rtf1\\ansi{\\fonttbl\\f0\\fnil;}\\f0 %1}").arg(text);
}

/// Every `ScriptEvery`th file has one graphic whose action runs a script.
constexpr int ScriptEvery = 10;

QString stencilPath(const QString &folder, int index)
{
    return QDir(folder).filePath(QStringLiteral("Stencil %1.tstencil").arg(index, 5, 10, QLatin1Char('0')));
}

void writeStencils(const QString &folder, int files, int graphics)
{
    std::mt19937 random(20261228);
    std::uniform_int_distribution<size_t> word(0, WordCount - 1);
    for (int f = 0; f < files; ++f) {
        PlistArray list;
        for (int g = 0; g < graphics; ++g) {
            const QString name = QStringLiteral("%1 %2").arg(QString::fromUtf8(Words[word(random)]), QString::fromUtf8(Words[word(random)]));
            PlistDictionary graphic {
                {QStringLiteral("Class"), QStringLiteral("ShapedGraphic")},
                {QStringLiteral("ID"), qint64(g + 1)},
                {QStringLiteral("Bounds"), QStringLiteral("{{%1, 10}, {40, 30}}").arg(50 * g)},
                {QStringLiteral("Name"), name},
                {QStringLiteral("Notes"), rtf(QStringLiteral("A %1 for the %2 diagram").arg(QString::fromUtf8(Words[word(random)]),
                                                                                           QString::fromUtf8(Words[word(random)])))}};
            if (f % ScriptEvery == 0 && g == 0)
                graphic.insert(QStringLiteral("Link"), PlistDictionary {{QStringLiteral("LinkType"), qint64(1)},
                                                                        {QStringLiteral("Script"), QStringLiteral("beep")}});
            list.push_back(Plist(graphic));
        }
        const PlistDictionary document {{QStringLiteral("Sheets"),
                                         PlistArray {Plist(PlistDictionary {{QStringLiteral("SheetTitle"), QStringLiteral("Sheet")},
                                                                            {QStringLiteral("GraphicsList"), list}})}}};
        QFile file(stencilPath(folder, f));
        if (file.open(QIODevice::WriteOnly))
            file.write(PlistIO::write(Plist(document), PlistIO::Format::Binary));
    }
}

double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

long peakKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

/// Waits, serving the main thread, until `done` holds (at most ten seconds).
template<typename Done>
bool serveUntil(QApplication &application, Done done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > 10000)
            return false;
        application.processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // A private home: the palette's stencil folder, index and settings are the bench's own.
    QTemporaryDir scratch;
    for (const char *variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        qputenv(variable, scratch.filePath(QString::fromLatin1(variable)).toUtf8());
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("vantaworks"));
    QCoreApplication::setApplicationName(QStringLiteral("VantaTavlo"));
    const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
    const int graphics = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    const QString folder = ResourceFolders::stencilsURL();
    QDir().mkpath(folder);
    writeStencils(folder, files, graphics);
    const QString indexPath = scratch.filePath(QStringLiteral("StencilIndex.sqlite3"));
    const std::vector<StencilSearchManager::Source> sources {
        {QStringLiteral("local"), {StencilResourceManager::readFolder(folder, StencilResourceManager::MiscellaneousFolderName, true)}}};

    StencilSearchManager manager(indexPath);
    // The main thread's longest wait while the writer thread indexes.
    QElapsedTimer sinceTick;
    double longestStall = 0;
    QTimer ticks;
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longestStall = std::max(longestStall, milliseconds(sinceTick));
        sinceTick.restart();
    });
    QElapsedTimer cold;
    cold.start();
    manager.updateIndex(sources);
    sinceTick.start();
    ticks.start();
    bool idle = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (manager.waitUntilIdle(0))
            idle = true;
    });
    poll.start(5);
    while (!idle)
        application.processEvents(QEventLoop::AllEvents, 5);
    ticks.stop();
    poll.stop();
    const double coldMs = milliseconds(cold);
    const qint64 size = QFileInfo(indexPath).size() + QFileInfo(indexPath + QStringLiteral("-wal")).size();

    QElapsedTimer warm;
    warm.start();
    manager.updateIndex(sources);
    manager.waitUntilIdle();
    const double warmMs = milliseconds(warm);

    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> word(0, WordCount - 1);
    std::vector<double> latencies;
    for (int i = 0; i < 200; ++i) {
        QString text = QString::fromUtf8(Words[word(random)]);
        for (int extra = 0; extra < i % 3; ++extra)
            text += QLatin1Char(' ') + QString::fromUtf8(Words[word(random)]).left(3);
        QElapsedTimer query;
        query.start();
        manager.stencilGraphicsMatching(text, std::nullopt, StencilGraphicSearch::ResultPageSize + 1);
        latencies.push_back(milliseconds(query));
    }
    std::sort(latencies.begin(), latencies.end());
    const double p50 = latencies[latencies.size() / 2];
    const double p95 = latencies[latencies.size() * 95 / 100];

    std::printf("cold: %d files, %d graphics in %.0f ms, peak %ld KB, database %lld KB\n", files, files * graphics, coldMs,
                peakKilobytes(), static_cast<long long>(size / 1024));
    std::printf("warm pass: %.0f ms\nquery: p50 %.2f ms, p95 %.2f ms (goal: p95 within 30 ms)\n", warmMs, p50, p95);
    for (int count : {10, 100, 1000, 10000}) {
        StencilGraphicSearch search(nullptr, &manager);
        search.setResultPageSize(count);
        QElapsedTimer build;
        build.start();
        search.search(QStringLiteral("a"));
        while (search.isActiveSearch())
            application.processEvents();
        const size_t made = search.searchResultModel() ? search.searchResultModel()->graphics().size() : 0;
        std::printf("materialise: %zu results in %.0f ms\n", made, milliseconds(build));
    }
    std::printf("main thread: longest stall %.1f ms while indexing\n", longestStall);
    const double indexingStall = longestStall;

    // The palette's own path. Reading and watching the folder, as at start-up and after each change.
    QElapsedTimer reload;
    reload.start();
    StencilResourceManager::shared().reload();
    const double firstReloadMs = milliseconds(reload);
    // After a change: the same files, their watches kept.
    reload.restart();
    StencilResourceManager::shared().reload();
    const double reloadMs = milliseconds(reload);
    std::printf("library reload: %d files read and watched in %.0f ms, read again after a change in %.0f ms (main thread)\n",
                files, firstReloadMs, reloadMs);
    for (int f = 0; f < files; f += ScriptEvery)
        StencilScriptTrust::accept(stencilPath(folder, f));
    // Everything from here on waits behind other writes whenever it waits for the disk.
    const BusyDisk busyDisk(scratch.path());
    StencilViewDataSource source(nullptr, nullptr, nullptr);
    StencilGraphicSearch &search = source.stencilGraphicSearch();
    search.search(QStringLiteral("warm"));
    StencilSearchManager::shared().waitUntilIdle();
    std::vector<double> typed;
    size_t shown = 0;
    double typingStall = 0;
    const auto shows = [&](const QString &text) {
        const std::vector<StencilViewDataSource::ViewDataPtr> &data = source.stencilData();
        return search.searchString() == text && !search.isActiveSearch() && !data.empty() && search.searchResultModel()
               && !data.front()->filteredModels().empty() && data.front()->filteredModels().front().get() == search.searchResultModel();
    };
    for (int i = 0; i < 40; ++i) {
        const QString typedWord = QString::fromUtf8(Words[word(random)]);
        longestStall = 0;
        sinceTick.restart();
        ticks.start();
        // As the search field does on each change of its text.
        for (int letters = 1; letters <= typedWord.size(); ++letters) {
            search.search(typedWord.left(letters));
            source.setDisplaySearchResults(true);
            source.setSelectedStencils({StencilSelection(StencilDomain::search, std::nullopt)});
            application.processEvents();
        }
        QElapsedTimer lastKey;
        lastKey.start();
        if (!serveUntil(application, [&] { return shows(typedWord); }))
            std::printf("typed \"%s\": results not shown within 10 s\n", qPrintable(typedWord));
        typed.push_back(milliseconds(lastKey));
        shown += search.searchResultModel() ? search.searchResultModel()->graphics().size() : 0;
        ticks.stop();
        typingStall = std::max(typingStall, longestStall);
        search.search(QString());
        source.setDisplaySearchResults(false);
        application.processEvents();
    }
    std::sort(typed.begin(), typed.end());
    const double typedP50 = typed[typed.size() / 2];
    const double typedP95 = typed[typed.size() * 95 / 100];
    std::printf("typed word to results shown (%zu results a word on average): p50 %.1f ms, p95 %.1f ms (goal: p95 within "
                "30 ms); longest main-thread stall while typing %.1f ms (goal: none over 16 ms)\n",
                shown / typed.size(), typedP50, typedP95, typingStall);

    // Typed into the search field of a window's stencil browser, as a person types.
    GraphDocument document;
    VTModel *canvas = nullptr;
    VFWithoutUndo(document.undoManager(), [&] { canvas = document.portfolio()->addModel(); });
    const std::shared_ptr<TavloViewModel> viewModel = TavloViewModel::make();
    viewModel->portfolio.set(document.portfolio());
    viewModel->setCurrentModel(canvas);
    viewModel->stencilViewDataSource.set(WindowStencilViews::makeWindowDataSource(*viewModel));
    std::unique_ptr<QWidget> shownBrowser(WindowStencilViews::stencilBrowserView(viewModel));
    auto *browser = qobject_cast<StencilBrowser *>(shownBrowser.get());
    if (!browser) {
        std::printf("no stencil browser\n");
        return 1;
    }
    browser->resize(280, 900);
    browser->show();
    QLineEdit *field = browser->searchField();
    field->setFocus();
    auto &palette = dynamic_cast<StencilViewDataSource &>(*viewModel->stencilViewDataSource.get());
    StencilGraphicSearch &paletteSearch = palette.stencilGraphicSearch();
    const auto paletteShows = [&](const QString &text) {
        const std::vector<StencilViewDataSource::ViewDataPtr> &data = palette.stencilData();
        return paletteSearch.searchString() == text && !paletteSearch.isActiveSearch() && !data.empty()
               && paletteSearch.searchResultModel() && !data.front()->filteredModels().empty()
               && data.front()->filteredModels().front().get() == paletteSearch.searchResultModel();
    };
    // Serves the main thread for `msecs`, or until `done` holds.
    const auto serveFor = [&](int msecs, const std::function<bool()> &done) {
        QElapsedTimer served;
        served.start();
        while (served.elapsed() < msecs && !(done && done()))
            application.processEvents(QEventLoop::AllEvents, 1);
    };
    serveFor(500, {});
    longestStall = 0;
    sinceTick.restart();
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.start();
    serveFor(2000, {});
    const double idleStall = longestStall;
    // Types `text` letter by letter, waits for its results, then backspaces it to empty and waits
    // for the library: the longest stalls of the typing and of the clear.
    const auto typeThenClear = [&](const QString &text) {
        field->clear();
        serveFor(300, {});
        longestStall = 0;
        sinceTick.restart();
        for (const QChar letter : text) {
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent key(type, 0, Qt::NoModifier, QString(letter));
                QApplication::sendEvent(field, &key);
            }
            serveFor(120, {});
        }
        serveFor(10000, [&] { return paletteShows(text); });
        if (!paletteShows(text))
            std::printf("typed \"%s\" into the search field: results not shown within 10 s\n", qPrintable(text));
        // The grid draws the results it shows.
        serveFor(300, {});
        const double typing = longestStall;
        longestStall = 0;
        sinceTick.restart();
        while (!field->text().isEmpty()) {
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent key(type, Qt::Key_Backspace, Qt::NoModifier);
                QApplication::sendEvent(field, &key);
            }
            serveFor(120, {});
        }
        serveFor(10000, [&] { return !palette.displaySearchResults() && !paletteSearch.isActiveSearch(); });
        serveFor(300, {});
        std::printf("typed \"%s\" into the search field: longest main-thread stall %.1f ms; backspaced to empty: %.1f ms\n",
                    qPrintable(text), typing, longestStall);
        return std::pair(typing, longestStall);
    };
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    // `count` words typed then cleared: the longest stalls of each typing and of each clear.
    const auto typeWords = [&](int count) {
        std::pair<std::vector<double>, std::vector<double>> stalls;
        for (int i = 0; i < count; ++i) {
            QString text = QString::fromUtf8(Words[word(random)]);
            if (i % 4 == 3)
                text += QLatin1Char(' ') + QString::fromUtf8(Words[word(random)]).left(3);
            const auto [typing, clearing] = typeThenClear(text);
            stalls.first.push_back(typing);
            stalls.second.push_back(clearing);
        }
        return stalls;
    };
    const auto [wordStalls, clearStalls] = typeWords(20);
    // Again with the user's folder listed, its section expanded as a person keeps it open.
    PaletteNSOutlineView *outlineView = browser->outline()->outlineView();
    QAbstractItemModel *tree = outlineView->model();
    for (int row = 0; row < tree->rowCount(); ++row)
        if (tree->index(row, 0).data().toString() == StencilDomains::title(StencilDomain::local))
            outlineView->expand(tree->index(row, 0));
    serveFor(500, {});
    const auto [listedWordStalls, listedClearStalls] = typeWords(8);
    ticks.stop();
    const double fieldStall = *std::max_element(wordStalls.begin(), wordStalls.end());
    const double clearStall = *std::max_element(clearStalls.begin(), clearStalls.end());
    const double listedClearStall = *std::max_element(listedClearStalls.begin(), listedClearStalls.end());
    std::printf("typed into the browser's search field (%zu words, a letter every 120 ms): longest main-thread stall %.1f ms, "
                "median of the words' longest %.1f ms (goal: none over 16 ms; idle, the machine alone: %.1f ms)\n",
                wordStalls.size(), fieldStall, median(wordStalls), idleStall);
    std::printf("cleared the browser's search field (each word backspaced to empty, a letter every 120 ms, until the library "
                "shows again): longest main-thread stall %.1f ms, median of the clears' longest %.1f ms (goal: none over 16 ms)\n",
                clearStall, median(clearStalls));
    std::printf("with the %d stencils of the user's folder listed (its section expanded, %zu words): typing longest %.1f ms, "
                "median %.1f ms; clearing longest %.1f ms, median %.1f ms (goal: none over 16 ms)\n",
                files, listedWordStalls.size(), *std::max_element(listedWordStalls.begin(), listedWordStalls.end()),
                median(listedWordStalls), listedClearStall, median(listedClearStalls));
    const double listedStall = std::max(*std::max_element(listedWordStalls.begin(), listedWordStalls.end()), listedClearStall);
    std::printf("disk kept busy meanwhile: %.0f MiB written and synced, %.0f MiB/s\n", busyDisk.mebibytes(),
                busyDisk.mebibytesPerSecond());
    std::printf("stencil-index: warm %.0f ms, query p95 %.2f ms (goal 30), stall %.1f ms, reload %.0f ms, typed p95 %.1f ms "
                "(goal 30), on a busy disk: search field stall %.1f ms, search field clear stall %.1f ms, with the folder "
                "listed %.1f ms (goal: none over 16 ms)\n",
                warmMs, p95, indexingStall, reloadMs, typedP95, fieldStall, clearStall, listedStall);
    return 0;
}

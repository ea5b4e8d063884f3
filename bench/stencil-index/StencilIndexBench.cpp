// vantatavlo-stencil-index-bench FILES GRAPHICS: writes FILES generated stencil files of GRAPHICS
// named shapes each (words from a fixed list, fixed seed) and measures the stencil index on them:
// the cold build (time, peak memory, database size), a warm pass over the unchanged files, the
// p50 and p95 of searches, the time to make the result canvas of 10 to 10,000 results, and the
// longest the main thread went unserved while the cold build ran. The last line is the summary.

#include "Stencils/Library/StencilGraphicSearch.h"
#include "Stencils/Library/StencilResourceManager.h"
#include "Stencils/Library/StencilSearchManager.h"

#include <TavloShapes/Model/VTModel.h>

#include <Vanta/Plist.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

const char *const Words[] = {"server", "router", "process", "decision", "database", "arrow", "cloud", "actor",
                             "note", "label", "pump", "valve", "gear", "window", "door", "table", "chart", "axis",
                             "café", "naïve", "switch", "cable", "firewall", "storage", "queue", "topic"};
constexpr size_t WordCount = sizeof(Words) / sizeof(Words[0]);

QString rtf(const QString &text)
{
    return QStringLiteral("{\\rtf1\\ansi{\\fonttbl\\f0\\fnil;}\\f0 %1}").arg(text);
}

void writeStencils(const QString &folder, int files, int graphics)
{
    std::mt19937 random(20261228);
    std::uniform_int_distribution<size_t> word(0, WordCount - 1);
    for (int f = 0; f < files; ++f) {
        PlistArray list;
        for (int g = 0; g < graphics; ++g) {
            const QString name = QStringLiteral("%1 %2").arg(QString::fromUtf8(Words[word(random)]), QString::fromUtf8(Words[word(random)]));
            list.push_back(Plist(PlistDictionary {
                {QStringLiteral("Class"), QStringLiteral("ShapedGraphic")},
                {QStringLiteral("ID"), qint64(g + 1)},
                {QStringLiteral("Bounds"), QStringLiteral("{{%1, 10}, {40, 30}}").arg(50 * g)},
                {QStringLiteral("Name"), name},
                {QStringLiteral("Notes"), rtf(QStringLiteral("A %1 for the %2 diagram").arg(QString::fromUtf8(Words[word(random)]),
                                                                                           QString::fromUtf8(Words[word(random)])))}}));
        }
        const PlistDictionary document {{QStringLiteral("Sheets"),
                                         PlistArray {Plist(PlistDictionary {{QStringLiteral("SheetTitle"), QStringLiteral("Sheet")},
                                                                            {QStringLiteral("GraphicsList"), list}})}}};
        QFile file(QDir(folder).filePath(QStringLiteral("Stencil %1.tstencil").arg(f, 5, 10, QLatin1Char('0'))));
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

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
    const int graphics = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    QTemporaryDir scratch;
    const QString folder = scratch.filePath(QStringLiteral("stencils"));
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
    std::printf("warm pass: %.0f ms\nquery: p50 %.2f ms, p95 %.2f ms\n", warmMs, p50, p95);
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
    std::printf("stencil-index: warm %.0f ms, query p95 %.2f ms, stall %.1f ms\n", warmMs, p95, longestStall);
    return 0;
}

// The DOT import through the plug-in, as the application runs it (the import-probe program):
// every graph graphviz-doc ships imports with Graphviz's node and edge counts, and the "dot"
// layout puts nodes where Graphviz's dot puts them.

#include "support/GraphvizExamples.h"
#include "support/ImportProbe.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

using namespace GraphvizExamples;

namespace {

/// The graphviz-doc graphs as plain files the probe can open (gzipped ones unpacked).
struct ExampleFiles
{
    QTemporaryDir folder;
    QStringList paths;
};

const ExampleFiles &exampleFiles()
{
    static ExampleFiles files = [] {
        ExampleFiles made;
        for (const QString &packaged : packagedGraphs()) {
            QString name = QFileInfo(packaged).fileName();
            if (name.endsWith(u".gz"))
                name.chop(3);
            const QString path = made.folder.filePath(name);
            QFile out(path);
            if (out.open(QIODevice::WriteOnly) && out.write(readGraph(packaged)) > 0)
                made.paths.append(path);
        }
        return made;
    }();
    return files;
}

QString classOf(const Plist &graphic)
{
    return graphic.toDictionary().stringValue(u"Class");
}

/// What the probe listed, read as DOT nodes and lines.
struct ImportedGraph
{
    /// Record nodes count once (their table), cluster backgrounds and the graph label not at all.
    QList<int> nodes;
    int lines = 0;
    bool hasClusters = false;
    bool hasRecords = false;
};

ImportedGraph readImported(const PlistArray &graphics)
{
    ImportedGraph graph;
    QSet<qint64> backgrounds;
    for (const Plist &graphic : graphics) {
        if (classOf(graphic) == u"Subgraph")
            backgrounds.insert(graphic.toDictionary().integerValue(u"Background", -1));
    }
    for (int i = 0; i < int(graphics.size()); ++i) {
        const PlistDictionary &entry = graphics[size_t(i)].toDictionary();
        const QString kind = classOf(graphics[size_t(i)]);
        const qint64 parent = entry.integerValue(u"Parent", -1);
        const bool inTable = parent >= 0 && classOf(graphics.at(size_t(parent))) == u"TableGroup";
        if (kind == u"LineGraphic") {
            ++graph.lines;
        } else if (kind == u"Subgraph") {
            graph.hasClusters = true;
        } else if ((kind == u"ShapedGraphic" || kind == u"TableGroup") && !inTable && !backgrounds.contains(i)
                   && !entry.boolValue(u"Locked")) {
            graph.nodes.append(i);
            graph.hasRecords |= kind == u"TableGroup";
        }
    }
    return graph;
}

/// Our node for each of dot's nodes, found by the text it shows. When the texts do not tell
/// the nodes apart, a graph without clusters pairs them in file order (both keep it); else
/// the answer is empty.
QList<int> pairWithDot(const ImportedGraph &imported, const PlistArray &graphics, const QList<PlainNode> &dot)
{
    const QList<int> inOrder = imported.hasClusters || imported.nodes.size() != dot.size() ? QList<int>() : imported.nodes;
    QHash<QString, int> byText;
    for (int index : imported.nodes) {
        const QString text = graphics.at(size_t(index)).toDictionary().stringValue(u"Text");
        if (byText.contains(text))
            return inOrder;
        byText.insert(text, index);
    }
    QList<int> paired;
    for (const PlainNode &node : dot) {
        const auto found = byText.constFind(node.label);
        if (found == byText.cend())
            return inOrder;
        paired.append(*found);
    }
    return paired;
}

/// Why node positions cannot be held against dot's, or empty when they can.
QString whyNotComparable(const ImportedGraph &imported, const PlistArray &graphics, const QList<PlainNode> &dot,
                         const QList<int> &paired)
{
    if (imported.hasRecords)
        return QStringLiteral("record nodes");
    if (imported.nodes.size() != dot.size())
        return QStringLiteral("node counts differ");
    if (paired.isEmpty())
        return QStringLiteral("node texts do not tell the nodes apart");
    for (qsizetype i = 0; i < dot.size(); ++i) {
        const QSizeF ours = ImportProbe::bounds(graphics.at(size_t(paired[i]))).size();
        if (std::abs(ours.width() - dot[i].size.width()) > 0.5 || std::abs(ours.height() - dot[i].size.height()) > 0.5)
            return QStringLiteral("node sizes differ (%1: ours %2 x %3, dot %4 x %5)")
                .arg(dot[i].name)
                .arg(ours.width())
                .arg(ours.height())
                .arg(dot[i].size.width())
                .arg(dot[i].size.height());
    }
    return {};
}

/// The largest distance, on either axis, between our node centres and dot's once both are
/// moved so that their mean centres meet (the canvas origin of a layout is ours to choose).
double largestPositionError(const PlistArray &graphics, const QList<PlainNode> &dot, const QList<int> &paired)
{
    QList<QPointF> ours;
    QPointF offset;
    for (qsizetype i = 0; i < dot.size(); ++i) {
        ours.append(ImportProbe::bounds(graphics.at(size_t(paired[i]))).center());
        offset += dot[i].center - ours.last();
    }
    offset /= double(dot.size());
    double largest = 0;
    for (qsizetype i = 0; i < dot.size(); ++i) {
        const QPointF error = dot[i].center - ours[i] - offset;
        largest = std::max({largest, std::abs(error.x()), std::abs(error.y())});
    }
    return largest;
}

class DotImportExamples : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (exampleFiles().paths.isEmpty())
            GTEST_SKIP() << "graphviz-doc is not installed";
        if (!haveProgram(QStringLiteral("gc")) || !haveProgram(QStringLiteral("dot")))
            GTEST_SKIP() << "Graphviz's gc and dot are not installed";
    }
};

} // namespace

TEST_F(DotImportExamples, EveryPackagedGraphImportsWithGraphvizCounts)
{
    for (const QString &path : exampleFiles().paths) {
        SCOPED_TRACE(path.toStdString());
        const ImportProbe::Result result = ImportProbe::run(path);
        ASSERT_EQ(result.exitCode, 0) << result.errorOutput.toStdString();
        const ImportedGraph imported = readImported(ImportProbe::graphics(result.document));
        const auto expected = graphvizCounts(readGraph(path));
        ASSERT_TRUE(expected.has_value());
        EXPECT_EQ(imported.nodes.size(), expected->first);
        EXPECT_EQ(imported.lines, expected->second);
    }
}

// Graphviz draws every edge above the cluster backgrounds (clust4.gv's edges into "process #1"
// among them): in the probe's list, front-most first, no top-level line comes after a cluster.
TEST_F(DotImportExamples, LinesLieInFrontOfClusters)
{
    int graphsWithClusters = 0;
    for (const QString &path : exampleFiles().paths) {
        SCOPED_TRACE(path.toStdString());
        const ImportProbe::Result result = ImportProbe::run(path);
        ASSERT_EQ(result.exitCode, 0) << result.errorOutput.toStdString();
        bool clusterSeen = false;
        for (const Plist &graphic : ImportProbe::graphics(result.document)) {
            if (graphic.toDictionary().integerValue(u"Parent") != -1)
                continue; // members keep their order within their cluster
            if (classOf(graphic) == u"Subgraph") {
                clusterSeen = true;
            } else if (classOf(graphic) == u"LineGraphic") {
                EXPECT_FALSE(clusterSeen) << "a line behind a cluster";
            }
        }
        graphsWithClusters += clusterSeen;
    }
    EXPECT_GT(graphsWithClusters, 0);
}

TEST_F(DotImportExamples, DotLayoutPutsNodesWhereGraphvizDoes)
{
    QStringList compared;
    for (const QString &path : exampleFiles().paths) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray bytes = readGraph(path);
        const ImportProbe::Result result = ImportProbe::run(path);
        ASSERT_EQ(result.exitCode, 0) << result.errorOutput.toStdString();
        const std::optional<QList<PlainNode>> dot = dotPlainNodes(bytes);
        const PlistArray graphics = ImportProbe::graphics(result.document);
        const ImportedGraph imported = readImported(graphics);
        QString reason;
        if (bytes.contains("layout"))
            reason = QStringLiteral("names a layout engine, which dot -Tplain follows too");
        else if (!dot)
            reason = QStringLiteral("dot cannot lay it out here (a missing image)");
        QList<int> paired;
        if (reason.isEmpty()) {
            paired = pairWithDot(imported, graphics, *dot);
            reason = whyNotComparable(imported, graphics, *dot, paired);
        }
        if (!reason.isEmpty()) {
            std::cout << "not compared: " << QFileInfo(path).fileName().toStdString() << ": " << reason.toStdString() << '\n';
            continue;
        }
        EXPECT_LE(largestPositionError(graphics, *dot, paired), 0.5);
        compared.append(QFileInfo(path).fileName());
    }
    std::cout << "compared with dot: " << compared.join(u' ').toStdString() << '\n';
    EXPECT_GE(compared.size(), 50);
    // HTML-like labels reach the engine, so graphs made of them are measured as dot measures them.
    for (const char *name : {"table.gv", "html2.gv", "html3.gv"})
        EXPECT_TRUE(compared.contains(QString::fromLatin1(name))) << name;
}

TEST_F(DotImportExamples, LargeGeneratedGraphMatchesDot)
{
    // A layered graph of nodes with two-letter names: every node is dot's default size, so
    // the layout sees the graph dot sees.
    const QByteArray letters = "abcdefghijklnopqrstuvxyz";
    const auto nodeName = [&](int index) {
        return QByteArray(1, letters.at(index / letters.size())) + letters.at(index % letters.size());
    };
    QByteArray text = "digraph generated {\n";
    constexpr int layers = 12, perLayer = 25;
    for (int layer = 0; layer + 1 < layers; ++layer) {
        for (int i = 0; i < perLayer; ++i) {
            for (const int step : {0, 3, 7}) {
                const int to = (layer + 1) * perLayer + (i * 5 + step) % perLayer;
                text += nodeName(layer * perLayer + i) + " -> " + nodeName(to) + ";\n";
            }
        }
    }
    text += "}\n";
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("generated.gv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();

    const ImportProbe::Result result = ImportProbe::run(path);
    ASSERT_EQ(result.exitCode, 0) << result.errorOutput.toStdString();
    const std::optional<QList<PlainNode>> dot = dotPlainNodes(text);
    ASSERT_TRUE(dot.has_value());
    const PlistArray graphics = ImportProbe::graphics(result.document);
    const ImportedGraph imported = readImported(graphics);
    const QList<int> paired = pairWithDot(imported, graphics, *dot);
    ASSERT_EQ(whyNotComparable(imported, graphics, *dot, paired).toStdString(), "");
    EXPECT_LE(largestPositionError(graphics, *dot, paired), 0.5);
}

TEST_F(DotImportExamples, TextInOtherEncodingsReadsAsGraphvizReadsIt)
{
    for (const char *name : {"Latin1.gv", "russian.gv", "japanese.gv"}) {
        SCOPED_TRACE(name);
        const auto found = std::find_if(exampleFiles().paths.begin(), exampleFiles().paths.end(),
                                        [&](const QString &path) { return path.endsWith(QLatin1String(name)); });
        ASSERT_NE(found, exampleFiles().paths.end());
        const ImportProbe::Result result = ImportProbe::run(*found);
        ASSERT_EQ(result.exitCode, 0) << result.errorOutput.toStdString();
        const PlistArray graphics = ImportProbe::graphics(result.document);
        const ImportedGraph imported = readImported(graphics);
        const std::optional<QList<PlainNode>> dot = dotPlainNodes(readGraph(*found));
        ASSERT_TRUE(dot.has_value());
        ASSERT_EQ(imported.nodes.size(), dot->size());
        for (qsizetype i = 0; i < dot->size(); ++i)
            EXPECT_EQ(graphics.at(size_t(imported.nodes[i])).toDictionary().stringValue(u"Text").toStdString(),
                      dot->at(i).label.toStdString());
    }
}

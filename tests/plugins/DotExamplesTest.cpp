// Every DOT graph that Debian's graphviz-doc package ships parses, with as many nodes and lines
// as Graphviz's own gc counts in it.

#include <DotReader/Parser/DotFile.h>

#include <Vanta/VFCompression.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

namespace {

QStringList packagedGraphs()
{
    QProcess dpkg;
    dpkg.start(QStringLiteral("dpkg"), {QStringLiteral("-L"), QStringLiteral("graphviz-doc")});
    if (!dpkg.waitForFinished(30000) || dpkg.exitCode() != 0)
        return {};
    QStringList graphs;
    for (const QString &line : QString::fromUtf8(dpkg.readAllStandardOutput()).split(u'\n')) {
        if (line.endsWith(u".gv") || line.endsWith(u".gv.gz") || line.endsWith(u".dot"))
            graphs.append(line);
    }
    return graphs;
}

QByteArray readGraph(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (!VFDataIsGzipCompressed(bytes))
        return bytes;
    Error error;
    return VFDataCreateUncompressedGzipData(bytes, &error).value_or(QByteArray());
}

/// Graphviz's node and edge counts of `bytes`, from "gc -n -e".
std::optional<std::pair<int, int>> graphvizCounts(const QByteArray &bytes)
{
    QProcess gc;
    gc.start(QStringLiteral("gc"), {QStringLiteral("-n"), QStringLiteral("-e")});
    if (!gc.waitForStarted(10000))
        return std::nullopt;
    gc.write(bytes);
    gc.closeWriteChannel();
    if (!gc.waitForFinished(30000))
        return std::nullopt;
    const QStringList fields =
        QString::fromUtf8(gc.readAllStandardOutput()).simplified().split(u' ', Qt::SkipEmptyParts);
    if (fields.size() < 2)
        return std::nullopt;
    return std::pair{fields.at(0).toInt(), fields.at(1).toInt()};
}

} // namespace

TEST(DotExamples, PackagedGraphsParseWithGraphvizCounts)
{
    const QStringList graphs = packagedGraphs();
    if (graphs.isEmpty())
        GTEST_SKIP() << "graphviz-doc is not installed";
    if (QStandardPaths::findExecutable(QStringLiteral("gc")).isEmpty())
        GTEST_SKIP() << "Graphviz's gc is not installed";

    for (const QString &path : graphs) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray bytes = readGraph(path);
        ASSERT_FALSE(bytes.isEmpty());
        DotGraph graph;
        Error error;
        ASSERT_TRUE(DotFile::read(bytes, &graph, &error)) << error.toString().toStdString();

        const auto expected = graphvizCounts(bytes);
        ASSERT_TRUE(expected.has_value());
        EXPECT_EQ(int(graph.nodes().size()), expected->first);
        EXPECT_EQ(int(graph.edges().size()), expected->second);
    }
}

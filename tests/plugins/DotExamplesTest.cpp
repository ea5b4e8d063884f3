// Every DOT graph that Debian's graphviz-doc package ships parses, with as many nodes and lines
// as Graphviz's own gc counts in it.

#include "support/GraphvizExamples.h"

#include <DotReader/Parser/DotFile.h>

#include <gtest/gtest.h>

using namespace GraphvizExamples;

TEST(DotExamples, PackagedGraphsParseWithGraphvizCounts)
{
    const QStringList graphs = packagedGraphs();
    if (graphs.isEmpty())
        GTEST_SKIP() << "graphviz-doc is not installed";
    if (!haveProgram(QStringLiteral("gc")))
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

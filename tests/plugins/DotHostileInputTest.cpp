// Hostile DOT input fails with an Error, quickly, instead of exhausting the stack or memory.

#include <DotReader/Parser/DotFile.h>

#include <QtCore/QElapsedTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives DotFile::read short recipes that expand into extreme graphs and checks that it returns
// false with a fitting message. The helpers generate the sources. The first test runs against the
// default limits, the second passes its own DotParserLimits.
QByteArray repeated(const QByteArray &piece, int count)
{
    QByteArray bytes;
    bytes.reserve(piece.size() * count);
    for (int i = 0; i < count; ++i)
        bytes += piece;
    return bytes;
}

/// prefix0suffix prefix1suffix ...
QByteArray numbered(const char *prefix, const char *suffix, int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += QByteArray(prefix) + QByteArray::number(i) + suffix;
    return bytes;
}

// The braces make a group that can stand as one end of an edge. An edge between two such groups
// joins every pair, so 2000 nodes on each side ask for 4,000,000 lines.
QByteArray manyNodes(const char *prefix, int count)
{
    return "{" + numbered(prefix, " ", count) + "}";
}

} // namespace

TEST(DotHostileInput, FailsQuicklyWithAnError)
{
    struct Case
    {
        const char *name;
        QByteArray source;
        const char *messageStart;
    };
    // The deep cases never close their braces, so the depth limit has to stop the parser before it
    // meets the end of the text.
    const std::vector<Case> cases = {
        {"deepBraces", "digraph " + repeated("{", 100000), "The graph nests subgraphs more than 128 deep."},
        {"deepSubgraphs", "digraph {" + repeated("subgraph s {", 100000), "The graph nests subgraphs more than"},
        {"deepEdgeOperands", "digraph { a" + repeated(" -> { b", 100000), "The graph nests subgraphs more than"},
        {"hugeEdgeProduct", "digraph { " + manyNodes("a", 2000) + " -> " + manyNodes("b", 2000) + " }",
         "The graph has more than 1000000 nodes, lines or subgraph members."},
        {"attributeListsOnOneNode", "digraph { " + numbered("a [x=", "] ", 5000) + "}",
         "Node \"a\" has more than 4096 attribute lists."},
        {"nodeDefaults", "digraph { " + repeated("node [x=1] ", 5000) + "}",
         "Node \"node\" has more than 4096 attribute lists."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer timer;
        timer.start();
        DotGraph graph;
        Error error;
        ASSERT_FALSE(DotFile::read(c.source, &graph, &error));
        // Measured in milliseconds once read has returned: it reports a slow failure but does not
        // interrupt one.
        EXPECT_LT(timer.elapsed(), 5000);
        EXPECT_TRUE(error.userInfo().value("message").toString().startsWith(QString::fromUtf8(c.messageStart)))
            << error.toString().toStdString();
    }
}

TEST(DotHostileInput, LimitsAreTheCallersToChoose)
{
    DotParserLimits limits;
    // The first graph has 3 nodes and 2 lines, 5 items; the longer chain has 7 and 6, which makes
    // 13.
    limits.maxItems = 10;
    Error error;
    DotGraph small;
    EXPECT_TRUE(DotFile::read("digraph { a -> b -> c }", &small, &error, limits));
    DotGraph larger;
    EXPECT_FALSE(DotFile::read("digraph { a -> b -> c -> d -> e -> f -> g }", &larger, &error, limits));

    // The text below has 11 characters, and its graph is empty, so only the length limit can
    // reject it.
    limits.maxTextLength = 8;
    DotGraph longer;
    EXPECT_FALSE(DotFile::read("digraph { }", &longer, &error, limits));
    EXPECT_EQ(error.userInfo().value("message").toString(), "The file is longer than 8 characters.");
}

// The DOT dialect the reader accepts: structure, attributes and scopes, strings, errors.

#include <DotReader/Parser/DotFile.h>
#include <DotReader/Parser/DotScanner.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Standard strings make googletest print readable text when a comparison fails.
std::string text(const QString &string)
{
    return string.toStdString();
}

// Goes through DotFile::read, so the decoding of the bytes is tested along with the parsing. A
// failed read is recorded as a test failure, but the graph is still returned as the reader left
// it, and the caller's checks run on it.
DotGraph parsed(const char *source)
{
    DotGraph graph;
    Error error;
    EXPECT_TRUE(DotFile::read(source, &graph, &error)) << text(error.toString());
    return graph;
}

// A missing node gives "<no node>" while a missing attribute gives an empty text, so a check for
// "" cannot pass merely because the node was not made.
QString nodeAttribute(const DotGraph &graph, const char *node, const char *key)
{
    const DotNode *found = graph.nodeNamed(QString::fromUtf8(node));
    if (!found)
        return QStringLiteral("<no node>");
    // A node keeps its attributes as several dictionaries, which are merged here before the
    // lookup.
    return combineDictionaries(found->attributes).value(QString::fromUtf8(key)).text;
}

QString edgeAttribute(const DotGraph &graph, int edge, const char *key)
{
    return graph.combinedEdgeAttributes(edge).value(QString::fromUtf8(key)).text;
}

int directedCount(const DotGraph &graph)
{
    return int(std::count_if(graph.edges().begin(), graph.edges().end(), [](const DotEdge &e) { return e.directed; }));
}

} // namespace

TEST(DotParser, GraphStructure)
{
    struct Case
    {
        const char *name;
        const char *source;
        // A node counts once however often it is named. References add none: "a -> subgraph s"
        // with no such subgraph leaves just a, and "x -> cluster_0" makes no node called
        // cluster_0.
        int nodes;
        // A line between groups becomes one edge per pair of members: {a b} -> {c d} gives 2 x 2 =
        // 4. In {a -> b} -> c the inner line is not an end itself, so the total is its own edge
        // plus a -> c and b -> c, 3 in all. A cluster named as an end is a single end, whatever it
        // holds.
        int edges;
        // An edge is directed only if the graph is a digraph and the operator is "->"; either one
        // alone gives 0.
        int directed;
    };
    // A "#" opens a comment up to the line break even in mid-line, so "a # b -> c" followed by d
    // leaves the nodes a and d. An operator with no right-hand side is dropped without an error,
    // and b after it is still read. Reading stops at the graph's closing brace, which is why the
    // garbage after it does no harm.
    const std::vector<Case> cases = {
        {"chain", "digraph G { a -> b -> c; }", 3, 2, 2},
        {"undirectedGraph", "graph { a -- b }", 2, 1, 0},
        {"undirectedOperatorInDigraph", "digraph { a -- b }", 2, 1, 0},
        {"directedOperatorInGraph", "graph { a -> b }", 2, 1, 0},
        {"strictInAnyCase", "STRICT digraph { }", 0, 0, 0},
        {"keywordInAnyCase", "digraph { NODE [shape=box]; a }", 1, 0, 0},
        {"graphTypeInAnyCase", "diGraph G {a->b}", 2, 1, 1},
        {"undirectedTypeInAnyCase", "GRAPH { a -- b; Subgraph s { c } }", 3, 1, 0},
        {"subgraphsMultiply", "digraph { {a b} -> {c d} }", 4, 4, 4},
        {"unknownSubgraphReference", "digraph { a -> subgraph s }", 1, 0, 0},
        {"subgraphReference", "digraph { subgraph s { x y } a -> subgraph s }", 3, 2, 2},
        {"hashCommentAnywhere", "digraph { a # b -> c\n d }", 2, 0, 0},
        {"commentsOfAllKinds", "/* x */ digraph { // a -> b\n a /* -> b */ }", 1, 0, 0},
        {"operatorWithoutOperand", "digraph { a -> ; b }", 2, 0, 0},
        {"linesOfASubgraphAreNoEnds", "digraph { {a -> b} -> c }", 3, 3, 3},
        {"memberMentionedTwiceIsOneEnd", "digraph { {a; a:n} -> b }", 2, 1, 1},
        {"edgeToClusterByName", "digraph { subgraph cluster_0 { a b } x -> cluster_0 }", 3, 1, 1},
        {"negativeNumerals", "graph { -1 -- -2.5 }", 2, 1, 0},
        {"identifierPunctuation", "digraph { a.b$(c)+d -> _e }", 2, 1, 1},
        {"quotedAndHtmlNames", "digraph { \"a b\" -> <c> }", 2, 1, 1},
        {"textAfterTheGraphIsNotRead", "digraph { a } garbage ! {", 1, 0, 0},
        {"latin1Identifiers", "digraph { \xe9t\xe9 -> b }", 2, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DotGraph graph = parsed(c.source);
        EXPECT_EQ(int(graph.nodes().size()), c.nodes);
        EXPECT_EQ(int(graph.edges().size()), c.edges);
        EXPECT_EQ(directedCount(graph), c.directed);
    }
}

TEST(DotParser, EndpointsNamePortsAndClusters)
{
    const DotGraph ports = parsed("digraph { a:p1:ne -> b }");
    // The edges are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(ports.edges().size(), 1u);
    // Ports are kept in written order, the port name before the compass point.
    EXPECT_EQ(ports.edges()[0].tail.ports, (QStringList{"p1", "ne"}));
    EXPECT_TRUE(ports.edges()[0].head.ports.isEmpty());

    // Edges are numbered as they are read: a -> b is 0, x -> cluster_0 is 1 and a -> x is 2. The
    // last one names a outside the cluster, which neither takes a out of it nor brings the edge
    // in.
    const DotGraph clusters = parsed("digraph { subgraph cluster_0 { a -> b } x -> cluster_0; a -> x }");
    ASSERT_EQ(clusters.clusters().size(), 1u);
    const DotCluster &cluster = clusters.clusters()[0];
    EXPECT_EQ(cluster.name, "cluster_0");
    // a, b and the line between them are grouped, once each.
    EXPECT_EQ(cluster.graphics.size(), 3u);
    EXPECT_EQ(clusters.nodeNamed("a")->cluster, 0);
    // -1 stands for no cluster; other values are indexes into clusters().
    EXPECT_EQ(clusters.nodeNamed("x")->cluster, -1);
    // The edge ends at the cluster itself, by its index, and not at one of its members.
    EXPECT_EQ(clusters.edges()[1].head.graphic, (DotGraphicRef{DotGraphicRef::Kind::Cluster, 0}));

    const DotGraph nested = parsed("digraph { subgraph cluster_a { subgraph cluster_b { x } y } }");
    ASSERT_EQ(nested.clusters().size(), 2u);
    // An inner cluster is finished, and so stored, before the one around it: cluster_b is 0 and
    // points to its parent cluster_a at 1. Code that walks the list cannot count on meeting
    // parents first.
    EXPECT_EQ(nested.clusters()[0].name, "cluster_b");
    EXPECT_EQ(nested.clusters()[0].cluster, 1);
    EXPECT_EQ(nested.clusters()[1].graphics.size(), 2u); // cluster_b and y
}

TEST(DotParser, DefaultsApplyInTheirScope)
{
    // The edge's own colour wins over the default, while the style it does not set still comes
    // from the default.
    const DotGraph edges = parsed("digraph { edge [color=red, style=bold]; a -> b [color=blue] }");
    EXPECT_EQ(edgeAttribute(edges, 0, "color"), "blue");
    EXPECT_EQ(edgeAttribute(edges, 0, "style"), "bold");

    // A node takes the defaults in force when it is made, so a keeps box after the change to
    // circle. Defaults set inside braces end with them: c gets egg, and d is back to circle.
    const DotGraph nodes = parsed("digraph { node [shape=box]; a; node [shape=circle]; b; { node [shape=egg]; c } d }");
    EXPECT_EQ(nodeAttribute(nodes, "a", "shape"), "box");
    EXPECT_EQ(nodeAttribute(nodes, "b", "shape"), "circle");
    EXPECT_EQ(nodeAttribute(nodes, "c", "shape"), "egg");
    EXPECT_EQ(nodeAttribute(nodes, "d", "shape"), "circle");

    const DotGraph same = parsed("digraph { a [style=filled] ; a [color=red]; a [color=red] }");
    ASSERT_EQ(same.nodes().size(), 1u);
    // The repeated [color=red] adds nothing, so three attribute lists leave two entries.
    EXPECT_EQ(same.nodes()[0].attributes.size(), 2);
    EXPECT_EQ(nodeAttribute(same, "a", "style"), "filled");
    EXPECT_EQ(nodeAttribute(same, "a", "color"), "red");

    // Defaults reach a node only when it is first made.
    const DotGraph late = parsed("digraph { a; node [shape=box]; a; a -> b }");
    EXPECT_EQ(nodeAttribute(late, "a", "shape"), "");
    EXPECT_EQ(nodeAttribute(late, "b", "shape"), "box");

    // Clusters start from the graph attributes set before them and may override these for
    // themselves: cluster_x inherits label=top, and cluster_y replaces it.
    const DotGraph graph = parsed("digraph { label=top; rankdir=LR; subgraph cluster_x { rankdir=TB; a } "
                                  "subgraph cluster_y { label=inner; b } }");
    EXPECT_EQ(graph.graphAttributes().value("label").text, "top");
    // Still LR: the TB set inside cluster_x does not leak out to the graph.
    EXPECT_EQ(graph.graphAttributes().value("rankdir").text, "LR");
    ASSERT_EQ(graph.clusters().size(), 2u);
    EXPECT_EQ(graph.clusters()[0].graphAttributes.value("label").text, "top");
    EXPECT_EQ(graph.clusters()[0].graphAttributes.value("rankdir").text, "TB");
    EXPECT_EQ(graph.clusters()[1].graphAttributes.value("label").text, "inner");
}

TEST(DotParser, AttributeValues)
{
    struct Case
    {
        const char *name;
        const char *source;
        // The text after the reader has dealt with escapes, not the text as typed in the file.
        QString label;
        bool html;
    };
    // In the raw literals the backslashes reach the reader as typed. \n, \l and \r each become a
    // line feed, and \" becomes a quote, but a doubled backslash stays doubled while still letting
    // the next quote end the string. Bytes that are not valid UTF-8 are read as Latin-1. The byte
    // order mark is a literal of its own because the "d" of digraph is a hex digit and would
    // otherwise be taken into the escape \xBF.
    const std::vector<Case> cases = {
        {"escapedQuote", R"(digraph { a [label="say \"hi\""] })", "say \"hi\"", false},
        {"lineFeedEscapes", R"(digraph { a [label="one\ntwo\lthree\r"] })", "one\ntwo\nthree\n", false},
        {"escapedBackslashEndsString", R"(digraph { a [label="x\\"] })", "x\\\\", false},
        // "+" is an identifier character here, not a joiner, and a backslash before a line
        // break is kept.
        {"noConcatenation", "digraph { a [label=\"ab\" + \"cd\" +\n \"ef\"] }", "ab", false},
        {"noLineContinuation", "digraph { a [label=\"ab\\\ncd\"] }", "ab\\\ncd", false},
        {"emptyQuotedIsEmpty", R"(digraph { a [label=""] })", "", false},
        {"nameWithoutValue", "digraph { a [label] }", "true", false},
        {"html", "digraph { a [label=<<b>bold</b> &amp; more>] }", "<b>bold</b> &amp; more", true},
        {"quotedColour", R"(digraph { a [label="#ff0000"] })", "#ff0000", false},
        {"latin1Bytes", "digraph { a [label=\"\xe1\xe2\xfc\"] }", QString::fromUtf8("áâü"), false},
        {"utf8Bytes", "\xEF\xBB\xBF" "digraph { a [label=\"\xc3\xa1\xe2\x82\xac\"] }", QString::fromUtf8("á€"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DotGraph graph = parsed(c.source);
        // ASSERT leaves the whole test, so a failure here also skips the cases after it.
        ASSERT_EQ(graph.nodes().size(), 1u);
        const DotValue label = graph.combinedNodeAttributes(0).value("label");
        EXPECT_EQ(text(label.text), text(c.label));
        EXPECT_EQ(label.isHtml(), c.html);
    }
}

// The scanner counts nested angle brackets: "<" opens one level, "<b" a second, ">" closes that
// one, and the input ends with the first still open. The text read so far is returned without the
// outer bracket. A quoted string cut short is treated differently: it makes the read fail, as the
// unterminatedQuote case shows.
TEST(DotParser, HtmlStringEndingEarlyKeepsItsText)
{
    DotScanner scanner(QStringLiteral("<a<b>c"));
    const std::optional<DotValue> value = scanner.parseString();
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->text, "a<b>c");
    EXPECT_TRUE(value->isHtml());
    EXPECT_TRUE(scanner.isAtEnd());
}

TEST(DotParser, RankGroups)
{
    const DotGraph graph = parsed("digraph { {rank=same; a; b} c; {rank=same; d} {rank=min; e} {rank=middle; f} }");
    // Just the two rank=same bodies are listed; rank=min and the unknown rank=middle add no entry.
    ASSERT_EQ(graph.rankGroups().size(), 2);
    const int first = graph.rankGroups()[0];
    // rankGroups() holds indexes into rankGroupStore(), and a group's nodes are indexes into
    // nodes() in the order they were made, here a = 0 and b = 1.
    EXPECT_EQ(graph.rankGroupStore()[size_t(first)].nodes, (std::vector<int>{0, 1}));
    // Subtracting the start of the node array from the node's address gives its index. This needs
    // a name that exists, as nodeNamed() gives null for others.
    EXPECT_EQ(graph.rankForNode(graph.nodeNamed("c") - graph.nodes().data()), DotGraph::NoRank);
    // d belongs to the second group and gets 1, e under rank=min gets -1, and the unknown rank of
    // f counts as no rank.
    EXPECT_EQ(graph.rankForNode(graph.nodeNamed("d") - graph.nodes().data()), 1);
    EXPECT_EQ(graph.rankForNode(graph.nodeNamed("e") - graph.nodes().data()), -1);
    EXPECT_EQ(graph.rankForNode(graph.nodeNamed("f") - graph.nodes().data()), DotGraph::NoRank);

    // As in Graphviz, a rank applies to the whole body: to nodes named before the assignment,
    // and to nodes that already existed (without taking the body's node defaults).
    const DotGraph late = parsed("digraph { x; y; node [shape=box]; {x -> z; rank=same} {rank=same; y; w} }");
    ASSERT_EQ(late.rankGroups().size(), 2);
    // Nodes are numbered x 0, y 1, z 2, w 3. The first body names x and z before it sets its rank,
    // and both still join.
    EXPECT_EQ(late.rankGroupStore()[size_t(late.rankGroups()[0])].nodes, (std::vector<int>{0, 2}));
    EXPECT_EQ(late.rankGroupStore()[size_t(late.rankGroups()[1])].nodes, (std::vector<int>{1, 3}));
    EXPECT_FALSE(late.combinedNodeAttributes(0).contains("shape"));
    EXPECT_FALSE(late.combinedNodeAttributes(1).contains("shape"));
    // w is made after the node default was set, so it takes box, unlike x and y.
    EXPECT_EQ(late.combinedNodeAttributes(3).value("shape").text, "box");

    // Restyling a node later keeps its group whole.
    const DotGraph restyled = parsed("digraph { {rank=same; a; b; a [color=red]} a [shape=box] }");
    ASSERT_EQ(restyled.rankGroups().size(), 1);
    // Neither the restyling inside the body nor the one after it enters a twice or takes it out.
    EXPECT_EQ(restyled.rankGroupStore()[size_t(restyled.rankGroups()[0])].nodes, (std::vector<int>{0, 1}));
}

TEST(DotParser, LayoutPreScan)
{
    struct Case
    {
        const char *name;
        const char *source;
        const char *layout;
    };
    // The layout is found only in a graph attribute list that is the first statement of the body;
    // a plain assignment or a list after another statement is passed over. The value comes back as
    // written, so checking it against known engines is left to the caller.
    const std::vector<Case> cases = {
        {"firstStatement", "digraph G { graph [layout=neato] a }", "neato"},
        {"strictAndComments", "/* c */ strict graph { GRAPH [layout=circo, rankdir=LR] }", "circo"},
        {"caseKept", "digraph { graph [layout=Neato] }", "Neato"},
        {"assignmentIsNotSeen", "digraph { layout=neato }", ""},
        {"laterStatementIsNotSeen", "digraph { a; graph [layout=neato] }", ""},
        {"graphTypeInAnyCase", "diGraph { Graph [layout=neato] }", "neato"},
        {"notAGraph", "digraphs { graph [layout=neato] }", ""},
        {"brokenList", "digraph { graph [layout=] }", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Takes decoded text instead of bytes and reports no error: a broken list and a file that
        // is not a graph give the same empty result as a file without a layout.
        EXPECT_EQ(text(DotParser::parseGraphForLayoutAttribute(QString::fromUtf8(c.source))), c.layout);
    }
}

TEST(DotParser, SyntaxErrorsNameTheLine)
{
    struct Case
    {
        const char *name;
        const char *source;
        QString message;
        // Lines count from 1; the empty file, which has no line to name, gives 0.
        int line;
        // The whole line without its line break, with leading spaces kept, as in "  !b".
        QString lineText;
    };
    const std::vector<Case> cases = {
        {"graphTypeIsAWord", "Diagram { }",
         "Couldn't read graph type; found \"Diagram\" when expecting \"graph\" or \"digraph\".", 1, "Diagram { }"},
        {"emptyFile", "", "Couldn't read graph type; found \"\" when expecting \"graph\" or \"digraph\".", 0, ""},
        {"hashStartsAComment", "digraph { a [color=#ff0000] }",
         "Malformed attribute dictionary: expecting an attribute value.", 1, "digraph { a [color=#ff0000] }"},
        {"semicolonInAttributeList", "digraph {\na [x=1; y=2] }",
         "Malformed attribute dictionary: expecting an attribute name.", 2, "a [x=1; y=2] }"},
        {"portMissing", "digraph { a: -> b }", "Expecting attachment point after nodename and colon.", 1,
         "digraph { a: -> b }"},
        {"subgraphWithoutBody", "digraph { subgraph [ }", "Expecting a subgraph after \"subgraph\" keyword.", 1,
         "digraph { subgraph [ }"},
        {"bodyStart", "digraph x y { }", "Graph nodes didn't start as expected.", 1, "digraph x y { }"},
        {"bracketAfterSubgraph", "digraph { {a} [color=red] }",
         "Unexpected left square bracket after subgraph definition.", 1, "digraph { {a} [color=red] }"},
        {"assignmentWithoutValue", "digraph { size = ; }", "Expecting value for key \"size\".", 1,
         "digraph { size = ; }"},
        {"unexpectedTokenOnLineThree", "digraph {\n  a\n  !b\n}", "Unexpected token while expecting statement.", 3,
         "  !b"},
        {"blankLinesCount", "digraph {\n\n\r\n a ]\n}", "Unexpected token while expecting statement.", 4, " a ]"},
        {"truncatedBody", "digraph { a -> b", "Unexpected token while expecting statement.", 1, "digraph { a -> b"},
        {"truncatedBodyWithSpace", "digraph { a -> b\n  ", "Unexpected token while expecting statement.", 2, "  "},
        {"unterminatedQuote", "digraph { a [label=\"x] }", "Malformed attribute dictionary: expecting an attribute name.",
         1, "digraph { a [label=\"x] }"},
        {"unterminatedComment", "digraph { a /* }", "Unexpected token while expecting statement.", 1,
         "digraph { a /* }"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so nothing from one failed read can reach the next.
        DotGraph graph;
        Error error;
        // The checks below read the error, which has a meaning only when the read fails.
        ASSERT_FALSE(DotFile::read(c.source, &graph, &error));
        EXPECT_EQ(error.domain(), "TavloErrorDomain");
        EXPECT_EQ(error.code(), 2);
        EXPECT_EQ(error.localizedDescription(), "Dot import failure");
        EXPECT_EQ(text(error.userInfo().value("message").toString()), text(c.message));
        EXPECT_EQ(text(error.localizedFailureReason()),
                  text(c.message + "\n\nLine " + QString::number(c.line) + ": " + c.lineText));
    }
}

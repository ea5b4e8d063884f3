/*
 * Lays out graphs through GraphvizLayoutRunner and checks the placements, mostly against what the
 * dot command gives for the DOT text of DotGraphWriter. Small builders make the nodes, edges and
 * sample graphs, and graphvizCommand turns the command's plain output into the same canvas space
 * of points with y running down, so both answers can be compared directly. Other tests feed bad
 * graphs, bad answers and broken helper scripts into the same path and expect a particular error
 * code for each. The runner is driven both by run, which waits for the result, and by start, which
 * needs a running event loop. The last tests start a helper ahead of the run, which must use it or
 * replace it.
 */
#include <TavloShapes/Layout/DotGraphWriter.h>
#include <TavloShapes/Layout/GraphvizLayoutRunner.h>
#include <TavloShapes/Layout/LayoutAnswerReader.h>
#include <TavloShapes/Layout/LayoutGraph.h>
#include <TavloShapes/ModelErrors.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTimer>

#include <gtest/gtest.h>

#include <cmath>

#include <csignal>

namespace {

// Distances are in points. The command prints inches as decimal text, which is multiplied by 72
// here, so its positions match the runner's only up to rounding.
constexpr double Tolerance = 0.5;

QCoreApplication *application()
{
    // QCoreApplication keeps references to argc and argv for as long as it lives, so all three are
    // static. The application is created on the first call and shared by the tests that need an
    // event loop.
    static int argc = 1;
    static char name[] = "GraphvizLayoutTest";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = new QCoreApplication(argc, argv);
    return app;
}

LayoutNode node(const QString &id, double width = 54.0, double height = 36.0)
{
    // Sizes are in points, 72 to the inch, so the default node is 0.75 by 0.5 inches.
    LayoutNode n;
    n.id = id;
    n.width = width;
    n.height = height;
    return n;
}

LayoutEdge edge(const QString &id, const QString &tail, const QString &head)
{
    LayoutEdge e;
    e.id = id;
    e.tail = tail;
    e.head = head;
    return e;
}

// Seven nodes of mixed sizes and shapes, a cluster of three, a labelled edge.
LayoutGraph sampleGraph(const QString &engine)
{
    LayoutGraph graph;
    graph.options.engine = engine;
    graph.nodes = {node("start", 72, 36), node("parse"), node("check", 90, 40), node("emit"),
                   node("log", 40, 40), node("retry"), node("end", 30, 30)};
    // Nodes and edges are reached by position from here on: 4 is log, 6 is end, 5 is retry, and
    // edge 2 is c. Adding entries anywhere but at the end would move these settings to other nodes
    // and break the lookups by DOT name in the tests.
    graph.nodes[4].shape = LayoutNodeShape::Ellipse;
    graph.nodes[6].shape = LayoutNodeShape::Circle;
    graph.nodes[5].labelSize = QSizeF(30, 12);
    // Edge f leads from retry back to parse and closes the cycle parse, check, log, retry, so the
    // engines also have to cope with an edge that runs against the flow.
    graph.edges = {edge("a", "start", "parse"), edge("b", "parse", "check"), edge("c", "check", "emit"),
                   edge("d", "check", "log"), edge("e", "log", "retry"), edge("f", "retry", "parse"),
                   edge("g", "emit", "end")};
    graph.edges[2].labelSize = QSizeF(40, 14);
    LayoutCluster cluster;
    cluster.id = "work";
    cluster.nodeIds = {"parse", "check", "emit"};
    cluster.labelSize = QSizeF(50, 16);
    graph.clusters = {cluster};
    return graph;
}

// What was read from the command's plain output. Nodes are kept under their DOT names, such as n0,
// and not under the ids of the graph, so lookups go through DotGraphWriter::nodeName.
struct PlainLayout
{
    QSizeF size;
    QHash<QString, QPointF> nodes;       // canvas space
    QHash<QString, QPointF> edgeLabels;  // by "tail head"
};

// Graphviz's own command on the same DOT text, in the canvas space (points, y down).
PlainLayout graphvizCommand(const QString &engine, const QByteArray &dot)
{
    QProcess process;
    process.start(QStringLiteral("dot"), {QStringLiteral("-K") + engine, QStringLiteral("-Tplain")});
    process.write(dot);
    // The command reads its graph up to the end of its input. Without closing the channel it would
    // go on waiting, and the wait below would run out its 60 seconds.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 0) << "the graphviz package provides the dot command: " << process.errorString().toStdString();
    PlainLayout plain;
    double height = 0;
    // The format is one record to a line with fields parted by spaces, so splitting works only
    // while names and labels contain none. The graph record comes first, which makes the height
    // known before any y is flipped.
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> t = line.split(' ');
        if (t.value(0) == "graph" && t.size() >= 4) {
            height = t[3].toDouble() * 72.0;
            plain.size = QSizeF(t[2].toDouble() * 72.0, height);
        } else if (t.value(0) == "node" && t.size() >= 4) {
            // Graphviz measures y upwards from the bottom. With a height of 2 inches (144 points),
            // a node at y 0.5 (36 points) lands at 144 - 36 = 108 from the top.
            plain.nodes.insert(QString::fromLatin1(t[1]), QPointF(t[2].toDouble() * 72.0, height - t[3].toDouble() * 72.0));
        } else if (t.value(0) == "edge" && t.size() >= 4) {
            // An edge record holds the word edge, tail, head, the number of points and then two
            // numbers for each point. With 4 points the next field is number 12. A labelled edge
            // has five more fields (label, x, y, style, colour), 17 in all, while one without a
            // label stops at 14, so the size tells them apart.
            const int count = t[3].toInt();
            const int labelAt = 4 + 2 * count;
            if (t.size() > labelAt + 4)
                plain.edgeLabels.insert(QString::fromLatin1(t[1] + ' ' + t[2]),
                                        QPointF(t[labelAt + 1].toDouble() * 72.0, height - t[labelAt + 2].toDouble() * 72.0));
        }
    }
    return plain;
}

bool near(const QPointF &a, const QPointF &b, double tolerance = Tolerance)
{
    // Each axis is compared by itself, so the points may differ by the full tolerance in both x
    // and y.
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

// The node's rectangle around its centre, grown by margin on every side. A negative margin shrinks
// it, which the cluster check uses to allow for rounding.
QRectF box(const LayoutNodePlacement &placement, double margin)
{
    return QRectF(placement.center - QPointF(placement.size.width() / 2, placement.size.height() / 2), placement.size)
        .adjusted(-margin, -margin, margin, margin);
}

/// `count` nodes named by their numbers, for `engine`, and no edges yet.
LayoutGraph numberedNodes(const QString &engine, int count)
{
    LayoutGraph graph;
    graph.options.engine = engine;
    for (int i = 0; i < count; ++i)
        graph.nodes.append(node(QString::number(i)));
    return graph;
}

// A graph that neato needs many seconds for.
LayoutGraph hugeGraph()
{
    const int count = 1500;
    LayoutGraph graph = numberedNodes("neato", count);
    // The fixed seed gives the same graph on every run. The loop below adds 1500 * 15 = 22500
    // edges between random nodes; loops and parallel edges may occur and do no harm here.
    QRandomGenerator random(7);
    for (int i = 0; i < count * 15; ++i)
        graph.edges.append(edge(QString::number(i), QString::number(random.bounded(count)), QString::number(random.bounded(count))));
    return graph;
}

/// Every node of `result` where `expected` put it.
void expectSameCentres(const LayoutResult &result, const LayoutResult &expected)
{
    // A fatal assertion leaves only this function, which is enough to keep the loop from indexing
    // past the shorter list. The centres are compared with the points' own equality and not with
    // the half point of tolerance, since both come from the same helper and graph.
    ASSERT_EQ(result.nodes.size(), expected.nodes.size());
    for (qsizetype i = 0; i < result.nodes.size(); ++i)
        EXPECT_EQ(result.nodes[i].center, expected.nodes[i].center);
}

// Runs start to its end and hands back the completion's error, with the result stored through the
// pointer. A negative cancelAfterMs means that cancel is not called; timeoutMs goes to the runner
// as it is.
Error runAsync(GraphvizLayoutRunner &runner, const LayoutGraph &graph, LayoutResult *result, int cancelAfterMs = -1,
               int timeoutMs = -1)
{
    application();
    QEventLoop loop;
    Error outcome;
    bool done = false;
    // The completion writes to the locals of this function by reference, so they have to live
    // until it has run.
    runner.start(graph, [&](const LayoutResult &r, const Error &e) {
        *result = r;
        outcome = e;
        done = true;
        loop.quit();
    }, timeoutMs);
    // The loop is the context object of both timers, so a timer still pending when this function
    // returns goes away with it and cannot call into a runner that is gone.
    if (cancelAfterMs >= 0)
        QTimer::singleShot(cancelAfterMs, &loop, [&] { runner.cancel(); });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    // The completion may already have run inside start. A quit before exec has no effect, so
    // entering the loop then would wait for the 30-second timer.
    if (!done)
        loop.exec();
    EXPECT_TRUE(done) << "the completion never ran";
    return outcome;
}

} // namespace

TEST(GraphvizLayout, EveryEngineAgreesWithGraphvizOwnCommand)
{
    // fdp is left out here because its placements match only up to a shift; it has a test of its
    // own further down.
    for (const char *engine : {"dot", "neato", "circo", "twopi"}) {
        SCOPED_TRACE(engine);
        const LayoutGraph graph = sampleGraph(engine);
        GraphvizLayoutRunner runner;
        Error error;
        const std::optional<LayoutResult> result = runner.run(graph, &error);
        ASSERT_TRUE(result) << error.toString().toStdString();
        const PlainLayout plain = graphvizCommand(engine, DotGraphWriter::write(graph));

        EXPECT_NEAR(result->boundingBox.width(), plain.size.width(), Tolerance);
        EXPECT_NEAR(result->boundingBox.height(), plain.size.height(), Tolerance);
        ASSERT_EQ(result->nodes.size(), graph.nodes.size());
        for (qsizetype i = 0; i < graph.nodes.size(); ++i) {
            const LayoutNodePlacement *placement = result->node(graph.nodes[i].id);
            ASSERT_NE(placement, nullptr);
            // Nodes are matched by position in the list, since the DOT name is made from the
            // index. The far-off default makes a node that the command did not report fail the
            // comparison; a default of (0, 0) might pass for a real place.
            const QPointF expected = plain.nodes.value(QString::fromLatin1(DotGraphWriter::nodeName(i)), QPointF(-1e9, -1e9));
            EXPECT_TRUE(near(placement->center, expected))
                << graph.nodes[i].id.toStdString() << ": " << placement->center.x() << "," << placement->center.y()
                << " vs " << expected.x() << "," << expected.y();
            EXPECT_NEAR(placement->size.width(), graph.nodes[i].width, Tolerance);
        }
        // Of these two nodes only retry was given a label size, so only it may be answered with a
        // place for a label.
        EXPECT_TRUE(result->node("retry")->labelCenter);
        EXPECT_FALSE(result->node("parse")->labelCenter);
        const LayoutEdgeRoute *labelled = result->edge("c");
        ASSERT_NE(labelled, nullptr);
        ASSERT_TRUE(labelled->labelCenter);
        // Edge c runs from check to emit, nodes 2 and 3 of the list, hence the DOT names n2 and n3
        // in the key.
        EXPECT_TRUE(near(*labelled->labelCenter, plain.edgeLabels.value("n2 n3")));

        // Routes run from the tail's box to the head's box in the same (flipped) space.
        for (const LayoutEdge &requested : graph.edges) {
            SCOPED_TRACE(requested.id.toStdString());
            const LayoutEdgeRoute *route = result->edge(requested.id);
            ASSERT_NE(route, nullptr);
            ASSERT_FALSE(route->splines.isEmpty());
            const LayoutSpline &spline = route->splines.first();
            // A route is a chain of cubic Bezier curves: one starting point and three more for
            // each curve, so 4, 7 or 10 points are whole routes and 5 or 6 are not.
            EXPECT_EQ((spline.points.size() - 1) % 3, 0);
            // The route must start at the tail and end at the head as the caller named them, with
            // 2 points of leeway. Where there is an arrowhead the curve stops short of the node,
            // so its tip is taken instead of the last point.
            EXPECT_TRUE(box(*result->node(requested.tail), 2).contains(spline.points.first()));
            EXPECT_TRUE(box(*result->node(requested.head), 2).contains(spline.headArrowTip.value_or(spline.points.last())));
        }
        const LayoutClusterFrame *cluster = result->cluster("work");
        ASSERT_NE(cluster, nullptr);
        // Each member is shrunk by a point on every side first, so that rounding at the frame's
        // edge does not count as sticking out.
        for (const QString &member : graph.clusters[0].nodeIds)
            EXPECT_TRUE(cluster->rect.contains(box(*result->node(member), -1))) << member.toStdString();
        EXPECT_TRUE(result->boundingBox.adjusted(-1, -1, 1, 1).contains(cluster->rect));
    }
}


// A graph whose placement takes thousands of pivots and whose ranking makes an edge of its own
// for every edge: the layout program takes both steps its own way, and every node still lands
// where Graphviz's own command puts it.
TEST(GraphvizLayout, ALargeGraphIsPlacedWhereGraphvizOwnCommandPlacesIt)
{
    const int count = 400;
    LayoutGraph graph = numberedNodes("dot", count);
    QRandomGenerator random(11);
    // Each node but the last gets one to three edges, and each edge leads to a node with a higher
    // number, so the graph has no cycle. The reach is capped near the end: for node 398 it is
    // min(40, 1) = 1, so the head can only be 399. Going on to node 399 would ask for a random
    // number below 0.
    for (int i = 0; i < count - 1; ++i) {
        for (int k = 0, edges = 1 + random.bounded(3); k < edges; ++k) {
            const int head = i + 1 + random.bounded(std::min(40, count - 1 - i));
            // Two edges of one node may pick the same head, so the running number k is what keeps
            // their ids apart, as in 5.0 and 5.1.
            graph.edges.append(edge(QStringLiteral("%1.%2").arg(i).arg(k), QString::number(i), QString::number(head)));
        }
    }
    GraphvizLayoutRunner runner;
    Error error;
    const std::optional<LayoutResult> result = runner.run(graph, &error);
    ASSERT_TRUE(result) << error.toString().toStdString();
    const PlainLayout plain = graphvizCommand("dot", DotGraphWriter::write(graph));

    EXPECT_NEAR(result->boundingBox.width(), plain.size.width(), Tolerance);
    EXPECT_NEAR(result->boundingBox.height(), plain.size.height(), Tolerance);
    int misplaced = 0;
    for (qsizetype i = 0; i < graph.nodes.size(); ++i) {
        const LayoutNodePlacement *placement = result->node(graph.nodes[i].id);
        ASSERT_NE(placement, nullptr);
        const QPointF expected = plain.nodes.value(QString::fromLatin1(DotGraphWriter::nodeName(i)), QPointF(-1e9, -1e9));
        // The counter moves only for nodes that are off, because the right side of the && is
        // reached only then. The first five are printed; the rest are just counted, so a broken
        // layout does not flood the log with up to 400 messages.
        if (!near(placement->center, expected) && misplaced++ < 5)
            ADD_FAILURE() << "node " << i << ": " << placement->center.x() << "," << placement->center.y() << " vs "
                          << expected.x() << "," << expected.y();
    }
    EXPECT_EQ(misplaced, 0);
}

// fdp may place an external label left of the origin; Graphviz's plain output then drops the
// box's lower-left corner, so the placements agree only up to that shift.
TEST(GraphvizLayout, ForceDirectedPlacementAgreesWithGraphvizOwnCommand)
{
    const LayoutGraph graph = sampleGraph("fdp");
    Error error;
    const std::optional<LayoutResult> result = GraphvizLayoutRunner().run(graph, &error);
    ASSERT_TRUE(result) << error.toString().toStdString();
    const PlainLayout plain = graphvizCommand("fdp", DotGraphWriter::write(graph));
    ASSERT_EQ(result->nodes.size(), graph.nodes.size());
    // The offset of the first node stands for the whole shift. It is taken off every placement
    // below, so what is compared is the arrangement of the nodes among themselves.
    const QPointF shift = result->node("start")->center - plain.nodes.value(QString::fromLatin1(DotGraphWriter::nodeName(0)));
    // Only a lower bound holds for the width, because the runner's box may also take in the part
    // left of the origin. The height is still expected to agree.
    EXPECT_GE(result->boundingBox.width(), plain.size.width() - Tolerance);
    EXPECT_NEAR(result->boundingBox.height(), plain.size.height(), Tolerance);
    for (qsizetype i = 0; i < graph.nodes.size(); ++i) {
        const LayoutNodePlacement *placement = result->node(graph.nodes[i].id);
        ASSERT_NE(placement, nullptr);
        const QPointF expected = plain.nodes.value(QString::fromLatin1(DotGraphWriter::nodeName(i)), QPointF(-1e9, -1e9));
        EXPECT_TRUE(near(placement->center - shift, expected)) << graph.nodes[i].id.toStdString();
        EXPECT_TRUE(result->boundingBox.adjusted(-Tolerance, -Tolerance, Tolerance, Tolerance).contains(placement->center));
    }
    // Not the hierarchical engine under another name: dot puts the chain on separate ranks.
    const std::optional<LayoutResult> hierarchical = GraphvizLayoutRunner().run(sampleGraph("dot"), &error);
    ASSERT_TRUE(hierarchical);
    // Offsets between two nodes are compared instead of positions, so a mere shift of the whole
    // drawing would not pass for a different layout.
    EXPECT_FALSE(near(hierarchical->node("check")->center - hierarchical->node("start")->center,
                      result->node("check")->center - result->node("start")->center, 5.0));
}
TEST(GraphvizLayout, OrientationAndRanksFollowTheCanvasSpace)
{
    struct Case
    {
        const char *name;
        int orientation;
        QPointF direction;  // from the first node of a chain towards the last
    };
    // The directions are in canvas space with y down, so top to bottom is (0, 1). A value outside
    // 0 to 3 is not refused but laid out like 1.
    const std::vector<Case> cases = {
        {"left to right", 0, {1, 0}}, {"top to bottom", 1, {0, 1}}, {"right to left", 2, {-1, 0}},
        {"bottom to top", 3, {0, -1}}, {"unknown value counts as top to bottom", 7, {0, 1}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LayoutGraph graph;
        graph.options.hierarchicalOrientation = c.orientation;
        graph.nodes = {node("a"), node("b"), node("c"), node("side")};
        graph.edges = {edge("1", "a", "b"), edge("2", "b", "c"), edge("3", "a", "side")};
        // "side" would sit on the second rank; the group moves it to the last one.
        graph.rankGroups = {{LayoutRankGroup::Kind::Same, {"c", "side"}}};
        Error error;
        const std::optional<LayoutResult> result = GraphvizLayoutRunner().run(graph, &error);
        ASSERT_TRUE(result) << error.toString().toStdString();
        const QPointF flow = result->node("c")->center - result->node("a")->center;
        // The dot product measures how far c lies from a along the expected direction. For right
        // to left, (-1, 0), a flow of (-180, 0) gives 180; a layout running the wrong way gives a
        // negative number.
        EXPECT_GT(flow.x() * c.direction.x() + flow.y() * c.direction.y(), 100.0);
        const QPointF across = result->node("side")->center - result->node("c")->center;
        // The part of the offset along the flow must vanish, which puts side and c on one rank
        // whatever the direction. How far apart they lie across the flow is left open.
        EXPECT_NEAR(across.x() * c.direction.x() + across.y() * c.direction.y(), 0.0, Tolerance);
        EXPECT_TRUE(result->boundingBox.topLeft().isNull());
    }
}

TEST(GraphvizLayout, EngineSizedNodesAndClusteredRankGroups)
{
    LayoutGraph graph;
    LayoutNode wide = node("wide");
    wide.sizedByEngine = true;
    wide.attributes = {{"label", "a rather long label for a node"}, {"shape", "box"}};
    graph.nodes = {wide, node("a"), node("b"), node("c")};
    graph.edges = {edge("1", "wide", "a"), edge("2", "a", "b"), edge("3", "wide", "c")};
    LayoutCluster cluster;
    cluster.id = "k";
    cluster.nodeIds = {"a", "b", "c"};
    graph.clusters = {cluster};
    // b would sit below a; the group, written inside the cluster that holds all three, keeps
    // b and c beside a.
    graph.rankGroups = {{LayoutRankGroup::Kind::Same, {"a", "b", "c"}}};
    const QByteArray text = DotGraphWriter::write(graph);
    // Cuts out the statement of the first node, from its name up to the next semicolon at the end
    // of a line. Searching the whole text would also find the fixedsize that may be written for
    // the other nodes.
    const QByteArray wideLine = text.mid(text.indexOf("\"n0\" ["), text.indexOf(";\n", text.indexOf("\"n0\" [")) - text.indexOf("\"n0\" ["));
    EXPECT_TRUE(wideLine.contains("long label")) << wideLine.toStdString();
    // A fixed size would hold the node at its default 54 points, and the engine could not widen it
    // to fit the label.
    EXPECT_FALSE(wideLine.contains("fixedsize")) << wideLine.toStdString();
    Error error;
    const std::optional<LayoutResult> result = GraphvizLayoutRunner().run(graph, &error);
    ASSERT_TRUE(result) << error.toString().toStdString();
    EXPECT_GT(result->node("wide")->size.width(), 150.0);     // measured from its label
    EXPECT_NEAR(result->node("a")->size.width(), 54.0, Tolerance); // fixed as asked
    EXPECT_NEAR(result->node("b")->center.y(), result->node("a")->center.y(), Tolerance);
    EXPECT_NEAR(result->node("c")->center.y(), result->node("a")->center.y(), Tolerance);

    // A group whose members lie in different clusters keeps only those beside its first one.
    LayoutCluster other;
    // The group below names a and wide, which now lie in two clusters. The test asks only that the
    // graph is still accepted and laid out, not where the two nodes end up.
    other.id = "other";
    other.nodeIds = {"wide"};
    graph.clusters = {cluster, other};
    graph.rankGroups = {{LayoutRankGroup::Kind::Same, {"a", "wide"}}};
    EXPECT_TRUE(GraphvizLayoutRunner().run(graph, &error)) << error.toString().toStdString();
}

// An edge's weight and least length hold also where the engine's own value (1) is left out
// of the request, and against defaults given for every edge or for the edge itself.
TEST(GraphvizLayout, EdgeLengthsHoldAgainstTheDefaultsGiven)
{
    LayoutGraph graph;
    graph.nodes = {node("a"), node("b"), node("c")};
    graph.edges = {edge("1", "a", "b"), edge("2", "b", "c")};
    graph.edges[1].minLength = 2;
    EXPECT_FALSE(DotGraphWriter::write(graph).contains("weight")) << "the engines' own weight is left out";
    // With y running down, the lower node has the larger y, so the distance is positive when the
    // ranks are in the expected order.
    const auto apart = [](const LayoutResult &result, const char *upper, const char *lower) {
        return result.node(lower)->center.y() - result.node(upper)->center.y();
    };
    Error error;
    const std::optional<LayoutResult> plain = GraphvizLayoutRunner().run(graph, &error);
    ASSERT_TRUE(plain) << error.toString().toStdString();
    EXPECT_GT(apart(*plain, "b", "c"), apart(*plain, "a", "b") + 20.0) << "the longer edge spans an empty rank";
    struct Case
    {
        const char *name;
        LayoutAttributes defaults;
        LayoutAttributes ownOfFirst;
    };
    // Had the writer left the values of 1 out here too, the first row would stretch a to b over
    // three ranks and the second over four. The edge's own fields must win over both, so the
    // distances below have to equal those of the plain graph exactly.
    for (const Case &c : {Case{"for every edge", {{"minlen", "3"}, {"weight", "0"}}, {}},
                          Case{"for the edge", {}, {{"minlen", "4"}}}}) {
        SCOPED_TRACE(c.name);
        graph.options.edgeAttributes = c.defaults;
        graph.edges[0].attributes = c.ownOfFirst;
        const std::optional<LayoutResult> result = GraphvizLayoutRunner().run(graph, &error);
        ASSERT_TRUE(result) << error.toString().toStdString();
        EXPECT_EQ(apart(*result, "a", "b"), apart(*plain, "a", "b"));
        EXPECT_EQ(apart(*result, "b", "c"), apart(*plain, "b", "c"));
    }
}

TEST(GraphvizLayout, OnlyWellFormedLabelMarkupIsWrittenRaw)
{
    // Each row is a label text and whether it may go into the DOT text as markup. Element names
    // match regardless of case, as in <b>bold</B>, but nesting, quoting and entities must be
    // strict, because DOT ends such a string at the bracket that balances its first one.
    const struct
    {
        const char *html;
        bool safe;
    } cases[] = {
        {"plain text", true},
        {"", true},
        {"line 1<BR/>line 2<BR ALIGN=\"LEFT\"/>", true},
        {"<TABLE BORDER=\"0\"><TR><TD PORT='p'>a &amp; b &#233;</TD></TR></TABLE>", true},
        {"<b>bold</B> <font color=\"red\" point-size=\"9\">x</font>", true},
        {"<TABLE><TR><TD>open</TD></TR>", false},            // unclosed element
        {"<B><I>x</B></I>", false},                          // crossed nesting
        {"</B>", false},                                     // closing what is not open
        {"a > b", false},                                    // would end the DOT string early
        {"> ]; injected [shape=box]; x [label=<", false},
        {"a < b", false},
        {"<TD TITLE=\"a>b\">x</TD>", false},                 // a bracket inside a value
        {"<IMG SRC=\"/etc/passwd\"/>", false},               // reads a file
        {"<SCRIPT>x</SCRIPT>", false},                       // not label markup
        {"<!-- comment -->", false},
        {"<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>", false},
        {"<?xml version=\"1.0\"?>", false},
        {"a & b", false},                                    // a bare ampersand
        {"<TD COLSPAN=2>x</TD>", false},                     // an unquoted value
        {"<TD COLSPAN=\"2\"ROWSPAN=\"2\">x</TD>", false},
        {"<BR/ >", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DotGraphWriter::isSafeHtmlLabel(QString::fromUtf8(c.html)), c.safe) << c.html;
    // This one is put together from pieces because the table holds C strings, and reading one of
    // those would stop at the zero character and test only "a".
    EXPECT_FALSE(DotGraphWriter::isSafeHtmlLabel(QStringLiteral("a") + QChar(0) + QStringLiteral("b")));

    // Marked values are written raw only when they pass; anything else stays a quoted string.
    LayoutGraph graph;
    LayoutNode table = node("table");
    table.sizedByEngine = true;
    // Three attributes for the three outcomes: label is marked and passes, so it is written
    // between angle brackets; xlabel is marked but fails, so it falls back to quotes; tooltip
    // would pass but is not marked, so it is quoted as well.
    table.attributes = {{"label", "<B>x</B>"}, {"xlabel", "a > b"}, {"tooltip", "<B>y</B>"}};
    table.htmlValued = {"label", "xlabel"};
    graph.nodes = {table};
    const QByteArray text = DotGraphWriter::write(graph);
    EXPECT_TRUE(text.contains("\"label\"=<<B>x</B>>")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"xlabel\"=\"a > b\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"tooltip\"=\"<B>y</B>\"")) << text.toStdString();
}

TEST(GraphvizLayout, HtmlLabelsAreMeasuredByTheEngine)
{
    LayoutGraph graph;
    LayoutNode table = node("table");
    table.sizedByEngine = true;
    table.attributes = {{"shape", "plaintext"},
                        {"label", "<TABLE><TR><TD WIDTH=\"200\" HEIGHT=\"80\" PORT=\"p\">cell</TD></TR></TABLE>"}};
    table.htmlValued = {"label"};
    graph.nodes = {table, node("other")};
    LayoutEdge toPort = edge("1", "other", "table");
    // The port names the cell with PORT="p". It exists only if the label reaches the engine as a
    // table and not as quoted text.
    toPort.headPort = "p";
    graph.edges = {toPort};
    Error error;
    const std::optional<LayoutResult> result = GraphvizLayoutRunner().run(graph, &error);
    ASSERT_TRUE(result) << error.toString().toStdString();
    // The cell's fixed size plus the table's border, spacing and padding.
    EXPECT_GT(result->node("table")->size.width(), 200.0);
    EXPECT_GT(result->node("table")->size.height(), 80.0);
    // The upper limit shows that only the narrow surroundings were added to the 200 points of the
    // cell.
    EXPECT_LT(result->node("table")->size.width(), 230.0);
}

TEST(GraphvizLayout, PinnedNodesKeepTheirCanvasPositions)
{
    LayoutGraph graph;
    graph.options.engine = "neato";
    graph.nodes = {node("left"), node("right"), node("free")};
    // Positions are given as centres in canvas space. The runner has to flip them for the engine
    // and flip the answer back; an error in either step, or a shift of the drawing to the origin,
    // would move the pinned nodes away from these points.
    graph.nodes[0].position = QPointF(100, 400);
    graph.nodes[0].pinned = true;
    graph.nodes[1].position = QPointF(460, 250);
    graph.nodes[1].pinned = true;
    graph.edges = {edge("1", "left", "free"), edge("2", "free", "right")};
    Error error;
    const std::optional<LayoutResult> result = GraphvizLayoutRunner().run(graph, &error);
    ASSERT_TRUE(result) << error.toString().toStdString();
    EXPECT_TRUE(near(result->node("left")->center, QPointF(100, 400)));
    EXPECT_TRUE(near(result->node("right")->center, QPointF(460, 250)));
}

TEST(GraphvizLayout, HostileTextCannotChangeTheGraph)
{
    // Each id would mean something to a DOT parser if it were written without care: quotes,
    // braces, an arrow, a line break, a backslash before the closing quote, a keyword, and a name
    // like that of a cluster. They must all stay plain ids and come back unchanged.
    const QStringList ids = {"quote\"d", "{brace}", "semi;colon", "line\nbreak", "back\\", "\\\"", "-> x [", "node", "\"];\nz",
                             "cluster_0"};
    LayoutGraph graph;
    for (const QString &id : ids)
        graph.nodes.append(node(id));
    for (qsizetype i = 1; i < ids.size(); ++i)
        graph.edges.append(edge(ids[i] + "}", ids[i - 1], ids[i]));
    // The same kind of text goes into attribute names and values, a port, a cluster id and its
    // label, because each is written to the DOT text at a place of its own.
    graph.nodes[0].attributes = {{"comment", "x\"]; injected [shape=box"}, {"tooltip", "ends with \\"}};
    graph.edges[0].attributes = {{"comment\" injected2 [", "1"}, {"label", "a\\nb"}};
    graph.edges[0].tailPort = "n\"; injected3";
    LayoutCluster cluster;
    cluster.id = "\"}";
    cluster.nodeIds = {ids[1], ids[2]};
    cluster.attributes = {{"label", "}\n}\\"}};
    graph.clusters = {cluster};
    graph.options.graphAttributes = {{"layout", "neato"}, {"comment", "\\"}};

    Error error;
    const std::optional<LayoutResult> result = GraphvizLayoutRunner().run(graph, &error);
    ASSERT_TRUE(result) << error.toString().toStdString();
    // An injected node would be answered under a name the reader does not know and fail it.
    ASSERT_EQ(result->nodes.size(), ids.size());
    for (const QString &id : ids)
        EXPECT_NE(result->node(id), nullptr) << id.toStdString();
    // The "layout" attribute did not switch the engine: dot puts a chain on separate ranks.
    for (qsizetype i = 1; i < ids.size(); ++i)
        EXPECT_GT(result->node(ids[i])->center.y(), result->node(ids[i - 1])->center.y());
}

TEST(GraphvizLayout, InvalidRequestsAreRefusedBeforeRunning)
{
    // Each row damages one thing in a graph that was valid before, so the error can only come from
    // that change.
    struct Case
    {
        const char *name;
        std::function<void(LayoutGraph &)> spoil;
        int code;
    };
    const std::vector<Case> cases = {
        {"duplicate node id", [](LayoutGraph &g) { g.nodes.append(node("a")); }, TavloShapesErrors::LayoutGraphInvalid},
        {"edge to a missing node", [](LayoutGraph &g) { g.edges.append(edge("x", "a", "nowhere")); }, TavloShapesErrors::LayoutGraphInvalid},
        {"node in two clusters", [](LayoutGraph &g) { g.clusters.append({"second", {}, {"a"}, {}, {}}); }, TavloShapesErrors::LayoutGraphInvalid},
        {"cluster cycle", [](LayoutGraph &g) { g.clusters[0].parentId = "loop"; g.clusters.append({"loop", "one", {}, {}, {}}); },
         TavloShapesErrors::LayoutGraphInvalid},
        {"width not a number", [](LayoutGraph &g) { g.nodes[1].width = std::nan(""); }, TavloShapesErrors::LayoutGraphInvalid},
        {"huge height", [](LayoutGraph &g) { g.nodes[1].height = 1e12; }, TavloShapesErrors::LayoutGraphInvalid},
        {"infinite setting", [](LayoutGraph &g) { g.options.dotRankSep = INFINITY; }, TavloShapesErrors::LayoutGraphInvalid},
        {"rank group with a stranger", [](LayoutGraph &g) { g.rankGroups.append({LayoutRankGroup::Kind::Min, {"who"}}); },
         TavloShapesErrors::LayoutGraphInvalid},
        {"unknown engine", [](LayoutGraph &g) { g.options.engine = "sfdp"; }, TavloShapesErrors::LayoutEngineUnknown},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LayoutGraph graph;
        graph.nodes = {node("a"), node("b")};
        graph.edges = {edge("e", "a", "b")};
        graph.clusters = {{"one", {}, {"a"}, {}, {}}};
        // Makes sure that the undamaged graph passes; otherwise a row could be refused for a
        // reason it does not name.
        ASSERT_TRUE(graph.validate(nullptr));
        c.spoil(graph);
        Error error;
        EXPECT_FALSE(GraphvizLayoutRunner().run(graph, &error));
        EXPECT_EQ(error.domain(), TavloShapesErrors::Domain);
        EXPECT_EQ(error.code(), c.code) << error.toString().toStdString();
        EXPECT_FALSE(error.localizedFailureReason().isEmpty());
    }
}

TEST(GraphvizLayout, MalformedAnswersAreErrors)
{
    LayoutGraph graph;
    graph.nodes = {node("a")};
    // From here on this name hides the node function, which is why the graph was filled first. The
    // text is a correct entry for the graph's only node and goes into most rows, so that each of
    // them is wrong in one respect only.
    const QByteArray node = R"({"name":"n0","x":1,"y":2,"width":3,"height":4})";
    struct Case
    {
        const char *name;
        QByteArray answer;
    };
    // The rows cover text that is not JSON, JSON that breaks the number or string rules, and
    // correct JSON that does not fit the graph: n1 names nothing in a graph of one node, and n0
    // may be neither missing nor given twice. The 100000 open brackets would exhaust the stack of
    // a reader that goes one call deeper for each without a limit.
    const std::vector<Case> cases = {
        {"not json", "node n0 1 2"},
        {"truncated", R"({"bb":[0,0,10,10],"nodes":[)"},
        {"bounding box too short", R"({"bb":[0,0,10],"nodes":[)" + node + R"(],"edges":[],"clusters":[]})"},
        {"node missing", R"({"bb":[0,0,10,10],"nodes":[],"edges":[],"clusters":[]})"},
        {"unknown node", R"({"bb":[0,0,10,10],"nodes":[)" + node + R"(,{"name":"n1","x":1,"y":2,"width":3,"height":4}],"edges":[],"clusters":[]})"},
        {"node twice", R"({"bb":[0,0,10,10],"nodes":[)" + node + "," + node + R"(],"edges":[],"clusters":[]})"},
        {"name with trailing text", R"({"bb":[0,0,10,10],"nodes":[{"name":"n0x","x":1,"y":2,"width":3,"height":4}],"edges":[],"clusters":[]})"},
        {"coordinate as text", R"({"bb":[0,0,10,10],"nodes":[{"name":"n0","x":"1","y":2,"width":3,"height":4}],"edges":[],"clusters":[]})"},
        {"text after the answer", R"({"bb":[0,0,10,10],"nodes":[)" + node + R"(],"edges":[],"clusters":[]} x)"},
        {"trailing comma", R"({"bb":[0,0,10,10],"nodes":[)" + node + R"(,],"edges":[],"clusters":[]})"},
        {"number beyond a double", R"({"bb":[0,0,10,1e999],"nodes":[)" + node + R"(],"edges":[],"clusters":[]})"},
        {"leading zero", R"({"bb":[0,0,10,010],"nodes":[)" + node + R"(],"edges":[],"clusters":[]})"},
        {"bad escape", R"({"bb":[0,0,10,10],"nodes":[{"name":"n\q0","x":1,"y":2,"width":3,"height":4}],"edges":[],"clusters":[]})"},
        {"string not closed", R"({"bb":[0,0,10,10],"nodes":[{"name":"n0)"},
        {"nested without end", QByteArray(100000, '[')},
        {"an array for the answer", R"([1,2])"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Error error;
        EXPECT_FALSE(LayoutAnswerReader::read(c.answer, graph, &error));
        EXPECT_EQ(error.code(), TavloShapesErrors::LayoutAnswerMalformed);
    }
    Error error;
    const std::optional<LayoutResult> good =
        LayoutAnswerReader::read(R"({"bb":[0,0,10,10],"nodes":[)" + node + R"(],"edges":[],"clusters":[]})", graph, &error);
    ASSERT_TRUE(good) << error.toString().toStdString();
    // The box is 10 high and the answer's y of 2 counts from the bottom, so on the canvas it
    // becomes 10 - 2 = 8.
    EXPECT_EQ(good->node("a")->center, QPointF(1, 8));
    // Any JSON of the same content reads the same: spacing, member order, escapes, exponents.
    const std::optional<LayoutResult> spaced = LayoutAnswerReader::read(
        " {\n\t\"clusters\" : [ ], \"edges\":[], \"nodes\" : [ {\"height\":4, \"width\":3e0, \"y\":0.2E1,"
        " \"x\":1.0, \"name\":\"\\u006e0\"} ], \"bb\":[0, -0, 1e1, 10.000]}\r\n",
        graph, &error);
    ASSERT_TRUE(spaced) << error.toString().toStdString();
    EXPECT_EQ(spaced->node("a")->center, QPointF(1, 8));
    EXPECT_EQ(spaced->node("a")->size, QSizeF(3, 4));
}

TEST(GraphvizLayout, BrokenHelpersGiveErrors)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file is closed before it is used, since Linux refuses to execute a file that is still
    // open for writing. The execute permission makes it count as a program.
    auto program = [&](const QString &name, const QByteArray &content) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    };
    // The script first reads its input to the end, so the runner can hand over the whole request
    // and the failure under test comes from the body, not from a broken pipe.
    auto script = [&](const QString &name, const QByteArray &body) {
        return program(name, "#!/bin/sh\ncat > /dev/null\n" + body + "\n");
    };
    struct Case
    {
        const char *name;
        QString helper;
        int code;
    };
    // The garbage file can be executed but is no program, so it fails only when it is started. Its
    // first string is split after \x7f because the E would otherwise be read as another hex digit.
    // The hanging script replaces its shell with sleep through exec, so ending the helper process
    // ends the sleep as well.
    const std::vector<Case> cases = {
        {"missing", dir.filePath("absent"), TavloShapesErrors::LayoutHelperNotFound},
        {"a folder", dir.path(), TavloShapesErrors::LayoutHelperNotFound},
        {"not a program", program("garbage", "\x7f" "ELF and then nothing"), TavloShapesErrors::LayoutHelperNotFound},
        {"crashes", script("crash", "kill -SEGV $$"), TavloShapesErrors::LayoutHelperCrashed},
        {"refuses", script("refuse", "echo 'bad graph' >&2; exit 3"), TavloShapesErrors::LayoutFailed},
        {"talks nonsense", script("nonsense", "echo '{\"bb\":'"), TavloShapesErrors::LayoutAnswerMalformed},
        {"hangs", script("hang", "exec sleep 30"), TavloShapesErrors::LayoutTimedOut},
    };
    const LayoutGraph graph = sampleGraph("dot");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GraphvizLayoutRunner runner;
        runner.setHelperPath(c.helper);
        Error error;
        // The limit of 500 ms matters only for the hanging helper. The others have to report their
        // own failure before it runs out.
        EXPECT_FALSE(runner.run(graph, &error, 500));
        EXPECT_EQ(error.code(), c.code) << error.toString().toStdString();
        LayoutResult result;
        // The same helper once more through start, which must give the same code and leave the
        // runner free for another layout.
        const Error asyncError = runAsync(runner, graph, &result, -1, 500);
        EXPECT_EQ(asyncError.code(), c.code) << asyncError.toString().toStdString();
        EXPECT_FALSE(runner.isRunning());
    }
    GraphvizLayoutRunner runner;
    runner.setHelperPath(dir.filePath("refuse"));
    Error error;
    runner.run(graph, &error);
    // What the helper wrote to its error output has to reach the caller as the reason.
    EXPECT_TRUE(error.localizedFailureReason().contains("bad graph")) << error.toString().toStdString();
}

TEST(GraphvizLayout, LongLayoutsEndPromptly)
{
    const LayoutGraph graph = hugeGraph();
    GraphvizLayoutRunner runner;
    QElapsedTimer clock;
    clock.start();
    Error error;
    // The layout needs many seconds, so only a helper that is really stopped lets run return
    // within the 3 seconds checked below. That bound lies far above the 200 ms so that a slow
    // machine does not fail the test.
    EXPECT_FALSE(runner.run(graph, &error, 200));
    EXPECT_EQ(error.code(), TavloShapesErrors::LayoutTimedOut) << error.toString().toStdString();
    EXPECT_LT(clock.elapsed(), 3000);

    clock.restart();
    LayoutResult result;
    // Here the limit is left alone and cancel is called after 200 ms; the third part does the
    // reverse. The two must be told apart by their error codes.
    error = runAsync(runner, graph, &result, 200);
    EXPECT_EQ(error.code(), TavloShapesErrors::LayoutCancelled) << error.toString().toStdString();
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_FALSE(runner.isRunning());

    clock.restart();
    error = runAsync(runner, graph, &result, -1, 200);
    EXPECT_EQ(error.code(), TavloShapesErrors::LayoutTimedOut) << error.toString().toStdString();
    EXPECT_LT(clock.elapsed(), 3000);
}

// A wait without a time limit outlasts the default timeout and ends when the caller stops
// waiting: the helper is ended at once and the layout fails as cancelled.
TEST(GraphvizLayout, UnlimitedWaitsRunUntilTheCallerStops)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString slow = dir.filePath(QStringLiteral("slow"));
    {
        // The block closes the file at its end, before the runner executes it.
        QFile file(slow);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Answers as the real helper does, but only after 800 ms.
        file.write("#!/bin/sh\nsleep 0.8\nexec " + GraphvizLayoutRunner().findHelper(nullptr).toLocal8Bit() + " \"$@\"\n");
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const LayoutGraph graph = sampleGraph("dot");
    GraphvizLayoutRunner runner;
    runner.setHelperPath(slow);
    // The default limit is a quarter of the 800 ms that the helper sleeps. The run below can
    // succeed only if NoTimeLimit replaces the default.
    runner.setDefaultTimeout(200);
    Error error;
    int asked = 0;
    // The callback counts its calls and returns true each time, which means to go on waiting.
    EXPECT_TRUE(runner.run(graph, &error, GraphvizLayoutRunner::NoTimeLimit, [&] { return ++asked > 0; }))
        << error.toString().toStdString();
    EXPECT_GT(asked, 5) << "the caller is asked while the layout runs";

    const LayoutGraph huge = hugeGraph();
    runner.setHelperPath(QString());
    QElapsedTimer clock;
    clock.start();
    error = Error();
    // Once 300 ms have passed the callback returns false. That counts as the caller giving up, so
    // the code is that of a cancelled layout and not of one that ran out of time.
    EXPECT_FALSE(runner.run(huge, &error, GraphvizLayoutRunner::NoTimeLimit, [&] { return clock.elapsed() < 300; }));
    EXPECT_EQ(error.code(), TavloShapesErrors::LayoutCancelled) << error.toString().toStdString();
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST(GraphvizLayout, AsyncLayoutMatchesSyncAndRefusesASecondStart)
{
    const LayoutGraph graph = sampleGraph("dot");
    GraphvizLayoutRunner runner;
    Error error;
    const std::optional<LayoutResult> sync = runner.run(graph, &error);
    ASSERT_TRUE(sync) << error.toString().toStdString();

    application();
    QEventLoop loop;
    LayoutResult async;
    Error asyncError, busyError;
    int completions = 0;
    runner.start(graph, [&](const LayoutResult &r, const Error &e) { async = r; asyncError = e; ++completions; loop.quit(); });
    EXPECT_TRUE(runner.isRunning());
    // The runner is still busy, so this start must fail through its own completion and leave the
    // first layout alone. It does not quit the loop, which therefore runs on until the first
    // completion or the 30-second timer.
    runner.start(graph, [&](const LayoutResult &, const Error &e) { busyError = e; ++completions; });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    // Gives a completion that was queued late the chance to run, so that one called twice would
    // raise the count above 2.
    QCoreApplication::processEvents();
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(busyError.code(), TavloShapesErrors::LayoutBusy);
    ASSERT_TRUE(asyncError.isNull()) << asyncError.toString().toStdString();
    expectSameCentres(async, *sync);
    EXPECT_FALSE(runner.isRunning());
}

// A prestarted helper serves the next layout of its engine; one started for another engine,
// or left unused, is ended and never answers a layout.
TEST(GraphvizLayout, PrestartedHelpersServeTheNextLayoutOfTheirEngine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The script adds one line to this file for each helper started, so the number of lines tells
    // how many processes a layout took. Because exec keeps the process id, the number noted is
    // that of the helper itself.
    const QString starts = dir.filePath(QStringLiteral("starts"));
    const QString counting = dir.filePath(QStringLiteral("counting"));
    {
        QFile file(counting);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Notes its process and engine, then is the real helper.
        file.write("#!/bin/sh\necho \"$$ $1\" >> '" + starts.toLocal8Bit() + "'\nexec "
                   + GraphvizLayoutRunner().findHelper(nullptr).toLocal8Bit() + " \"$@\"\n");
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const auto started = [&] {
        QFile file(starts);
        if (!file.open(QIODevice::ReadOnly))
            return QList<QByteArray>();
        const QByteArray text = file.readAll().trimmed();
        // The trailing newline is trimmed first, and empty text is handled apart, because
        // splitting either would give an empty entry that counts as a start.
        return text.isEmpty() ? QList<QByteArray>() : text.split('\n');
    };
    const auto waitUntilUp = [&] {
        QElapsedTimer clock;
        clock.start();
        while (started().isEmpty() && clock.elapsed() < 10000)
            QThread::msleep(10); // until the helper is up and waiting for its request
    };
    // Until the process has exited (a child nobody has waited for yet stays a zombie).
    const auto waitUntilEnded = [](pid_t pid) {
        const auto ended = [pid] {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            // No such entry under /proc means that the process is gone. Otherwise the state letter
            // follows the command name in parentheses, and Z marks a process that has exited but
            // has not been waited for.
            return !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
        };
        QElapsedTimer clock;
        clock.start();
        while (!ended() && clock.elapsed() < 10000)
            QThread::msleep(10);
        return ended();
    };
    const LayoutGraph graph = sampleGraph("dot");
    GraphvizLayoutRunner runner;
    runner.setHelperPath(counting);
    Error error;
    const std::optional<LayoutResult> plain = runner.run(graph, &error);
    ASSERT_TRUE(plain) << error.toString().toStdString();
    ASSERT_EQ(started().size(), 1);

    struct Case
    {
        const char *name;
        QString engine;
        // Counts the prestarted helper too: 1 when it serves the layout itself, 2 when it was of
        // no use and a new one had to be started.
        int startsForTheLayout;
    };
    for (const Case &c : {Case{"same engine", QStringLiteral("dot"), 1}, Case{"other engine", QStringLiteral("neato"), 2}}) {
        SCOPED_TRACE(c.name);
        QFile::remove(starts);
        runner.prestart(c.engine);
        // Without this wait an unfit helper might be ended before its script has noted the start,
        // and the count would come out as 1 instead of 2.
        waitUntilUp();
        const std::optional<LayoutResult> result = runner.run(graph, &error);
        ASSERT_TRUE(result) << error.toString().toStdString();
        expectSameCentres(*result, *plain);
        const QList<QByteArray> lines = started();
        ASSERT_EQ(lines.size(), c.startsForTheLayout);
        EXPECT_TRUE(lines.last().endsWith(" dot"));
    }

    // Prestarted with the request it foresees, or waiting for its request when it is foreseen:
    // the run takes that answer only when its own request is the same, also when the helper
    // has answered before the run asks. A waiting helper that has gone before the request is
    // foreseen leaves it to a new helper, and this process unharmed.
    LayoutGraph other = graph;
    // Only the width of the first node differs, 300 instead of 72. Engine and everything else are
    // the same, so the requests have to be compared in full to tell the two apart.
    other.nodes[0].width = 300;
    enum class Before { Nothing, Answered, Gone };
    // A row says whether the helper first starts without a request (waiting), which graph it is
    // then told to expect, and what happens to it before the run. The run itself asks for graph in
    // every row, so expecting other makes the helper's answer useless.
    struct RequestCase
    {
        const char *name;
        bool waiting;
        const LayoutGraph *expected;
        Before before;
        int startsForTheLayout;
    };
    for (const RequestCase &c : {RequestCase{"same request", false, &graph, Before::Nothing, 1},
                                 RequestCase{"answered already", false, &graph, Before::Answered, 1},
                                 RequestCase{"other request", false, &other, Before::Nothing, 2},
                                 RequestCase{"waiting, same request", true, &graph, Before::Nothing, 1},
                                 RequestCase{"waiting, other request", true, &other, Before::Nothing, 2},
                                 RequestCase{"waiting, gone before its request", true, &graph, Before::Gone, 2}}) {
        SCOPED_TRACE(c.name);
        // As in a program that leaves the broken-pipe signal as it comes (it ends the process).
        const auto pipeSignal = std::signal(SIGPIPE, SIG_DFL);
        // Puts the former handler back at the end of each round, also when a failed assertion
        // leaves the test early, so that other tests do not run with the changed signal.
        const auto restore = qScopeGuard([pipeSignal] { std::signal(SIGPIPE, pipeSignal); });
        QFile::remove(starts);
        if (c.waiting)
            runner.prestart(QStringLiteral("dot"));
        else
            runner.prestart(*c.expected);
        waitUntilUp();
        const pid_t first = pid_t(started().first().split(' ').first().toLongLong());
        if (c.before == Before::Gone) {
            ASSERT_EQ(::kill(first, SIGKILL), 0);
        }
        // A helper that was killed and one that has answered are both waited for until they have
        // exited. In the second case the run must still find the answer of a process that is
        // already gone.
        if (c.before != Before::Nothing) {
            ASSERT_TRUE(waitUntilEnded(first));
        }
        // A second prestart, now with a graph, passes the foreseen request to the helper that is
        // waiting. In the last row that helper is dead, so writing to it raises the broken-pipe
        // signal unless the runner guards against it.
        if (c.waiting)
            runner.prestart(*c.expected);
        const std::optional<LayoutResult> result = runner.run(graph, &error);
        ASSERT_TRUE(result) << error.toString().toStdString();
        expectSameCentres(*result, *plain);
        EXPECT_EQ(started().size(), c.startsForTheLayout);
    }

    QFile::remove(starts);
    runner.prestart(QStringLiteral("dot"));
    waitUntilUp();
    runner.endPrestarted();
    const QList<QByteArray> lines = started();
    ASSERT_EQ(lines.size(), 1);
    const pid_t pid = pid_t(lines.first().split(' ').first().toLongLong());
    // Signal 0 sends nothing and only asks whether the process exists. It would still succeed for
    // a zombie, so endPrestarted has to wait for the helper's exit as well as end it.
    EXPECT_NE(::kill(pid, 0), 0) << "an unused helper is ended";
}

// The time limit is the layout's own: what the caller does after starting the helper early
// (an import reading its file and building its graphics) does not count against it, whether
// the helper was given its request then or waits for it.
TEST(GraphvizLayout, TheCallersOwnWorkBeforeTheRunIsNotCountedAgainstTheTimeLimit)
{
    const LayoutGraph graph = sampleGraph("dot");
    GraphvizLayoutRunner runner;
    Error error;
    const std::optional<LayoutResult> plain = runner.run(graph, &error);
    ASSERT_TRUE(plain) << error.toString().toStdString();
    constexpr int LimitMs = 1500;
    for (const bool givenItsRequest : {true, false}) {
        SCOPED_TRACE(givenItsRequest ? "given its request" : "waiting for its request");
        if (givenItsRequest)
            runner.prestart(graph);
        else
            runner.prestart(graph.options.engine);
        // The pause takes 2000 ms against a limit of 1500. A clock started together with the
        // helper would already have run out when the layout is asked for, so the limit has to be
        // counted from the call of run.
        QThread::msleep(LimitMs + 500); // the caller's own work, longer than the limit
        const std::optional<LayoutResult> result = runner.run(graph, &error, LimitMs);
        ASSERT_TRUE(result) << error.toString().toStdString();
        expectSameCentres(*result, *plain);
    }
}

// What DOT statements become on the canvas: node shapes, sizes and colours, records, ports,
// line ends and labels, clusters, the graph label, rank groups and layout settings.

#include "support/ImportTestSupport.h"
#include "support/GraphicText.h"

#include <DotReader/Building/DotColors.h>
#include <DotReader/Building/DotGraphBuilder.h>
#include <DotReader/Building/DotRecordNode.h>
#include <DotReader/Parser/DotParser.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Graphics/VTMagneticGraphic.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Shapes/LineEnd.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <TavloShapes/Model/VTPortfolio.h>

#include <QtGui/QColor>
#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

namespace {

// Builds short DOT texts into canvas graphics and checks the result. build() parses the text into
// m_graph, hands that graph and m_model to a new DotGraphBuilder and keeps the builder, through
// which tests then reach nodes by name and lines and clusters by index. build() itself replaces
// neither the graph nor the model, so tests that loop over cases assign fresh ones first where
// they need them. Anything read through node() or m_builder therefore belongs to the latest build.
class DotGraphBuilding : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Text sizes nodes, and text is measured only with a GUI application.
        ImportTestSupport::application();
    }

    /// Builds `text` into a fresh canvas; fails the test when it does not parse.
    DotGraphBuilder &build(const char *text)
    {
        Error error;
        // EXPECT and not ASSERT, because the fatal macros return without a value and cannot stand
        // in a function that returns a reference.
        EXPECT_TRUE(DotParser::parse(QString::fromUtf8(text), &m_graph, &error)) << error.toString().toStdString();
        // The builder gets a bare pointer, so it is the fixture's shared pointer that has to keep
        // the canvas alive while a test reads through the builder.
        m_builder = std::make_unique<DotGraphBuilder>(m_graph, m_model.get());
        m_builder->build();
        return *m_builder;
    }

    // Goes from name to graphic in two steps: the parsed graph gives the index for the name, and
    // the builder gives the graphic it made for that index. Call it only after build(), with a
    // name that occurs in the text just built.
    const GraphicPtr &node(const char *name) const
    {
        const DotGraphicRef *ref = m_graph.graphicNamed(QString::fromUtf8(name));
        EXPECT_TRUE(ref);
        return m_builder->nodeGraphic(ref->index);
    }

    // Members are destroyed in reverse order, so the builder goes first, then the graph and last
    // the model. Keep m_builder below the two objects it is built from.
    std::shared_ptr<VTModel> m_model = std::make_shared<VTModel>();
    DotGraph m_graph;
    std::unique_ptr<DotGraphBuilder> m_builder;
};

// Takes the expected colour from Qt's own name table, so that it does not come from the DotColors
// code under test. Callers dereference the result, so pass only names that Qt knows.
std::optional<VTColor> named(const char *name)
{
    return VTColor::fromQColor(QColor(QString::fromLatin1(name)));
}

} // namespace

TEST_F(DotGraphBuilding, NodeShapesAndSizes)
{
    struct Case
    {
        const char *name;
        const char *statement;
        const char *shape;
        // In points, 72 to the inch: 54 by 36 is DOT's default node of 0.75 by 0.5 inches, and
        // width=2 height=1 gives 144 by 72.
        QSizeF least;
        // Set only for fixedsize=true. In the other cases the label may enlarge the node, so the
        // size is just a lower bound.
        bool exact;
    };
    const std::vector<Case> cases = {
        {"plain node", "a", "Circle", {54, 36}, false},
        {"box of 2 by 1 inches", "a [shape=box width=2 height=1]", "Rectangle", {144, 72}, false},
        {"fixed size", "a [shape=box width=2 height=1 fixedsize=true label=\"a long label that needs room\"]",
         "Rectangle", {144, 72}, true},
        {"ellipse keeps the circle", "a [shape=ellipse]", "Circle", {54, 36}, false},
        {"diamond", "a [shape=Mdiamond]", "Diamond", {54, 36}, false},
        {"unknown shape", "a [shape=egg]", "Circle", {54, 36}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_model = std::make_shared<VTModel>();
        m_graph = DotGraph();
        build((std::string("digraph { ") + c.statement + " }").c_str());
        const GraphicPtr &a = node("a");
        EXPECT_EQ(graphicShapeName(*a), QString::fromLatin1(c.shape));
        EXPECT_GE(a->bounds().width(), c.least.width());
        EXPECT_GE(a->bounds().height(), c.least.height());
        if (c.exact) {
            EXPECT_EQ(a->bounds().size(), c.least);
        }
        EXPECT_FALSE(a->shadowStyle()->drawsShadow());
    }
}

TEST_F(DotGraphBuilding, NodeTextIsTheLabelOrTheName)
{
    // The doubled backslash is for C++; DOT receives \n inside the label, and it has to come out
    // as a real line break.
    build("digraph { a; b [label=\"first\\nsecond\"]; c [shape=plaintext]; d [style=invis] }");
    EXPECT_EQ(graphicText(*node("a")), u"a");
    EXPECT_EQ(graphicText(*node("b")), u"first\nsecond");
    EXPECT_FALSE(node("c")->strokeStyle()->drawsStroke());
    EXPECT_FALSE(node("c")->fillStyle()->draws());
    EXPECT_EQ(graphicText(*node("c")), u"c");
    // An invisible node loses its text as well as its outline, while the plaintext node above
    // keeps its text and loses only outline and fill.
    EXPECT_EQ(graphicText(*node("d")), QString());
    EXPECT_FALSE(node("d")->strokeStyle()->drawsStroke());
}

TEST_F(DotGraphBuilding, CircleWithLongLabelIsRound)
{
    build("digraph { a [shape=circle label=\"a label much wider than the default\"] }");
    const QRectF bounds = node("a")->bounds();
    // Being wider than the default shows that the label really enlarged the node, so the equality
    // below is tested on a size that came from the text.
    EXPECT_GT(bounds.width(), 54);
    EXPECT_DOUBLE_EQ(bounds.width(), bounds.height());
}

TEST_F(DotGraphBuilding, FilledStyles)
{
    build("digraph { gray [style=filled]; red [style=filled color=red];"
          " blue [style=filled color=red fillcolor=blue]; both [style=\"filled,bold\" color=red] }");
    // The fill is chosen in the order fillcolor, color, lightgray. This node sets neither
    // attribute and so gets the last.
    EXPECT_EQ(node("gray")->fillStyle()->color(), *DotColors::colorForValue(QStringLiteral("lightgray")));
    EXPECT_TRUE(node("gray")->fillStyle()->draws());
    EXPECT_EQ(node("red")->fillStyle()->color(), *named("red"));
    // Without a fillcolor, color=red goes to the fill and no outline is drawn. The blue node sets
    // both, so there color goes to the outline instead.
    EXPECT_FALSE(node("red")->strokeStyle()->drawsStroke());
    EXPECT_EQ(node("blue")->fillStyle()->color(), *named("blue"));
    EXPECT_EQ(node("blue")->strokeStyle()->color(), *named("red"));
    EXPECT_TRUE(node("blue")->strokeStyle()->drawsStroke());
    EXPECT_EQ(*node("both")->strokeStyle(), *node("gray")->strokeStyle()) << "several styles change no outline";
}

TEST_F(DotGraphBuilding, PeripheriesMakeADoubleOutline)
{
    build("digraph { a [peripheries=2] }");
    EXPECT_EQ(node("a")->strokeStyle()->strokeType(), VTStrokeType::Double);
    EXPECT_DOUBLE_EQ(node("a")->strokeStyle()->lineWidth(), 4.0);
}

TEST_F(DotGraphBuilding, RecordLabelsTurnWithEveryBraceLevel)
{
    struct Case
    {
        const char *name;
        const char *graph;
        // For "a|{b|c}|d" drawn top to bottom, the three outer fields lie side by side, giving 1
        // row and 3 columns, and the braces turn the direction so that b sits above c, giving 2
        // rows and 1 column. With rankdir=LR both levels swap: 3 by 1 outside, 1 by 2 inside.
        int rows, columns, innerRows, innerColumns;
    };
    const std::vector<Case> cases = {
        {"top to bottom", "digraph { n [shape=record label=\"a|{b|c}|d\"] }", 1, 3, 2, 1},
        {"left to right", "digraph { rankdir=LR; n [shape=record label=\"a|{b|c}|d\"] }", 3, 1, 1, 2},
        // The direction is that of the scope making the node, or last giving it a label.
        {"a subgraph's own direction", "digraph { subgraph s { rankdir=LR; n [shape=record label=\"a|{b|c}|d\"] } }",
         3, 1, 1, 2},
        {"set after the node", "digraph { n [shape=record label=\"a|{b|c}|d\"]; rankdir=LR }", 1, 3, 2, 1},
        {"relabelled in another scope", "digraph { n [shape=record label=\"x\"]; subgraph s { rankdir=LR; "
                                        "n [label=\"a|{b|c}|d\"] } }", 3, 1, 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_model = std::make_shared<VTModel>();
        m_graph = DotGraph();
        build(c.graph);
        const auto table = std::dynamic_pointer_cast<TableGroup>(node("n"));
        ASSERT_TRUE(table);
        EXPECT_EQ(table->numberOfRows(), c.rows);
        EXPECT_EQ(table->numberOfColumns(), c.columns);
        // The middle field is the braced one, so the cell at index 1 has to be a table of its own
        // and not a shape with text.
        const auto inner = std::dynamic_pointer_cast<TableGroup>(table->graphics().at(1));
        ASSERT_TRUE(inner);
        EXPECT_EQ(inner->numberOfRows(), c.innerRows);
        EXPECT_EQ(inner->numberOfColumns(), c.innerColumns);
        EXPECT_EQ(graphicText(*inner->graphics().at(1)), u"c");
        EXPECT_EQ(graphicText(*table->graphics().at(2)), u"d");
        EXPECT_EQ(m_model->graphics().size(), 1u) << "cells are inside the table, not beside it";
    }
}

TEST_F(DotGraphBuilding, OversizedRecordLabelGivesAPlainBox)
{
    std::string text = "digraph { n [shape=record label=\"";
    // The loop includes its upper bound and so writes MaximumCells + 1 fields with text. That is
    // over the limit whether or not the empty field after the last bar is counted.
    for (int i = 0; i <= DotRecordBuilder::MaximumCells; ++i)
        text += "x|";
    text += "\"] }";
    build(text.c_str());
    EXPECT_FALSE(std::dynamic_pointer_cast<TableGroup>(node("n")));
    EXPECT_EQ(graphicShapeName(*node("n")), u"Rectangle");
}

TEST_F(DotGraphBuilding, RecordPortsAreCells)
{
    // The port name in angle brackets and the space after it are not part of the cell's text, so
    // "<f1> right" shows just "right".
    build("digraph { n [shape=record label=\"<f0> left|<f1> right\"]; n:f1 -> m }");
    ASSERT_TRUE(m_builder->line(0)->tailGraphic());
    EXPECT_EQ(graphicText(*m_builder->line(0)->tailGraphic()), u"right");
    // An end without a port is attached to the node's own graphic, whereas the tail above is
    // attached to the cell inside the table.
    EXPECT_EQ(m_builder->line(0)->headGraphic(), node("m"));
}

TEST_F(DotGraphBuilding, RecordEscapesStayInsideTheLabel)
{
    // "\|" is a bar in the text, not a field break; a backslash that ends the label (only an
    // HTML-like value can end in a single one) is kept.
    build(R"(digraph { n [shape=record label="x\|y|end\\"]; m [shape=record label=<\>] })");
    const auto table = std::dynamic_pointer_cast<TableGroup>(node("n"));
    ASSERT_TRUE(table);
    // Splitting at the escaped bar as well would give three cells here.
    ASSERT_EQ(table->graphics().size(), 2u);
    EXPECT_EQ(graphicText(*table->graphics().at(0)), u"x|y");
    // The pair of backslashes in the DOT source becomes a single one in the text; the C++ literal
    // doubles it again.
    EXPECT_EQ(graphicText(*table->graphics().at(1)), u"end\\");
    EXPECT_EQ(graphicText(*node("m")), u"\\");
}

TEST_F(DotGraphBuilding, CompassPortsMakeOneMagnetEach)
{
    // Two lines leave a at the same compass point and have to share one magnet. The third names a
    // point that must add no magnet.
    build("digraph { a:ne -> b; a:ne -> c; a:c -> d }");
    EXPECT_EQ(m_builder->line(2)->tail(), VTConnection(node("a"))) << "an unknown point glues to the whole node";
    const auto *magnets = dynamic_cast<const VTMagneticGraphic *>(node("a").get());
    if (!magnets)
        GTEST_SKIP() << "shaped graphics carry no magnets in this model yet";
    ASSERT_EQ(magnets->magnets().size(), 1u);
    // Magnet places are relative to the node's centre, with half the width or height as 0.5 and y
    // growing downwards, so north-east is (0.5, -0.5).
    EXPECT_EQ(magnets->magnets().front().magnetLocation(), QPointF(0.5, -0.5));
    EXPECT_TRUE(magnets->magnets().front().atEdge());
    // Connections number magnets from 1: both lines refer to the only one in the list, which is at
    // index 0 there.
    EXPECT_EQ(m_builder->line(0)->tail().targetInfo(), 1);
    EXPECT_EQ(m_builder->line(1)->tail().targetInfo(), 1);
}

TEST_F(DotGraphBuilding, LineEnds)
{
    struct Case
    {
        const char *name;
        const char *attributes;
        const char *head;
        const char *tail;
    };
    // dir decides which ends carry the default arrow, and arrowhead then replaces the head alone,
    // so the tail keeps what dir gave it. An unknown arrow name removes the arrow and does not
    // fall back to the default.
    const std::vector<Case> cases = {
        {"directed", "", "FilledArrow", ""},
        {"both", "dir=both", "FilledArrow", "FilledArrow"},
        {"back", "dir=back", "", "FilledArrow"},
        {"none", "dir=none", "", ""},
        {"arrowhead after dir", "dir=both arrowhead=odot", "Ball", "FilledArrow"},
        {"unknown arrow clears", "arrowhead=bogus", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_model = std::make_shared<VTModel>();
        m_graph = DotGraph();
        build((std::string("digraph { a -> b [") + c.attributes + "] }").c_str());
        const auto &style = m_builder->line(0)->lineStyle();
        // An end without an arrow has a null pointer and no name to ask for. It is turned into a
        // null QString, which Qt compares equal to an empty one, so both kinds of end fit the same
        // table.
        EXPECT_EQ(style->headArrow() ? style->headArrow()->lineEndName() : QString(), QString::fromLatin1(c.head));
        EXPECT_EQ(style->tailArrow() ? style->tailArrow()->lineEndName() : QString(), QString::fromLatin1(c.tail));
    }
}

TEST_F(DotGraphBuilding, UndirectedLinesHaveNoEnds)
{
    build("graph { a -- b }");
    // The head is the end that gets an arrow by default in a digraph, as the "directed" case of
    // LineEnds shows, so it is the one to check here.
    EXPECT_FALSE(m_builder->line(0)->lineStyle()->headArrow());
    EXPECT_EQ(m_builder->line(0)->lineStyle()->lineType(), VTLineType::Bezier);
}

TEST_F(DotGraphBuilding, EdgeLabelsShowOnceEach)
{
    build("digraph { edge [label=shared]; a -> b [headlabel=head taillabel=tail color=blue] }");
    const GraphicList &labels = m_builder->line(0)->labels();
    ASSERT_EQ(labels.size(), 3u) << "the default label is not added again with the statement's list";
    // The order is main label, tail, head, whatever the order in the statement, which names
    // headlabel before taillabel.
    EXPECT_EQ(graphicText(*labels[0]), u"shared");
    EXPECT_EQ(graphicText(*labels[1]), u"tail");
    EXPECT_EQ(graphicText(*labels[2]), u"head");
    EXPECT_EQ(m_builder->line(0)->strokeStyle()->color(), *named("blue"));
}

TEST_F(DotGraphBuilding, LoopsGetRoom)
{
    build("digraph { a -> a }");
    const auto &line = m_builder->line(0);
    // Both ends of the loop are on the same node, so the line needs points between them: 0 and 3
    // are the ends, 1 and 2 the bends checked below. Only their x range is tested, which leaves
    // the exact curve open.
    ASSERT_EQ(line->pointCount(), 4);
    for (int i : {1, 2}) {
        EXPECT_GE(line->pointAtIndex(i).x(), 0);
        EXPECT_LE(line->pointAtIndex(i).x(), 99);
    }
}

TEST_F(DotGraphBuilding, ClustersGroupTheirMembers)
{
    build("digraph { subgraph cluster_0 { label=Zero; color=red; a -> b } x -> cluster_0 }");
    const auto cluster = std::dynamic_pointer_cast<Subgraph>(m_builder->cluster(0));
    ASSERT_TRUE(cluster);
    EXPECT_EQ(cluster->graphicName(), u"cluster_0");
    const GraphicList members = cluster->subGraphics();
    EXPECT_NE(std::find(members.begin(), members.end(), node("a")), members.end());
    EXPECT_NE(std::find(members.begin(), members.end(), node("b")), members.end());
    // A cluster's label and outline colour are held by its background graphic, not by the group
    // itself.
    EXPECT_EQ(graphicText(*cluster->backgroundGraphic()), u"Zero");
    EXPECT_EQ(cluster->backgroundGraphic()->strokeStyle()->color(), *named("red"));
    // Lines are numbered as the text gives them, so a -> b is 0 and this is 1. Naming a cluster as
    // an edge's end has to attach the line to the group, not to a new node called cluster_0.
    EXPECT_EQ(m_builder->line(1)->headGraphic(), m_builder->cluster(0));
}

TEST_F(DotGraphBuilding, LinesLieInFrontOfClusterBackgrounds)
{
    // Graphics listed first lie in front: every line must come before the clusters whose
    // filled backgrounds it crosses, at the top level and inside an enclosing cluster.
    build("digraph { start -> a0; subgraph cluster_0 { style=filled; a0 -> a1;"
          " subgraph cluster_1 { style=filled; b0 } a1 -> b0 } b0 -> end }");
    const GraphicList &top = m_model->graphics();
    // Gives the position in the list, or the list's size when the graphic is not in it. A line
    // missing from the list therefore fails the comparisons below, as its place cannot be less
    // than another.
    const auto place = [](const GraphicList &list, const GraphicPtr &graphic) {
        return std::find(list.begin(), list.end(), graphic) - list.begin();
    };
    // The index does not follow the names: the nested cluster_1 is 0 and the enclosing cluster_0
    // is 1.
    const GraphicPtr outer = m_builder->cluster(1);
    // The comparison with top means something only if the outer cluster is in that list. Were it
    // inside a group, its place would be the list's size and the checks would pass for every line
    // found.
    ASSERT_EQ(outer->group(), nullptr);
    for (int line : {0, 3})
        EXPECT_LT(place(top, m_builder->line(line)), place(top, outer)) << "line " << line;
    const GraphicList members = std::dynamic_pointer_cast<Subgraph>(outer)->subGraphics();
    const GraphicPtr inner = m_builder->cluster(0);
    for (int line : {1, 2})
        EXPECT_LT(place(members, m_builder->line(line)), place(members, inner)) << "line " << line;
}

TEST_F(DotGraphBuilding, ClusterLabelsSitAtTheTopUnlessLabellocSaysOtherwise)
{
    const struct { const char *labelloc; VTTextVerticalPlacement placement; } cases[] = {
        {"", VTTextVerticalPlacement::Top},
        {"labelloc=b;", VTTextVerticalPlacement::Bottom},
        {"labelloc=c;", VTTextVerticalPlacement::Middle},
        {"labelloc=t;", VTTextVerticalPlacement::Top},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.labelloc);
        // Only the graph is renewed, so all cases build onto one canvas. The cluster is fetched
        // from the new builder, so graphics left by earlier cases are not mistaken for it.
        m_graph = DotGraph();
        build((std::string("digraph { subgraph cluster_0 { label=Zero; ") + c.labelloc + " a } }").c_str());
        const auto cluster = std::dynamic_pointer_cast<Subgraph>(m_builder->cluster(0));
        ASSERT_TRUE(cluster);
        const auto *background = dynamic_cast<const SolidGraphic *>(cluster->backgroundGraphic().get());
        ASSERT_TRUE(background);
        EXPECT_EQ(background->textPlacement(), c.placement);
    }
}

TEST_F(DotGraphBuilding, GraphLabelIsLockedText)
{
    build("digraph { label=\"The title\"; a }");
    const GraphicPtr &label = m_builder->graphLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(graphicText(*label), u"The title");
    EXPECT_EQ(label->bounds().topLeft(), QPointF(5, 5));
    // The lock also tells the label apart from nodes: readImported in DotImportExamplesTest.cpp
    // leaves locked graphics out of its node count.
    EXPECT_TRUE(label->isLocked());
}

TEST_F(DotGraphBuilding, RankGroupsAndLayoutSettings)
{
    build("digraph { ranksep=1; nodesep=0.5; rankdir=LR; subgraph s { rank=same; a; b } c; "
          "subgraph t { rank=min; d } }");
    const std::shared_ptr<LayoutInfo> info = m_model->layoutInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->rankForGraphic(*node("a")), LayoutRankSetting::Same);
    EXPECT_EQ(info->rankForGraphic(*node("b")), LayoutRankSetting::Same);
    // c stands after the closing brace of s, so rank=same must not reach it.
    EXPECT_EQ(info->rankForGraphic(*node("c")), LayoutRankSetting::Any);
    EXPECT_EQ(info->rankForGraphic(*node("d")), LayoutRankSetting::Min);
    EXPECT_DOUBLE_EQ(info->dotRankSep(), 1.0);
    EXPECT_DOUBLE_EQ(info->dotNodeSep(), 0.5);
    // One ranksep is stored in two units: the dot value above stays in inches, while this one is
    // in points, 1 * 72.
    EXPECT_DOUBLE_EQ(info->twoPiRankSep(), 72.0);
    EXPECT_EQ(info->hierarchicalOrientation(), 0);
    EXPECT_TRUE(info->layoutAfterImport());
}

TEST_F(DotGraphBuilding, SeparationsBecomeTheCanvasSpacingAndPageBreaksAreHidden)
{
    VTPortfolio portfolio;
    // The builder is given only the model, so the model has to be in the portfolio before build()
    // for the page breaks to be reachable from it.
    portfolio.insertModel(m_model, 0);
    build("digraph { ranksep=1; nodesep=0.5; rankdir=LR; a -> b }");
    // nodesep gives the spacing in a row, 0.5 * 72 = 36, and ranksep the spacing in a column, 1 *
    // 72 = 72. rankdir=LR does not swap the two.
    EXPECT_DOUBLE_EQ(m_model->spaceBetweenObjectsInRow(), 36.0);
    EXPECT_DOUBLE_EQ(m_model->spaceBetweenObjectsInColumn(), 72.0);
    EXPECT_FALSE(portfolio.pageBreaksVisible());

    // This model is in no portfolio, so building has to work without one. The text sets no
    // separations, which leaves DOT's defaults of 0.25 and 0.5 inches.
    m_model = std::make_shared<VTModel>();
    build("graph { a }");
    EXPECT_DOUBLE_EQ(m_model->spaceBetweenObjectsInRow(), 0.25 * 72);
    EXPECT_DOUBLE_EQ(m_model->spaceBetweenObjectsInColumn(), 0.5 * 72);
}

TEST_F(DotGraphBuilding, HtmlLabelsKeepTheirTextWithoutMarkup)
{
    // The outermost angle brackets delimit the DOT value and the tags inside belong to it. The
    // tags go, but the spaces around "and" have to stay.
    build("digraph { a [label=<<b>bold</b> and <i>plain</i>>] }");
    EXPECT_EQ(graphicText(*node("a")), u"bold and plain");
}

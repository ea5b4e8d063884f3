/*
 * Builds the graphics of a parsed DOT graph and puts them into the model. build() runs the stages
 * in a fixed order: nodes, lines between them, clusters around both, then line ends at clusters,
 * stacking, and layout settings. m_nodes, m_lines and m_clusters are filled in the order of the
 * graph's own lists, so an index stored in the graph finds its graphic directly. Each stage relies
 * on those before it, and the per-edge and per-node styling is left to the DotEdgeStyle and
 * DotNodeStyle helpers.
 */
#include "DotGraphBuilder.h"

#include "DotEdgeStyle.h"
#include "DotGraphicStyle.h"
#include "DotLabelText.h"
#include "DotLayoutSettings.h"
#include "DotLineEnds.h"
#include "DotNodeStyle.h"
#include "DotRecordNode.h"
#include "DotShapes.h"

#include <DotReader/Parser/DotStrings.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/VTMagneticGraphic.h>
#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/LineStyleElement.h>

#include <QtCore/QDebug>

#include <algorithm>
#include <unordered_set>

namespace {

QString textOf(const DotAttributes &attributes, const char *key)
{
    return attributeText(attributes, key).value_or(QString());
}

/// The graphic the layout sees for a node's graphic: a record's whole table rather than one of
/// its cells, but never the cluster holding the node.
Graphic *layoutNodeOf(Graphic *graphic)
{
    // For a record cell inside a cluster this climbs from the cell to the table and stops there,
    // because the table's group is a Subgraph. A plain node is returned unchanged.
    while (graphic->group() && !dynamic_cast<Subgraph *>(graphic->group()))
        graphic = graphic->group();
    return graphic;
}

} // namespace

// The layout settings are worked out from the graph's attributes here but reach the model only at
// the end of build().
DotGraphBuilder::DotGraphBuilder(const DotGraph &graph, VTModel *model)
    : m_graph(graph)
    , m_model(model)
    , m_settings(DotLayoutSettings::fromGraphAttributes(graph.graphAttributes()))
{
}

void DotGraphBuilder::build()
{
    const std::vector<DotNode> &nodes = m_graph.nodes();
    m_nodes.reserve(nodes.size());
    // Every node gets a port table, left empty for plain shapes, so endFor can look up ports
    // without asking what kind of node it has.
    m_ports.resize(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const DotNode &node = nodes[i];
        const QString shape = textOf(combineDictionaries(node.attributes), "shape");
        if (DotShapes::isRecord(shape)) {
            // The record builder calls back into makeShapedNode for its graphics, passing an empty
            // name.
            const DotRecordBuilder records([this](const DotAttributeList &list) { return makeShapedNode({}, list); });
            // The table runs as the scope that made the node (or last labelled it) says.
            DotRecordNode record = records.build(node.name, node.attributes, node.rankDirection);
            if (!record.graphic) // a label beyond the limits: an empty box stands in
                record.graphic = makeShapedNode(node.name, {{{QStringLiteral("shape"), DotValue::fromText(QStringLiteral("box"))}}});
            m_ports[i] = std::move(record.ports);
            DotGraphicStyle::turnShadowOff(*record.graphic);
            m_nodes.push_back(record.graphic);
        } else {
            m_nodes.push_back(makeShapedNode(node.name, node.attributes));
        }
    }

    // Clusters group lines, so the lines come first; ends at clusters are glued afterwards.
    const std::vector<DotEdge> &edges = m_graph.edges();
    m_lines.reserve(edges.size());
    for (const DotEdge &edge : edges)
        m_lines.push_back(makeLine(edge, endFor(edge.tail), endFor(edge.head)));
    // Clusters are made in list order, and makeCluster looks nested ones up among those already
    // made, so an inner cluster must be listed before the one that holds it.
    for (const DotCluster &cluster : m_graph.clusters())
        m_clusters.push_back(makeCluster(cluster));
    for (size_t i = 0; i < edges.size(); ++i) {
        for (const bool head : {false, true}) {
            const DotEndpoint &endpoint = head ? edges[i].head : edges[i].tail;
            if (endpoint.graphic.kind != DotGraphicRef::Kind::Cluster)
                continue;
            // endFor left this end loose because the cluster did not exist yet; now the line can
            // be connected to it.
            const VTConnection connection(m_clusters.at(size_t(endpoint.graphic.index)));
            if (head)
                m_lines[i]->setHead(connection);
            else
                m_lines[i]->setTail(connection);
        }
    }

    // Several members of one cluster share the same greatest ancestor; the set lets that ancestor
    // into the list once, at the place where it was first met.
    std::unordered_set<const Graphic *> added;
    const auto addTopLevel = [&](const GraphicPtr &graphic) {
        Graphic *top = graphic ? graphic->greatestAncestor() : nullptr;
        if (top && added.insert(top).second)
            m_topLevel.push_back(top->shared_from_this());
    };
    // Lines lie in front of every cluster's background, as Graphviz draws them (graphics
    // listed first lie in front).
    for (const auto &line : m_lines) {
        // Grouped lines must wait: adding one here would bring its whole cluster forward, in front
        // of loose lines that come later.
        if (!line->group())
            addTopLevel(line);
    }
    for (const GraphicPtr &node : m_nodes)
        addTopLevel(node);
    // Catches clusters that no node led to but that hold a line; everything already listed is
    // ignored by the set.
    for (const auto &line : m_lines)
        addTopLevel(line);
    // The label is added last and so lies behind the rest.
    makeGraphLabel();
    if (m_graphLabel)
        addTopLevel(m_graphLabel);
    m_model->addGraphics(m_topLevel, m_model->layerAtIndex(0));

    // Must run before applyLayoutSettings, which uses the model's layout info: this call creates
    // it when the model has none.
    applyRankGroups();
    applyLayoutSettings();
}

GraphicPtr DotGraphBuilder::makeShapedNode(const QString &name, const DotAttributeList &list)
{
    return DotNodeStyle::makeNode(name, list);
}

// Resolves an edge's end to a graphic and a magnet number. Port components are tried as record
// cells first and as compass points second; if several of one kind are given, the last one counts.
DotGraphBuilder::End DotGraphBuilder::endFor(const DotEndpoint &endpoint)
{
    if (endpoint.graphic.kind != DotGraphicRef::Kind::Node)
        return {}; // a cluster: glued when it exists
    const int index = endpoint.graphic.index;
    End end{m_nodes.at(size_t(index)), 0};
    GraphicPtr cell;
    std::optional<QPointF> compass;
    for (const QString &component : endpoint.ports) {
        if (GraphicPtr port = m_ports.at(size_t(index)).value(component)) {
            cell = port;
            continue;
        }
        const QPointF point = DotLineEnds::magnetPointForCompassIndicator(component);
        // An unknown name is only reported; the end still attaches to the node or to a cell found
        // by another component.
        if (point.isNull())
            qWarning().noquote() << dotFormat(QStringLiteral("Unknown attachment point \"%@\" for graphic \"%@\""),
                                              {component, m_graph.nodes().at(size_t(index)).name});
        else
            compass = point;
    }
    if (cell)
        end.graphic = cell;
    // The compass point applies to the cell when one was named, otherwise to the node. A graphic
    // that is not magnetic keeps magnet 0.
    auto *magnetic = dynamic_cast<VTMagneticGraphic *>(end.graphic.get());
    if (compass && magnetic) {
        std::vector<ConnectionMagnet> magnets = magnetic->magnets();
        int found = -1;
        for (int m = int(magnets.size()) - 1; m >= 0 && found < 0; --m) {
            if (magnets[size_t(m)].magnetLocation() == *compass)
                found = m;
        }
        if (found < 0) {
            ConnectionMagnet magnet;
            magnet.setMagnetLocation(*compass);
            magnet.setAtEdge(true);
            magnets.push_back(magnet);
            // The new magnet is stored on the graphic itself, so another edge using the same
            // compass point finds it instead of adding a second one.
            magnetic->setMagnets(magnets);
            found = int(magnets.size()) - 1;
        }
        // Magnet numbers count from 1, with 0 for no particular magnet: if a graphic has four
        // magnets and none matches, the new one gets index 4 and number 5.
        end.magnet = found + 1;
    }
    return end;
}

std::shared_ptr<LineGraphic> DotGraphBuilder::makeLine(const DotEdge &edge, const End &tail, const End &head)
{
    // An end at a cluster has no graphic yet, so it starts at the origin until build() glues it.
    const QPointF from = tail.graphic ? tail.graphic->center() : QPointF();
    const QPointF to = head.graphic ? head.graphic->center() : QPointF();
    auto line = LineGraphic::make({from, to});
    line->disallowNotifications();
    DotGraphicStyle::turnShadowOff(*line);
    if (tail.graphic)
        line->setTail(VTConnection(tail.graphic, tail.magnet));
    if (head.graphic)
        line->setHead(VTConnection(head.graphic, head.magnet));
    // Compares the resolved graphics, so an edge between two cells of one record is not treated as
    // a loop.
    if (tail.graphic && tail.graphic == head.graphic) {
        // A loop needs room to show: two points near the graphic, the same on every import.
        for (int i = 0; i < 2; ++i) {
            m_randomState = m_randomState * 1103515245u + 12345u;
            // Uses the upper half of the state and reduces it to 0...99: an upper half of 250
            // gives 50.
            const int x = int((m_randomState >> 16) % 100);
            m_randomState = m_randomState * 1103515245u + 12345u;
            const int y = int((m_randomState >> 16) % 100);
            // Index 1 lies right behind the tail, so the second point goes in before the first and
            // both stay between the line's ends.
            line->insertPoint(QPointF(x, y), 1);
        }
    }
    std::shared_ptr<const LineStyleElement> style = line->lineStyle()->styleWithLineType(VTLineType::Bezier);
    // The default arrow is set before the edge's attributes are applied, so that "dir" or
    // "arrowhead" can still replace it.
    if (edge.directed)
        style = style->styleWithHeadArrow(LineEnd::lineEndForType(1));
    line->setLineStyle(style);
    line->allowNotifications();
    // One application of the merged dictionaries: every label shows once.
    DotEdgeStyle::applyAttributes(combineDictionaries(edge.attributes), *line);
    return line;
}

GraphicPtr DotGraphBuilder::makeCluster(const DotCluster &cluster)
{
    GraphicList members;
    for (const DotGraphicRef &ref : cluster.graphics) {
        switch (ref.kind) {
        case DotGraphicRef::Kind::Node: members.push_back(m_nodes.at(size_t(ref.index))); break;
        case DotGraphicRef::Kind::Line: members.push_back(m_lines.at(size_t(ref.index))); break;
        case DotGraphicRef::Kind::Cluster: members.push_back(m_clusters.at(size_t(ref.index))); break;
        }
    }
    // The cluster's own lines lie in front of the clusters nested in it.
    std::stable_partition(members.begin(), members.end(),
                          [](const GraphicPtr &member) { return member->isConsideredALine(); });
    const DotAttributes &attributes = cluster.graphAttributes;
    const auto label = attributes.constFind(QStringLiteral("label"));
    GraphicPtr background = DotNodeStyle::makeClusterBackground(
        label != attributes.cend() && !label->isRankGroup() ? DotLabelText::label(*label, attributes) : AttributedString());
    DotGraphicStyle::applyClusterStyles(attributes, *background);

    // Grouping gives the members a parent. build() depends on this when it tells loose lines from
    // grouped ones and looks for top-level ancestors.
    auto subgraph = Subgraph::groupGraphics(members, background);
    subgraph->setGraphicName(cluster.name);
    return subgraph;
}

void DotGraphBuilder::makeGraphLabel()
{
    const auto label = m_graph.graphAttributes().constFind(QStringLiteral("label"));
    if (label == m_graph.graphAttributes().cend() || label->isRankGroup())
        return;
    // The label is built as a plaintext node, reusing the node text handling; its bounds are then
    // moved to a fixed origin while keeping the size that the text gave them.
    m_graphLabel = makeShapedNode({}, {{{QStringLiteral("shape"), DotValue::fromText(QStringLiteral("plaintext"))},
                                        {QStringLiteral("label"), *label}}});
    m_graphLabel->setBounds(QRectF(QPointF(GraphLabelOrigin, GraphLabelOrigin), m_graphLabel->bounds().size()));
    m_graphLabel->setIsLocked(true);
}

void DotGraphBuilder::applyRankGroups()
{
    std::shared_ptr<LayoutInfo> info = m_model->layoutInfo();
    if (!info) {
        info = LayoutInfo::make();
        m_model->setLayoutInfo(info);
    }
    // Turns a rank group's node indices into the graphics the layout works with, so a record takes
    // part as its whole table.
    const auto graphicsOf = [this](int group) {
        std::vector<Graphic *> graphics;
        for (int node : m_graph.rankGroupStore().at(size_t(group)).nodes)
            graphics.push_back(layoutNodeOf(m_nodes.at(size_t(node)).get()));
        return graphics;
    };
    // Groups without nodes are skipped and never reach the layout info; the same holds for the
    // minimum and maximum groups below, which live at fixed places in the same store.
    for (int group : m_graph.rankGroups()) {
        const std::vector<Graphic *> graphics = graphicsOf(group);
        if (!graphics.empty())
            info->makeGraphicsSameRank(graphics);
    }
    if (const std::vector<Graphic *> graphics = graphicsOf(DotGraph::MinRankGroup); !graphics.empty())
        info->makeGraphicsMinRank(graphics);
    if (const std::vector<Graphic *> graphics = graphicsOf(DotGraph::MaxRankGroup); !graphics.empty())
        info->makeGraphicsMaxRank(graphics);
}

void DotGraphBuilder::applyLayoutSettings()
{
    m_model->setSpaceBetweenObjectsInRow(m_settings.spaceBetweenObjectsInRow());
    m_model->setSpaceBetweenObjectsInColumn(m_settings.spaceBetweenObjectsInColumn());
    // A model may have no portfolio; the remaining settings are applied all the same.
    if (VTPortfolio *portfolio = m_model->portfolio())
        portfolio->setPageBreaksVisible(false);
    m_settings.applyTo(m_model->layoutInfo().get());
}

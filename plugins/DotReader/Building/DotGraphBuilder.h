#pragma once
// Turns a parsed DOT graph into graphics on a canvas: nodes as shaped graphics or record
// tables, edges as lines glued to their nodes (to a port's cell or a compass-point magnet),
// clusters as subgraph groups, the graph's label as a locked text at (5, 5), rank groups and
// the layout settings in the canvas's layout information. Runs without undo registration
// when the caller turns it off; lays nothing out (the filter runs the layout afterwards).

#include <DotReader/Building/DotLayoutSettings.h>
#include <DotReader/Parser/DotGraph.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QHash>

#include <memory>
#include <vector>

class LineGraphic;
class VTModel;

class DotGraphBuilder
{
public:
    /// Where the graph's label is placed, points from the canvas origin.
    static constexpr double GraphLabelOrigin = 5.0;

    DotGraphBuilder(const DotGraph &graph, VTModel *model);

    /// Builds every graphic and adds the top-level ones to the canvas, then sets the rank
    /// groups and the layout settings.
    void build();

    /// The layout settings build() gives the canvas's layout information.
    const DotLayoutSettings &layoutSettings() const { return m_settings; }

    /// The graphic of node `index`: its shaped graphic, or its record's cell or table.
    const GraphicPtr &nodeGraphic(int index) const { return m_nodes.at(size_t(index)); }
    const std::shared_ptr<LineGraphic> &line(int index) const { return m_lines.at(size_t(index)); }
    const GraphicPtr &cluster(int index) const { return m_clusters.at(size_t(index)); }
    /// The graph label's graphic, or null.
    const GraphicPtr &graphLabel() const { return m_graphLabel; }
    /// The canvas's new top-level graphics in the order the file made them (nodes, then
    /// lines, then the graph's label): the order the layout should see them in.
    const GraphicList &topLevelGraphics() const { return m_topLevel; }

private:
    struct End
    {
        GraphicPtr graphic;
        int magnet = 0; ///< target info: 0 the whole graphic, n magnet n
    };

    GraphicPtr makeNode(const QString &name, const DotAttributeList &list);
    GraphicPtr makeShapedNode(const QString &name, const DotAttributeList &list);
    End endFor(const DotEndpoint &endpoint);
    std::shared_ptr<LineGraphic> makeLine(const DotEdge &edge, const End &tail, const End &head);
    GraphicPtr makeCluster(const DotCluster &cluster);
    void makeGraphLabel();
    void applyRankGroups();
    void applyLayoutSettings();

    const DotGraph &m_graph;
    VTModel *m_model;
    DotLayoutSettings m_settings;
    std::vector<GraphicPtr> m_nodes;
    std::vector<QHash<QString, GraphicPtr>> m_ports;
    std::vector<std::shared_ptr<LineGraphic>> m_lines;
    std::vector<GraphicPtr> m_clusters;
    GraphicPtr m_graphLabel;
    GraphicList m_topLevel;
    unsigned m_randomState = 1;
};

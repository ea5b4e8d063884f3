#include "DotLayoutRequest.h"

#include "DotGraphBuilder.h"
#include "DotShapes.h"

#include <DotReader/Parser/DotGraph.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Layout/DotGraphWriter.h>

#include <QtCore/QHash>

#include <cmath>

namespace {

// Attributes the engine sizes a node from.
constexpr const char *NodeSizing[] = {"label", "fontname", "fontsize", "shape", "width", "height", "fixedsize",
                                      "margin", "peripheries", "sides", "regular", "orientation", "distortion",
                                      "skew", "penwidth", "labelloc", "nojustify"};
// Edge attributes that change where the engine puts the ends.
constexpr const char *EdgePlacing[] = {"label", "fontname", "fontsize", "constraint", "samehead", "sametail"};
// Cluster attributes that change the room a cluster takes.
constexpr const char *ClusterPlacing[] = {"label", "fontname", "fontsize", "labelloc", "labeljust", "margin"};
// Graph attributes that steer the engine beyond the settings the layout information holds.
constexpr const char *GraphSteering[] = {"ordering", "newrank", "clusterrank", "searchsize", "mclimit", "nslimit",
                                         "nslimit1", "remincross", "ratio", "size", "concentrate", "center",
                                         "fontname", "fontsize", "esep", "sep", "overlap", "K", "maxiter",
                                         "start", "mode", "model", "epsilon", "mindist", "root", "ranksep"};

/// The entries of `attributes` named in `names`, HTML-like values marked in `htmlValued`;
/// false when an HTML-like value is markup the writer would not pass on (the engine would
/// then measure the text of the markup, not the label).
template<size_t N>
bool copyAttributes(const DotAttributes &attributes, const char *const (&names)[N], LayoutAttributes *into,
                    QStringList *htmlValued)
{
    for (const char *name : names) {
        const auto found = attributes.constFind(QString::fromLatin1(name));
        if (found == attributes.cend() || found->isRankGroup())
            continue;
        if (found->isHtml()) {
            if (!DotGraphWriter::isSafeHtmlLabel(found->text))
                return false;
            htmlValued->append(found.key());
        }
        into->append({found.key(), found->text});
    }
    return true;
}

/// Puts the entries at `order` first, in that order, and the others after them as they were.
template<typename T>
void reorder(QList<T> *list, const std::vector<qsizetype> &order)
{
    std::vector<bool> taken(size_t(list->size()), false);
    QList<T> sorted;
    sorted.reserve(list->size());
    for (qsizetype index : order) {
        if (!taken[size_t(index)]) {
            taken[size_t(index)] = true;
            sorted.append(std::move((*list)[index]));
        }
    }
    for (qsizetype i = 0; i < list->size(); ++i) {
        if (!taken[size_t(i)])
            sorted.append(std::move((*list)[i]));
    }
    *list = std::move(sorted);
}

bool measurable(const DotAttributes &attributes)
{
    const auto shape = attributes.constFind(QStringLiteral("shape"));
    if (shape != attributes.cend() && (DotShapes::isRecord(shape->text) || shape->text == u"epsf"))
        return false;
    return !attributes.contains(QStringLiteral("image"));
}

} // namespace

namespace DotLayoutRequest {

LayoutManager::RequestAdjuster adjusterFor(const DotGraph &graph, const DotGraphBuilder &builder)
{
    return [&graph, &builder](LayoutGraph &request) {
        QHash<QString, qsizetype> nodeIndex, edgeIndex, clusterIndex;
        for (qsizetype i = 0; i < request.nodes.size(); ++i)
            nodeIndex.insert(request.nodes[i].id, i);
        for (qsizetype i = 0; i < request.edges.size(); ++i)
            edgeIndex.insert(request.edges[i].id, i);
        for (qsizetype i = 0; i < request.clusters.size(); ++i)
            clusterIndex.insert(request.clusters[i].id, i);

        std::vector<qsizetype> nodeOrder, edgeOrder;
        // Nodes whose HTML-like label the engine sees, by node index: its PORT names are
        // ports the engine knows.
        QHash<int, QString> htmlLabelled;
        const std::vector<DotNode> &nodes = graph.nodes();
        for (size_t i = 0; i < nodes.size(); ++i) {
            const GraphicPtr &graphic = builder.nodeGraphic(int(i));
            const auto found = graphic ? nodeIndex.constFind(QString::number(graphic->getUID())) : nodeIndex.cend();
            if (found == nodeIndex.cend())
                continue; // a record's cell, or a node the layout does not see
            nodeOrder.push_back(*found);
            const DotAttributes attributes = combineDictionaries(nodes[i].attributes);
            LayoutAttributes sizing;
            QStringList htmlValued;
            if (!measurable(attributes) || !copyAttributes(attributes, NodeSizing, &sizing, &htmlValued))
                continue;
            if (!attributes.contains(QStringLiteral("label")))
                sizing.append({QStringLiteral("label"), nodes[i].name});
            if (!attributes.contains(QStringLiteral("shape")))
                sizing.append({QStringLiteral("shape"), QStringLiteral("ellipse")}); // DOT's default
            LayoutNode &node = request.nodes[*found];
            node.attributes += sizing;
            node.htmlValued += htmlValued;
            if (htmlValued.contains(QStringLiteral("label")))
                htmlLabelled.insert(int(i), node.id);
            node.sizedByEngine = true;
        }

        const std::vector<DotEdge> &edges = graph.edges();
        for (size_t i = 0; i < edges.size(); ++i) {
            const auto &line = builder.line(int(i));
            const auto found = line ? edgeIndex.constFind(QString::number(line->getUID())) : edgeIndex.cend();
            if (found == edgeIndex.cend())
                continue;
            const DotAttributes attributes = combineDictionaries(edges[i].attributes);
            LayoutEdge &edge = request.edges[*found];
            edgeOrder.push_back(*found);
            LayoutAttributes placing;
            QStringList htmlValued;
            if (copyAttributes(attributes, EdgePlacing, &placing, &htmlValued)) {
                edge.attributes += placing;
                edge.htmlValued += htmlValued;
            }
            const auto portFor = [&](const DotEndpoint &end, const QString &id) {
                if (end.graphic.kind != DotGraphicRef::Kind::Node || end.ports.isEmpty())
                    return QString();
                const auto labelled = htmlLabelled.constFind(end.graphic.index);
                return labelled != htmlLabelled.cend() && *labelled == id ? end.ports.join(u':') : QString();
            };
            if (edge.tailPort.isEmpty())
                edge.tailPort = portFor(edges[i].tail, edge.tail);
            if (edge.headPort.isEmpty())
                edge.headPort = portFor(edges[i].head, edge.head);
            if (const std::optional<double> weight = attributeNumber(attributes, "weight"); weight && *weight >= 0)
                edge.weight = std::min(*weight, 1.0e6);
            if (const std::optional<double> length = attributeNumber(attributes, "minlen"); length && *length >= 0)
                edge.minLength = int(std::min(*length, 1000.0));
        }

        const std::vector<DotCluster> &clusters = graph.clusters();
        for (size_t i = 0; i < clusters.size(); ++i) {
            const GraphicPtr &cluster = builder.cluster(int(i));
            const auto found = cluster ? clusterIndex.constFind(QString::number(cluster->getUID())) : clusterIndex.cend();
            if (found == clusterIndex.cend())
                continue;
            LayoutAttributes placing;
            QStringList htmlValued;
            if (copyAttributes(clusters[i].graphAttributes, ClusterPlacing, &placing, &htmlValued)) {
                request.clusters[*found].attributes += placing;
                request.clusters[*found].htmlValued += htmlValued;
                request.clusters[*found].framedByEngine = true;
            }
        }

        // The engine starts from the order of the file: nodes and edges as the file made them.
        reorder(&request.nodes, nodeOrder);
        reorder(&request.edges, edgeOrder);

        // The graph's own settings carry no labels: an HTML-like value among them is not passed.
        LayoutAttributes steering;
        QStringList htmlValued;
        if (copyAttributes(graph.graphAttributes(), GraphSteering, &steering, &htmlValued) && htmlValued.isEmpty())
            request.options.graphAttributes += steering;
    };
}

} // namespace DotLayoutRequest

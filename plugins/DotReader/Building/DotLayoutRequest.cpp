#include "DotLayoutRequest.h"

#include "DotGraphBuilder.h"
#include "DotShapes.h"

#include <DotReader/Parser/DotGraph.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Layout/DotGraphWriter.h>
#include <TavloShapes/Layout/LayoutInfo.h>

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

/// Gives `into` what the engine sizes `node` from, when it can; false when the node keeps
/// the size of its graphic. `htmlLabelled` says whether the engine sees its label as
/// HTML-like (its ports are then ports the engine knows).
bool sizeByEngine(const DotNode &node, LayoutNode *into, bool *htmlLabelled)
{
    *htmlLabelled = false;
    const DotAttributes attributes = combineDictionaries(node.attributes);
    LayoutAttributes sizing;
    QStringList htmlValued;
    if (!measurable(attributes) || !copyAttributes(attributes, NodeSizing, &sizing, &htmlValued))
        return false;
    if (!attributes.contains(QStringLiteral("label")))
        sizing.append({QStringLiteral("label"), node.name});
    if (!attributes.contains(QStringLiteral("shape")))
        sizing.append({QStringLiteral("shape"), QStringLiteral("ellipse")}); // DOT's default
    into->attributes += sizing;
    into->htmlValued += htmlValued;
    *htmlLabelled = htmlValued.contains(QStringLiteral("label"));
    into->sizedByEngine = true;
    return true;
}

/// Gives `into` what of `edge` changes where the engine puts its ends. `htmlLabelled` holds
/// the request's ids of the nodes whose HTML-like label the engine sees, by node index.
void placeEdge(const DotEdge &edge, const QHash<int, QString> &htmlLabelled, LayoutEdge *into)
{
    const DotAttributes attributes = combineDictionaries(edge.attributes);
    LayoutAttributes placing;
    QStringList htmlValued;
    if (copyAttributes(attributes, EdgePlacing, &placing, &htmlValued)) {
        into->attributes += placing;
        into->htmlValued += htmlValued;
    }
    const auto portFor = [&](const DotEndpoint &end, const QString &id) {
        if (end.graphic.kind != DotGraphicRef::Kind::Node || end.ports.isEmpty())
            return QString();
        const auto labelled = htmlLabelled.constFind(end.graphic.index);
        return labelled != htmlLabelled.cend() && *labelled == id ? end.ports.join(u':') : QString();
    };
    if (into->tailPort.isEmpty())
        into->tailPort = portFor(edge.tail, into->tail);
    if (into->headPort.isEmpty())
        into->headPort = portFor(edge.head, into->head);
    if (const std::optional<double> weight = attributeNumber(attributes, "weight"); weight && *weight >= 0)
        into->weight = std::min(*weight, 1.0e6);
    if (const std::optional<double> length = attributeNumber(attributes, "minlen"); length && *length >= 0)
        into->minLength = int(std::min(*length, 1000.0));
}

/// The graph's own settings; they carry no labels: an HTML-like value among them is not passed.
void steer(const DotGraph &graph, LayoutOptions *options)
{
    LayoutAttributes steering;
    QStringList htmlValued;
    if (copyAttributes(graph.graphAttributes(), GraphSteering, &steering, &htmlValued) && htmlValued.isEmpty())
        options->graphAttributes += steering;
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
            bool html = false;
            if (sizeByEngine(nodes[i], &request.nodes[*found], &html) && html)
                htmlLabelled.insert(int(i), request.nodes[*found].id);
        }

        const std::vector<DotEdge> &edges = graph.edges();
        for (size_t i = 0; i < edges.size(); ++i) {
            const auto &line = builder.line(int(i));
            const auto found = line ? edgeIndex.constFind(QString::number(line->getUID())) : edgeIndex.cend();
            if (found == edgeIndex.cend())
                continue;
            edgeOrder.push_back(*found);
            placeEdge(edges[i], htmlLabelled, &request.edges[*found]);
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

        steer(graph, &request.options);
    };
}

std::optional<LayoutGraph> requestFromFile(const DotGraph &graph, const LayoutInfo &info)
{
    // Clusters, rank groups and graphics that keep their own sizes are known only once the
    // graphics exist.
    const std::vector<DotRankGroup> &store = graph.rankGroupStore();
    const auto ranked = [&store](int group) { return size_t(group) < store.size() && !store[size_t(group)].nodes.empty(); };
    if (info.layoutType() == 0 || !graph.clusters().empty() || !graph.rankGroups().isEmpty() || !info.rankGroups().empty()
        || ranked(DotGraph::MinRankGroup) || ranked(DotGraph::MaxRankGroup))
        return std::nullopt;
    LayoutGraph request;
    request.options = LayoutManager::layoutOptionsFor(info);
    QHash<int, QString> htmlLabelled;
    const std::vector<DotNode> &nodes = graph.nodes();
    request.nodes.reserve(qsizetype(nodes.size()));
    for (size_t i = 0; i < nodes.size(); ++i) {
        LayoutNode node;
        node.id = QString::number(i);
        bool html = false;
        if (!sizeByEngine(nodes[i], &node, &html))
            return std::nullopt;
        if (html)
            htmlLabelled.insert(int(i), node.id);
        request.nodes.append(std::move(node));
    }
    // Lines to clusters are not laid out; every other line joins two nodes.
    for (const DotEdge &edge : graph.edges()) {
        if (edge.tail.graphic.kind != DotGraphicRef::Kind::Node || edge.head.graphic.kind != DotGraphicRef::Kind::Node)
            continue;
        LayoutEdge layoutEdge;
        layoutEdge.id = QString::number(request.edges.size());
        layoutEdge.tail = QString::number(edge.tail.graphic.index);
        layoutEdge.head = QString::number(edge.head.graphic.index);
        placeEdge(edge, htmlLabelled, &layoutEdge);
        request.edges.append(std::move(layoutEdge));
    }
    steer(graph, &request.options);
    return request;
}

} // namespace DotLayoutRequest

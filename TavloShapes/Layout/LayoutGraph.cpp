/*
 * Checks a layout request before an engine is given it and reports the first broken rule through
 * the caller's Error. The checks run as one short-circuit chain: counts first, then options,
 * nodes, edges, clusters and rank groups. The node pass collects the ids it accepts into a set,
 * and the later passes look up their node names in that set, so it has to run before them. Nothing
 * in the graph is changed or repaired; a request either passes whole or is refused.
 */
#include "LayoutGraph.h"

#include <TavloShapes/ModelErrors.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtCore/QSet>

#include <cmath>

namespace {

// Callers return this result directly as their own failure, so it must stay false. The translated
// text is the same for every broken rule, and only the untranslated reason tells them apart.
bool invalid(Error *error, const QString &reason)
{
    return setError(error, Error(TavloShapesErrors::Domain, TavloShapesErrors::LayoutGraphInvalid,
                                 QCoreApplication::translate("Layout", "The diagram cannot be laid out."), reason));
}

// Both bounds are inclusive, so a size of 0 passes, as does exactly 1.0e6.
bool isLength(double value)
{
    return std::isfinite(value) && value >= 0.0 && value <= LayoutGraph::MaxLength;
}

// Unlike a length, a coordinate may be negative, since a node can lie left of or above the origin.
bool isCoordinate(double value)
{
    return std::isfinite(value) && std::abs(value) <= LayoutGraph::MaxLength;
}

// An absent size is valid and means there is no label to make room for. A default-constructed
// QSizeF is -1 by -1, so storing one in the optional fails here; leave the optional empty instead.
bool isSize(const std::optional<QSizeF> &size)
{
    return !size || (isLength(size->width()) && isLength(size->height()));
}

// QString counts UTF-16 code units, so a character outside the basic plane, such as an emoji, uses
// two of the 65536.
bool isTextWithinLimit(const QString &text)
{
    return text.size() <= LayoutGraph::MaxTextLength;
}

// The limit of 64 applies to each list separately. A name must not be empty but a value may be,
// and repeated names are accepted. The owner is only wording for the error message.
bool checkAttributes(const LayoutAttributes &attributes, const QString &owner, Error *error)
{
    if (attributes.size() > LayoutGraph::MaxAttributes)
        return invalid(error, QStringLiteral("%1 has more than %2 attributes").arg(owner).arg(LayoutGraph::MaxAttributes));
    for (const auto &[name, value] : attributes) {
        if (name.isEmpty() || !isTextWithinLimit(name) || !isTextWithinLimit(value))
            return invalid(error, QStringLiteral("%1 has an empty or overlong attribute").arg(owner));
    }
    return true;
}

// Negative settings pass. MaxLength serves here as a plain numeric bound, although these settings
// are inches or factors rather than points.
bool checkOptionalSetting(const std::optional<double> &value, const char *name, Error *error)
{
    if (value && !(std::isfinite(*value) && std::abs(*value) <= LayoutGraph::MaxLength))
        return invalid(error, QStringLiteral("the setting %1 is not a usable number").arg(QLatin1String(name)));
    return true;
}

bool checkOptions(const LayoutOptions &options, Error *error)
{
    // An unknown engine gets its own error code, so callers can tell it from a malformed graph.
    if (!LayoutGraph::isKnownEngine(options.engine)) {
        return setError(error, Error(TavloShapesErrors::Domain, TavloShapesErrors::LayoutEngineUnknown,
                                     QCoreApplication::translate("Layout", "The diagram cannot be laid out."),
                                     QStringLiteral("unknown layout engine \"%1\"").arg(options.engine.left(64))));
    }
    return checkOptionalSetting(options.dotRankSep, "dotRankSep", error)
        && checkOptionalSetting(options.dotNodeSep, "dotNodeSep", error)
        && checkOptionalSetting(options.neatoLineLength, "neatoLineLength", error)
        && checkOptionalSetting(options.neatoSeparation, "neatoSeparation", error)
        && checkOptionalSetting(options.circoMinDist, "circoMinDist", error)
        && checkOptionalSetting(options.twoPiRankSep, "twoPiRankSep", error)
        && checkOptionalSetting(options.twoPiSeparation, "twoPiSeparation", error)
        && checkAttributes(options.graphAttributes, QStringLiteral("the graph"), error)
        && checkAttributes(options.nodeAttributes, QStringLiteral("the node defaults"), error)
        && checkAttributes(options.edgeAttributes, QStringLiteral("the edge defaults"), error);
}

// Fills ids with the node ids as it goes. The set is complete only when this returns true.
bool checkNodes(const LayoutGraph &graph, QSet<QString> *ids, Error *error)
{
    ids->reserve(graph.nodes.size());
    for (const LayoutNode &node : graph.nodes) {
        if (node.id.isEmpty() || !isTextWithinLimit(node.id))
            return invalid(error, QStringLiteral("a node has an empty or overlong id"));
        if (ids->contains(node.id))
            return invalid(error, QStringLiteral("two nodes have the id \"%1\"").arg(node.id.left(64)));
        ids->insert(node.id);
        if (!isLength(node.width) || !isLength(node.height) || !isSize(node.labelSize))
            return invalid(error, QStringLiteral("node \"%1\" has an unusable size").arg(node.id.left(64)));
        if (node.position && !(isCoordinate(node.position->x()) && isCoordinate(node.position->y())))
            return invalid(error, QStringLiteral("node \"%1\" has an unusable position").arg(node.id.left(64)));
        if (!checkAttributes(node.attributes, QStringLiteral("node \"%1\"").arg(node.id.left(64)), error))
            return false;
    }
    return true;
}

// Edge ids are compared only with each other, so an edge may share an id with a node. Loops (tail
// equal to head) and parallel edges pass.
bool checkEdges(const LayoutGraph &graph, const QSet<QString> &nodeIds, Error *error)
{
    QSet<QString> ids;
    ids.reserve(graph.edges.size());
    for (const LayoutEdge &edge : graph.edges) {
        // Ids can be up to 65536 units long, so messages quote only the first 64.
        const QString name = edge.id.left(64);
        if (edge.id.isEmpty() || !isTextWithinLimit(edge.id))
            return invalid(error, QStringLiteral("an edge has an empty or overlong id"));
        if (ids.contains(edge.id))
            return invalid(error, QStringLiteral("two edges have the id \"%1\"").arg(name));
        ids.insert(edge.id);
        if (!nodeIds.contains(edge.tail) || !nodeIds.contains(edge.head))
            return invalid(error, QStringLiteral("edge \"%1\" names a node that is not in the graph").arg(name));
        if (!isTextWithinLimit(edge.tailPort) || !isTextWithinLimit(edge.headPort) || !isSize(edge.labelSize))
            return invalid(error, QStringLiteral("edge \"%1\" has an overlong port or an unusable label size").arg(name));
        if (!std::isfinite(edge.weight) || edge.weight < 0.0 || edge.weight > LayoutGraph::MaxLength || edge.minLength < 0 || edge.minLength > 1000)
            return invalid(error, QStringLiteral("edge \"%1\" has an unusable weight or minimum length").arg(name));
        if (!checkAttributes(edge.attributes, QStringLiteral("edge \"%1\"").arg(name), error))
            return false;
    }
    return true;
}

// Works in two passes. The first records each cluster's parent and the second follows those links,
// so a child may be listed before its parent.
bool checkClusters(const LayoutGraph &graph, const QSet<QString> &nodeIds, Error *error)
{
    QHash<QString, QString> parentOf;
    parentOf.reserve(graph.clusters.size());
    QSet<QString> clustered;
    for (const LayoutCluster &cluster : graph.clusters) {
        const QString name = cluster.id.left(64);
        if (cluster.id.isEmpty() || !isTextWithinLimit(cluster.id))
            return invalid(error, QStringLiteral("a cluster has an empty or overlong id"));
        if (parentOf.contains(cluster.id))
            return invalid(error, QStringLiteral("two clusters have the id \"%1\"").arg(name));
        parentOf.insert(cluster.id, cluster.parentId);
        if (!isSize(cluster.labelSize))
            return invalid(error, QStringLiteral("cluster \"%1\" has an unusable label size").arg(name));
        if (!checkAttributes(cluster.attributes, QStringLiteral("cluster \"%1\"").arg(name), error))
            return false;
        for (const QString &member : cluster.nodeIds) {
            if (!nodeIds.contains(member))
                return invalid(error, QStringLiteral("cluster \"%1\" names a node that is not in the graph").arg(name));
            // The set spans all clusters, so a node listed twice within a single cluster is
            // refused too.
            if (clustered.contains(member))
                return invalid(error, QStringLiteral("node \"%1\" is in more than one cluster").arg(member.left(64)));
            clustered.insert(member);
        }
    }
    for (const LayoutCluster &cluster : graph.clusters) {
        QString parent = cluster.parentId;
        // The cluster itself counts as level 1 and each ancestor adds one. With a inside b inside
        // c, the walk from a ends at depth 3. A chain of 64 levels passes and one of 65 fails.
        int depth = 1;
        while (!parent.isEmpty()) {
            // Must come before the lookup below, which yields an empty string for a missing key
            // and would make an unknown parent look like the top level.
            if (!parentOf.contains(parent))
                return invalid(error, QStringLiteral("cluster \"%1\" names a parent that is not in the graph").arg(cluster.id.left(64)));
            // This limit is also what ends the walk on a cycle: a cluster that is its own parent
            // climbs to 65 and is refused.
            if (++depth > LayoutGraph::MaxClusterDepth)
                return invalid(error, QStringLiteral("clusters are nested deeper than %1 levels, or in a cycle").arg(LayoutGraph::MaxClusterDepth));
            parent = parentOf.value(parent);
        }
    }
    return true;
}

// An empty group passes, and a node may appear in several groups.
bool checkRankGroups(const LayoutGraph &graph, const QSet<QString> &nodeIds, Error *error)
{
    for (const LayoutRankGroup &group : graph.rankGroups) {
        for (const QString &member : group.nodeIds) {
            if (!nodeIds.contains(member))
                return invalid(error, QStringLiteral("a rank group names a node that is not in the graph"));
        }
    }
    return true;
}

} // namespace

// The match is exact and case-sensitive, so "Dot" is refused.
bool LayoutGraph::isKnownEngine(const QString &engine)
{
    return engine == u"dot" || engine == u"neato" || engine == u"circo" || engine == u"fdp"
        || engine == u"twopi";
}

bool LayoutGraph::validate(Error *error) const
{
    // Counting first refuses an oversized request before the later checks build sets and hashes
    // from it. Rank groups have no limit of their own and share MaxNodes. An empty graph passes.
    if (nodes.size() > MaxNodes || edges.size() > MaxEdges || clusters.size() > MaxClusters || rankGroups.size() > MaxNodes)
        return invalid(error, QStringLiteral("the graph has more nodes, edges, clusters or rank groups than a layout allows"));
    QSet<QString> nodeIds;
    return checkOptions(options, error)
        && checkNodes(*this, &nodeIds, error)
        && checkEdges(*this, nodeIds, error)
        && checkClusters(*this, nodeIds, error)
        && checkRankGroups(*this, nodeIds, error);
}

#pragma once
// What a parsed DOT file says, ready for graph building: the named nodes with the attribute
// dictionaries applied to each, the lines between them, the clusters that group them, the rank
// groups and the top-level graph attributes. Nothing here is a model graphic yet; the builder
// turns nodes into shapes or record tables, lines into line graphics and clusters into
// subgraph groups, in the index order kept here.

#include "DotAttributes.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

/// One thing a line can end at or a cluster can hold: a node, a cluster or a line.
struct DotGraphicRef
{
    enum class Kind { Node, Cluster, Line };

    Kind kind = Kind::Node;
    int index = -1; ///< into nodes(), clusters() or edges() by kind

    bool operator==(const DotGraphicRef &other) const = default;
};

/// One end of a line: the graphic and the port components written after its name
/// (record field names or compass points, resolved by the builder).
struct DotEndpoint
{
    DotGraphicRef graphic;
    QStringList ports;
};

struct DotNode
{
    QString name;
    /// The dictionaries applied to the node, in order (defaults first, then its own lists).
    DotAttributeList attributes;
    int rankGroup = -1; ///< the rank group holding the node, -1 for none
    int cluster = -1;   ///< the innermost cluster holding the node, -1 for none
    int line = 0;       ///< the source line of the node's first mention
    /// The "rankdir" of the graph attributes in the scope that made the node, or that last
    /// gave it a label: the direction of a record node's table.
    QString rankDirection = {};
};

struct DotEdge
{
    DotEndpoint tail;
    DotEndpoint head;
    /// Set only when the operator was "->" and the graph is a digraph.
    bool directed = false;
    /// The dictionaries applied to the line, in order: the edge defaults when it was made, then
    /// each attribute list of its statement merged over those defaults.
    DotAttributeList attributes;
    int cluster = -1;
    int line = 0;
};

struct DotCluster
{
    QString name;
    /// The grouped graphics, in the order they were collected, without repeats.
    std::vector<DotGraphicRef> graphics;
    /// The graph attributes of the cluster's body (inherited from its enclosing scope).
    DotAttributes graphAttributes;
    int cluster = -1; ///< the enclosing cluster, -1 at top level
};

/// A set of nodes that the layout keeps on one rank.
struct DotRankGroup
{
    std::vector<int> nodes;
};

class DotGraph
{
public:
    /// The two special rank groups; every other group is made by a rank=same assignment.
    static constexpr int MinRankGroup = 0;
    static constexpr int MaxRankGroup = 1;
    /// rankForNode() of a node that is in no group.
    static constexpr int NoRank = -3;

    DotGraph();

    bool isStrict() const { return m_strict; }
    bool isDirected() const { return m_directed; }
    const QString &name() const { return m_name; }
    const DotAttributes &graphAttributes() const { return m_graphAttributes; }

    const std::vector<DotNode> &nodes() const { return m_nodes; }
    const std::vector<DotEdge> &edges() const { return m_edges; }
    const std::vector<DotCluster> &clusters() const { return m_clusters; }

    /// The node or cluster entered under `name`, if any (a cluster is entered under its name).
    const DotGraphicRef *graphicNamed(const QString &name) const;
    /// The node of `name`, or null (null as well when the name stands for a cluster).
    const DotNode *nodeNamed(const QString &name) const;

    /// The node's dictionaries merged in order.
    DotAttributes combinedNodeAttributes(int node) const;
    /// The line's dictionaries merged in order.
    DotAttributes combinedEdgeAttributes(int edge) const;

    /// Every rank group ever made (dictionaries refer to them by index); MinRankGroup and
    /// MaxRankGroup come first.
    const std::vector<DotRankGroup> &rankGroupStore() const { return m_rankGroupStore; }
    /// The rank=same groups in force, in order (indexes into rankGroupStore()).
    const QList<int> &rankGroups() const { return m_rankGroups; }
    /// The index in rankGroups() of the node's group; -1 for the minimum group, -2 for the
    /// maximum group, NoRank when it is in none.
    int rankForNode(int node) const;

    // Building, used by the parser.
    void setStrict(bool strict) { m_strict = strict; }
    void setDirected(bool directed) { m_directed = directed; }
    void setName(const QString &name) { m_name = name; }
    void setGraphAttributes(const DotAttributes &attributes) { m_graphAttributes = attributes; }

    /// Finds or makes the thing called `name` and applies
    /// `list` to a node: a new node gets the list; a known one gets the dictionaries of the
    /// list it does not hold yet. A cluster's name returns the cluster unchanged.
    /// `rankDirection` is the scope's "rankdir", kept for a new node and for a known one
    /// that the list gives a new label.
    DotGraphicRef nodeWithName(const QString &name, const DotAttributeList &list, int line,
                               const QString &rankDirection = {});
    int addEdge(DotEdge edge);
    /// Groups `graphics` (those in no cluster yet) as a new cluster entered under `name`;
    /// returns its index, or -1 when none of them was free.
    int addCluster(const QString &name, const std::vector<DotGraphicRef> &graphics, const DotAttributes &attributes);
    /// A new rank=same group, appended to rankGroups(); returns its index in the store.
    int makeRankGroup();
    /// Puts the node in `group` (a store index) under the rules a {"rank": group} attribute
    /// follows.
    void joinRankGroup(int node, int group);
    /// Applies the edge attribute list `attributes` (one statement's list) to a line.
    void appendEdgeAttributes(int edge, const DotAttributes &attributes);

private:
    void applyRankAttributes(const DotAttributes &attributes, int node);
    void moveToRankGroup(int node, int group);
    int &clusterOf(const DotGraphicRef &graphic);

    bool m_strict = false;
    bool m_directed = false;
    QString m_name;
    DotAttributes m_graphAttributes;
    std::vector<DotNode> m_nodes;
    std::vector<DotEdge> m_edges;
    std::vector<DotCluster> m_clusters;
    QHash<QString, DotGraphicRef> m_graphicsByName;
    std::vector<DotRankGroup> m_rankGroupStore;
    QList<int> m_rankGroups;
};

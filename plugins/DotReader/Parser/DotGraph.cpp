/*
 * Stores the parsed graph in vectors and links its parts by index, with one name table shared by
 * nodes and clusters. Rank changes pass through applyRankAttributes to moveToRankGroup, which
 * keeps a node's group number and the group's member list in step. Retired rank groups stay in the
 * store, so indexes held by attribute dictionaries remain valid.
 */
#include "DotGraph.h"

#include <algorithm>

// The two entries are the minimum and maximum groups, so the first group from makeRankGroup() gets
// index 2.
DotGraph::DotGraph()
    : m_rankGroupStore(2)
{
}

const DotGraphicRef *DotGraph::graphicNamed(const QString &name) const
{
    // The pointer leads into the hash, so it must not be kept across an insertion.
    const auto found = m_graphicsByName.constFind(name);
    return found == m_graphicsByName.cend() ? nullptr : &*found;
}

const DotNode *DotGraph::nodeNamed(const QString &name) const
{
    const DotGraphicRef *graphic = graphicNamed(name);
    if (!graphic || graphic->kind != DotGraphicRef::Kind::Node)
        return nullptr;
    return &m_nodes[size_t(graphic->index)];
}

DotAttributes DotGraph::combinedNodeAttributes(int node) const
{
    return combineDictionaries(m_nodes.at(size_t(node)).attributes);
}

DotAttributes DotGraph::combinedEdgeAttributes(int edge) const
{
    return combineDictionaries(m_edges.at(size_t(edge)).attributes);
}

int DotGraph::rankForNode(int node) const
{
    const int group = m_nodes.at(size_t(node)).rankGroup;
    if (group == MinRankGroup)
        return -1;
    if (group == MaxRankGroup)
        return -2;
    // The result is a position among the groups in force: with groups 2 and 4 listed, a node in
    // group 4 has rank 1. It can shift when an earlier group is retired.
    const qsizetype index = group < 0 ? -1 : m_rankGroups.indexOf(group);
    return index < 0 ? NoRank : int(index);
}

DotGraphicRef DotGraph::nodeWithName(const QString &name, const DotAttributeList &list, int line,
                                     const QString &rankDirection)
{
    if (const DotGraphicRef *known = graphicNamed(name)) {
        if (known->kind != DotGraphicRef::Kind::Node)
            return *known;
        const int index = known->index;
        DotAttributeList &stored = m_nodes[size_t(index)].attributes;
        bool appended = false;
        for (const DotAttributes &dictionary : list) {
            // Whole dictionaries are compared. Defaults seen before are not appended again, so
            // they cannot override a colour the node was given after them.
            if (!stored.contains(dictionary)) {
                stored.append(dictionary);
                appended = true;
                if (dictionary.contains(QStringLiteral("label")))
                    m_nodes[size_t(index)].rankDirection = rankDirection;
            }
        }
        if (appended)
            applyRankAttributes(combineDictionaries(stored), index);
        return {DotGraphicRef::Kind::Node, index};
    }
    const int index = int(m_nodes.size());
    m_nodes.push_back({name, list, -1, -1, line, rankDirection});
    // The node must already be stored, since applying the rank reads and writes it by index.
    applyRankAttributes(combineDictionaries(list), index);
    const DotGraphicRef ref{DotGraphicRef::Kind::Node, index};
    m_graphicsByName.insert(name, ref);
    return ref;
}

int DotGraph::addEdge(DotEdge edge)
{
    m_edges.push_back(std::move(edge));
    return int(m_edges.size()) - 1;
}

// The reference points into a vector and is invalid once that vector grows.
int &DotGraph::clusterOf(const DotGraphicRef &graphic)
{
    switch (graphic.kind) {
    case DotGraphicRef::Kind::Node:
        return m_nodes[size_t(graphic.index)].cluster;
    case DotGraphicRef::Kind::Line:
        return m_edges[size_t(graphic.index)].cluster;
    case DotGraphicRef::Kind::Cluster:
        break;
    }
    return m_clusters[size_t(graphic.index)].cluster;
}

int DotGraph::addCluster(const QString &name, const std::vector<DotGraphicRef> &graphics,
                         const DotAttributes &attributes)
{
    const int index = int(m_clusters.size());
    std::vector<DotGraphicRef> free;
    for (const DotGraphicRef &graphic : graphics) {
        // A graphic already in a cluster stays there, and a repeated one is taken once.
        if (clusterOf(graphic) == -1 && std::find(free.begin(), free.end(), graphic) == free.end())
            free.push_back(graphic);
    }
    if (free.empty())
        return -1;
    // Must run before the list is moved into the new cluster below.
    for (const DotGraphicRef &graphic : free)
        clusterOf(graphic) = index;
    m_clusters.push_back({name, std::move(free), attributes, -1});
    // An earlier entry under the same name is replaced.
    m_graphicsByName.insert(name, {DotGraphicRef::Kind::Cluster, index});
    return index;
}

int DotGraph::makeRankGroup()
{
    m_rankGroupStore.emplace_back();
    const int group = int(m_rankGroupStore.size()) - 1;
    m_rankGroups.append(group);
    return group;
}

void DotGraph::joinRankGroup(int node, int group)
{
    // The rank takes effect without being added to the node's stored dictionaries.
    applyRankAttributes({{QStringLiteral("rank"), DotValue::fromRankGroup(group)}}, node);
}

void DotGraph::appendEdgeAttributes(int edge, const DotAttributes &attributes)
{
    m_edges.at(size_t(edge)).attributes.append(attributes);
}

void DotGraph::applyRankAttributes(const DotAttributes &attributes, int node)
{
    const auto rank = attributes.constFind(QStringLiteral("rank"));
    if (rank == attributes.cend() || !rank->isRankGroup())
        return;
    const int group = rank->rankGroup;
    // A node without a group simply joins. If it is in group 2 with another node and is given
    // group 3, both move to 3, and the groups in force go from 2, 3 to just 3.
    const int current = rankForNode(node);
    if (current == NoRank) {
        moveToRankGroup(node, group);
        return;
    }
    if (current < 0)
        return; // in the minimum or maximum group: stays there
    const int other = m_rankGroups.at(current);
    if (other == group)
        return;
    // The node's group joins this one: move its members over and retire it.
    const std::vector<int> members = m_rankGroupStore[size_t(other)].nodes;
    // Iterates over a copy because each move erases the node from the old group's list.
    for (int member : members)
        moveToRankGroup(member, group);
    m_rankGroups.removeAt(current);
}

void DotGraph::moveToRankGroup(int node, int group)
{
    int &current = m_nodes[size_t(node)].rankGroup;
    if (current == group)
        return;
    // The old list is cleaned before the number is overwritten, as that number is what finds the
    // list.
    if (current >= 0) {
        std::vector<int> &old = m_rankGroupStore[size_t(current)].nodes;
        old.erase(std::remove(old.begin(), old.end(), node), old.end());
    }
    current = group;
    m_rankGroupStore[size_t(group)].nodes.push_back(node);
}

// The graph read into flat arrays and written back, and the bookkeeping of its spanning tree.

#include "NetworkSimplexSolver.h"

#include <algorithm>

// Turns the graph's node and edge lists into index-based arrays, keeps the spanning tree on those
// arrays, and puts the results back into the graph. Reading borrows ND_low and ED_tree_index to
// hold each node's and edge's number, so after a successful read the graph carries those numbers
// until writeBack replaces them. initGraph empties the tree and counts in-edges, and initRank uses
// those counts up. addTreeEdge then grows the tree, while exchangeTreeEdges swaps one edge for
// another and leaves its size alone.
bool NetworkSimplexSolver::read(graph_t *graph)
{
    m_graph = graph;
    for (node_t *n = GD_nlist(graph); n; n = ND_next(n)) {
        if (m_nodes.size() >= size_t(INT_MAX / 2))
            return false;
        m_savedLow.push_back(ND_low(n));
        ND_low(n) = int(m_nodes.size());
        m_nodes.push_back(n);
    }
    const auto restore = [&] {
        for (size_t i = 0; i < m_nodes.size(); ++i)
            ND_low(m_nodes[i]) = m_savedLow[i];
        for (size_t i = 0; i < m_edges.size(); ++i)
            ED_tree_index(m_edges[i]) = m_savedTreeIndex[i];
        return false;
    };
    const auto indexOf = [&](node_t *n) {
        // A node outside GD_nlist may hold any number here, so the number counts only if it is in
        // range and its slot holds this very node.
        const int index = ND_low(n);
        return index >= 0 && size_t(index) < m_nodes.size() && m_nodes[size_t(index)] == n ? index : -1;
    };
    const int nodeCount = int(m_nodes.size());
    for (int v = 0; v < nodeCount; ++v) {
        // The later place overwrites the earlier: a node listed at 2 and 5 holds 5, so the test
        // fails at 2.
        if (indexOf(m_nodes[size_t(v)]) != v)
            return restore(); // listed twice
    }
    m_outStart.reserve(size_t(nodeCount) + 1);
    for (int v = 0; v < nodeCount; ++v) {
        m_outStart.push_back(int(m_edges.size()));
        node_t *n = m_nodes[size_t(v)];
        edge_t **list = ND_out(n).list;
        for (int i = 0; list && list[i]; ++i) {
            edge_t *e = list[i];
            const int head = indexOf(aghead(e));
            if (agtail(e) != n || head < 0 || m_edges.size() >= size_t(INT_MAX / 2))
                return restore();
            m_savedTreeIndex.push_back(ED_tree_index(e));
            // Numbering edges as the out-lists are read makes a node's out-edges consecutive. With
            // out-degrees 2, 0 and 3, m_outStart becomes 0, 2, 2, 5, and a slot in the out-lists
            // is itself the edge number.
            ED_tree_index(e) = int(m_edges.size());
            m_edges.push_back(e);
            m_tail.push_back(v);
            m_head.push_back(head);
            m_minlen.push_back(ED_minlen(e));
            m_weight.push_back(ED_weight(e));
        }
    }
    m_outStart.push_back(int(m_edges.size()));
    const int edgeCount = int(m_edges.size());
    for (int e = 0; e < edgeCount; ++e) {
        if (ED_tree_index(m_edges[size_t(e)]) != e)
            return restore(); // in two out-lists
    }
    m_outEdges.resize(size_t(edgeCount));
    for (int e = 0; e < edgeCount; ++e)
        m_outEdges[size_t(e)] = e;
    std::vector<char> seen(size_t(edgeCount), 0);
    m_inStart.reserve(size_t(nodeCount) + 1);
    for (int v = 0; v < nodeCount; ++v) {
        m_inStart.push_back(int(m_inEdges.size()));
        node_t *n = m_nodes[size_t(v)];
        edge_t **list = ND_in(n).list;
        for (int i = 0; list && list[i]; ++i) {
            edge_t *e = list[i];
            const int index = ED_tree_index(e);
            // The range test must come before the lookup, as an edge found in no out-list still
            // has its own tree index. The seen flag rejects an edge met twice.
            if (aghead(e) != n || index < 0 || index >= edgeCount || m_edges[size_t(index)] != e || seen[size_t(index)])
                return restore();
            seen[size_t(index)] = 1;
            m_inEdges.push_back(index);
        }
    }
    m_inStart.push_back(int(m_inEdges.size()));
    if (int(m_inEdges.size()) != edgeCount)
        return restore(); // an edge missing from its head's in-list

    m_rank.resize(size_t(nodeCount));
    for (int v = 0; v < nodeCount; ++v)
        m_rank[size_t(v)] = ND_rank(m_nodes[size_t(v)]);
    // Starts from the values held before the borrowing, so nodes that are never renumbered get
    // their old low back in writeBack.
    m_low = m_savedLow;
    m_lim.resize(size_t(nodeCount));
    for (int v = 0; v < nodeCount; ++v)
        m_lim[size_t(v)] = ND_lim(m_nodes[size_t(v)]);
    m_parent.assign(size_t(nodeCount), -1);
    m_priority.assign(size_t(nodeCount), 0);
    m_mark.assign(size_t(nodeCount), 0);
    m_stale.assign(size_t(nodeCount), 0);
    // Tree lists use the same offsets as the full lists, since a node cannot have more tree edges
    // than edges. The sizes tell how many slots are filled.
    m_treeOut.assign(size_t(edgeCount), -1);
    m_treeIn.assign(size_t(edgeCount), -1);
    m_treeOutSize.assign(size_t(nodeCount), 0);
    m_treeInSize.assign(size_t(nodeCount), 0);
    m_cutValue.assign(size_t(edgeCount), 0);
    m_treeIndex.assign(size_t(edgeCount), -1);
    for (int e = 0; e < edgeCount; ++e) {
        m_cutValue[size_t(e)] = ED_cutvalue(m_edges[size_t(e)]);
        m_treeIndex[size_t(e)] = m_savedTreeIndex[size_t(e)];
    }
    return true;
}

void NetworkSimplexSolver::fail(const char *message)
{
    // Only the first failure is reported; later ones find the flag already set.
    if (!m_failed)
        agerr(AGERR, "%s", message);
    m_failed = true;
}

bool NetworkSimplexSolver::initGraph()
{
    m_searchIndex = 0;
    m_treeEdges.clear();
    m_treeEdges.reserve(m_nodes.size());
    bool feasible = true;
    const int nodeCount = int(m_nodes.size());
    for (int v = 0; v < nodeCount; ++v) {
        m_mark[size_t(v)] = 0;
        m_priority[size_t(v)] = 0;
        for (int i = inBegin(v); i < inEnd(v); ++i) {
            const int e = m_inEdges[size_t(i)];
            // Ends up as the node's in-degree, parallel edges counted separately.
            ++m_priority[size_t(v)];
            m_cutValue[size_t(e)] = 0;
            m_treeIndex[size_t(e)] = -1;
            // Ranks 2 and 3 with a minimum length of 2 give slack -1, so the ranks read from the
            // graph cannot serve as a starting point.
            if (feasible && slack(e) < 0)
                feasible = false;
        }
        m_treeOutSize[size_t(v)] = 0;
        m_treeInSize[size_t(v)] = 0;
    }
    return feasible;
}

// Longest-path ranks, nodes taken in the order they become free of unranked predecessors.
void NetworkSimplexSolver::initRank()
{
    const int nodeCount = int(m_nodes.size());
    std::vector<int> queue;
    queue.reserve(size_t(nodeCount));
    for (int v = 0; v < nodeCount; ++v) {
        if (m_priority[size_t(v)] == 0)
            queue.push_back(v);
    }
    int ranked = 0;
    for (size_t next = 0; next < queue.size(); ++next) {
        const int v = queue[next];
        m_rank[size_t(v)] = 0;
        ++ranked;
        for (int i = inBegin(v); i < inEnd(v); ++i) {
            const int e = m_inEdges[size_t(i)];
            // Every tail is ranked by now, because a node is queued only when its last in-edge is
            // counted off. Tails at 0 and 2 with lengths 1 and 3 give max(1, 5) = 5.
            m_rank[size_t(v)] = std::max(m_rank[size_t(v)], m_rank[size_t(m_tail[size_t(e)])] + m_minlen[size_t(e)]);
        }
        for (int e = outBegin(v); e < outEnd(v); ++e) {
            if (--m_priority[size_t(m_head[size_t(e)])] <= 0)
                queue.push_back(m_head[size_t(e)]);
        }
    }
    // Nodes on a cycle, or reachable from one, never count down to zero. They keep the rank they
    // had, and m_failed is not set.
    if (ranked != nodeCount) {
        agerr(AGERR, "trouble in init_rank\n");
        for (int v = 0; v < nodeCount; ++v) {
            if (m_priority[size_t(v)])
                agerr(AGPREV, "\t%s %d\n", agnameof(m_nodes[size_t(v)]), m_priority[size_t(v)]);
        }
    }
}

bool NetworkSimplexSolver::addTreeEdge(int e)
{
    if (isTreeEdge(e)) {
        fail("add_tree_edge: missing tree edge\n");
        return false;
    }
    m_treeIndex[size_t(e)] = int(m_treeEdges.size());
    m_treeEdges.push_back(e);
    const int tail = m_tail[size_t(e)];
    const int head = m_head[size_t(e)];
    m_mark[size_t(tail)] = 1;
    // A full list means the next slot belongs to another node, or lies past the end.
    if (m_treeOutSize[size_t(tail)] >= outEnd(tail) - outBegin(tail)) {
        fail("add_tree_edge: empty outedge list\n");
        return false;
    }
    m_treeOut[size_t(outBegin(tail) + m_treeOutSize[size_t(tail)]++)] = e;
    m_mark[size_t(head)] = 1;
    if (m_treeInSize[size_t(head)] >= inEnd(head) - inBegin(head)) {
        fail("add_tree_edge: empty inedge list\n");
        return false;
    }
    m_treeIn[size_t(inBegin(head) + m_treeInSize[size_t(head)]++)] = e;
    return true;
}

void NetworkSimplexSolver::exchangeTreeEdges(int e, int f)
{
    // f takes over e's place in m_treeEdges, so no other edge's index changes. e's index is read
    // twice before it is cleared.
    m_treeIndex[size_t(f)] = m_treeIndex[size_t(e)];
    m_treeEdges[size_t(m_treeIndex[size_t(e)])] = f;
    m_treeIndex[size_t(e)] = -1;

    const auto removeFrom = [&](int *list, int *size) {
        const int last = --*size;
        int j = 0;
        while (j < last && list[j] != e)
            ++j;
        // The last entry fills the gap, so order is not kept: removing 7 from 7, 9, 12 leaves 12,
        // 9. The edge must be in the list, or the last entry would be dropped instead.
        list[j] = list[last];
        list[last] = -1;
    };
    const int tail = m_tail[size_t(e)];
    removeFrom(&m_treeOut[size_t(outBegin(tail))], &m_treeOutSize[size_t(tail)]);
    const int head = m_head[size_t(e)];
    removeFrom(&m_treeIn[size_t(inBegin(head))], &m_treeInSize[size_t(head)]);

    const int fTail = m_tail[size_t(f)];
    // Needs no size check: f was outside the tree, so its ends still have a free slot.
    m_treeOut[size_t(outBegin(fTail) + m_treeOutSize[size_t(fTail)]++)] = f;
    const int fHead = m_head[size_t(f)];
    m_treeIn[size_t(inBegin(fHead) + m_treeInSize[size_t(fHead)]++)] = f;
}

void NetworkSimplexSolver::writeBack(Parents parents)
{
    for (size_t v = 0; v < m_nodes.size(); ++v) {
        node_t *n = m_nodes[v];
        ND_rank(n) = m_rank[v];
        ND_low(n) = m_low[v];
        ND_lim(n) = m_lim[v];
        // A parent of -1 marks the root, or a node not yet numbered, and becomes null.
        if (parents == Parents::FromTree)
            ND_par(n) = m_parent[v] >= 0 ? m_edges[size_t(m_parent[v])] : nullptr;
        else if (parents == Parents::Clear)
            ND_par(n) = nullptr;
        ND_priority(n) = m_priority[v];
        ND_mark(n) = m_mark[v];
        ND_tree_in(n) = {nullptr, 0};
        ND_tree_out(n) = {nullptr, 0};
    }
    for (size_t e = 0; e < m_edges.size(); ++e) {
        ED_cutvalue(m_edges[e]) = m_cutValue[e];
        ED_tree_index(m_edges[e]) = m_treeIndex[e];
    }
}

void NetworkSimplexSolver::freeTreeLists()
{
    // Has to follow writeBack, which would otherwise copy the marks in again.
    for (node_t *n : m_nodes)
        ND_mark(n) = false;
}

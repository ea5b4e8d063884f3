// Network simplex as the dot engine of the matched Graphviz release does it (see
// EngineOverrides.h), on flat arrays and with a renumbering that skips the unchanged parts of
// the tree.

#include "EngineOverrides.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <dlfcn.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr int DefaultSearchSize = 30;
constexpr char NormalNode = 0; // ND_node_type of the graph's own nodes, not virtual or slack ones

// Results of rank2, as the engine reads them.
enum RankResult { Ranked = 0, NotConnected = 1, Failed = 2 };

using Rank2Function = int (*)(graph_t *, int, int, int);

int libraryRank2(graph_t *graph, int balance, int maxIterations, int searchSize)
{
    static const auto library = reinterpret_cast<Rank2Function>(dlsym(RTLD_NEXT, "rank2"));
    if (!library) {
        agerr(AGERR, "network simplex: the library's solver cannot be found\n");
        return Failed;
    }
    return library(graph, balance, maxIterations, searchSize);
}

// One run of network simplex on a graph read into flat arrays: nodes by their place in
// GD_nlist, edges by their place in the nodes' out-lists. Every step chooses as the
// library's does (the same lists in the same order, the same ties), so that the ranks, the
// tree and the cut values come out the same.
class Solver
{
public:
    /// Reads the graph; false when its lists do not hang together (an edge in one list and
    /// not the other, a node listed twice), which the library's solver is left to meet.
    bool read(graph_t *graph);
    int run(int balance, int maxIterations, int searchSize);

private:
    struct Subtree
    {
        int rep;       // a node of the tree
        int size;      // nodes in the tree
        int heapIndex; // -1 once taken off the heap
        int parent;    // union-find link; itself for a root
    };

    int slack(int e) const { return m_rank[size_t(m_head[e])] - m_rank[size_t(m_tail[e])] - m_minlen[size_t(e)]; }
    bool isTreeEdge(int e) const { return m_treeIndex[size_t(e)] >= 0; }
    bool inRange(int lowNode, int lim) const
    {
        return m_low[size_t(lowNode)] <= lim && lim <= m_lim[size_t(lowNode)];
    }
    int outBegin(int v) const { return m_outStart[size_t(v)]; }
    int outEnd(int v) const { return m_outStart[size_t(v) + 1]; }
    int inBegin(int v) const { return m_inStart[size_t(v)]; }
    int inEnd(int v) const { return m_inStart[size_t(v) + 1]; }
    int treeOut(int v, int i) const { return m_treeOut[size_t(m_outStart[size_t(v)] + i)]; }
    int treeIn(int v, int i) const { return m_treeIn[size_t(m_inStart[size_t(v)] + i)]; }
    /// The parent end of tree edge `e` (the end numbered higher).
    int upperEnd(int e) const
    {
        return m_lim[size_t(m_tail[size_t(e)])] > m_lim[size_t(m_head[size_t(e)])] ? m_tail[size_t(e)] : m_head[size_t(e)];
    }

    bool initGraph();
    void initRank();
    bool addTreeEdge(int e);
    int feasibleTree();
    int tightSubtree(int v, int subtree);
    int findSet(int subtree);
    int unite(int s0, int s1);
    void heapify(int i);
    int extractMin();
    int interTreeEdge(int subtree);
    int mergeTrees(int e);
    void shiftTree(int v, int delta);
    void initCutValues();
    void renumber(int root, bool keepUnchanged);
    void cutValueOf(int f);
    int crossingValue(int e, int v, int dir) const;
    int leaveEdge();
    int enterEdge(int e);
    bool update(int e, int f);
    void rerank(int v, int delta);
    int treeUpdate(int v, int w, int cutValue, bool dir);
    void markPath(int v, int lca);
    void exchangeTreeEdges(int e, int f);
    void balanceLeftRight();
    void balanceTopBottom();
    int scanAndNormalize(int *minRank);
    // What becomes of ND_par: left as it was, cleared (the first tree was never finished), or
    // the tree edge to each node's parent.
    enum class Parents { Keep, Clear, FromTree };
    void writeBack(Parents parents);
    void freeTreeLists();
    void fail(const char *message);

    graph_t *m_graph = nullptr;
    std::vector<node_t *> m_nodes;
    std::vector<edge_t *> m_edges;
    std::vector<int> m_savedLow;       // what read() borrowed, for a graph it gives back
    std::vector<int> m_savedTreeIndex;

    std::vector<int> m_outStart, m_inStart; // per node, into the edge lists; one past the end
    std::vector<int> m_outEdges, m_inEdges;
    std::vector<int> m_treeOut, m_treeIn; // tree edges, in the slots of the node's lists
    std::vector<int> m_treeOutSize, m_treeInSize;
    std::vector<int> m_tail, m_head, m_minlen, m_weight;
    std::vector<int> m_cutValue, m_treeIndex;
    std::vector<int> m_rank, m_low, m_lim, m_parent, m_priority;
    std::vector<char> m_mark;
    std::vector<int> m_stale; // renumbering round in which a node's place in the tree changed
    int m_round = 0;

    std::vector<int> m_treeEdges;
    std::vector<Subtree> m_subtrees;
    std::vector<int> m_subtreeOf; // per node, while the first tight tree is built
    std::vector<int> m_heap;
    int m_heapSize = 0;
    int m_searchIndex = 0;
    int m_searchSize = DefaultSearchSize;
    bool m_slacksNonNegative = false;
    bool m_failed = false;

    // Work stacks, kept between calls.
    struct Frame
    {
        int node;
        int from;     // edge or node the walk came by
        int phase;    // 0: in the node's first list, 1: in its second
        int position; // in that list
        int lim;
    };
    std::vector<Frame> m_frames;
    std::vector<int> m_stack;

    // The lists of a node's edges a walk goes through.
    enum class List { Out, In, TreeOut, TreeIn };
    int listSize(List list, int v) const
    {
        switch (list) {
        case List::Out: return outEnd(v) - outBegin(v);
        case List::In: return inEnd(v) - inBegin(v);
        case List::TreeOut: return m_treeOutSize[size_t(v)];
        case List::TreeIn: return m_treeInSize[size_t(v)];
        }
        return 0;
    }
    int edgeAt(List list, int v, int i) const
    {
        switch (list) {
        case List::Out: return outBegin(v) + i;
        case List::In: return m_inEdges[size_t(inBegin(v) + i)];
        case List::TreeOut: return treeOut(v, i);
        case List::TreeIn: return treeIn(v, i);
        }
        return -1;
    }
    /// The end of `e` away from the node whose `list` holds it.
    int farEnd(List list, int e) const
    {
        return list == List::Out || list == List::TreeOut ? m_head[size_t(e)] : m_tail[size_t(e)];
    }
    /// The next edge of a walk over the `first` list of `frame`'s node and then its `second`,
    /// with the list it is in; -1 once both are done.
    int nextEdge(Frame &frame, List first, List second, List *list) const
    {
        for (;;) {
            *list = frame.phase == 0 ? first : second;
            if (frame.position < listSize(*list, frame.node))
                return edgeAt(*list, frame.node, frame.position++);
            if (frame.phase == 1)
                return -1;
            frame.phase = 1;
            frame.position = 0;
        }
    }
};

bool Solver::read(graph_t *graph)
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
        const int index = ND_low(n);
        return index >= 0 && size_t(index) < m_nodes.size() && m_nodes[size_t(index)] == n ? index : -1;
    };
    const int nodeCount = int(m_nodes.size());
    for (int v = 0; v < nodeCount; ++v) {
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
    m_low = m_savedLow;
    m_lim.resize(size_t(nodeCount));
    for (int v = 0; v < nodeCount; ++v)
        m_lim[size_t(v)] = ND_lim(m_nodes[size_t(v)]);
    m_parent.assign(size_t(nodeCount), -1);
    m_priority.assign(size_t(nodeCount), 0);
    m_mark.assign(size_t(nodeCount), 0);
    m_stale.assign(size_t(nodeCount), 0);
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

void Solver::fail(const char *message)
{
    if (!m_failed)
        agerr(AGERR, "%s", message);
    m_failed = true;
}

bool Solver::initGraph()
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
            ++m_priority[size_t(v)];
            m_cutValue[size_t(e)] = 0;
            m_treeIndex[size_t(e)] = -1;
            if (feasible && slack(e) < 0)
                feasible = false;
        }
        m_treeOutSize[size_t(v)] = 0;
        m_treeInSize[size_t(v)] = 0;
    }
    return feasible;
}

// Longest-path ranks, nodes taken in the order they become free of unranked predecessors.
void Solver::initRank()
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
            m_rank[size_t(v)] = std::max(m_rank[size_t(v)], m_rank[size_t(m_tail[size_t(e)])] + m_minlen[size_t(e)]);
        }
        for (int e = outBegin(v); e < outEnd(v); ++e) {
            if (--m_priority[size_t(m_head[size_t(e)])] <= 0)
                queue.push_back(m_head[size_t(e)]);
        }
    }
    if (ranked != nodeCount) {
        agerr(AGERR, "trouble in init_rank\n");
        for (int v = 0; v < nodeCount; ++v) {
            if (m_priority[size_t(v)])
                agerr(AGPREV, "\t%s %d\n", agnameof(m_nodes[size_t(v)]), m_priority[size_t(v)]);
        }
    }
}

bool Solver::addTreeEdge(int e)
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

// The nodes reached from `v` by tight edges not yet in any tree, depth first: in-edges
// before out-edges, each followed as soon as it is found. Gives the count, -1 on failure.
int Solver::tightSubtree(int v, int subtree)
{
    int count = 1;
    m_subtreeOf[size_t(v)] = subtree;
    m_frames.clear();
    m_frames.push_back({v, -1, 0, 0, 0});
    while (!m_frames.empty()) {
        List list;
        const int e = nextEdge(m_frames.back(), List::In, List::Out, &list);
        if (e < 0) {
            m_frames.pop_back();
            continue;
        }
        if (isTreeEdge(e))
            continue;
        const int other = farEnd(list, e);
        if (m_subtreeOf[size_t(other)] < 0 && slack(e) == 0) {
            if (!addTreeEdge(e))
                return -1;
            m_subtreeOf[size_t(other)] = subtree;
            ++count;
            m_frames.push_back({other, -1, 0, 0, 0});
        }
    }
    return count;
}

int Solver::findSet(int subtree)
{
    int s = subtree;
    while (m_subtrees[size_t(s)].parent != s) {
        int &parent = m_subtrees[size_t(s)].parent;
        parent = m_subtrees[size_t(parent)].parent;
        s = parent;
    }
    return s;
}

int Solver::unite(int s0, int s1)
{
    int r0 = s0;
    while (m_subtrees[size_t(r0)].parent != r0)
        r0 = m_subtrees[size_t(r0)].parent;
    int r1 = s1;
    while (m_subtrees[size_t(r1)].parent != r1)
        r1 = m_subtrees[size_t(r1)].parent;
    if (r0 == r1)
        return r0;
    Subtree &t0 = m_subtrees[size_t(r0)];
    Subtree &t1 = m_subtrees[size_t(r1)];
    int r;
    if (t1.heapIndex == -1)
        r = r0;
    else if (t0.heapIndex == -1)
        r = r1;
    else if (t1.size < t0.size)
        r = r0;
    else
        r = r1;
    t0.parent = t1.parent = r;
    m_subtrees[size_t(r)].size = t0.size + t1.size;
    return r;
}

// The library's heap of trees by size, with its quirk kept: a node sinks only towards its
// right child, and only when that child is smaller than both it and its left child (or it).
// The order the trees are merged in, and so the first tight tree, follow from it.
void Solver::heapify(int i)
{
    do {
        const int left = 2 * (i + 1) - 1;
        const int right = 2 * (i + 1);
        const auto sizeAt = [&](int at) { return m_subtrees[size_t(m_heap[size_t(at)])].size; };
        int smallest = left < m_heapSize && sizeAt(left) < sizeAt(i) ? left : i;
        if (right < m_heapSize && sizeAt(right) < sizeAt(smallest))
            smallest = right;
        else
            smallest = i;
        if (smallest == i)
            break;
        std::swap(m_heap[size_t(i)], m_heap[size_t(smallest)]);
        m_subtrees[size_t(m_heap[size_t(i)])].heapIndex = i;
        m_subtrees[size_t(m_heap[size_t(smallest)])].heapIndex = smallest;
        i = smallest;
    } while (i < m_heapSize);
}

int Solver::extractMin()
{
    const int taken = m_heap[0];
    m_subtrees[size_t(taken)].heapIndex = -1;
    m_heap[0] = m_heap[size_t(m_heapSize - 1)];
    m_subtrees[size_t(m_heap[0])].heapIndex = 0;
    m_heap[size_t(m_heapSize - 1)] = taken;
    --m_heapSize;
    heapify(0);
    return taken;
}

// The tightest edge from the tree `subtree` to another, the first of its slack met in a
// depth-first walk of the tree (out-edges before in-edges, a tree edge followed where found);
// the walk goes no deeper once an edge without slack is found. -1 when there is none.
int Solver::interTreeEdge(int subtree)
{
    const int own = findSet(subtree);
    int best = -1;
    m_frames.clear();
    m_frames.push_back({m_subtrees[size_t(subtree)].rep, -1, 0, 0, 0});
    while (!m_frames.empty()) {
        Frame &frame = m_frames.back();
        const int node = frame.node;
        const int from = frame.from;
        List list;
        const int e = nextEdge(frame, List::Out, List::In, &list);
        if (e < 0) {
            m_frames.pop_back();
            continue;
        }
        const int other = farEnd(list, e);
        if (isTreeEdge(e)) {
            if (other == from)
                continue;
            if (best >= 0 && slack(best) == 0)
                continue;
            m_frames.push_back({other, node, 0, 0, 0});
        } else if (findSet(m_subtreeOf[size_t(other)]) != own) {
            if (best < 0 || slack(e) < slack(best))
                best = e;
        }
    }
    return best;
}

void Solver::shiftTree(int v, int delta)
{
    m_frames.clear();
    m_frames.push_back({v, -1, 0, 0, 0});
    while (!m_frames.empty()) {
        const Frame frame = m_frames.back();
        m_frames.pop_back();
        const int node = frame.node;
        m_rank[size_t(node)] += delta;
        for (int i = 0; i < m_treeInSize[size_t(node)]; ++i) {
            const int w = m_tail[size_t(treeIn(node, i))];
            if (w != frame.from)
                m_frames.push_back({w, node, 0, 0, 0});
        }
        for (int i = 0; i < m_treeOutSize[size_t(node)]; ++i) {
            const int w = m_head[size_t(treeOut(node, i))];
            if (w != frame.from)
                m_frames.push_back({w, node, 0, 0, 0});
        }
    }
}

int Solver::mergeTrees(int e)
{
    const int t0 = findSet(m_subtreeOf[size_t(m_tail[size_t(e)])]);
    const int t1 = findSet(m_subtreeOf[size_t(m_head[size_t(e)])]);
    if (m_subtrees[size_t(t0)].heapIndex == -1)
        shiftTree(m_subtrees[size_t(t0)].rep, slack(e));
    else
        shiftTree(m_subtrees[size_t(t1)].rep, -slack(e));
    if (!addTreeEdge(e))
        return -1;
    return unite(t0, t1);
}

int Solver::feasibleTree()
{
    const int nodeCount = int(m_nodes.size());
    m_subtreeOf.assign(size_t(nodeCount), -1);
    m_subtrees.clear();
    for (int v = 0; v < nodeCount; ++v) {
        if (m_subtreeOf[size_t(v)] >= 0)
            continue;
        const int subtree = int(m_subtrees.size());
        m_subtrees.push_back({v, 0, 0, subtree});
        const int size = tightSubtree(v, subtree);
        if (size < 0)
            return Failed;
        m_subtrees[size_t(subtree)].size = size;
    }
    m_heapSize = int(m_subtrees.size());
    m_heap.resize(size_t(m_heapSize));
    for (int i = 0; i < m_heapSize; ++i) {
        m_heap[size_t(i)] = i;
        m_subtrees[size_t(i)].heapIndex = i;
    }
    for (int i = m_heapSize / 2; i >= 0; --i)
        heapify(i);
    while (m_heapSize > 1) {
        const int taken = extractMin();
        const int e = interTreeEdge(taken);
        if (e < 0)
            return NotConnected;
        const int merged = mergeTrees(e);
        if (merged < 0)
            return Failed;
        heapify(m_subtrees[size_t(merged)].heapIndex);
    }
    if (int(m_treeEdges.size()) != nodeCount - 1) {
        fail("network simplex: the first tight tree is not a spanning tree\n");
        return Failed;
    }
    initCutValues();
    return Ranked;
}

void Solver::initCutValues()
{
    m_parent[0] = -1;
    m_low[0] = 1;
    renumber(0, false);
    // Cut values from the leaves up: a tree edge's value needs those of the edges below it.
    m_frames.clear();
    m_frames.push_back({0, -1, 0, 0, 0});
    while (!m_frames.empty()) {
        Frame &frame = m_frames.back();
        const int parent = frame.from;
        List list;
        const int e = nextEdge(frame, List::TreeOut, List::TreeIn, &list);
        if (e < 0) {
            m_frames.pop_back();
            if (parent >= 0)
                cutValueOf(parent);
        } else if (e != parent) {
            m_frames.push_back({farEnd(list, e), e, 0, 0, 0});
        }
    }
}

// Numbers the tree below `root` in postorder (ND_lim) and gives each node the lowest number
// below it (ND_low) and the tree edge to its parent, starting from root's own low and parent.
// With `keepUnchanged`, a subtree whose root has the same parent edge and low as before and
// no change in it (no stale mark) keeps its numbers: they would come out the same.
void Solver::renumber(int root, bool keepUnchanged)
{
    m_frames.clear();
    m_frames.push_back({root, m_parent[size_t(root)], 0, 0, m_low[size_t(root)]});
    while (!m_frames.empty()) {
        Frame &frame = m_frames.back();
        List list;
        const int e = nextEdge(frame, List::TreeOut, List::TreeIn, &list);
        if (e < 0) {
            m_lim[size_t(frame.node)] = frame.lim;
            const int next = frame.lim + 1;
            m_frames.pop_back();
            if (!m_frames.empty())
                m_frames.back().lim = next;
            continue;
        }
        if (e == frame.from)
            continue;
        const int child = farEnd(list, e);
        if (keepUnchanged && m_stale[size_t(child)] != m_round && m_parent[size_t(child)] == e
            && m_low[size_t(child)] == frame.lim) {
            frame.lim = m_lim[size_t(child)] + 1;
            continue;
        }
        m_parent[size_t(child)] = e;
        m_low[size_t(child)] = frame.lim;
        const int low = frame.lim;
        m_frames.push_back({child, e, 0, 0, low});
    }
}

void Solver::cutValueOf(int f)
{
    int v;
    int dir;
    if (m_parent[size_t(m_tail[size_t(f)])] == f) {
        v = m_tail[size_t(f)];
        dir = 1;
    } else {
        v = m_head[size_t(f)];
        dir = -1;
    }
    int sum = 0;
    for (int e = outBegin(v); e < outEnd(v); ++e)
        sum += crossingValue(e, v, dir);
    for (int i = inBegin(v); i < inEnd(v); ++i)
        sum += crossingValue(m_inEdges[size_t(i)], v, dir);
    m_cutValue[size_t(f)] = sum;
}

int Solver::crossingValue(int e, int v, int dir) const
{
    const int other = m_tail[size_t(e)] == v ? m_head[size_t(e)] : m_tail[size_t(e)];
    const bool crosses = !inRange(v, m_lim[size_t(other)]);
    int value;
    if (crosses) {
        value = m_weight[size_t(e)];
    } else {
        value = isTreeEdge(e) ? m_cutValue[size_t(e)] : 0;
        value -= m_weight[size_t(e)];
    }
    int d;
    if (dir > 0)
        d = m_head[size_t(e)] == v ? 1 : -1;
    else
        d = m_tail[size_t(e)] == v ? 1 : -1;
    if (crosses)
        d = -d;
    return d < 0 ? -value : value;
}

// The tree edge to leave: the most negative cut value among the next `m_searchSize` negative
// ones, searching on from where the last search stopped and round to the start.
int Solver::leaveEdge()
{
    int best = -1;
    int count = 0;
    const int size = int(m_treeEdges.size());
    const int start = m_searchIndex;
    const auto consider = [&](int at) {
        const int f = m_treeEdges[size_t(at)];
        if (m_cutValue[size_t(f)] >= 0)
            return false;
        if (best < 0 || m_cutValue[size_t(best)] > m_cutValue[size_t(f)])
            best = f;
        return ++count >= m_searchSize;
    };
    while (m_searchIndex < size) {
        if (consider(m_searchIndex))
            return best;
        ++m_searchIndex;
    }
    if (start > 0) {
        m_searchIndex = 0;
        while (m_searchIndex < start) {
            if (consider(m_searchIndex))
                return best;
            ++m_searchIndex;
        }
    }
    return best;
}

// The non-tree edge to enter for tree edge `e`: of the edges between the subtree below `e`
// and the rest, in the direction that `e` crosses, the first with the least slack in the
// library's walk of the subtree. Slacks are never negative, so the walk ends at the first
// edge without slack: none after it could be chosen.
int Solver::enterEdge(int e)
{
    const bool outSearch = !(m_lim[size_t(m_tail[size_t(e)])] < m_lim[size_t(m_head[size_t(e)])]);
    const int v = outSearch ? m_head[size_t(e)] : m_tail[size_t(e)];
    const int low = m_low[size_t(v)];
    const int lim = m_lim[size_t(v)];
    // Each node's edges the way of the search, then its tree edges the other way.
    const List searched = outSearch ? List::Out : List::In;
    const List back = outSearch ? List::TreeIn : List::TreeOut;
    int enter = -1;
    int least = INT_MAX;
    m_frames.clear();
    m_frames.push_back({v, -1, 0, 0, 0});
    while (!m_frames.empty()) {
        if (enter >= 0 && least == 0 && m_slacksNonNegative)
            break;
        Frame &frame = m_frames.back();
        const int node = frame.node;
        List list;
        const int f = nextEdge(frame, searched, back, &list);
        // The library goes no further down the tree edges the other way once an edge without
        // slack is found.
        if (f < 0 || (list == back && least <= 0)) {
            m_frames.pop_back();
            continue;
        }
        const int other = farEnd(list, f);
        if (list == back) {
            if (m_lim[size_t(other)] < m_lim[size_t(node)])
                m_frames.push_back({other, -1, 0, 0, 0});
            continue;
        }
        if (!isTreeEdge(f)) {
            const int otherLim = m_lim[size_t(other)];
            if (!(low <= otherLim && otherLim <= lim)) {
                const int s = slack(f);
                if (s < least || enter < 0) {
                    enter = f;
                    least = s;
                }
            }
        } else if (m_lim[size_t(other)] < m_lim[size_t(node)]) {
            m_frames.push_back({other, -1, 0, 0, 0});
        }
    }
    return enter;
}

void Solver::rerank(int v, int delta)
{
    m_stack.clear();
    m_stack.push_back(v);
    while (!m_stack.empty()) {
        const int node = m_stack.back();
        m_stack.pop_back();
        m_rank[size_t(node)] -= delta;
        const int parent = m_parent[size_t(node)];
        for (int i = 0; i < m_treeOutSize[size_t(node)]; ++i) {
            const int e = treeOut(node, i);
            if (e != parent)
                m_stack.push_back(m_head[size_t(e)]);
        }
        for (int i = 0; i < m_treeInSize[size_t(node)]; ++i) {
            const int e = treeIn(node, i);
            if (e != parent)
                m_stack.push_back(m_tail[size_t(e)]);
        }
    }
}

// Walks up from `v` to the lowest common ancestor of `v` and `w`, changing the cut values of
// the edges on the way; gives the ancestor, or -1 when the walk leaves the tree.
int Solver::treeUpdate(int v, int w, int cutValue, bool dir)
{
    const int wLim = m_lim[size_t(w)];
    while (!inRange(v, wLim)) {
        const int e = m_parent[size_t(v)];
        if (e < 0)
            return -1;
        const bool d = v == m_tail[size_t(e)] ? dir : !dir;
        if (d)
            m_cutValue[size_t(e)] += cutValue;
        else
            m_cutValue[size_t(e)] -= cutValue;
        v = upperEnd(e);
    }
    return v;
}

void Solver::markPath(int v, int lca)
{
    for (int node = v;;) {
        m_stale[size_t(node)] = m_round;
        if (node == lca)
            return;
        const int e = m_parent[size_t(node)];
        if (e < 0)
            return;
        node = upperEnd(e);
    }
}

void Solver::exchangeTreeEdges(int e, int f)
{
    m_treeIndex[size_t(f)] = m_treeIndex[size_t(e)];
    m_treeEdges[size_t(m_treeIndex[size_t(e)])] = f;
    m_treeIndex[size_t(e)] = -1;

    const auto removeFrom = [&](int *list, int *size) {
        const int last = --*size;
        int j = 0;
        while (j < last && list[j] != e)
            ++j;
        list[j] = list[last];
        list[last] = -1;
    };
    const int tail = m_tail[size_t(e)];
    removeFrom(&m_treeOut[size_t(outBegin(tail))], &m_treeOutSize[size_t(tail)]);
    const int head = m_head[size_t(e)];
    removeFrom(&m_treeIn[size_t(inBegin(head))], &m_treeInSize[size_t(head)]);

    const int fTail = m_tail[size_t(f)];
    m_treeOut[size_t(outBegin(fTail) + m_treeOutSize[size_t(fTail)]++)] = f;
    const int fHead = m_head[size_t(f)];
    m_treeIn[size_t(inBegin(fHead) + m_treeInSize[size_t(fHead)]++)] = f;
}

// Tree edge `e` leaves and `f` enters: the ranks on one side move so that `f` is tight, the
// cut values on the cycle change, and the tree below the cycle's top is numbered again.
bool Solver::update(int e, int f)
{
    const int delta = slack(f);
    if (delta > 0) {
        const int tail = m_tail[size_t(e)];
        const int head = m_head[size_t(e)];
        if (m_treeInSize[size_t(tail)] + m_treeOutSize[size_t(tail)] == 1)
            rerank(tail, delta);
        else if (m_treeInSize[size_t(head)] + m_treeOutSize[size_t(head)] == 1)
            rerank(head, -delta);
        else if (m_lim[size_t(tail)] < m_lim[size_t(head)])
            rerank(tail, delta);
        else
            rerank(head, -delta);
    }
    const int cutValue = m_cutValue[size_t(e)];
    const int lca = treeUpdate(m_tail[size_t(f)], m_head[size_t(f)], cutValue, true);
    if (lca < 0 || treeUpdate(m_head[size_t(f)], m_tail[size_t(f)], cutValue, false) != lca) {
        fail("update: mismatched lca in treeupdates\n");
        return false;
    }
    // Only the nodes on the cycle change their place in the tree.
    ++m_round;
    markPath(m_tail[size_t(f)], lca);
    markPath(m_head[size_t(f)], lca);
    m_cutValue[size_t(f)] = -cutValue;
    m_cutValue[size_t(e)] = 0;
    exchangeTreeEdges(e, f);
    renumber(lca, true);
    return true;
}

void Solver::balanceLeftRight()
{
    for (size_t i = 0; i < m_treeEdges.size(); ++i) {
        const int e = m_treeEdges[i];
        if (m_cutValue[size_t(e)] != 0)
            continue;
        const int f = enterEdge(e);
        if (f < 0)
            continue;
        const int delta = slack(f);
        if (delta <= 1)
            continue;
        if (m_lim[size_t(m_tail[size_t(e)])] < m_lim[size_t(m_head[size_t(e)])])
            rerank(m_tail[size_t(e)], delta / 2);
        else
            rerank(m_head[size_t(e)], -delta / 2);
    }
}

// Moves the graph's ranks so that its own nodes start at rank 0; gives the highest rank and
// the lowest one before the move. Works on the graph's records.
int Solver::scanAndNormalize(int *minRank)
{
    int lowest = INT_MAX;
    int highest = -INT_MAX;
    for (node_t *n : m_nodes) {
        if (ND_node_type(n) == NormalNode) {
            lowest = std::min(lowest, ND_rank(n));
            highest = std::max(highest, ND_rank(n));
        }
    }
    if (lowest != 0) {
        for (node_t *n : m_nodes)
            ND_rank(n) = int(unsigned(ND_rank(n)) - unsigned(lowest));
        highest = int(unsigned(highest) - unsigned(lowest));
        lowest = 0;
    }
    if (minRank)
        *minRank = lowest;
    return highest;
}

int increasingRank(const void *a, const void *b)
{
    return ND_rank(*static_cast<node_t *const *>(a)) - ND_rank(*static_cast<node_t *const *>(b));
}

// Moves each of the graph's own nodes with as much weight in as out to the least crowded rank
// it may take, the nodes taken by rank. Works on the graph's records, as the library's sort
// must see them.
void Solver::balanceTopBottom()
{
    const int maxRank = scanAndNormalize(nullptr);
    std::vector<int> perRank(size_t(std::max(0, maxRank) + 1), 0);
    std::vector<node_t *> order = m_nodes;
    std::qsort(order.data(), order.size(), sizeof(node_t *), increasingRank);
    for (node_t *n : order) {
        if (ND_node_type(n) == NormalNode)
            ++perRank[size_t(ND_rank(n))];
    }
    for (node_t *n : order) {
        if (ND_node_type(n) != NormalNode)
            continue;
        int inWeight = 0;
        int outWeight = 0;
        int low = 0;
        int high = maxRank;
        edge_t *e;
        for (int i = 0; ND_in(n).list && (e = ND_in(n).list[i]); ++i) {
            inWeight += ED_weight(e);
            low = std::max(low, ND_rank(agtail(e)) + ED_minlen(e));
        }
        for (int i = 0; ND_out(n).list && (e = ND_out(n).list[i]); ++i) {
            outWeight += ED_weight(e);
            high = std::min(high, ND_rank(aghead(e)) - ED_minlen(e));
        }
        if (low < 0)
            low = 0; // virtual nodes can have ranks below 0
        if (inWeight == outWeight) {
            int choice = low;
            for (int r = low + 1; r <= high; ++r) {
                if (perRank[size_t(r)] < perRank[size_t(choice)])
                    choice = r;
            }
            --perRank[size_t(ND_rank(n))];
            ++perRank[size_t(choice)];
            ND_rank(n) = choice;
        }
        ND_mark(n) = false;
    }
}

void Solver::writeBack(Parents parents)
{
    for (size_t v = 0; v < m_nodes.size(); ++v) {
        node_t *n = m_nodes[v];
        ND_rank(n) = m_rank[v];
        ND_low(n) = m_low[v];
        ND_lim(n) = m_lim[v];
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

void Solver::freeTreeLists()
{
    for (node_t *n : m_nodes)
        ND_mark(n) = false;
}

int Solver::run(int balance, int maxIterations, int searchSize)
{
    if (!initGraph())
        initRank();
    if (maxIterations <= 0) {
        writeBack(Parents::Keep);
        freeTreeLists();
        return Ranked;
    }
    m_searchSize = searchSize >= 0 ? searchSize : DefaultSearchSize;
    const int tree = feasibleTree();
    if (tree != Ranked) {
        writeBack(Parents::Clear);
        if (tree == NotConnected)
            freeTreeLists();
        return tree;
    }
    m_slacksNonNegative = true;
    for (size_t e = 0; e < m_edges.size() && m_slacksNonNegative; ++e)
        m_slacksNonNegative = slack(int(e)) >= 0;

    int iterations = 0;
    for (int e; (e = leaveEdge()) >= 0;) {
        const int f = enterEdge(e);
        if (f < 0) {
            fail("network simplex: no edge can enter the tree\n");
            writeBack(Parents::FromTree);
            return Failed;
        }
        if (!update(e, f)) {
            writeBack(Parents::FromTree);
            return Failed;
        }
        if (++iterations >= maxIterations)
            break;
    }
    switch (balance) {
    case 1:
        writeBack(Parents::FromTree);
        balanceTopBottom();
        break;
    case 2:
        balanceLeftRight();
        writeBack(Parents::FromTree);
        freeTreeLists();
        break;
    default:
        writeBack(Parents::FromTree);
        scanAndNormalize(nullptr);
        freeTreeLists();
        break;
    }
    return Ranked;
}

} // namespace

// The library's entry point, which the engine's calls bind to in this program.
extern "C" __attribute__((visibility("default"))) int rank2(graph_t *graph, int balance, int maxiter, int search_size)
{
    // The balancing asked for by TBbalance is left to the library.
    if (!EngineOverrides::inUse() || !graph || !GD_nlist(graph) || (balance == 1 && agget(graph, const_cast<char *>("TBbalance"))))
        return libraryRank2(graph, balance, maxiter, search_size);
    Solver solver;
    if (!solver.read(graph))
        return libraryRank2(graph, balance, maxiter, search_size);
    EngineOverrides::noteRun(EngineOverrides::Step::NetworkSimplex);
    return solver.run(balance, maxiter, search_size);
}

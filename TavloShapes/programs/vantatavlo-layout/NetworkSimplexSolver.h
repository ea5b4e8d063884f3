#pragma once

// Network simplex as the dot engine of the matched Graphviz release does it (see
// EngineOverrides.h), on flat arrays and with a renumbering that skips the unchanged parts of
// the tree: the graph and its tree (NetworkSimplexGraph.cpp), the first tight tree and the
// numbering (NetworkSimplexTree.cpp), the pivots and the balancing (NetworkSimplex.cpp).

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <climits>
#include <vector>

// One run of network simplex on a graph read into flat arrays: nodes by their place in
// GD_nlist, edges by their place in the nodes' out-lists. Every step chooses as the
// library's does (the same lists in the same order, the same ties), so that the ranks, the
// tree and the cut values come out the same.
class NetworkSimplexSolver
{
public:
    // Results of rank2, as the engine reads them.
    enum Result { Ranked = 0, NotConnected = 1, Failed = 2 };

    /// Reads the graph; false when its lists do not hang together (an edge in one list and
    /// not the other, a node listed twice), which the library's solver is left to meet.
    bool read(graph_t *graph);
    int run(int balance, int maxIterations, int searchSize);

private:
    static constexpr int DefaultSearchSize = 30;
    static constexpr char NormalNode = 0; // ND_node_type of the graph's own nodes, not virtual or slack ones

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

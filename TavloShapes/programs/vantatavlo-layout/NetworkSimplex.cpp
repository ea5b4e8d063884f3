// The pivots of network simplex and the balancing after them, and the library's entry point
// the engine's calls bind to.

#include "EngineOverrides.h"
#include "NetworkSimplexSolver.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>

namespace {

using Rank2Function = int (*)(graph_t *, int, int, int);

int libraryRank2(graph_t *graph, int balance, int maxIterations, int searchSize)
{
    static const auto library = reinterpret_cast<Rank2Function>(dlsym(RTLD_NEXT, "rank2"));
    if (!library) {
        agerr(AGERR, "network simplex: the library's solver cannot be found\n");
        return NetworkSimplexSolver::Failed;
    }
    return library(graph, balance, maxIterations, searchSize);
}

int increasingRank(const void *a, const void *b)
{
    return ND_rank(*static_cast<node_t *const *>(a)) - ND_rank(*static_cast<node_t *const *>(b));
}

} // namespace

// The tree edge to leave: the most negative cut value among the next `m_searchSize` negative
// ones, searching on from where the last search stopped and round to the start.
int NetworkSimplexSolver::leaveEdge()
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
int NetworkSimplexSolver::enterEdge(int e)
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

void NetworkSimplexSolver::rerank(int v, int delta)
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
int NetworkSimplexSolver::treeUpdate(int v, int w, int cutValue, bool dir)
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

void NetworkSimplexSolver::markPath(int v, int lca)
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

// Tree edge `e` leaves and `f` enters: the ranks on one side move so that `f` is tight, the
// cut values on the cycle change, and the tree below the cycle's top is numbered again.
bool NetworkSimplexSolver::update(int e, int f)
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

void NetworkSimplexSolver::balanceLeftRight()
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
int NetworkSimplexSolver::scanAndNormalize(int *minRank)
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

// Moves each of the graph's own nodes with as much weight in as out to the least crowded rank
// it may take, the nodes taken by rank. Works on the graph's records, as the library's sort
// must see them.
void NetworkSimplexSolver::balanceTopBottom()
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

int NetworkSimplexSolver::run(int balance, int maxIterations, int searchSize)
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

// The library's entry point, which the engine's calls bind to in this program.
extern "C" __attribute__((visibility("default"))) int rank2(graph_t *graph, int balance, int maxiter, int search_size)
{
    // The balancing asked for by TBbalance is left to the library.
    if (!EngineOverrides::inUse() || !graph || !GD_nlist(graph) || (balance == 1 && agget(graph, const_cast<char *>("TBbalance"))))
        return libraryRank2(graph, balance, maxiter, search_size);
    NetworkSimplexSolver solver;
    if (!solver.read(graph))
        return libraryRank2(graph, balance, maxiter, search_size);
    EngineOverrides::noteRun(EngineOverrides::Step::NetworkSimplex);
    return solver.run(balance, maxiter, search_size);
}

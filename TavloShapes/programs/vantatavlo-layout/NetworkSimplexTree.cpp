// The first tight spanning tree, built as the library builds it, and its numbering and cut
// values.

#include "NetworkSimplexSolver.h"

#include <utility>

// The nodes reached from `v` by tight edges not yet in any tree, depth first: in-edges
// before out-edges, each followed as soon as it is found. Gives the count, -1 on failure.
int NetworkSimplexSolver::tightSubtree(int v, int subtree)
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

int NetworkSimplexSolver::findSet(int subtree)
{
    int s = subtree;
    while (m_subtrees[size_t(s)].parent != s) {
        int &parent = m_subtrees[size_t(s)].parent;
        parent = m_subtrees[size_t(parent)].parent;
        s = parent;
    }
    return s;
}

int NetworkSimplexSolver::unite(int s0, int s1)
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
void NetworkSimplexSolver::heapify(int i)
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

int NetworkSimplexSolver::extractMin()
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
int NetworkSimplexSolver::interTreeEdge(int subtree)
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

void NetworkSimplexSolver::shiftTree(int v, int delta)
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

int NetworkSimplexSolver::mergeTrees(int e)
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

int NetworkSimplexSolver::feasibleTree()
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

void NetworkSimplexSolver::initCutValues()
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
void NetworkSimplexSolver::renumber(int root, bool keepUnchanged)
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

void NetworkSimplexSolver::cutValueOf(int f)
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

int NetworkSimplexSolver::crossingValue(int e, int v, int dir) const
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

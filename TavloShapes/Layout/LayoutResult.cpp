/*
 * Finds the parts of a finished layout by id and shifts the whole layout at once. The indexes
 * store list positions, not pointers, so translate() leaves them valid, while adding, removing or
 * reordering items calls for index() again.
 */
#include "LayoutResult.h"

namespace {

// When an id occurs twice the later item wins, because insert() replaces the stored position: ids
// a, b, a leave a at 2.
template<typename Item>
void buildIndex(const QList<Item> &items, QHash<QString, qsizetype> *index)
{
    index->clear();
    index->reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        index->insert(items[i].id, i);
}

template<typename Item>
const Item *find(const QList<Item> &items, const QHash<QString, qsizetype> &index, const QString &id)
{
    // An id the index does not hold gives null, as does any id before index() has run.
    const auto it = index.constFind(id);
    return it == index.cend() ? nullptr : &items[*it];
}

// An unset point stays unset instead of turning into the offset itself.
void move(std::optional<QPointF> *point, const QPointF &offset)
{
    if (*point)
        **point += offset;
}

} // namespace

const LayoutNodePlacement *LayoutResult::node(const QString &id) const
{
    return find(nodes, m_nodeIndex, id);
}

const LayoutEdgeRoute *LayoutResult::edge(const QString &id) const
{
    return find(edges, m_edgeIndex, id);
}

const LayoutClusterFrame *LayoutResult::cluster(const QString &id) const
{
    return find(clusters, m_clusterIndex, id);
}

void LayoutResult::translate(const QPointF &offset)
{
    for (LayoutNodePlacement &node : nodes) {
        node.center += offset;
        move(&node.labelCenter, offset);
    }
    for (LayoutEdgeRoute &edge : edges) {
        for (LayoutSpline &spline : edge.splines) {
            for (QPointF &point : spline.points)
                point += offset;
            move(&spline.tailArrowTip, offset);
            move(&spline.headArrowTip, offset);
        }
        move(&edge.labelCenter, offset);
    }
    for (LayoutClusterFrame &cluster : clusters) {
        cluster.rect.translate(offset);
        move(&cluster.labelCenter, offset);
    }
    boundingBox.translate(offset);
}

void LayoutResult::index()
{
    buildIndex(nodes, &m_nodeIndex);
    buildIndex(edges, &m_edgeIndex);
    buildIndex(clusters, &m_clusterIndex);
}

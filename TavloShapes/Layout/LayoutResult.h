#pragma once
// The answer of an automatic layout, in the canvas space: points, origin at the top left of
// the layout's bounding box, y growing downwards. Graphviz works with the origin at the
// bottom left and y growing upwards; a point (x, y) of Graphviz becomes
// (x - bb.left, bb.top - y) here, where bb is Graphviz's bounding box of the whole layout,
// so the bounding box itself becomes (0, 0, width, height).
//
// When the request pinned nodes to positions, everything is moved afterwards so that the
// first pinned node sits exactly at its requested centre.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

struct TAVLOSHAPES_EXPORT LayoutNodePlacement
{
    QString id;
    QPointF center;
    QSizeF size;                              ///< as the engine used it
    std::optional<QPointF> labelCenter;       ///< the outside label, when it was placed
};

/// One piece of an edge's route: a cubic Bézier spline given as 3n+1 points (start, then
/// two control points and an end point per segment), from the tail's side to the head's.
struct TAVLOSHAPES_EXPORT LayoutSpline
{
    QList<QPointF> points;
    std::optional<QPointF> tailArrowTip;      ///< where an arrow at the tail would point to
    std::optional<QPointF> headArrowTip;      ///< where an arrow at the head would point to
};

struct TAVLOSHAPES_EXPORT LayoutEdgeRoute
{
    QString id;
    QList<LayoutSpline> splines;              ///< empty when the engine drew no route
    std::optional<QPointF> labelCenter;
};

struct TAVLOSHAPES_EXPORT LayoutClusterFrame
{
    QString id;
    /// The engine's frame ("dot", "neato"); the extent of the members for engines that
    /// ignore clusters ("circo", "twopi"); empty for a cluster without members.
    QRectF rect;
    std::optional<QPointF> labelCenter;
};

class TAVLOSHAPES_EXPORT LayoutResult
{
public:
    const LayoutNodePlacement *node(const QString &id) const;
    const LayoutEdgeRoute *edge(const QString &id) const;
    const LayoutClusterFrame *cluster(const QString &id) const;

    /// Moves every position, route and rectangle by `offset`.
    void translate(const QPointF &offset);

    /// Builds the lookup used by node(), edge() and cluster(); call after filling the lists.
    void index();

    QList<LayoutNodePlacement> nodes;         ///< in the order of the request
    QList<LayoutEdgeRoute> edges;             ///< in the order of the request
    QList<LayoutClusterFrame> clusters;       ///< in the order of the request
    QRectF boundingBox;

private:
    QHash<QString, qsizetype> m_nodeIndex;
    QHash<QString, qsizetype> m_edgeIndex;
    QHash<QString, qsizetype> m_clusterIndex;
};

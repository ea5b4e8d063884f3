#include "LayoutAnswerReader.h"

#include "LayoutGraph.h"

#include <TavloShapes/ModelErrors.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <cmath>

namespace {

// Thrown inside the reader only; read() turns it into an Error.
struct Malformed
{
    QString reason;
};

[[noreturn]] void fail(const QString &reason)
{
    throw Malformed{reason};
}

double finite(const QJsonValue &value, const char *what)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        fail(QStringLiteral("%1 is not a finite number").arg(QLatin1String(what)));
    return value.toDouble();
}

QJsonArray array(const QJsonValue &value, const char *what, qsizetype size = -1)
{
    if (!value.isArray() || (size >= 0 && value.toArray().size() != size))
        fail(QStringLiteral("%1 is not an array of the expected length").arg(QLatin1String(what)));
    return value.toArray();
}

QJsonObject object(const QJsonValue &value, const char *what)
{
    if (!value.isObject())
        fail(QStringLiteral("%1 is not an object").arg(QLatin1String(what)));
    return value.toObject();
}

// Index of a writer's name such as "n12" with the given prefix, checked against `count`.
qsizetype indexOf(const QJsonValue &name, QLatin1StringView prefix, qsizetype count)
{
    const QString text = name.toString();
    bool ok = false;
    const qsizetype index = text.startsWith(prefix) ? text.mid(prefix.size()).toLongLong(&ok) : -1;
    if (!ok || index < 0 || index >= count || QString(prefix + QString::number(index)) != text)
        fail(QStringLiteral("unknown name \"%1\"").arg(text.left(64)));
    return index;
}

class Reader
{
public:
    Reader(const QJsonObject &root, const LayoutGraph &graph) : m_root(root), m_graph(graph) {}

    LayoutResult read()
    {
        const QJsonArray bb = array(m_root.value(u"bb"), "bb", 4);
        m_left = finite(bb[0], "bb");
        m_top = finite(bb[3], "bb");
        m_result.boundingBox = QRectF(0.0, 0.0, finite(bb[2], "bb") - m_left, m_top - finite(bb[1], "bb"));
        readNodes();
        readEdges();
        readClusters();
        m_result.index();
        alignPinnedNode();
        return std::move(m_result);
    }

private:
    QPointF point(const QJsonValue &value, const char *what) const
    {
        const QJsonArray xy = array(value, what, 2);
        return flipped(finite(xy[0], what), finite(xy[1], what));
    }

    std::optional<QPointF> optionalPoint(const QJsonObject &owner, QStringView key) const
    {
        const QJsonValue value = owner.value(key);
        if (value.isUndefined())
            return std::nullopt;
        return point(value, "a label or arrow position");
    }

    QPointF flipped(double x, double y) const { return QPointF(x - m_left, m_top - y); }

    void readNodes()
    {
        const QJsonArray nodes = array(m_root.value(u"nodes"), "nodes");
        m_result.nodes.resize(m_graph.nodes.size());
        std::vector<bool> seen(m_graph.nodes.size(), false);
        for (const QJsonValue &value : nodes) {
            const QJsonObject node = object(value, "a node");
            const qsizetype index = indexOf(node.value(u"name"), QLatin1StringView("n"), m_graph.nodes.size());
            if (seen[index])
                fail(QStringLiteral("a node is answered twice"));
            seen[index] = true;
            LayoutNodePlacement &placement = m_result.nodes[index];
            placement.id = m_graph.nodes[index].id;
            placement.center = flipped(finite(node.value(u"x"), "x"), finite(node.value(u"y"), "y"));
            placement.size = QSizeF(finite(node.value(u"width"), "width"), finite(node.value(u"height"), "height"));
            placement.labelCenter = optionalPoint(node, u"xlabel");
        }
        if (std::find(seen.begin(), seen.end(), false) != seen.end())
            fail(QStringLiteral("a node of the graph is missing from the answer"));
    }

    LayoutSpline spline(const QJsonValue &value) const
    {
        const QJsonObject object = ::object(value, "a spline");
        LayoutSpline spline;
        const QJsonArray points = array(object.value(u"points"), "spline points");
        spline.points.reserve(points.size());
        for (const QJsonValue &p : points)
            spline.points.append(point(p, "a spline point"));
        spline.tailArrowTip = optionalPoint(object, u"start");
        spline.headArrowTip = optionalPoint(object, u"end");
        return spline;
    }

    void readEdges()
    {
        const QJsonArray edges = array(m_root.value(u"edges"), "edges");
        m_result.edges.resize(m_graph.edges.size());
        std::vector<bool> seen(m_graph.edges.size(), false);
        for (const QJsonValue &value : edges) {
            const QJsonObject edge = object(value, "an edge");
            const qsizetype index = indexOf(edge.value(u"name"), QLatin1StringView("e"), m_graph.edges.size());
            if (seen[index])
                fail(QStringLiteral("an edge is answered twice"));
            seen[index] = true;
            LayoutEdgeRoute &route = m_result.edges[index];
            route.id = m_graph.edges[index].id;
            for (const QJsonValue &s : array(edge.value(u"splines"), "splines"))
                route.splines.append(spline(s));
            route.labelCenter = optionalPoint(edge, u"label");
        }
        if (std::find(seen.begin(), seen.end(), false) != seen.end())
            fail(QStringLiteral("an edge of the graph is missing from the answer"));
    }

    // A cluster the engine dropped (one without members) keeps an empty rectangle.
    void readClusters()
    {
        m_result.clusters.resize(m_graph.clusters.size());
        for (qsizetype i = 0; i < m_graph.clusters.size(); ++i)
            m_result.clusters[i].id = m_graph.clusters[i].id;
        for (const QJsonValue &value : array(m_root.value(u"clusters"), "clusters")) {
            const QJsonObject cluster = object(value, "a cluster");
            const qsizetype index = indexOf(cluster.value(u"name"), QLatin1StringView("cluster_"), m_graph.clusters.size());
            const QJsonArray bb = array(cluster.value(u"bb"), "a cluster's bb", 4);
            const QPointF topLeft = flipped(finite(bb[0], "bb"), finite(bb[3], "bb"));
            const QPointF bottomRight = flipped(finite(bb[2], "bb"), finite(bb[1], "bb"));
            m_result.clusters[index].rect = QRectF(topLeft, bottomRight).normalized();
            m_result.clusters[index].labelCenter = optionalPoint(cluster, u"label");
        }
    }

    void alignPinnedNode()
    {
        for (qsizetype i = 0; i < m_graph.nodes.size(); ++i) {
            const LayoutNode &node = m_graph.nodes[i];
            if (node.pinned && node.position) {
                m_result.translate(*node.position - m_result.nodes[i].center);
                return;
            }
        }
    }

    const QJsonObject &m_root;
    const LayoutGraph &m_graph;
    LayoutResult m_result;
    double m_left = 0.0;
    double m_top = 0.0;
};

} // namespace

std::optional<LayoutResult> LayoutAnswerReader::read(const QByteArray &answer, const LayoutGraph &graph, Error *error)
{
    auto malformed = [error](const QString &reason) {
        setError(error, Error(TavloShapesErrors::Domain, TavloShapesErrors::LayoutAnswerMalformed,
                              QCoreApplication::translate("Layout", "The diagram cannot be laid out."), reason));
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(answer, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return malformed(QStringLiteral("the layout answer is not a JSON object: %1").arg(parseError.errorString()));
    try {
        return Reader(document.object(), graph).read();
    } catch (const Malformed &problem) {
        return malformed(QStringLiteral("the layout answer is malformed: %1").arg(problem.reason));
    }
}

// Connection points become magnets of the graphics that can carry them; each "Connect"
// glues one end of a connector line to the graphic of the shape it names.

#include "TPVisioXMLImporter.h"

#include "VisioCells.h"

#include <TavloShapes/Graphics/ConnectedGraphic.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/VTMagneticGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Styles/LineStyleElement.h>

#include <QtCore/QLineF>
#include <QtGui/QPainterPath>
#include <QtGui/QPainterPathStroker>
#include <QtGui/QPolygonF>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

using namespace VisioCells;

namespace {

VTLineType lineTypeForRouteStyle(int64_t routeStyle, int64_t routeExtension)
{
    if (routeExtension == 2)
        return VTLineType::Curved;
    switch (routeStyle) {
    case 2:
    case 7:
    case 8:
    case 14:
    case 15:
    case 16:
        return VTLineType::Straight;
    default:
        return VTLineType::Orthogonal;
    }
}

VTHopType hopTypeFor(int64_t jumpCode, int64_t jumpStyle)
{
    if (jumpCode == 4)
        return VTHopType::NoneUnder;
    if (jumpCode == 1)
        return VTHopType::None;
    switch (jumpStyle) {
    case 0:
    case 1:
        return VTHopType::RoundOver;
    case 2:
        return VTHopType(101);
    case 3:
        return VTHopType::SquareOver;
    case 4:
        return VTHopType::TwoHopOver;
    default:
        return VTHopType::ThreeHopOver;
    }
}

/// Where the segment from `from` to `to` first crosses the outline, if it does.
std::optional<QPointF> firstCrossing(const QPainterPath &outline, const QPointF &from, const QPointF &to)
{
    const QLineF segment(from, to);
    std::optional<QPointF> nearest;
    double nearestDistance = 0;
    for (const QPolygonF &polygon : outline.toSubpathPolygons()) {
        for (qsizetype i = 0; i + 1 < polygon.size(); ++i) {
            QPointF crossing;
            if (segment.intersects(QLineF(polygon[i], polygon[i + 1]), &crossing) != QLineF::BoundedIntersection)
                continue;
            const double distance = QLineF(from, crossing).length();
            if (!nearest || distance < nearestDistance) {
                nearest = crossing;
                nearestDistance = distance;
            }
        }
    }
    return nearest;
}

double squaredDistance(const QPointF &a, const QPointF &b)
{
    const QPointF d = a - b;
    return d.x() * d.x() + d.y() * d.y();
}

constexpr int MaximumLinePoints = 100000;
/// Points a sampled curve adds before its end point, evenly spread along its parameter.
constexpr int CurveSamples = 7;

QPointF pointOnCurve(const QPointF &p0, const QPointF &p1, const QPointF &p2, const QPointF &p3, double t)
{
    const double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

} // namespace

std::pair<int64_t, int64_t> TPVisioXMLImporter::jumpSettings(const TPVisioXMLStyleSheet &layout) const
{
    const TPVisioXMLStyleSheetPtr base = m_styleSheets.value(QStringLiteral("0"));
    const auto pick = [&](int64_t own, int64_t TPVisioXMLStyleSheet::*cell, int64_t fallback) {
        if (own != 0)
            return own;
        if (base && base.get()->*cell != 0)
            return base.get()->*cell;
        return fallback;
    };
    return {pick(layout.conLineJumpCode, &TPVisioXMLStyleSheet::conLineJumpCode, m_layoutDefaults.jumpCode),
            pick(layout.conLineJumpStyle, &TPVisioXMLStyleSheet::conLineJumpStyle, m_layoutDefaults.jumpStyle)};
}

GraphicPtr TPVisioXMLImporter::sampledLine(const QPainterPath &canvasPath, bool removeHops, bool *hopsTakenOut)
{
    // Curves become points along them; a curve right after a straight run is a jump (while
    // none has been kept), taken out with the point it starts at.
    std::vector<QPointF> points;
    const auto addCurve = [&points](const QPointF &from, const QPointF &c1, const QPointF &c2, const QPointF &to) {
        for (int step = 1; step < CurveSamples + 1; ++step)
            points.push_back(pointOnCurve(from, c1, c2, to, double(step) / (CurveSamples + 1)));
        points.push_back(to);
    };
    bool lineToSeen = false, hopSeen = false, removed = false, curveKept = false;
    QPointF current;
    for (int i = 0; i < canvasPath.elementCount() && int(points.size()) < MaximumLinePoints; ++i) {
        const QPainterPath::Element e = canvasPath.elementAt(i);
        if (e.isMoveTo()) {
            if (i == 0)
                points.push_back(e);
        } else if (e.isLineTo()) {
            points.push_back(e);
            lineToSeen = true;
            removed = false;
        } else if (e.isCurveTo() && i + 2 < canvasPath.elementCount()) {
            const QPointF c1 = e, c2 = canvasPath.elementAt(i + 1), end = canvasPath.elementAt(i + 2);
            i += 2;
            if (lineToSeen && removeHops && !curveKept) {
                hopSeen = true;
                if (!removed && !points.empty()) {
                    points.pop_back();
                    removed = true;
                }
            } else {
                addCurve(current, c1, c2, end);
                curveKept = true;
            }
            current = end;
            continue;
        }
        current = e;
    }
    // Nothing but jumps after the first run: the whole path after all, behind what is left.
    if (hopSeen && removed && points.size() <= 1) {
        for (int i = 0; i < canvasPath.elementCount() && int(points.size()) < MaximumLinePoints; ++i) {
            const QPainterPath::Element e = canvasPath.elementAt(i);
            if (e.isCurveTo() && i + 2 < canvasPath.elementCount()) {
                addCurve(current, e, canvasPath.elementAt(i + 1), canvasPath.elementAt(i + 2));
                current = canvasPath.elementAt(i + 2);
                i += 2;
                continue;
            }
            points.push_back(e);
            current = e;
        }
    }
    if (hopsTakenOut)
        *hopsTakenOut = hopSeen;
    if (points.size() < 2)
        return nullptr;
    return LineGraphic::make(points);
}

GraphicPtr TPVisioXMLImporter::makeLine(const TPVisioXMLShape &shape, const QPainterPath &canvasPath, bool curvy,
                                        ConnectorProperties *properties) const
{
    // A connector that jumps other lines draws its jumps as arcs after its straight runs; the
    // line draws hops of its own, so those arcs are taken out with the point they start at.
    // Every line runs through points along its curves.
    // Whether the line looks for jumps, and whether it is a connector, are for the shape or
    // its master to say: a document's base style sheet carries layout cells, which would
    // make every line look for jumps. The jump and route values resolve as any layout cell.
    const TPVisioXMLStyleSheet &layout = styleSheetFor(shape, Section::Layout);
    const bool lookForHops = firstInMasterChain(shape, [](const TPVisioXMLShape &s) {
        return s.styleSheet && s.styleSheet->lookForHops;
    }) != nullptr;
    const TPVisioXMLShape *typed = firstInMasterChain(shape, [](const TPVisioXMLShape &s) {
        return s.styleSheet && s.styleSheet->cells.contains(QLatin1String("Misc/ObjType"));
    });
    ConnectorProperties routing;
    if (lookForHops)
        std::tie(routing.jumpCode, routing.jumpStyle) = jumpSettings(layout);
    // A connector routes as its layout says, else as the page does; other curvy lines curve
    // through their points.
    const bool connector = typed && typed->styleSheet->objType == 2;
    if (connector) {
        routing.routeStyle = layout.shapeRouteStyle != 0 ? layout.shapeRouteStyle : m_layoutDefaults.routeStyle;
        routing.routeExtension = layout.conLineRouteExt != 0 ? layout.conLineRouteExt : m_layoutDefaults.routeExtension;
    } else if (curvy) {
        routing.routeStyle = 0;
        routing.routeExtension = 2;
    } else {
        routing.routeStyle = 2;
        routing.routeExtension = 0;
    }
    bool hopsTakenOut = false;
    GraphicPtr sampled =
        sampledLine(canvasPath, lookForHops && routing.jumpCode != 1 && routing.jumpCode != 4, &hopsTakenOut);
    // The jumps the drawing has are the line's to make once glued; without any it makes none,
    // and takes its line type now.
    auto *line = dynamic_cast<LineGraphic *>(sampled.get());
    if (!hopsTakenOut) {
        routing.jumpCode = 1;
        if (line) {
            std::shared_ptr<const LineStyleElement> style = line->lineStyle();
            if (curvy && !connector)
                style = style->styleWithLineType(VTLineType::Curved);
            line->setLineStyle(style->styleWithHopType(VTHopType::None));
        }
    }
    // A curvy line without jumps draws its curves as the drawing has them, until its points
    // change.
    if (line && curvy && !hopsTakenOut)
        line->setBezierPath(canvasPath);
    *properties = routing;
    return sampled;
}

GraphicList TPVisioXMLImporter::lineLabels(const Graphic &graphic)
{
    const auto *line = dynamic_cast<const LineGraphic *>(&graphic);
    return line ? line->labels() : GraphicList();
}

void TPVisioXMLImporter::rememberLabel(const GraphicPtr &line, const GraphicPtr &label, double angle)
{
    if (auto *lineGraphic = dynamic_cast<LineGraphic *>(line.get()))
        m_page.labels.push_back({lineGraphic, label, angle});
}

void TPVisioXMLImporter::importShapeConnections(const TPVisioXMLShape &shape, Graphic &graphic) const
{
    auto *magnetic = dynamic_cast<VTMagneticGraphic *>(&graphic);
    if (!magnetic || shape.magnetPoints.empty())
        return;
    const QRectF bounds = graphic.bounds();
    if (!(bounds.width() > 0) || !(bounds.height() > 0))
        return; // zero-size bounds would put every magnet at infinity
    std::vector<ConnectionMagnet> magnets;
    for (const QPointF &p : shape.magnetPoints) {
        QPointF location(float(p.x() / m_page.drawingScale / bounds.width() - 0.5),
                         float(0.5 - p.y() / m_page.drawingScale / bounds.height()));
        if (shape.flipY)
            location.setX(-location.x());
        if (std::isfinite(location.x()) && std::isfinite(location.y()))
            magnets.emplace_back(location);
    }
    magnetic->setMagnets(magnets);
}

int TPVisioXMLImporter::magnetWhereLineMeetsOutline(const ConnectorEnds &ends, const Graphic &target,
                                                    VTMagneticGraphic &magnetic)
{
    // From the connector's middle out to each end and back, the first crossing of the
    // target's outline; the target's centre when the connector never crosses it. The
    // connector is seen in the target's space (they differ when either lies in a turned group).
    const QTransform toCanvas = target.enclosingTransform();
    const QTransform toTarget = toCanvas.inverted();
    const QPointF centre = toTarget.map(ends.centre), tail = toTarget.map(ends.tail), head = toTarget.map(ends.head);
    const QPainterPath outline = target.outlinePath();
    std::optional<QPointF> point;
    for (const auto &[from, to] : {std::pair {centre, tail}, std::pair {tail, centre}, std::pair {centre, head},
                                   std::pair {head, centre}}) {
        if ((point = firstCrossing(outline, from, to)))
            break;
    }
    const QPointF location = toCanvas.map(point.value_or(target.center()));
    const int existing = magnetic.magnetUnderPoint(location, 1e-3);
    return existing >= 0 ? existing : magnetic.createMagnetAtViewLocation(location);
}

std::optional<TPVisioXMLImporter::ConnectorEnds> TPVisioXMLImporter::connectorEnds(Graphic &connector)
{
    const QTransform toCanvas = connector.enclosingTransform();
    if (auto *line = dynamic_cast<LineGraphic *>(&connector)) {
        if (line->pointCount() < 2)
            return std::nullopt;
        return ConnectorEnds {toCanvas.map(line->tailPoint()), toCanvas.map(line->headPoint()), toCanvas.map(line->center()),
                              line->head()};
    }
    if (auto *linelike = dynamic_cast<LinelikeConnectingGraphic *>(&connector)) {
        const std::vector<QPointF> points = linelike->pathPoints();
        if (points.size() < 2)
            return std::nullopt;
        return ConnectorEnds {points.front(), points.back(), toCanvas.map(connector.center()), linelike->head()};
    }
    return std::nullopt;
}

QPointF TPVisioXMLImporter::connectionCrossing(const Graphic &target, const VTMagneticGraphic *magnetic, int targetInfo,
                                               const QPointF &from)
{
    if (magnetic && targetInfo > 0 && size_t(targetInfo) <= magnetic->magnets().size())
        return magnetic->canvasMagnetLocation(targetInfo - 1);
    const QTransform toCanvas = target.enclosingTransform();
    const QPointF local = toCanvas.inverted().map(from);
    return toCanvas.map(firstCrossing(target.outlinePath(), local, target.center()).value_or(target.center()));
}

void TPVisioXMLImporter::importConnect(const xmlNode *connect)
{
    const QString fromID = attribute(connect, "FromSheet"), toID = attribute(connect, "ToSheet");
    const GraphicPtr from = m_page.graphics.value(fromID), to = m_page.graphics.value(toID);
    if (fromID.isEmpty() || toID.isEmpty() || !from || !to || from == to)
        return;
    LineGraphic *line = nullptr;
    GraphicPtr target;
    QString lineID;
    int64_t part = 0;
    QString lineCell;
    if (from->isConsideredALine()) {
        line = dynamic_cast<LineGraphic *>(from.get());
        target = to;
        lineID = fromID;
        part = leadingInteger(attribute(connect, "ToPart"));
        lineCell = attribute(connect, "FromCell");
    } else if (to->isConsideredALine()) {
        line = dynamic_cast<LineGraphic *>(to.get());
        target = from;
        lineID = toID;
        part = leadingInteger(attribute(connect, "FromPart"));
        lineCell = attribute(connect, "ToCell");
    }
    GraphicPtr connector = line ? (line == from.get() ? from : to) : nullptr;
    if (!line) {
        // Two shapes: the one the connect starts from becomes a shape that connects as a
        // line does (groups never do).
        connector = connectedGraphicFor(fromID, from);
        if (!connector)
            return;
        target = to;
        lineID = fromID;
        part = leadingInteger(attribute(connect, "ToPart"));
        lineCell = attribute(connect, "FromCell");
    }
    if (target->isConsideredALine())
        return;

    // Which end: the cell the connect names; without one, the end nearer to where the
    // connection meets the target, seen from the connector's middle.
    std::optional<bool> glueHead;
    if (lineCell == QLatin1String("BeginX") || lineCell == QLatin1String("BeginY"))
        glueHead = false;
    else if (lineCell == QLatin1String("EndX") || lineCell == QLatin1String("EndY"))
        glueHead = true;
    glueLineEnd(*connector, lineID, target, part, glueHead);
}

GraphicPtr TPVisioXMLImporter::connectedGraphicFor(const QString &shapeID, const GraphicPtr &shape)
{
    if (dynamic_cast<ConnectedGraphic *>(shape.get()))
        return shape;
    const auto *shaped = dynamic_cast<const ShapedGraphic *>(shape.get());
    if (!shaped || dynamic_cast<const Group *>(shape.get()))
        return nullptr;
    GraphicPtr connected = ConnectedGraphic::connectedGraphicFromShapedGraphic(*shaped);
    // It takes the shape's place: in its group, or on its canvas's layer.
    if (Group *group = shape->group()) {
        GraphicList members = group->graphics();
        std::replace(members.begin(), members.end(), shape, connected);
        group->setGraphics(members);
    } else if (VTModel *canvas = shape->model()) {
        const GraphicList &graphics = canvas->graphics();
        const auto at = std::find(graphics.begin(), graphics.end(), shape);
        if (at == graphics.end())
            return nullptr;
        canvas->insertGraphics({connected}, at - graphics.begin(), shape->layer());
        canvas->removeGraphic(shape);
    } else {
        return nullptr;
    }
    m_page.graphics.insert(shapeID, connected);
    return connected;
}

void TPVisioXMLImporter::glueLineEnd(Graphic &connector, const QString &lineID, const GraphicPtr &target, int64_t part,
                                     std::optional<bool> glueHead)
{
    // Ends, magnets and crossings are compared on the canvas.
    const std::optional<ConnectorEnds> ends = connectorEnds(connector);
    if (!ends)
        return;
    const QPointF tail = ends->tail, head = ends->head;
    int targetInfo = 0;
    // A group glued by its own part takes lines as a whole from now on.
    if (auto *group = dynamic_cast<Group *>(target.get()); group && part >= 1 && part <= 99 && part != 3)
        group->setOnlyConnectToTheGroup(true);
    auto *magnetic = dynamic_cast<VTMagneticGraphic *>(target.get());
    if (magnetic) {
        const double knobScale = double(float(1 / m_page.drawingScale));
        // A magnet under the glued end (or, with no end named, under the head, then the tail).
        int found = -1;
        for (const QPointF &end : glueHead ? std::vector<QPointF> {*glueHead ? head : tail, *glueHead ? tail : head}
                                           : std::vector<QPointF> {head, tail})
            if ((found = magnetic->magnetUnderPoint(end, knobScale)) >= 0)
                break;
        const size_t count = magnetic->magnets().size();
        if (found >= 0)
            targetInfo = found + 1;
        else if (part >= 100 && size_t(part - 100) < count)
            targetInfo = int(part - 100) + 1;
        else if (part == 3 || part >= 100)
            targetInfo = ends->headConnection.target() ? ends->headConnection.targetInfo() : 0;
        else if (part >= 1)
            // Glued to the shape itself: the end keeps its place on the outline through a
            // magnet made where the connector meets it.
            targetInfo = magnetWhereLineMeetsOutline(*ends, *target, *magnetic) + 1;
    }
    if (!glueHead) {
        const QPointF crossing = connectionCrossing(*target, magnetic, targetInfo, ends->centre);
        glueHead = !(squaredDistance(head, crossing) > squaredDistance(tail, crossing));
    }
    const VTConnection connection(target, targetInfo);
    auto *line = dynamic_cast<LineGraphic *>(&connector);
    if (line) {
        if (*glueHead)
            line->setHead(connection);
        else
            line->setTail(connection);
    } else if (auto *linelike = dynamic_cast<LinelikeConnectingGraphic *>(&connector)) {
        if (*glueHead)
            linelike->setHead(connection);
        else
            linelike->setTail(connection);
        return; // a shape keeps its form: no routing
    }
    if (!line)
        return;

    // Routing and line jumps as the line was made with; a line that keeps its Bezier curves
    // keeps its type.
    const auto properties = m_page.connectorProperties.constFind(lineID);
    if (properties == m_page.connectorProperties.cend())
        return;
    auto style = line->lineStyle();
    if (style->lineType() != VTLineType::Bezier)
        style = style->styleWithLineType(lineTypeForRouteStyle(properties->routeStyle, properties->routeExtension));
    line->setLineStyle(style->styleWithHopType(hopTypeFor(properties->jumpCode, properties->jumpStyle)));
}

void TPVisioXMLImporter::rebuildGlue()
{
    // The page's shapes in the order of their IDs, so that the first match is always the same.
    std::vector<std::pair<QString, GraphicPtr>> shapes;
    for (auto entry = m_page.graphics.cbegin(); entry != m_page.graphics.cend(); ++entry)
        shapes.emplace_back(entry.key(), entry.value());
    std::sort(shapes.begin(), shapes.end(), [](const auto &a, const auto &b) {
        return std::pair(leadingInteger(a.first), a.first) < std::pair(leadingInteger(b.first), b.first);
    });
    const double knobScale = double(float(1 / m_page.drawingScale));
    for (const auto &[lineID, graphic] : shapes) {
        auto *line = dynamic_cast<LineGraphic *>(graphic.get());
        if (!line || !graphic->isConsideredALine() || line->pointCount() < 2)
            continue;
        const QTransform lineToCanvas = line->enclosingTransform();
        for (const bool head : {false, true}) {
            if ((head ? line->head() : line->tail()).target())
                continue;
            const QPointF end = lineToCanvas.map(head ? line->headPoint() : line->tailPoint());
            // A connection point under the end first, then an outline through it.
            GraphicPtr onOutline;
            int64_t part = 0;
            for (const auto &[targetID, target] : shapes) {
                if (target->isConsideredALine())
                    continue;
                if (const auto *magnetic = dynamic_cast<const VTMagneticGraphic *>(target.get())) {
                    if (const int magnet = magnetic->magnetUnderPoint(end, knobScale); magnet >= 0) {
                        glueLineEnd(*line, lineID, target, 100 + magnet, head);
                        part = 100 + magnet;
                        break;
                    }
                }
                if (!onOutline) {
                    QPainterPathStroker near;
                    near.setWidth(2 * GlueTolerance);
                    const QPointF local = target->enclosingTransform().inverted().map(end);
                    if (near.createStroke(target->outlinePath()).contains(local))
                        onOutline = target;
                }
            }
            // On an outline the end keeps its place, through a magnet made there (part 1,
            // a point of the shape).
            if (part == 0 && onOutline)
                glueLineEnd(*line, lineID, onOutline, 1, head);
        }
    }
}

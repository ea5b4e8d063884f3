#include "LineGraphic.h"

#include "Group.h"

#include "GluedEnd.h"
#include "Group.h"

#include "LineGraphicPath.h"
#include "VTConnectionGeometry.h"
#include "VTLabelConnection.h"
#include "VTMagneticGraphic.h"

#include <TavloShapes/Drawing/VTDrawingViewProperties.h>
#include <TavloShapes/Layout/LayoutManagerLineAccess.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Shapes/LineEnd.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Styles/StylePainting.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QLineF>
#include <QtCore/QtMath>
#include <QtGui/QPainter>
#include <QtGui/QPainterPathStroker>
#include <QtGui/QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace {

// Lines noted while end updates are deferred, in the order their targets first moved.
struct DeferredLines
{
    int depth = 0;
    std::vector<std::weak_ptr<Graphic>> lines;
    std::unordered_map<const Graphic *, size_t> noted; // index into lines
};

DeferredLines &deferredLines()
{
    static DeferredLines deferred;
    return deferred;
}

/// Maps `target`'s space into `line`'s; they differ when either lies in a turned group.
QTransform targetToLine(const Graphic &target, const Graphic &line)
{
    const QTransform from = target.enclosingTransform(), to = line.enclosingTransform();
    if (from == to)
        return {};
    bool invertible = false;
    const QTransform back = to.inverted(&invertible);
    return invertible ? from * back : from;
}

/// `area` less `cut`, whose subpaths are closed outlines (the round insets at a line's ends).
/// While the outlines keep apart, `area` with them added and filled odd-even is the same region
/// inside `area`, and it costs a fraction of a subtraction to build, to clip with and to write
/// out (SVG keeps the clip outline). Outlines that overlap are subtracted.
QPainterPath areaWithout(const QRectF &area, const QPainterPath &cut)
{
    struct Extent
    {
        double left, top, right, bottom;
    };
    std::vector<Extent> pieces; // each subpath's control points
    for (int i = 0; i < cut.elementCount(); ++i) {
        const QPainterPath::Element element = cut.elementAt(i);
        if (element.isMoveTo() || pieces.empty()) {
            pieces.push_back({element.x, element.y, element.x, element.y});
            continue;
        }
        Extent &piece = pieces.back();
        piece = {std::min(piece.left, element.x), std::min(piece.top, element.y), std::max(piece.right, element.x),
                 std::max(piece.bottom, element.y)};
    }
    QPainterPath result;
    result.addRect(area);
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 1; j < pieces.size(); ++j)
            if (pieces[i].left <= pieces[j].right && pieces[j].left <= pieces[i].right
                && pieces[i].top <= pieces[j].bottom && pieces[j].top <= pieces[i].bottom)
                return result.subtracted(cut);
    result.addPath(cut);
    result.setFillRule(Qt::OddEvenFill);
    return result;
}

/// `bounds` with what the labels draw.
QRectF unitedWithLabels(QRectF bounds, const GraphicList &labels)
{
    for (const GraphicPtr &label : labels)
        bounds = bounds.united(label->drawingBounds());
    return bounds;
}

/// The half-width of one hop of a line `lineWidth` wide.
double hopRadiusFor(double lineWidth)
{
    return 4.0 + lineWidth;
}

} // namespace

LineGraphic::DeferredEndUpdates::DeferredEndUpdates()
{
    ++deferredLines().depth;
}

LineGraphic::DeferredEndUpdates::~DeferredEndUpdates()
{
    DeferredLines &deferred = deferredLines();
    if (--deferred.depth > 0)
        return;
    // Updating may move lines glued to these lines; those follow at once, as usual.
    std::vector<std::weak_ptr<Graphic>> lines = std::move(deferred.lines);
    deferred.lines.clear();
    deferred.noted.clear();
    for (const std::weak_ptr<Graphic> &weak : lines)
        if (GraphicPtr line = weak.lock())
            line->connectedTargetDidChange(nullptr);
}

LineGraphic::LineGraphic() = default;

LineGraphic::LineGraphic(const std::vector<QPointF> &points)
{
    setPointsRaw(points);
}

LineGraphic::LineGraphic(const LineGraphic &other)
    : Graphic(other)
    , m_points(other.m_points)
    , m_labelsClipDrawing(other.m_labelsClipDrawing.get())
    , m_allowConnections(other.m_allowConnections)
{
    setBoundsRaw(other.bounds());
    if (other.m_pathCache && other.m_pathCache->given) {
        m_pathCache = std::make_unique<PathCache>();
        m_pathCache->given = other.m_pathCache->given;
    }
}

LineGraphic::~LineGraphic()
{
    for (const VTConnection *end : {&m_head, &m_tail})
        if (GraphicPtr target = end->target())
            target->removeConnectedLine(this);
    for (const GraphicPtr &label : m_labels)
        label->setLabelConnection(nullptr);
}

LineGraphicPtr LineGraphic::make(const std::vector<QPointF> &points)
{
    return std::make_shared<LineGraphic>(points);
}

GraphicPtr LineGraphic::copy() const
{
    auto line = LineGraphicPtr(new LineGraphic(*this));
    for (const GraphicPtr &label : m_labels) {
        const VTLabelConnection *c = label->labelConnection().get();
        line->attachLabelRaw(label->copy(), c->position(), c->offset(), c->rotationType());
    }
    return line;
}

// Points -----------------------------------------------------------------------------------

QPointF LineGraphic::pointAtIndex(int index) const
{
    if (index < 0 || index >= pointCount())
        return {};
    return m_points[size_t(index)];
}

void LineGraphic::setPointsRaw(const std::vector<QPointF> &points)
{
    m_points = points;
    setBoundsRaw(QPolygonF(QList<QPointF>(points.begin(), points.end())).boundingRect());
    resetPath();
}

void LineGraphic::setPoints(const std::vector<QPointF> &points)
{
    placePoints(points, {}, true);
}

void LineGraphic::placePoints(std::vector<QPointF> points, const QPointF &delta, bool undoable)
{
    if (points == m_points)
        return;
    // Registered once the points are in place: a read-only document takes the change back there.
    std::vector<QPointF> old = undoable ? m_points : std::vector<QPointF>();
    const auto registerTheUndo = [&] {
        if (undoable)
            registerUndo([old = std::move(old)](Graphic &g) { static_cast<LineGraphic &>(g).setPoints(old); },
                         UndoStrings::tr("Change Line"));
    };
    bool translates = !delta.isNull() && points.size() == m_points.size() && m_hops.empty() && m_labels.empty();
    for (size_t i = 0; translates && i < points.size(); ++i)
        translates = points[i].x() == m_points[i].x() + delta.x() && points[i].y() == m_points[i].y() + delta.y();
    if (!translates) {
        willChange();
        setPointsRaw(points);
        registerTheUndo();
        pathDidChange();
        didChange(GraphicChangeKind::Geometry);
        return;
    }
    const QRectF frame = QPolygonF(QList<QPointF>(points.begin(), points.end())).boundingRect();
    translateBoundsTo(frame, delta, [&] {
        m_points = std::move(points);
        if (m_pathCache) {
            if (m_pathCache->path)
                m_pathCache->path->translate(delta);
            for (std::optional<VTConnectionGeometry::PointOnPath> &tip : m_pathCache->endTips)
                if (tip)
                    tip->point += delta;
        }
        registerTheUndo();
    });
}

void LineGraphic::addPoint(const QPointF &point)
{
    insertPoint(point, pointCount());
}

void LineGraphic::insertPoint(const QPointF &point, int index)
{
    std::vector<QPointF> changed = m_points;
    changed.insert(changed.begin() + std::clamp(index, 0, pointCount()), point);
    setPoints(changed);
}

void LineGraphic::removePointAtIndex(int index)
{
    if (index < 0 || index >= pointCount() || pointCount() <= 2)
        return;
    std::vector<QPointF> changed = m_points;
    changed.erase(changed.begin() + index);
    setPoints(changed);
}

void LineGraphic::removeAllPoints()
{
    setPoints({});
}

bool LineGraphic::removeExtraPoints()
{
    if (m_points.size() <= 2)
        return false;
    std::vector<QPointF> kept;
    const VTLineType type = lineType();
    const bool straightRuns = type == VTLineType::Straight || type == VTLineType::Orthogonal;
    for (size_t i = 0; i < m_points.size(); ++i) {
        const QPointF p = m_points[i];
        if (!kept.empty() && QLineF(kept.back(), p).length() < 1e-9)
            continue;
        if (straightRuns && kept.size() >= 1 && i + 1 < m_points.size()) {
            const QPointF a = kept.back(), b = m_points[i + 1];
            const double cross = (p.x() - a.x()) * (b.y() - a.y()) - (p.y() - a.y()) * (b.x() - a.x());
            const bool between = QPointF::dotProduct(p - a, b - p) >= 0;
            if (std::abs(cross) < 1e-9 && between)
                continue;
        }
        kept.push_back(p);
    }
    if (kept.size() < 2)
        kept = {m_points.front(), m_points.back()};
    if (kept.size() == m_points.size())
        return false;
    setPoints(kept);
    return true;
}

std::vector<QPointF> LineGraphic::controlPointArray() const
{
    std::vector<QPointF> controls;
    if (lineType() != VTLineType::Bezier)
        return controls;
    for (size_t i = 0; i + 3 < m_points.size(); i += 3) {
        controls.push_back(m_points[i + 1]);
        controls.push_back(m_points[i + 2]);
    }
    return controls;
}

void LineGraphic::moveKnob(int index, const QPointF &delta)
{
    if (index < 0 || index >= pointCount() || delta.isNull())
        return;
    if (index == 0 && m_tail.isConnected())
        setTail(VTConnection());
    if (index == pointCount() - 1 && m_head.isConnected())
        setHead(VTConnection());
    std::vector<QPointF> changed = m_points;
    changed[size_t(index)] += delta;
    setPoints(gluedPoints(changed));
}

void LineGraphic::reverseLine()
{
    if (m_points.size() < 2 && !m_head.isConnected() && !m_tail.isConnected())
        return;
    // The ends trade places in the line style too (its own undo step is not wanted: undoing
    // the reversal reverses again).
    const auto style = lineStyle();
    VFWithoutUndo(undoManager(), [&] {
        setLineStyle(style->styleWithHeadArrow(style->tailArrow())
                         ->styleWithTailArrow(style->headArrow())
                         ->styleWithHeadScale(style->tailScale())
                         ->styleWithTailScale(style->headScale()));
    });
    willChange();
    std::vector<QPointF> reversed(m_points.rbegin(), m_points.rend());
    setPointsRaw(reversed);
    std::swap(m_head, m_tail);
    for (const GraphicPtr &label : m_labels) {
        VTLabelConnection *c = label->labelConnection().get();
        VFWithoutUndo(undoManager(), [c] {
            c->setPosition(1.0 - c->position());
            c->setOffset(-c->offset());
        });
    }
    registerUndo([](Graphic &g) { static_cast<LineGraphic &>(g).reverseLine(); }, UndoStrings::tr("Reverse Line"));
    pathDidChange();
    didChange(GraphicChangeKind::Geometry | GraphicChangeKind::Structure);
}

// Type, ends and hops ------------------------------------------------------------------------

VTLineType LineGraphic::lineType() const
{
    return lineStyleShown().lineType();
}

VTHopType LineGraphic::hopType() const
{
    return lineStyleShown().hopType();
}

namespace {
QString lineEndName(const std::shared_ptr<const LineEnd> &end)
{
    return end ? end->lineEndName() : QString();
}
} // namespace

QString LineGraphic::headArrow() const
{
    return lineEndName(lineStyle()->headArrow());
}

QString LineGraphic::tailArrow() const
{
    return lineEndName(lineStyle()->tailArrow());
}

void LineGraphic::setLineType(VTLineType type)
{
    setLineStyle(lineStyle()->styleWithLineType(type));
}

void LineGraphic::setHopType(VTHopType type)
{
    setLineStyle(lineStyle()->styleWithHopType(type));
}

void LineGraphic::setHeadArrow(const QString &name)
{
    setLineStyle(lineStyle()->styleWithHeadArrow(LineEnd::lineEndWithName(name)));
}

void LineGraphic::setTailArrow(const QString &name)
{
    setLineStyle(lineStyle()->styleWithTailArrow(LineEnd::lineEndWithName(name)));
}

void LineGraphic::setLineStyle(std::shared_ptr<const LineStyleElement> style)
{
    const auto before = lineStyle();
    Graphic::setLineStyle(std::move(style));
    if (lineStyle() == before)
        return;
    pathDidChange();
    // Whole-graphic ends of orthogonal lines sit at the middle of a side.
    if (lineType() != before->lineType())
        updateConnectedEnds();
}

double LineGraphic::lineWidth() const
{
    return endWidthsFor(*strokeStyle()).line;
}

LineGraphic::EndWidths LineGraphic::endWidthsFor(const StrokeStyleElement &stroke)
{
    if (!stroke.drawsStroke())
        return {};
    double width = std::isfinite(stroke.lineWidth()) ? std::max(stroke.lineWidth(), 0.0) : 1.0;
    if (stroke.neverDrawThinnerThanOnePoint())
        width = std::max(width, 1.0);
    return {width, stroke.strokeType() == VTStrokeType::Double ? width : 0.0};
}

// Path -------------------------------------------------------------------------------------

/// A path given to the line, with the points and line type the line had then. Shared by the
/// line's copies; never changed.
struct LineGraphic::GivenPath
{
    QPainterPath path;
    std::vector<QPointF> points;
    VTLineType lineType;

    /// The path for a line of these points and type: the given one while they are the points
    /// it was given for, all moved alike (moved with them), and the type is the same.
    std::optional<QPainterPath> pathFor(const std::vector<QPointF> &now, VTLineType type) const
    {
        if (type != lineType || now.size() != points.size() || now.empty())
            return std::nullopt;
        const QPointF delta = now.front() - points.front();
        for (size_t i = 1; i < now.size(); ++i) {
            // Moving each point by the same amount rounds each a little differently.
            const QPointF off = now[i] - points[i] - delta;
            const double tolerance = 1e-9 * (1 + std::abs(now[i].x()) + std::abs(now[i].y()));
            if (std::abs(off.x()) > tolerance || std::abs(off.y()) > tolerance)
                return std::nullopt;
        }
        return delta.isNull() ? path : path.translated(delta);
    }
};

void LineGraphic::resetPath() const
{
    forgetCachedBounds();
    if (m_pathCache) {
        std::shared_ptr<const GivenPath> given = std::move(m_pathCache->given);
        *m_pathCache = PathCache();
        m_pathCache->given = std::move(given);
    }
}

void LineGraphic::setBezierPath(const QPainterPath &path)
{
    willChange();
    if (!m_pathCache)
        m_pathCache = std::make_unique<PathCache>();
    m_pathCache->given = std::make_shared<const GivenPath>(GivenPath {path, m_points, lineType()});
    pathDidChange();
    didChange(GraphicChangeKind::Geometry);
}

QPainterPath LineGraphic::bezierPath() const
{
    const VTLineType type = lineType();
    if (!m_pathCache)
        m_pathCache = std::make_unique<PathCache>();
    PathCache &cache = *m_pathCache;
    if (cache.path && cache.lineType == type)
        return *cache.path;
    cache.lineType = type;
    cache.endTips[0].reset();
    cache.endTips[1].reset();
    if (cache.given) {
        if (std::optional<QPainterPath> given = cache.given->pathFor(m_points, type)) {
            cache.path = std::move(given);
            return *cache.path;
        }
    }
    QPainterPath path;
    switch (type) {
    case VTLineType::Straight: path = LineGraphicPath::straightPath(m_points); break;
    case VTLineType::Curved: path = LineGraphicPath::curvedPath(m_points); break;
    case VTLineType::Bezier: path = LineGraphicPath::bezierPath(m_points); break;
    case VTLineType::Orthogonal: {
        if (m_points.size() < 2) {
            path = LineGraphicPath::straightPath(m_points);
            break;
        }
        auto routeEnd = [](const VTConnection &end, const QPointF &point) {
            LineGraphicPath::RouteEnd result {point, {}, {}};
            if (GraphicPtr target = end.target()) {
                result.obstacle = target->geometricBounds();
                result.direction = LineGraphicPath::outwardDirection(result.obstacle, point);
            }
            return result;
        };
        path = LineGraphicPath::straightPath(
            LineGraphicPath::orthogonalRoute(routeEnd(m_tail, m_points.front()), routeEnd(m_head, m_points.back())));
        break;
    }
    }
    cache.path = path;
    return path;
}

double LineGraphic::bezierLength() const
{
    return bezierPath().length();
}

QPointF LineGraphic::getPointForPosition(double position) const
{
    return VTConnectionGeometry::pointAtFraction(bezierPath(), position).point;
}

QPointF LineGraphic::getPointForPosition(double position, double offset, double *angle) const
{
    const auto at = VTConnectionGeometry::pointAtFraction(bezierPath(), position);
    if (angle)
        *angle = at.angle;
    const double radians = at.angle * M_PI / 180.0;
    const QPointF direction(std::cos(radians), std::sin(radians));
    const QPointF right(-direction.y(), direction.x());
    return at.point + right * offset;
}

double LineGraphic::getPositionForPoint(const QPointF &point) const
{
    return VTConnectionGeometry::nearestFraction(bezierPath(), point).fraction;
}

void LineGraphic::pathDidChange()
{
    resetPath();
    m_hops.clear();
    for (const GraphicPtr &label : m_labels)
        if (const auto &c = label->labelConnection())
            c->computeLabelLocation();
}

// Connections ------------------------------------------------------------------------------

bool LineGraphic::undoIsReplaying() const
{
    const UndoManager *manager = undoManager();
    return manager && (manager->isUndoing() || manager->isRedoing());
}

void LineGraphic::setEndRaw(bool head, const VTConnection &connection)
{
    GluedEnd::setRaw(*this, head ? m_head : m_tail, head ? m_tail : m_head, connection);
    resetPath();
}

void LineGraphic::setEnd(bool head, const VTConnection &connection)
{
    const auto setRaw = [this, head](const VTConnection &c) { setEndRaw(head, c); };
    const auto undo = [](Graphic &g, bool h, const VTConnection &c) { static_cast<LineGraphic &>(g).setEnd(h, c); };
    if (!GluedEnd::change(*this, head, head ? m_head : m_tail, connection, setRaw, undo))
        return;
    if (VTModel *canvas = model(); canvas && allowsNotifications() && canvas->allowsNotifications()) {
        QVariantMap info;
        info.insert(QString::fromLatin1(ModelNotifications::GraphicKey), QVariant::fromValue<Graphic *>(this));
        canvas->post(ModelNotifications::StructuralChangeNotification, info);
    }
    updateConnectedEnds();
}

void LineGraphic::setHead(const VTConnection &head)
{
    setEnd(true, head);
}

void LineGraphic::setTail(const VTConnection &tail)
{
    setEnd(false, tail);
}

QPointF LineGraphic::referencePointFor(bool head, const std::vector<QPointF> &points) const
{
    const size_t n = points.size();
    if (n > 2 && lineType() != VTLineType::Orthogonal)
        return head ? points[n - 2] : points[1];
    const VTConnection &other = head ? m_tail : m_head;
    if (GraphicPtr target = other.target()) {
        const QTransform toLine = targetToLine(*target, *this);
        auto *host = dynamic_cast<MagnetHost *>(target.get());
        if (host && other.magnetIndex() >= 0 && size_t(other.magnetIndex()) < host->magnets().size())
            return toLine.map(host->actualMagnetLocation(other.magnetIndex()));
        return toLine.map(target->transform().map(target->bounds().center()));
    }
    return head ? points.front() : points.back();
}

namespace {

/// Where an end glued to `target` lies, in `target`'s space, seen from `reference` (in the same space).
QPointF endPointOn(const Graphic &target, const VTConnection &end, const QPointF &reference, bool orthogonal)
{
    // An end glued to a line sits on the point its target info names.
    if (const auto *line = dynamic_cast<const LineGraphic *>(&target); line && !line->points().empty()) {
        const auto &points = line->points();
        return points[size_t(std::clamp(end.targetInfo(), 0, int(points.size()) - 1))];
    }
    const auto *host = dynamic_cast<const MagnetHost *>(&target);
    if (host && end.magnetIndex() >= 0 && size_t(end.magnetIndex()) < host->magnets().size())
        return host->actualMagnetLocation(end.magnetIndex());
    const QPointF centre = target.transform().map(target.bounds().center());
    if (orthogonal) {
        const QRectF box = target.geometricBounds();
        const QPointF out = LineGraphicPath::outwardDirection(box, reference);
        return centre + QPointF(out.x() * box.width() / 2, out.y() * box.height() / 2);
    }
    auto crossing = VTConnectionGeometry::intersectionWithOutline(reference, centre, target.outlinePath());
    return crossing ? *crossing : centre;
}

} // namespace

QPointF LineGraphic::endPointFor(const VTConnection &end, const QPointF &reference) const
{
    GraphicPtr target = end.target();
    if (!target)
        return reference;
    const bool orthogonal = lineType() == VTLineType::Orthogonal;
    const QTransform toLine = targetToLine(*target, *this);
    if (toLine.isIdentity())
        return endPointOn(*target, end, reference, orthogonal);
    return toLine.map(endPointOn(*target, end, toLine.inverted().map(reference), orthogonal));
}

std::vector<QPointF> LineGraphic::gluedPoints(std::vector<QPointF> points) const
{
    if (points.size() < 2)
        return points;
    // Both references come from the points before either end moves, so the result does not
    // depend on which end is glued first.
    const QPointF tailReference = referencePointFor(false, points);
    const QPointF headReference = referencePointFor(true, points);
    if (m_tail.isConnected())
        points.front() = endPointFor(m_tail, tailReference);
    if (m_head.isConnected())
        points.back() = endPointFor(m_head, headReference);
    return points;
}

void LineGraphic::settleDeferredEnds()
{
    if (DeferredLines &deferred = deferredLines(); deferred.depth > 0) {
        // Following the targets now settles a noted line until a target moves again.
        if (auto at = deferred.noted.find(this); at != deferred.noted.end()) {
            deferred.lines[at->second].reset();
            deferred.noted.erase(at);
        }
    }
}

void LineGraphic::updateConnectedEnds()
{
    if (!m_head.isConnected() && !m_tail.isConnected())
        return;
    settleDeferredEnds();
    const std::vector<QPointF> glued = gluedPoints(m_points);
    if (undoIsReplaying()) {
        // A line whose own undo already put its points back keeps them exactly; one moved
        // while undo registration was off (a live drag) has no such undo and follows here.
        constexpr double tolerance = 1e-6;
        bool same = glued.size() == m_points.size();
        for (size_t i = 0; same && i < glued.size(); ++i)
            same = std::abs(glued[i].x() - m_points[i].x()) <= tolerance
                && std::abs(glued[i].y() - m_points[i].y()) <= tolerance;
        if (same)
            return;
    }
    setPoints(glued);
}

void LineGraphic::connectedTargetDidChange(Graphic *)
{
    if (!model()) {
        resetPath();
        return;
    }
    if (m_followingTarget)
        return;
    if (DeferredLines &deferred = deferredLines(); deferred.depth > 0) {
        // A line gone since may have left its address to this one.
        const auto [at, added] = deferred.noted.try_emplace(this, deferred.lines.size());
        if (added)
            deferred.lines.push_back(weak_from_this());
        else if (deferred.lines[at->second].expired())
            deferred.lines[at->second] = weak_from_this();
        return;
    }
    m_followingTarget = true;
    const std::vector<QPointF> before = m_points;
    updateConnectedEnds();
    if (m_points == before) {
        // The route may still change with the target (orthogonal lines avoid it).
        willChange();
        pathDidChange();
        didChange(GraphicChangeKind::RedrawOnly);
    }
    m_followingTarget = false;
}

GraphicPtr LineGraphic::connectionUnderPoint(const QPointF &point, const GraphicList &graphics, int *targetInfo,
                                             double knobScale, bool overrideAllowConnections) const
{
    for (const GraphicPtr &graphic : graphics) {
        if (!graphic || graphic.get() == this || !graphic->isVisible())
            continue;
        // A group takes the line itself only when it says so; otherwise the member under
        // the point does.
        if (const auto *group = dynamic_cast<const Group *>(graphic.get());
            group && !group->isVirtual() && !group->onlyConnectToTheGroup()) {
            if (GraphicPtr member = connectionUnderPoint(point, group->graphics(), targetInfo, knobScale,
                                                         overrideAllowConnections))
                return member;
            continue;
        }
        if (!overrideAllowConnections && !graphic->allowConnections())
            continue;
        if (const auto *line = dynamic_cast<const LineGraphic *>(graphic.get())) {
            const QPointF hit = line->group() ? line->enclosingTransform().inverted().map(point) : point;
            if (line->isHitByPoint(hit, 0.0, false)) {
                if (targetInfo)
                    *targetInfo = line->nearestPointIndex(hit);
                return graphic;
            }
            continue;
        }
        if (auto *magnetic = dynamic_cast<VTMagneticGraphic *>(graphic.get())) {
            const int magnet = magnetic->magnetUnderPoint(point, knobScale);
            if (magnet >= 0) {
                if (targetInfo)
                    *targetInfo = magnet + 1;
                return graphic;
            }
        }
        // Members of turned groups are hit in their group's space; magnets answer on the canvas.
        const QPointF hit = graphic->group() ? graphic->enclosingTransform().inverted().map(point) : point;
        if (graphic->isHitByPoint(hit, 0.0, false)) {
            if (targetInfo)
                *targetInfo = 0;
            return graphic;
        }
    }
    if (targetInfo)
        *targetInfo = 0;
    return nullptr;
}

void LineGraphic::connectedTargetWillBeRemoved(Graphic *target)
{
    if (m_tail.target().get() == target)
        setTail(VTConnection());
    if (m_head.target().get() == target)
        setHead(VTConnection());
}

// Labels -----------------------------------------------------------------------------------

GraphicPtr LineGraphic::labelAtIndex(int index) const
{
    if (index < 0 || size_t(index) >= m_labels.size())
        return nullptr;
    return m_labels[size_t(index)];
}

void LineGraphic::attachLabelRaw(const GraphicPtr &label, double position, double offset, VTRotationType rotationType)
{
    auto self = std::static_pointer_cast<LineGraphic>(weak_from_this().lock());
    label->setLabelConnection(
        std::make_shared<VTLabelConnection>(label.get(), self, std::clamp(position, 0.0, 1.0), offset, rotationType));
    label->setLayer(layer());
    m_labels.push_back(label);
    label->labelConnection()->computeLabelLocation();
}

void LineGraphic::addLabel(const GraphicPtr &label, double position, double offset, VTRotationType rotationType)
{
    if (!label || label.get() == this || label->isLineLabel() || label->layer())
        return; // already placed elsewhere: callers remove it first
    willChange();
    attachLabelRaw(label, position, offset, rotationType);
    registerUndo([label](Graphic &g) { static_cast<LineGraphic &>(g).removeLabel(label); }, UndoStrings::tr("Add Label"));
    didChange(GraphicChangeKind::Structure);
}

GraphicPtr LineGraphic::createLabel(const GraphicPtr &label)
{
    addLabel(label, 0.5, 0.0);
    return label && label->labelConnectionLine() == this ? label : nullptr;
}

void LineGraphic::removeLabel(const GraphicPtr &label)
{
    auto it = std::find(m_labels.begin(), m_labels.end(), label);
    if (it == m_labels.end())
        return;
    const VTLabelConnection *c = label->labelConnection().get();
    const double position = c->position(), offset = c->offset();
    const VTRotationType rotation = c->rotationType();
    willChange();
    m_labels.erase(it);
    label->setLabelConnection(nullptr);
    label->setLayer(nullptr);
    registerUndo([label, position, offset, rotation](
                     Graphic &g) { static_cast<LineGraphic &>(g).addLabel(label, position, offset, rotation); },
                 UndoStrings::tr("Delete Label"));
    didChange(GraphicChangeKind::Structure);
}

std::shared_ptr<VTLabelConnection> LineGraphic::labelConnectionAtPoint(const QPointF &point, const GraphicPtr &label)
{
    const auto nearest = VTConnectionGeometry::nearestFraction(bezierPath(), point);
    double angle = 0;
    const QPointF onLine = getPointForPosition(nearest.fraction, 0.0, &angle);
    const double radians = angle * M_PI / 180.0;
    const QPointF right(-std::sin(radians), std::cos(radians));
    const double offset = QPointF::dotProduct(point - onLine, right);
    addLabel(label, nearest.fraction, offset);
    return label && label->labelConnectionLine() == this ? label->labelConnection() : nullptr;
}

GraphicPtr LineGraphic::labelAtPoint(const QPointF &point, double padding) const
{
    for (const GraphicPtr &label : m_labels)
        if (label->isVisible() && label->isHitByPoint(point, padding, false))
            return label;
    return nullptr;
}

void LineGraphic::setAllowConnections(bool allow)
{
    if (allow == m_allowConnections)
        return;
    willChange();
    m_allowConnections = allow;
    registerUndo([old = !allow](Graphic &g) { static_cast<LineGraphic &>(g).setAllowConnections(old); },
                 UndoStrings::tr("Change Connections"));
    didChange(GraphicChangeKind::Style);
}

int LineGraphic::nearestPointIndex(const QPointF &point) const
{
    int nearest = 0;
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < m_points.size(); ++i) {
        const double distance = QLineF(point, m_points[i]).length();
        if (distance < best) {
            best = distance;
            nearest = int(i);
        }
    }
    return nearest;
}

void LineGraphic::setLabelsClipDrawing(bool clip)
{
    if (clip == m_labelsClipDrawing.get())
        return;
    willChange();
    m_labelsClipDrawing.set(clip);
    registerUndo([old = !clip](Graphic &g) { static_cast<LineGraphic &>(g).setLabelsClipDrawing(old); },
                 UndoStrings::tr("Change Label Clipping"));
    didChange(GraphicChangeKind::Style);
}

// Hops -------------------------------------------------------------------------------------

double LineGraphic::hopRadius() const
{
    return hopRadiusFor(lineWidth());
}

int LineGraphic::lookForHops()
{
    std::vector<double> found;
    VTModel *canvas = model();
    const bool over = LineGraphicTypes::isOverHop(hopType());
    const bool under = LineGraphicTypes::isUnderHop(hopType());
    if (canvas && (over || under)) {
        const GraphicList all = canvas->allGraphics(); // front-most first
        auto self = std::find_if(all.begin(), all.end(), [this](const GraphicPtr &g) { return g.get() == this; });
        if (self != all.end()) {
            const QPolygonF mine = LineGraphicPath::flatten(bezierPath());
            const double length = bezierLength();
            const double radius = hopRadius();
            auto first = over ? self + 1 : all.begin();
            auto last = over ? all.end() : self;
            for (auto it = first; it != last; ++it) {
                auto *other = dynamic_cast<LineGraphic *>(it->get());
                if (!other || !other->isVisible())
                    continue;
                // Inflated: the bounds of a horizontal or vertical line have no area.
                if (!other->geometricBounds().adjusted(-1, -1, 1, 1).intersects(geometricBounds().adjusted(-1, -1, 1, 1)))
                    continue;
                for (double d : LineGraphicPath::crossings(mine, LineGraphicPath::flatten(other->bezierPath())))
                    if (d > radius && d < length - radius)
                        found.push_back(d);
            }
            std::sort(found.begin(), found.end());
            // Crossings closer than one hop width share the first hop.
            std::vector<double> merged;
            for (double d : found)
                if (merged.empty() || d - merged.back() >= 2 * radius)
                    merged.push_back(d);
            found = std::move(merged);
        }
    }
    if (found != m_hops) {
        willChange();
        m_hops = std::move(found);
        didChange(GraphicChangeKind::RedrawOnly);
    }
    return int(m_hops.size());
}

QPainterPath LineGraphic::drawnPath() const
{
    const VTHopType type = hopType();
    if (m_hops.empty() || type == VTHopType::None || type == VTHopType::NoneUnder)
        return bezierPath();
    return LineGraphicPath::hoppedPath(LineGraphicPath::flatten(bezierPath()), m_hops, hopRadius(), type);
}

// Geometry, drawing, hit testing -------------------------------------------------------------

void LineGraphic::setBounds(const QRectF &newBounds)
{
    const QRectF old = bounds();
    if (old == newBounds)
        return;
    std::vector<QPointF> mapped;
    mapped.reserve(m_points.size());
    for (const QPointF &p : m_points) {
        const double x = old.width() > 0 ? newBounds.left() + (p.x() - old.left()) * newBounds.width() / old.width()
                                         : p.x() + newBounds.left() - old.left();
        const double y = old.height() > 0 ? newBounds.top() + (p.y() - old.top()) * newBounds.height() / old.height()
                                          : p.y() + newBounds.top() - old.top();
        mapped.emplace_back(x, y);
    }
    setPoints(gluedPoints(mapped));
}

void LineGraphic::moveBy(const QPointF &delta)
{
    if (delta.isNull())
        return;
    std::vector<QPointF> moved = m_points;
    for (QPointF &p : moved)
        p += delta;
    placePoints(gluedPoints(std::move(moved)), delta, true);
    settleDeferredEnds();
}

void LineGraphic::setLayer(VTLayer *layer)
{
    Graphic::setLayer(layer);
    for (const GraphicPtr &label : m_labels)
        label->setLayer(layer);
}

QRectF LineGraphic::geometricBounds() const
{
    const QPainterPath path = bezierPath();
    return path.isEmpty() ? bounds() : path.boundingRect();
}

const VTConnectionGeometry::PointOnPath &LineGraphic::endTip(bool head) const
{
    const QPainterPath path = bezierPath(); // first: a new path forgets the tips
    std::optional<VTConnectionGeometry::PointOnPath> &tip = m_pathCache->endTips[head ? 1 : 0];
    if (!tip)
        tip = VTConnectionGeometry::pointAtFraction(path, head ? 1.0 : 0.0);
    return *tip;
}

QPainterPath LineGraphic::endPath(bool head) const
{
    return endPath(head, *lineStyle(), endWidthsFor(*strokeStyle()));
}

QPainterPath LineGraphic::endPath(bool head, const LineStyleElement &style, EndWidths widths) const
{
    const std::shared_ptr<const LineEnd> &end = head ? style.headArrow() : style.tailArrow();
    if (!end || m_points.size() < 2)
        return {};
    const VTConnectionGeometry::PointOnPath &at = endTip(head);
    // The direction the line runs into the tip (degrees, clockwise; the tail runs backwards).
    const double radians = qDegreesToRadians(head ? at.angle : at.angle + 180.0);
    const QPointF from = at.point - QPointF(std::cos(radians), std::sin(radians));
    return end->pathAt(at.point, from, widths.line, widths.gap, head ? style.headScale() : style.tailScale());
}

QPainterPath LineGraphic::endInsetArea(const LineStyleElement &style, EndWidths widths) const
{
    // Most lines have no ends: an empty path costs nothing, one with a fill rule its own data.
    if (m_points.size() < 2 || (!style.headArrow() && !style.tailArrow()))
        return {};
    QPainterPath area;
    area.setFillRule(Qt::WindingFill); // both ends' insets, where they overlap too
    const QPainterPath path = bezierPath();
    if (path.elementCount() == 0)
        return area;
    for (bool head : {true, false}) {
        const std::shared_ptr<const LineEnd> &end = head ? style.headArrow() : style.tailArrow();
        if (!end)
            continue;
        const double inset = end->lineInset(widths.line, widths.gap, head ? style.headScale() : style.tailScale());
        // Centred on the tip: the path's first or last point (measuring the path along its
        // length would find the same point at a far greater cost).
        if (inset > 0 && std::isfinite(inset))
            area.addEllipse(path.elementAt(head ? path.elementCount() - 1 : 0), inset, inset);
    }
    return area;
}

QRectF LineGraphic::drawingBoundsWithoutShadow() const
{
    // The labels change by themselves: only the line's own part is kept between its changes.
    const QRectF own = cachedBounds(BoundsSlot::DrawingWithoutShadow, [this] {
        const LineStyleElement &style = lineStyleShown();
        const EndWidths widths = endWidthsFor(storedStrokeStyleShown());
        return lineBoundsWithEnds(endPath(true, style, widths), endPath(false, style, widths), widths.line);
    });
    return unitedWithLabels(own, m_labels);
}

QRectF LineGraphic::lineBoundsWithEnds(const QPainterPath &headEnd, const QPainterPath &tailEnd, double lineWidth) const
{
    const double margin = lineWidth / 2 + (m_hops.empty() ? 0.0 : hopRadiusFor(lineWidth));
    QRectF result = geometricBounds().adjusted(-margin, -margin, margin, margin);
    for (const QPainterPath *end : {&headEnd, &tailEnd}) {
        if (!end->isEmpty())
            result = result.united(end->boundingRect());
    }
    return result;
}

QRectF LineGraphic::drawingBoundsWithEnds(const QPainterPath &headEnd, const QPainterPath &tailEnd, double lineWidth) const
{
    return unitedWithLabels(lineBoundsWithEnds(headEnd, tailEnd, lineWidth), m_labels);
}

QPainterPath LineGraphic::outlinePath() const
{
    QPainterPathStroker stroker;
    stroker.setWidth(std::max(lineWidth(), 1.0));
    QPainterPath outline = stroker.createStroke(bezierPath());
    for (bool head : {true, false})
        outline.addPath(endPath(head));
    return outline;
}

bool LineGraphic::isHitByPoint(const QPointF &point, double padding, bool) const
{
    const double reach = std::max(padding, 0.0);
    if (!drawingBoundsWithoutShadow().adjusted(-reach, -reach, reach, reach).contains(point))
        return false;
    QPainterPathStroker stroker;
    stroker.setWidth(std::max(lineWidth(), 1.0) + 2 * reach);
    stroker.setCapStyle(Qt::RoundCap);
    if (stroker.createStroke(bezierPath()).contains(point))
        return true;
    for (bool head : {true, false})
        if (endPath(head).contains(point))
            return true;
    return false;
}

LineGraphic::DrawValues LineGraphic::drawValues() const
{
    // The pens and widths come from the stroke as stored: the ends its line style adds to a
    // line's stroke change none of them.
    const StrokeStyleElement &stroke = storedStrokeStyleShown();
    DrawValues values;
    values.stamp = changeStamp();
    values.pen = StylePainting::penForStroke(stroke);
    if (values.pen.style() == Qt::NoPen)
        return values;
    const LineStyleElement &style = lineStyleShown();
    values.gap = StylePainting::gapPenForStroke(stroke);
    values.widths = endWidthsFor(stroke);
    values.path = drawnPath();
    values.ends[0] = endPath(true, style, values.widths);
    values.ends[1] = endPath(false, style, values.widths);
    values.cut = endInsetArea(style, values.widths);
    return values;
}

void LineGraphic::keepDrawValues() const
{
    if (!m_drawValues || !(m_drawValues->stamp == changeStamp()))
        m_drawValues = std::make_unique<const DrawValues>(drawValues());
}

void LineGraphic::draw(QPainter &painter, const VTDrawingViewProperties &properties) const
{
    std::optional<DrawValues> madeNow;
    const DrawValues &values = m_drawValues && m_drawValues->stamp == changeStamp() ? *m_drawValues
                                                                                     : madeNow.emplace(drawValues());
    const bool clipsLabels = m_labelsClipDrawing.get() && !m_labels.empty();
    if (values.pen.style() != Qt::NoPen) {
        QPen pen = values.pen;
        // Never thinner than the thinnest line the surface shows.
        if (properties.scale > 0 && pen.widthF() * properties.scale < properties.thinnestLine)
            pen.setWidthF(properties.thinnestLine / properties.scale);
        const QPainterPath path = StylePainting::drawingCopy(values.path);
        if (!clipsLabels && values.cut.isEmpty() && values.ends[0].isEmpty() && values.ends[1].isEmpty()) {
            // Most lines are their stroke alone, drawn with no change of the painter's state.
            painter.strokePath(path, pen);
            if (values.gap.style() != Qt::NoPen)
                painter.strokePath(path, values.gap);
        } else {
            drawClippedOrWithEnds(painter, values, path, pen, clipsLabels);
        }
    }
    // Labels lie on top of their line, the first one front-most.
    for (auto it = m_labels.rbegin(); it != m_labels.rend(); ++it)
        if ((*it)->isVisible())
            (*it)->draw(painter, properties);
}

void LineGraphic::drawClippedOrWithEnds(QPainter &painter, const DrawValues &values, const QPainterPath &path,
                                        const QPen &pen, bool clipsLabels) const
{
    painter.save();
    if (clipsLabels) {
        QPainterPath clip;
        clip.addRect(drawingBoundsWithoutShadow().adjusted(-1, -1, 1, 1));
        for (const GraphicPtr &label : m_labels)
            clip = clip.subtracted(label->outlinePath());
        painter.setClipPath(clip, Qt::IntersectClip);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(pen);
    // Drawn from copies of their own: drawing a path, or asking its bounds, fills in what the
    // path keeps for that, and the kept values may be drawn on several threads at once.
    const QPainterPath ends[2] = {StylePainting::drawingCopy(values.ends[0]), StylePainting::drawingCopy(values.ends[1])};
    // The line stops short of its ends' tips so that it does not show through them.
    const bool clipsEnds = !values.cut.isEmpty();
    if (clipsEnds) {
        painter.save();
        const QRectF area = drawingBoundsWithEnds(ends[0], ends[1], values.widths.line)
                                .adjusted(-pen.widthF(), -pen.widthF(), pen.widthF(), pen.widthF());
        painter.setClipPath(areaWithout(area, StylePainting::drawingCopy(values.cut)), Qt::IntersectClip);
    }
    painter.drawPath(path);
    if (values.gap.style() != Qt::NoPen) {
        painter.setPen(values.gap);
        painter.drawPath(path);
    }
    if (clipsEnds)
        painter.restore();
    const LineStyleElement &style = lineStyleShown();
    for (bool head : {true, false}) {
        const QPainterPath &end = ends[head ? 0 : 1];
        if (end.isEmpty())
            continue;
        const std::shared_ptr<const LineEnd> &lineEnd = head ? style.headArrow() : style.tailArrow();
        if (lineEnd && lineEnd->isFilled()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(pen.brush());
        } else {
            // Ends draw solid in the line's colour, whatever its dash pattern.
            QPen endPen = pen;
            endPen.setStyle(Qt::SolidLine);
            endPen.setWidthF(std::max(pen.widthF(), 1.0) / 2);
            painter.setPen(endPen);
            painter.setBrush(Qt::NoBrush);
        }
        painter.drawPath(end);
    }
    painter.restore();
}

// Layout and importers reach lines through LayoutManagerLineAccess ----------------------------

namespace {

LineGraphic *asLine(Graphic &graphic)
{
    return dynamic_cast<LineGraphic *>(&graphic);
}

const LineGraphic *asLine(const Graphic &graphic)
{
    return dynamic_cast<const LineGraphic *>(&graphic);
}

[[maybe_unused]] const bool lineAccessInstalled = [] {
    LayoutManagerLineAccess access;
    access.tail = [](const Graphic &graphic) -> Graphic * {
        const LineGraphic *line = asLine(graphic);
        return line ? line->tailGraphic().get() : nullptr;
    };
    access.head = [](const Graphic &graphic) -> Graphic * {
        const LineGraphic *line = asLine(graphic);
        return line ? line->headGraphic().get() : nullptr;
    };
    // Ends are glued to the whole graphic; a null end is left as it is.
    access.connect = [](Graphic &graphic, Graphic *tail, Graphic *head) {
        LineGraphic *line = asLine(graphic);
        if (!line)
            return;
        if (tail && tail != line)
            line->setTail(VTConnection(tail->shared_from_this(), 0));
        if (head && head != line)
            line->setHead(VTConnection(head->shared_from_this(), 0));
    };
    access.reroute = [](Graphic &graphic, const QList<QPointF> &points) {
        LineGraphic *line = asLine(graphic);
        if (!line || points.size() < 2)
            return;
        line->setPoints(std::vector<QPointF>(points.begin(), points.end()));
        line->updateConnectedEnds();
    };
    LayoutManagerLineAccess::install(std::move(access));
    return true;
}();

} // namespace

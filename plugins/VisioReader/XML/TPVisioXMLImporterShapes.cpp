// Shape import: groups, lines, and shaped graphics whose outline is a rectangle or the
// shape's own geometry, placed, turned and mirrored as the shape is on its page.

#include "TPVisioXMLImporter.h"

#include "MetafilePicture.h"
#include "VisioCells.h"

#include <TavloShapes/Graphics/ConnectedGraphic.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Images/ImageReference.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Shapes/BezierShape.h>
#include <TavloShapes/Shapes/LoadableShape.h>
#include <TavloShapes/Text/AttributedString.h>

#include <QtCore/QCryptographicHash>
#include <QtCore/QDataStream>
#include <QtCore/QIODevice>
#include <QtCore/QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <tuple>
#include <unordered_set>

namespace {

constexpr double MaximumPinDistance = 1e15;

/// The platform's union rule: a rectangle without width or height contributes nothing.
QRectF unitedBounds(const QPainterPath &a, const QPainterPath &b)
{
    QRectF result;
    for (const QPainterPath *path : {&a, &b}) {
        const QRectF r = path->elementCount() ? path->boundingRect() : QRectF();
        if (r.width() <= 0 || r.height() <= 0)
            continue;
        result = result.isNull() ? r : result.united(r);
    }
    return result;
}

bool finiteRect(const QRectF &r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

/// The segments of a unit path as an order-free counted set: each line or curve by its points
/// on a fine grid, whichever way it runs (the lesser of its two directions); moves and
/// segments of no length count for nothing. Kept sorted, so equal sets compare equal.
using GridPoint = std::pair<long, long>;
using Segment = std::vector<GridPoint>;
using SegmentSet = std::vector<Segment>;

SegmentSet segmentSetOf(const QPainterPath &path)
{
    const auto onGrid = [](const QPointF &p) { return GridPoint(std::lround(p.x() * 1000), std::lround(p.y() * 1000)); };
    SegmentSet set;
    QPointF current;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            current = e;
            continue;
        }
        Segment points {onGrid(current)};
        QPointF end = e;
        if (e.isCurveTo() && i + 2 < path.elementCount()) {
            points.push_back(onGrid(e));
            points.push_back(onGrid(path.elementAt(i + 1)));
            end = path.elementAt(i + 2);
            i += 2;
        }
        points.push_back(onGrid(end));
        current = end;
        if (points.size() == 2 && points.front() == points.back())
            continue;
        Segment reversed(points.rbegin(), points.rend());
        set.push_back(reversed < points ? std::move(reversed) : std::move(points));
    }
    std::sort(set.begin(), set.end());
    return set;
}

// Whether the paths have the same elements, exactly (no tolerance, unlike operator==).
bool sameElements(const QPainterPath &a, const QPainterPath &b)
{
    if (a.elementCount() != b.elementCount() || a.fillRule() != b.fillRule())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        const QPainterPath::Element x = a.elementAt(i), y = b.elementAt(i);
        if (x.type != y.type || x.x != y.x || x.y != y.y)
            return false;
    }
    return true;
}

/// The built-in shape whose unit stroke and fill paths have the segments of these paths
/// (the first in picker order), or null. An absent path is not compared.
ShapePtr builtInShapeFor(const QPainterPath &unitStroke, const QPainterPath &unitFill)
{
    struct Entry
    {
        ShapePtr shape;
        SegmentSet stroke, fill;
    };
    static const std::vector<Entry> builtIns = [] {
        std::vector<Entry> entries;
        for (const QString &name : Shape::allShapeNames()) {
            const ShapePtr shape = Shape::shapeWithShapeName(name);
            if (shape && !shape->canExport())
                entries.push_back({shape, segmentSetOf(shape->unitStrokePath()), segmentSetOf(shape->unitFillPath())});
        }
        return entries;
    }();
    // A drawing's shapes mostly repeat a few geometries: the answers for the last ones met
    // are kept, for paths of exactly the same elements (an empty slot: empty paths, none).
    struct Answer
    {
        QPainterPath stroke, fill;
        ShapePtr shape;
    };
    thread_local std::array<Answer, 8> answers;
    thread_local size_t nextAnswer = 0;
    for (const Answer &answer : answers) {
        if (sameElements(answer.stroke, unitStroke) && sameElements(answer.fill, unitFill))
            return answer.shape;
    }
    const SegmentSet stroke = segmentSetOf(unitStroke), fill = segmentSetOf(unitFill);
    ShapePtr found;
    if (!stroke.empty() || !fill.empty()) {
        for (const Entry &entry : builtIns) {
            if ((stroke.empty() || stroke == entry.stroke) && (fill.empty() || fill == entry.fill)) {
                found = entry.shape;
                break;
            }
        }
    }
    answers[nextAnswer++ % answers.size()] = {unitStroke, unitFill, found};
    return found;
}

/// A shape of the Visio geometry: one path when stroke and fill agree (or one is absent),
/// else a shape that keeps the two apart, named after its geometry so equal shapes share it.
ShapePtr customShapeFor(const QPainterPath &unitStroke, const QPainterPath &unitFill)
{
    if (unitStroke.elementCount() == 0 || unitFill.elementCount() == 0 || unitStroke == unitFill)
        return std::make_shared<BezierShape>(unitStroke.elementCount() ? unitStroke : unitFill);
    QByteArray geometry;
    QDataStream out(&geometry, QIODevice::WriteOnly);
    out << unitStroke << unitFill;
    const QString name = QStringLiteral("Visio Shape %1")
                             .arg(QString::fromLatin1(QCryptographicHash::hash(geometry, QCryptographicHash::Sha256).toHex().left(16)));
    return std::make_shared<LoadableShape>(name, unitStroke, unitFill);
}

/// The turn (degrees clockwise, in [0, 360)) of the frame `toCanvas` maps a shape's local
/// frame (x right, y up) to, against the canvas (x right, y down), and whether it is mirrored.
double frameTurn(const QTransform &toCanvas, bool *mirrored)
{
    const QPointF origin = toCanvas.map(QPointF(0, 0));
    const QPointF ux = toCanvas.map(QPointF(1, 0)) - origin;
    const QPointF uy = toCanvas.map(QPointF(0, -1)) - origin;
    *mirrored = ux.x() * uy.y() - ux.y() * uy.x() < 0;
    // A mirrored frame is a horizontal flip followed by the turn.
    const double degrees = *mirrored ? std::atan2(-ux.y(), -ux.x()) * 180 / M_PI : std::atan2(ux.y(), ux.x()) * 180 / M_PI;
    return std::fmod(std::fmod(degrees, 360) + 360, 360);
}

bool isNoTurn(double degrees)
{
    return std::abs(degrees) < 1e-9 || std::abs(degrees - 360) < 1e-9;
}

/// Turns and mirrors `graphic` so its unit frame (x right, y down) lies as `toCanvas` maps
/// the shape's local frame (x right, y up).
void orientGraphic(Graphic &graphic, const QTransform &toCanvas)
{
    bool mirrored = false;
    const double degrees = frameTurn(toCanvas, &mirrored);
    if (mirrored)
        graphic.flipHorizontally();
    if (!isNoTurn(degrees))
        graphic.setRotation(degrees);
}

} // namespace

bool TPVisioXMLImporter::isOnHiddenLayersOnly(const TPVisioXMLShape &shape) const
{
    if (shape.layerMember.isEmpty())
        return false;
    for (const QString &index : shape.layerMember.split(QLatin1Char(';'))) {
        const xmlNode *layer = m_page.layers.value(index.trimmed());
        const xmlNode *visible = VisioCells::child(layer, "Visible");
        const QString value = VisioCells::text(visible);
        if (!layer || !visible || value.isEmpty() || VisioCells::leadingInteger(value) != 0)
            return false;
    }
    return true;
}

const TPVisioXMLShape *TPVisioXMLImporter::drawingShapeFor(const TPVisioXMLShape &shape) const
{
    return firstInMasterChain(shape, [](const TPVisioXMLShape &s) { return s.hasPaths; });
}

const TPVisioXMLShape *TPVisioXMLImporter::textShapeFor(const TPVisioXMLShape &shape) const
{
    return firstInMasterChain(shape, [](const TPVisioXMLShape &s) { return s.textElement != nullptr; });
}

GraphicPtr TPVisioXMLImporter::makePolygon(const TPVisioXMLShape &shape, const QPainterPath &stroke) const
{
    // The first move and the ends of the straight runs, on the canvas; later moves and
    // curves add nothing.
    const QTransform toCanvas = shape.visioToTavloTransform(m_page.drawingScale, true, true, m_page.pageHeight);
    std::vector<QPointF> points;
    for (int i = 0; i < stroke.elementCount(); ++i) {
        const QPainterPath::Element e = stroke.elementAt(i);
        if ((e.isMoveTo() && i == 0) || e.isLineTo())
            points.push_back(toCanvas.map(QPointF(e)));
    }
    if (points.size() >= 2)
        points.pop_back();
    if (points.empty())
        return nullptr;
    // The graphic turns as the shape's frame does on the canvas; the points carry the flips.
    auto graphic = std::make_shared<ShapedGraphic>(QRectF(points.front(), QSizeF()));
    bool mirrored = false;
    if (const double degrees = frameTurn(toCanvas, &mirrored); !isNoTurn(degrees))
        graphic->setRotation(degrees);
    QRectF bounds;
    const ShapePtr outline = BezierShape::bezierShapeWithPolygonPoints(points, graphic.get(), &bounds);
    if (!finiteRect(bounds))
        return nullptr;
    graphic->setShape(outline, bounds);
    return graphic;
}

GraphicPtr TPVisioXMLImporter::makeShapedGraphic(const TPVisioXMLShape &shape, const QPainterPath &stroke,
                                                 const QPainterPath &fill, bool drawsNothing, bool asPolygon) const
{
    const double s = m_page.drawingScale;
    QRectF local = drawsNothing ? QRectF() : unitedBounds(stroke, fill);
    if (local.isNull())
        local = QRectF(0, 0, 0, 0);
    if (local.width() <= 0)
        local.setWidth(std::abs(shape.width / s));
    if (local.height() <= 0)
        local.setHeight(std::abs(shape.height / s));
    if (!finiteRect(local))
        return nullptr;

    const QTransform toCanvas = shape.visioToTavloTransform(s, true, true, m_page.pageHeight);
    const QPointF centre = toCanvas.map(local.center());
    const QRectF bounds(centre.x() - local.width() / 2, centre.y() - local.height() / 2, local.width(), local.height());
    if (!finiteRect(bounds))
        return nullptr;

    auto graphic = std::make_shared<ShapedGraphic>(bounds);
    if (drawsNothing) {
        switchOffStrokeAndFill(*graphic);
    } else {
        const double w = local.width() > 1e-14 ? local.width() : 1, h = local.height() > 1e-14 ? local.height() : 1;
        const QTransform toUnit = QTransform::fromTranslate(-local.x(), -local.y()) * QTransform::fromScale(1 / w, -1 / h)
            * QTransform::fromTranslate(-0.5, 0.5);
        const QPainterPath unitStroke = toUnit.map(stroke), unitFill = toUnit.map(fill);
        const ShapePtr builtIn = builtInShapeFor(unitStroke, unitFill);
        if (!builtIn && asPolygon) {
            if (GraphicPtr polygon = makePolygon(shape, stroke))
                return polygon;
        }
        graphic->setShape(builtIn ? builtIn : customShapeFor(unitStroke, unitFill), bounds);
    }
    orientGraphic(*graphic, toCanvas);
    return graphic;
}

GraphicList TPVisioXMLImporter::importShape(TPVisioXMLShape &shape, bool asGroupGeometry, int depth)
{
    if (std::abs(shape.pinX) > MaximumPinDistance || std::abs(shape.pinY) > MaximumPinDistance
        || depth > TPVisioXMLShape::MaximumGroupDepth)
        return {};
    if (isOnHiddenLayersOnly(shape))
        return {};

    const TPVisioXMLShape *drawing = drawingShapeFor(shape);
    if (asGroupGeometry)
        drawing = shape.hasPaths ? &shape : nullptr;
    QPainterPath stroke = drawing ? drawing->strokePath : QPainterPath();
    QPainterPath fill = drawing ? drawing->fillPath : QPainterPath();
    const int geometryCount = drawing ? drawing->geometryCount : 0;
    const bool lineIsCurvy = drawing && drawing->lineIsCurvy;
    const bool cannotBeLine = drawing && drawing->cannotBeRepresentedAsLine;
    const double s = m_page.drawingScale;
    const QTransform scaling = QTransform::fromScale(1 / s, 1 / s);
    stroke = scaling.map(stroke);
    fill = scaling.map(fill);
    const bool strokeEmpty = stroke.elementCount() == 0, fillEmpty = fill.elementCount() == 0;

    if (shape.type == QLatin1String("Group") && !asGroupGeometry) {
        GraphicList members;
        for (const TPVisioXMLShapePtr &member : shape.shapes) {
            GraphicList graphics = importShape(*member, false, depth + 1);
            members.insert(members.begin(), graphics.begin(), graphics.end());
        }
        const bool ownGeometry = geometryCount > 0 && !(strokeEmpty && fillEmpty) && shape.displayMode != 0;
        if (ownGeometry || textShapeFor(shape)) {
            GraphicList own = importShape(shape, true, depth + 1);
            if (shape.displayMode == 2)
                members.insert(members.begin(), own.begin(), own.end());
            else
                members.insert(members.end(), own.begin(), own.end());
        }
        if (members.empty())
            return {};
        auto group = std::make_shared<Group>();
        group->setGraphics(members);
        importNotesAndData(shape, *group);
        if (!shape.shapeID.isEmpty()) {
            setGraphicForKey(group, shape.shapeID);
        }
        if (shape.angle != 0 && std::isfinite(shape.angle)) {
            bool mirrored = false;
            m_page.turnedGroups.emplace_back(
                group, frameTurn(shape.visioToTavloTransform(m_page.drawingScale, true, true, m_page.pageHeight), &mirrored));
        }
        return {group};
    }

    const TPVisioXMLStyleSheet &lineStyle = styleSheetFor(shape, Section::Line);
    const bool endsMeet = !lineIsCurvy && !strokeEmpty
        && QPointF(stroke.elementAt(0).x, stroke.elementAt(0).y)
            == QPointF(stroke.elementAt(stroke.elementCount() - 1).x, stroke.elementAt(stroke.elementCount() - 1).y);
    const bool drawsAsLine = !asGroupGeometry && !strokeEmpty && (shape.shapeWasOriginallyALineInVisio || !lineIsCurvy)
        && !cannotBeLine && lineStyle.linePattern != 0 && !endsMeet && geometryCount <= 1
        && (fillEmpty || fill == stroke);

    const bool drawsNothing = geometryCount == 0 || (strokeEmpty && fillEmpty);
    // Straight runs that close on themselves make a polygon, unless a built-in shape has
    // their outline.
    const bool drawsAsPolygon = endsMeet && !drawsNothing && !cannotBeLine && geometryCount <= 1
        && (fillEmpty || fill == stroke);
    GraphicPtr graphic;
    std::optional<ConnectorProperties> connectorProperties;
    if (drawsAsLine) {
        ConnectorProperties properties;
        graphic = makeLine(shape, shape.visioToTavloTransform(s, true, true, m_page.pageHeight).map(stroke), lineIsCurvy,
                           &properties);
        if (graphic)
            connectorProperties = properties;
    }
    if (!graphic)
        graphic = makeShapedGraphic(shape, stroke, fill, drawsNothing, drawsAsPolygon);
    if (!graphic)
        return {};

    importShapeLine(shape, *graphic);
    if (auto *solid = dynamic_cast<SolidGraphic *>(graphic.get())) {
        if (!drawsNothing)
            importShapeFill(shape, *graphic, fillEmpty);
        importShapeImage(shape, *solid);
    }
    if (!asGroupGeometry) {
        importNotesAndData(shape, *graphic);
        importShapeConnections(shape, *graphic);
        if (!shape.shapeID.isEmpty()) {
            setGraphicForKey(graphic, shape.shapeID);
            // Connections made later route and jump lines by these.
            if (connectorProperties)
                m_page.connectorProperties.insert(shape.shapeID, *connectorProperties);
        }
    }
    GraphicPtr label = importShapeText(shape, *graphic);
    if (label && graphic->isConsideredALine())
        rememberLabel(graphic, label, shape.angle);
    else if (label)
        graphic = std::make_shared<Group>(GraphicList {label, graphic});

    if (drawsNothing) {
        auto *solid = dynamic_cast<SolidGraphic *>(graphic.get());
        if (solid && solid->textContents().isEmpty() && !solid->image() && shape.magnetPoints.empty()) {
            if (!asGroupGeometry && m_page.graphics.value(shape.shapeID) == graphic) {
                m_page.graphics.remove(shape.shapeID);
                m_page.connectorProperties.remove(shape.shapeID);
            }
            return {};
        }
    }
    return {graphic};
}

namespace {

int nesting(const Graphic &graphic)
{
    int depth = 0;
    for (const Graphic *g = graphic.group(); g; g = g->group())
        ++depth;
    return depth;
}

/// Turns a member of a group by `turn`, a turn of `degrees` about a point: a line by its
/// points, any other graphic about its centre.
void turnGraphic(Graphic &graphic, const QTransform &turn, double degrees)
{
    if (auto *line = dynamic_cast<LineGraphic *>(&graphic)) {
        std::vector<QPointF> points = line->points();
        for (QPointF &point : points)
            point = turn.map(point);
        line->setPoints(points);
        return;
    }
    const QPointF centre = graphic.bounds().center();
    graphic.setRotation(std::fmod(std::fmod(graphic.rotation() + degrees, 360.0) + 360.0, 360.0));
    graphic.moveBy(turn.map(centre) - centre);
}

/// The ends of lines in `group` glued to graphics outside it: the line, whether the end is
/// its head, and the glue.
std::vector<std::tuple<LineGraphic *, bool, VTConnection>> endsGluedOutside(const Group &group)
{
    const GraphicList members = group.allGraphics();
    std::unordered_set<const Graphic *> inside;
    for (const GraphicPtr &member : members)
        inside.insert(member.get());
    std::vector<std::tuple<LineGraphic *, bool, VTConnection>> ends;
    for (const GraphicPtr &member : members) {
        auto *line = dynamic_cast<LineGraphic *>(member.get());
        if (!line)
            continue;
        for (const bool head : {false, true}) {
            const VTConnection &end = head ? line->head() : line->tail();
            if (end.target() && !inside.contains(end.target().get()))
                ends.emplace_back(line, head, end);
        }
    }
    return ends;
}

} // namespace

void TPVisioXMLImporter::recordGroupRotations()
{
    if (m_page.turnedGroups.empty())
        return;
    // Members are made before their groups: turn the outer groups first, so an inner group's
    // own turn is what is left of its frame's turn inside its turned parent.
    std::stable_sort(m_page.turnedGroups.begin(), m_page.turnedGroups.end(), [](const auto &a, const auto &b) {
        return nesting(*a.first) < nesting(*b.first);
    });
    std::unordered_map<const Graphic *, double> turned; // each turned group's frame turn on the canvas
    for (const auto &[graphic, frame] : m_page.turnedGroups) {
        auto *group = dynamic_cast<Group *>(graphic.get());
        if (!group || group->rotation() != 0)
            continue;
        // The group turns as its frame does on the canvas (mirrored or not), less the turn of
        // the nearest enclosing group already turned.
        double enclosing = 0;
        for (const Graphic *g = group->group(); g; g = g->group())
            if (const auto found = turned.find(g); found != turned.end()) {
                enclosing = found->second;
                break;
            }
        const double degrees = std::fmod(std::fmod(frame - enclosing, 360.0) + 360.0, 360.0);
        if (isNoTurn(degrees))
            continue;
        // Ends of the group's lines glued outside it let go while the group turns, so the
        // turn moves them with their line; they are glued again once it has turned.
        const std::vector<std::tuple<LineGraphic *, bool, VTConnection>> outside = endsGluedOutside(*group);
        for (const auto &[line, head, connection] : outside)
            head ? line->setHead(VTConnection()) : line->setTail(VTConnection());
        const QPointF pivot = group->bounds().center();
        const QTransform back = QTransform::fromTranslate(-pivot.x(), -pivot.y()) * QTransform().rotate(-degrees)
            * QTransform::fromTranslate(pivot.x(), pivot.y());
        {
            // The members are placed here, about the pivot, whatever their groups' turns.
            const Group::MembersLaidOutByCaller laidOut;
            {
                // Glued lines follow their turned targets once all members are in place.
                LineGraphic::DeferredEndUpdates deferred;
                for (const GraphicPtr &member : group->flattenedGraphics())
                    turnGraphic(*member, back, -degrees);
            }
            group->resetBoundsIfNeeded();
            // The group turns about its own centre; move it so the turn is about the pivot.
            const QPointF offset = pivot - group->bounds().center();
            group->moveBy(offset - QTransform().rotate(degrees).map(offset));
            group->setRotation(degrees);
        }
        for (const auto &[line, head, connection] : outside)
            head ? line->setHead(connection) : line->setTail(connection);
        turned.emplace(group, frame);
    }
    m_page.turnedGroups.clear();
}

void TPVisioXMLImporter::importShapeImage(const TPVisioXMLShape &shape, SolidGraphic &graphic)
{
    const TPVisioXMLShape *source = &shape;
    if (shape.imageData.isEmpty() && !shape.imageReadFailed)
        source = masterShapeFor(shape);
    if (!source)
        return;
    const auto grey = [&] { showUnreadableImage(graphic); };
    if (source->imageReadFailed)
        return grey();
    if (source->imageData.isEmpty())
        return;
    QByteArray data = source->imageData;
    QString extension = source->imageFileExtension;
    // Metafiles are drawn into a raster picture the model keeps.
    if (extension == QLatin1String("emf") || extension == QLatin1String("wmf")) {
        data = MetafilePicture::png(data, extension == QLatin1String("emf") ? MetafilePicture::Kind::Enhanced
                                                                           : MetafilePicture::Kind::Windows);
        extension = QStringLiteral("png");
        if (data.isEmpty())
            return grey();
    }
    Error error;
    std::shared_ptr<ImageReference> image = m_portfolio->addImage(data, extension, &error);
    if (image)
        graphic.setImageReference(image);
    else
        grey();
}

bool TPVisioXMLImporter::graphicWillDrawAnything(const Graphic &graphic)
{
    if (const auto *group = dynamic_cast<const Group *>(&graphic))
        return !group->graphics().empty();
    if (graphic.isConsideredALine())
        return true;
    const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic);
    return strokeOrFillDraws(graphic)
        || (solid && (!solid->textContents().isEmpty() || solid->image()))
        || !graphic.connectedLinelikeGraphics().empty();
}

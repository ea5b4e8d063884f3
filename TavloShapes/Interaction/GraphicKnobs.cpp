// Handles, pointer answers, badges and highlight outlines of graphics.

#include "BadgeSlots.h"
#include "GraphicTracker.h"
#include "HandleSize.h"
#include "KnobTrackers.h"

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/VFPreference.h>

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <iterator>

GraphicTracker::~GraphicTracker() = default;

namespace {

// The point of frame handle `number` (1-8) on `r`, before the graphic's transform.
QPointF frameHandlePoint(const QRectF &r, int number)
{
    const QPointF c = r.center();
    switch (number) {
    case 1: return r.topLeft();
    case 2: return QPointF(r.left(), c.y());
    case 3: return r.bottomLeft();
    case 4: return QPointF(c.x(), r.bottom());
    case 5: return r.bottomRight();
    case 6: return QPointF(r.right(), c.y());
    case 7: return r.topRight();
    case 8: return QPointF(c.x(), r.top());
    default: return c;
    }
}

double reach(double knobScale)
{
    return (HandleSize::preferredSide() / 2 + 1) * std::max(knobScale, 1e-6);
}

bool within(const QPointF &a, const QPointF &b, double distance)
{
    return std::abs(a.x() - b.x()) <= distance && std::abs(a.y() - b.y()) <= distance;
}

} // namespace

double HandleSize::preferredSide()
{
    // Small, medium (the default) and large handles.
    static constexpr double sides[] = {5.0, Graphic::preferredHandleSize, 9.0};
    static VFPreference *const chosen = VFPreference::preferenceForKey(ControlPointSizeKey, 1);
    const qint64 index = chosen->integerValue();
    return index >= 0 && index < qint64(std::size(sides)) ? sides[index] : sides[1];
}

std::vector<Graphic::KnobPlace> Graphic::knobPlaces() const
{
    std::vector<KnobPlace> places;
    const QTransform t = transform();
    for (int number = 1; number <= 8; ++number)
        places.push_back({VTKnob::knobWithNumber(number, VTKnob::Frame), t.map(frameHandlePoint(bounds(), number))});
    return places;
}

std::optional<VTKnob> Graphic::knobUnderPoint(const QPointF &point, double knobScale, const VTSelection *selection) const
{
    if (isLocked() || geometryLocked())
        return std::nullopt;
    std::optional<VTKnob> found;
    for (const KnobPlace &place : knobPlaces()) {
        if (!within(place.point, point, reach(knobScale)))
            continue;
        if (selection && selection->isKnobSelected(place.knob))
            return place.knob;
        if (!found)
            found = place.knob;
    }
    return found;
}

QPointF Graphic::pointForRotationKnob(double knobScale) const
{
    const QRectF r = bounds();
    return transform().map(QPointF(r.center().x(), r.top() - rotationKnobDistance * std::max(knobScale, 1e-6)));
}

std::optional<VTKnob> Graphic::rotationKnobUnderPoint(const QPointF &point, double knobScale) const
{
    if (!canRotate() || isLocked() || geometryLocked())
        return std::nullopt;
    if (!within(pointForRotationKnob(knobScale), point, reach(knobScale)))
        return std::nullopt;
    return VTKnob::knobWithNumber(0, VTKnob::Rotation);
}

QPointF Graphic::pointForSelectedKnob(const VTKnob &knob) const
{
    for (const KnobPlace &place : knobPlaces())
        if (place.knob == knob)
            return place.point;
    return center();
}

void Graphic::setPointForSelectedKnob(const QPointF &point, const VTKnob &knob, bool constrain, bool fromCenter)
{
    if (knob.knobType != VTKnob::Frame || knob.knobNumber < 1 || knob.knobNumber > 8 || !canSetBounds())
        return;
    const QRectF old = bounds();
    const int n = knob.knobNumber;
    const int opposite = (n + 3) % 8 + 1;
    const QPointF pinned = transform().map(fromCenter ? old.center() : frameHandlePoint(old, opposite));
    const QPointF local = inverseTransform().map(point);
    const bool movesLeft = n >= 1 && n <= 3, movesRight = n >= 5 && n <= 7;
    const bool movesTop = n == 1 || n == 7 || n == 8, movesBottom = n >= 3 && n <= 5;
    double left = old.left(), right = old.right(), top = old.top(), bottom = old.bottom();
    const QPointF c = old.center();
    if (movesLeft)
        left = std::min(local.x(), right);
    if (movesRight)
        right = std::max(local.x(), left);
    if (movesTop)
        top = std::min(local.y(), bottom);
    if (movesBottom)
        bottom = std::max(local.y(), top);
    if (fromCenter) {
        if (movesLeft)
            right = c.x() + (c.x() - left);
        if (movesRight)
            left = c.x() - (right - c.x());
        if (movesTop)
            bottom = c.y() + (c.y() - top);
        if (movesBottom)
            top = c.y() - (bottom - c.y());
    }
    QRectF r(QPointF(left, top), QPointF(right, bottom));
    if ((constrain || maintainAspectRatio()) && old.width() > 0 && old.height() > 0) {
        // The larger of the two changes decides; the other side follows the old proportions.
        const double scale = (movesLeft || movesRight) && (movesTop || movesBottom)
            ? std::max(r.width() / old.width(), r.height() / old.height())
            : (movesLeft || movesRight) ? r.width() / old.width() : r.height() / old.height();
        const QSizeF size = old.size() * scale;
        QPointF anchor = fromCenter ? c : frameHandlePoint(old, opposite);
        QRectF fitted(QPointF(), size);
        fitted.moveCenter(c);
        if (!fromCenter) {
            if (movesLeft)
                fitted.moveRight(anchor.x());
            if (movesRight)
                fitted.moveLeft(anchor.x());
            if (movesTop)
                fitted.moveBottom(anchor.y());
            if (movesBottom)
                fitted.moveTop(anchor.y());
        }
        r = fitted;
    }
    setBounds(r);
    // Keep the pinned point where it was on the canvas (the transform's centre moved).
    const QPointF now = transform().map(fromCenter ? r.center() : frameHandlePoint(r, opposite));
    if (now != pinned)
        moveBy(pinned - now);
}

std::unique_ptr<GraphicTracker> Graphic::beginTrackingKnob(const VTKnob &knob)
{
    if (isLocked() || geometryLocked())
        return nullptr;
    GraphicPtr self = shared_from_this();
    if (knob.knobType == VTKnob::Rotation)
        return canRotate() ? std::make_unique<RotationTracker>(self) : nullptr;
    const std::vector<KnobPlace> places = knobPlaces();
    if (std::none_of(places.begin(), places.end(), [&](const KnobPlace &p) { return p.knob == knob; }))
        return nullptr;
    return std::make_unique<KnobTracker>(self, knob);
}

std::unique_ptr<GraphicTracker> Graphic::createWithEvent(const TrackingEvent &mouseDown)
{
    return std::make_unique<CreationTracker>(shared_from_this(), mouseDown);
}

int Graphic::highlightStyleForPoint(const QPointF &point) const
{
    if (!isHitByPoint(point, 0.0, false))
        return NoHighlight;
    return allowConnections() ? ConnectionHighlight : OutlineHighlight;
}

QPainterPath Graphic::selectionHighlightPath() const
{
    return outlinePath();
}

QPainterPath Graphic::presentationHighlightBezierPath(double outset) const
{
    const QPainterPath outline = selectionHighlightPath();
    if (outset <= 0)
        return outline;
    QPainterPathStroker stroker;
    stroker.setWidth(outset * 2);
    stroker.setJoinStyle(Qt::RoundJoin);
    return (stroker.createStroke(outline) + outline).simplified();
}

void Graphic::drawHandles(QPainter &painter, const VTSelection *selection, double knobScale, const QColor &color) const
{
    const double side = HandleSize::preferredSide() * std::max(knobScale, 1e-6);
    painter.save();
    painter.setPen(QPen(color, knobScale));
    for (const KnobPlace &place : knobPlaces()) {
        const bool selected = selection && selection->isKnobSelected(place.knob);
        painter.setBrush(selected ? color : QColor(Qt::white));
        painter.drawRect(QRectF(place.point.x() - side / 2, place.point.y() - side / 2, side, side));
    }
    painter.restore();
}

void Graphic::drawRotationControl(QPainter &painter, double knobScale, const QColor &color) const
{
    if (!canRotate())
        return;
    const double side = HandleSize::preferredSide() * std::max(knobScale, 1e-6);
    const QPointF knob = pointForRotationKnob(knobScale);
    painter.save();
    painter.setPen(QPen(color, knobScale));
    painter.drawLine(transform().map(QPointF(bounds().center().x(), bounds().top())), knob);
    painter.setBrush(Qt::white);
    painter.drawEllipse(knob, side / 2, side / 2);
    painter.restore();
}

QPointF Graphic::linkDrawingCenter() const
{
    return transform().map(QPointF(bounds().center().x(), bounds().top()));
}

bool Graphic::isReference() const
{
    const VTModel *canvas = model();
    return canvas && canvas->isReferenceModel() && !group();
}

bool Graphic::isRootReferenceInstance() const
{
    if (!isReferenceInstance())
        return false;
    const GraphicPtr master = referenceGraphic();
    if (!master || !master->model() || !master->model()->isReferenceModel())
        return false;
    for (const Graphic *g = group(); g; g = g->group())
        if (g->isReferenceInstance())
            return false;
    return true;
}

std::vector<Graphic::GraphicBadge> Graphic::badges() const
{
    std::vector<GraphicBadge> shown;
    const VTPortfolio *owner = portfolio();
    if (!owner)
        return shown;
    if (owner->linksVisible() && link() && link()->linkType() != VTLinkType::None)
        shown.push_back(LinkBadge);
    if (owner->notesVisible() && !notes().isEmpty())
        shown.push_back(NotesBadge);
    if (owner->referenceGraphicsBadgesVisible()) {
        if (isReference())
            shown.push_back(ReferenceBadge);
        if (isReferenceInstance())
            shown.push_back(InstanceBadge);
    }
    return shown;
}

QRectF BadgeSlots::bounds(const Graphic &graphic, int slot, double drawingScale)
{
    const double scale = std::max(drawingScale, 1e-6);
    const double size = Graphic::badgeSize * scale;
    const QPointF start = graphic.linkDrawingCenter();
    const double gap = Graphic::badgeGap * scale;
    const double position = HandleSize::preferredSide() * scale + gap + slot * (size + gap);
    const QPointF centre(start.x() - position - size / 2, start.y());
    return QRectF(centre.x() - size / 2, centre.y() - size / 2, size, size);
}

QRectF Graphic::badgeBounds(GraphicBadge kind, double drawingScale) const
{
    const std::vector<GraphicBadge> shown = badges();
    const auto found = std::find(shown.begin(), shown.end(), kind);
    if (found == shown.end())
        return {};
    return BadgeSlots::bounds(*this, int(found - shown.begin()), drawingScale);
}

Graphic::GraphicBadge Graphic::badgeAtPoint(const QPointF &point, double drawingScale) const
{
    for (GraphicBadge kind : badges())
        if (badgeBounds(kind, drawingScale).contains(point))
            return kind;
    return NoBadge;
}

/*
 * Places, draws and drags the handle for the centre of a gradient fill. That centre is stored
 * relative to the graphic's unrotated frame: 0 is the middle and -1 and 1 are the edges on each
 * axis. One path turns it into a canvas point for drawing, and the drag path inverts that. A drag
 * needs beginTracking() first, since track() relies on the start centre and offset it records.
 * Tracking only computes a step; applyCenter() is what changes the graphics.
 */
#include "RadialGradientOffsetHandle.h"

#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/StyleEnums.h>

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPalette>
#include <QtGui/QTransform>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cmath>

// The target supplies the geometry and the starting centre, while changes go only to `graphics`,
// so the target must be in that list to change too.
RadialGradientOffsetHandle::RadialGradientOffsetHandle(GraphicPtr target, GraphicList graphics)
    : m_target(std::move(target)), m_graphics(std::move(graphics))
{
}

namespace {

QPointF gradientCenterOf(const Graphic &graphic)
{
    const auto fill = graphic.fillStyle();
    return fill ? fill->gradientCenter() : QPointF();
}

QTransform rotationAbout(const QPointF &center, double degrees)
{
    // Qt applies the left factor first: the centre moves to the origin, the turn happens there,
    // then it moves back.
    return QTransform::fromTranslate(-center.x(), -center.y()) * QTransform().rotate(degrees)
           * QTransform::fromTranslate(center.x(), center.y());
}

double roundAway(double value)
{
    // Halves round away from zero on both sides (2.5 to 3, -2.5 to -3), so mirrored positions get
    // mirrored values.
    return value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5);
}

} // namespace

QPointF RadialGradientOffsetHandle::geometricHandleCenter() const
{
    if (!m_target)
        return {};
    const QRectF bounds = m_target->frame();
    const QPointF c = bounds.center();
    const QPointF g = gradientCenterOf(*m_target);
    // With a frame from 0 to 200, a stored x of 0.5 lands at 100 + 0.5 * 100 = 150, before the
    // rotation.
    const QPointF unrotated(c.x() + g.x() * bounds.width() / 2, c.y() + g.y() * bounds.height() / 2);
    return rotationAbout(c, m_target->rotation()).map(unrotated);
}

QSizeF RadialGradientOffsetHandle::handleSize() const
{
    return {SymbolSize - 4, SymbolSize - 4};
}

bool RadialGradientOffsetHandle::targetHasRadialFill() const
{
    const auto fill = m_target ? m_target->fillStyle() : nullptr;
    return fill && (fill->fillType() == VTFillType::RadialGradient || fill->fillType() == VTFillType::Gradient);
}

void RadialGradientOffsetHandle::draw(QPainter &painter, double zoom) const
{
    if (!targetHasRadialFill() || zoom <= 0)
        return;
    // Lengths are divided by the zoom so that the symbol and its pen widths keep their size on
    // screen.
    const double side = SymbolSize / zoom;
    const QPointF at = geometricHandleCenter();
    const QRectF box(at.x() - side / 2, at.y() - side / 2, side, side);
    painter.save();
    // A soft white halo keeps the symbol readable on any fill.
    const QColor accent = QApplication::palette().color(QPalette::Highlight);
    QPainterPath scope;
    scope.addEllipse(box.adjusted(side * 0.12, side * 0.12, -side * 0.12, -side * 0.12));
    scope.addEllipse(QRectF(at.x() - side * 0.06, at.y() - side * 0.06, side * 0.12, side * 0.12));
    scope.moveTo(at.x(), box.top());
    scope.lineTo(at.x(), box.top() + side * 0.3);
    scope.moveTo(at.x(), box.bottom());
    scope.lineTo(at.x(), box.bottom() - side * 0.3);
    scope.moveTo(box.left(), at.y());
    scope.lineTo(box.left() + side * 0.3, at.y());
    scope.moveTo(box.right(), at.y());
    scope.lineTo(box.right() - side * 0.3, at.y());
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 128), 3.0 / zoom));
    painter.drawPath(scope);
    painter.setPen(QPen(accent, 1.0 / zoom));
    painter.drawPath(scope);
    painter.restore();
}

RadialGradientOffsetHandle::Step RadialGradientOffsetHandle::stepForPoint(QPointF p, const QPointF &start,
                                                                          bool smartGuides, bool alt, bool shift) const
{
    Step step;
    if (!m_target)
        return step;
    const QRectF frame = m_target->frame();
    if (smartGuides) {
        // Quarter lines of the frame catch the point; k stays within 0...4, inside the frame.
        auto snap = [](double value, double min, double length) -> std::optional<double> {
            const double quarter = length / 4;
            if (quarter <= 0)
                return std::nullopt;
            // With a frame from 0 to 200 the lines lie 50 apart: 97 picks k = 2, the line at 100,
            // and snaps if 3 is below SnapDistance.
            const double k = std::clamp(std::floor((value - min) / quarter + 0.5), 0.0, 4.0);
            const double d = min + k * quarter - value;
            return std::abs(d) < SnapDistance ? std::optional<double>(value + d) : std::nullopt;
        };
        step.guideX = snap(p.x(), frame.left(), frame.width());
        if (step.guideX)
            p.setX(*step.guideX);
        step.guideY = snap(p.y(), frame.top(), frame.height());
        if (step.guideY)
            p.setY(*step.guideY);
        // Both axes must have snapped by now, because each guide stretches to the other coordinate
        // when the point lies outside the frame.
        if (step.guideX)
            step.verticalGuide = QLineF(p.x(), std::min(frame.top(), p.y()), p.x(), std::max(frame.bottom(), p.y()));
        if (step.guideY)
            step.horizontalGuide = QLineF(std::min(frame.left(), p.x()), p.y(), std::max(frame.right(), p.x()), p.y());
    }
    const QPointF c = frame.center();
    // Undoes the target's rotation, as the stored centre refers to the unrotated frame.
    const QPointF local = rotationAbout(c, -m_target->rotation()).map(p) - c;
    const double halfWidth = frame.width() / 2, halfHeight = frame.height() / 2;
    QPointF g(halfWidth > 0 ? local.x() / halfWidth : 0.0, halfHeight > 0 ? local.y() / halfHeight : 0.0);
    // Alt gives steps of 0.05, otherwise 0.001: 0.337 becomes 0.35 with Alt and stays 0.337
    // without.
    const double k = alt ? 20.0 : 1000.0;
    g = QPointF(roundAway(g.x() * k) / k, roundAway(g.y() * k) / k);
    // Shift keeps the axis that moved less at its exact start value; on a tie x is held. From (0,
    // 0), a centre of (0.3, 0.1) becomes (0.3, 0).
    if (shift) {
        if (std::abs(start.y() - g.y()) < std::abs(start.x() - g.x()))
            g.setY(start.y());
        else
            g.setX(start.x());
    }
    step.center = g;
    return step;
}

// Each graphic gets the same relative centre, so the canvas position follows its own frame.
void RadialGradientOffsetHandle::applyCenter(const QPointF &center) const
{
    for (const GraphicPtr &graphic : m_graphics) {
        const auto fill = graphic ? graphic->fillStyle() : nullptr;
        auto moved = fill ? fill->styleWithGradientCenter(center) : nullptr;
        // A fill that takes no centre stays as it is rather than being dropped.
        if (moved)
            graphic->setFillStyle(std::move(moved));
    }
}

QString RadialGradientOffsetHandle::tipText(const QPointF &center)
{
    const QLocale locale;
    // Drops a zero decimal after either separator: 0.5 shows as 50 %, while 0.125 keeps its
    // decimal.
    auto percent = [&](double value) { return locale.toString(value * 100.0, 'f', 1).remove(QRegularExpression(QStringLiteral("[.,]0$"))) + QStringLiteral(" %"); };
    return QStringLiteral("x: ") + percent(center.x()) + QStringLiteral("\ny: ") + percent(center.y());
}

void RadialGradientOffsetHandle::beginTracking(const QPointF &pressPoint, bool respectDragOffset)
{
    // Kept for the whole drag, so Shift still compares with the original centre after the fill has
    // changed.
    m_startCenter = m_target ? gradientCenterOf(*m_target) : QPointF();
    // A press 3 points right of the centre gives an offset of -3, which stops the handle from
    // jumping to the pointer.
    m_dragOffset = respectDragOffset ? geometricHandleCenter() - pressPoint : QPointF();
}

RadialGradientOffsetHandle::Step RadialGradientOffsetHandle::track(const QPointF &point, bool smartGuides, bool alt,
                                                                   bool shift) const
{
    // The offset is added before snapping, so the handle's centre snaps rather than the pointer.
    return stepForPoint(point + m_dragOffset, m_startCenter, smartGuides, alt, shift);
}

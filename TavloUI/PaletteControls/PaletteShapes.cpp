#include "PaletteShapes.h"

#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtGui/QRegion>
#include <QtWidgets/QWidget>

namespace {

class SizeReporter : public QObject
{
public:
    SizeReporter(QWidget *widget, std::function<void(const QSizeF &)> action)
        : QObject(widget), m_action(std::move(action))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            const QSizeF size = static_cast<QWidget *>(watched)->size();
            if (size != m_last) {
                m_last = size;
                if (m_action)
                    m_action(size);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(const QSizeF &)> m_action;
    QSizeF m_last{-1, -1};
};

class CornerClipper : public QObject
{
public:
    CornerClipper(QWidget *widget, double radius, unsigned corners)
        : QObject(widget), m_radius(radius), m_corners(corners)
    {
        widget->installEventFilter(this);
        apply(widget);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            apply(static_cast<QWidget *>(watched));
        return QObject::eventFilter(watched, event);
    }

private:
    void apply(QWidget *widget)
    {
        const QPainterPath path = roundedCornerPath(QRectF(widget->rect()), m_radius, m_corners);
        widget->setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
    double m_radius;
    unsigned m_corners;
};

} // namespace

QObject *reportSize(QWidget *widget, std::function<void(const QSizeF &)> action)
{
    return widget ? new SizeReporter(widget, std::move(action)) : nullptr;
}

QPainterPath roundedCornerPath(const QRectF &rect, double radius, unsigned corners)
{
    QPainterPath path;
    if (rect.isEmpty())
        return path;
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    const auto rounded = [corners](RectCorner corner) { return (corners & unsigned(corner)) != 0; };
    const double d = 2 * r;
    if (rounded(RectCorner::TopLeft)) {
        path.moveTo(rect.left(), rect.top() + r);
        path.arcTo(QRectF(rect.left(), rect.top(), d, d), 180, -90);
    } else {
        path.moveTo(rect.topLeft());
    }
    if (rounded(RectCorner::TopRight))
        path.arcTo(QRectF(rect.right() - d, rect.top(), d, d), 90, -90);
    else
        path.lineTo(rect.topRight());
    if (rounded(RectCorner::BottomRight))
        path.arcTo(QRectF(rect.right() - d, rect.bottom() - d, d, d), 0, -90);
    else
        path.lineTo(rect.bottomRight());
    if (rounded(RectCorner::BottomLeft))
        path.arcTo(QRectF(rect.left(), rect.bottom() - d, d, d), 270, -90);
    else
        path.lineTo(rect.bottomLeft());
    path.closeSubpath();
    return path;
}

void clipCorners(QWidget *widget, double radius, unsigned corners)
{
    if (widget)
        new CornerClipper(widget, radius, corners);
}

QPainterPath painterPathFromElements(const std::vector<BezierElement> &elements)
{
    QPainterPath path;
    for (const BezierElement &element : elements) {
        const std::vector<QPointF> &p = element.points;
        switch (element.kind) {
        case BezierElement::Kind::MoveTo:
            if (!p.empty())
                path.moveTo(p[0]);
            break;
        case BezierElement::Kind::LineTo:
            if (!p.empty())
                path.lineTo(p[0]);
            break;
        case BezierElement::Kind::CurveTo:
            if (p.size() >= 3)
                path.cubicTo(p[0], p[1], p[2]);
            break;
        case BezierElement::Kind::ClosePath:
            path.closeSubpath();
            break;
        case BezierElement::Kind::QuadraticCurveTo:
            // The cubic through the same curve: control points two thirds of the way from each
            // end to the quadratic's control point.
            if (p.size() >= 2) {
                const QPointF start = path.currentPosition();
                path.cubicTo(start + (p[0] - start) * (2.0 / 3), p[1] + (p[0] - p[1]) * (2.0 / 3), p[1]);
            }
            break;
        }
    }
    return path;
}

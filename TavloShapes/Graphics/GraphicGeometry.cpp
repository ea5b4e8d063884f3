// Graphic geometry beyond bounds and rotation: skew, turning about an anchor, scaling
// options, autoresizing and natural size.

#include "Graphic.h"
#include "Group.h"
#include "ShapedGraphic.h"

#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/UndoStrings.h>

#include <algorithm>
#include <cmath>

void Graphic::setSkewX(double degrees)
{
    if (!std::isfinite(degrees))
        return;
    const double skew = std::clamp(degrees, -maximumSkew, maximumSkew);
    if (skew == skewX())
        return;
    changeValue(ownRare().geometry.skewX, skew, [](Graphic &g, double v) { g.setSkewX(v); }, GraphicChangeKind::Geometry,
                UndoStrings::tr("Skew"));
}

void Graphic::rotate(double degrees, AnchorPoint anchor)
{
    if (!std::isfinite(degrees) || degrees == 0.0 || !canRotate())
        return;
    const QPointF pinned = knobPoint(anchor);
    setRotation(std::fmod(rotation() + degrees, 360.0));
    moveBy(pinned - knobPoint(anchor));
}

void Graphic::skew(double degrees, AnchorPoint anchor)
{
    if (!std::isfinite(degrees) || degrees == 0.0)
        return;
    const QPointF pinned = knobPoint(anchor);
    setSkewX(skewX() + degrees);
    moveBy(pinned - knobPoint(anchor));
    if (m_skewByConvertingToBezierShape)
        if (auto *shaped = dynamic_cast<ShapedGraphic *>(this))
            shaped->convertSkewToBezierShape();
}

QTransform Graphic::inverseTransform() const
{
    bool invertible = false;
    const QTransform inverse = transform().inverted(&invertible);
    return invertible ? inverse : QTransform();
}

QTransform Graphic::enclosingTransform() const
{
    QTransform toCanvas;
    for (const Graphic *holder = group(); holder; holder = holder->group())
        toCanvas = toCanvas * holder->transform();
    return toCanvas;
}

void Graphic::setCenterSize(const QPointF &center, const QSizeF &size)
{
    if (!std::isfinite(center.x()) || !std::isfinite(center.y()) || !std::isfinite(size.width())
        || !std::isfinite(size.height()))
        return;
    const QSizeF kept(std::max(0.0, size.width()), std::max(0.0, size.height()));
    setBounds(QRectF(center.x() - kept.width() / 2, center.y() - kept.height() / 2, kept.width(), kept.height()));
}

bool Graphic::geometryLocked() const
{
    return !isEditable();
}

bool Graphic::isVisibleAndUnlocked() const
{
    if (!isVisible() || isLocked() || ancestorIsLocked())
        return false;
    return !layer() || layer()->isVisibleAndUnlocked();
}

void Graphic::setScalingOptions(int options)
{
    if ((options & AllScalingOptions) == scalingOptions())
        return;
    changeValue(ownRare().geometry.scalingOptions, options & AllScalingOptions,
                [](Graphic &g, int v) { g.setScalingOptions(v); }, GraphicChangeKind::Data,
                UndoStrings::tr("Change Scaling"));
}

void Graphic::setMaintainAspectRatio(bool on)
{
    setScalingOptions(on ? scalingOptions() | MaintainAspectRatio : scalingOptions() & ~MaintainAspectRatio);
}

void Graphic::setScaleStroke(bool on)
{
    setScalingOptions(on ? scalingOptions() | ScaleStroke : scalingOptions() & ~ScaleStroke);
}

void Graphic::setScaleFont(bool on)
{
    setScalingOptions(on ? scalingOptions() | ScaleFont : scalingOptions() & ~ScaleFont);
}

bool Graphic::possiblyScaleGraphicByScalingFactor(double factor)
{
    if (!std::isfinite(factor) || factor <= 0.0 || factor == 1.0 || !canSetBounds())
        return false;
    const QRectF old = bounds();
    setCenterSize(old.center(), old.size() * factor);
    if (scaleStroke())
        if (const auto stroke = strokeStyle())
            setStrokeStyle(stroke->styleWithLineWidth(stroke->lineWidth() * factor));
    return bounds() != old;
}

void Graphic::setAutoresizingMask(int mask)
{
    if ((mask & AllAutoresizing) == autoresizingMask())
        return;
    changeValue(ownRare().geometry.autoresizingMask, mask & AllAutoresizing,
                [](Graphic &g, int v) { g.setAutoresizingMask(v); }, GraphicChangeKind::Data,
                UndoStrings::tr("Change Autoresizing"));
}

namespace {

// One axis of autoresizing: the flexible parts (left margin, size, right margin) share the
// change of the container's length in proportion to their old lengths.
void resizeAxis(double oldStart, double oldLength, double start, double length, bool flexibleLow, bool flexibleSize,
                bool flexibleHigh, double containerOld, double containerNew, double *newStart, double *newLength)
{
    const double low = start - oldStart;
    const double high = oldStart + oldLength - (start + length);
    const double delta = containerNew - containerOld;
    double shares = 0.0;
    if (flexibleLow)
        shares += std::max(low, 0.0);
    if (flexibleSize)
        shares += std::max(length, 0.0);
    if (flexibleHigh)
        shares += std::max(high, 0.0);
    const int flexibleCount = int(flexibleLow) + int(flexibleSize) + int(flexibleHigh);
    auto share = [&](bool flexible, double part) {
        if (!flexible)
            return 0.0;
        return shares > 0.0 ? delta * std::max(part, 0.0) / shares : delta / flexibleCount;
    };
    const double lowShare = share(flexibleLow, low);
    const double sizeShare = share(flexibleSize, length);
    *newStart = start - oldStart + lowShare;
    *newLength = std::max(0.0, length + sizeShare);
}

} // namespace

QRectF Graphic::autoresizedFrame(const QRectF &oldContainer, const QRectF &newContainer) const
{
    const QRectF frame = bounds();
    const int mask = autoresizingMask();
    double x = 0, width = 0, y = 0, height = 0;
    resizeAxis(oldContainer.left(), oldContainer.width(), frame.left(), frame.width(), mask & MinXMargin,
               mask & WidthSizable, mask & MaxXMargin, oldContainer.width(), newContainer.width(), &x, &width);
    resizeAxis(oldContainer.top(), oldContainer.height(), frame.top(), frame.height(), mask & MinYMargin,
               mask & HeightSizable, mask & MaxYMargin, oldContainer.height(), newContainer.height(), &y, &height);
    return QRectF(newContainer.left() + x, newContainer.top() + y, width, height);
}

bool Graphic::makeNaturalSize()
{
    if (!hasNaturalSize())
        return false;
    const QSizeF size = naturalSize();
    if (!size.isValid() || size.isEmpty() || size == bounds().size())
        return false;
    setCenterSize(bounds().center(), size);
    return true;
}

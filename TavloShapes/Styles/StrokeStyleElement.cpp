/*
 * Builds, compares and describes immutable stroke styles. The styleWith methods return a changed
 * element and leave this one as it is; styleWithoutLineEnds() is built on styleWithLineEnds(). The
 * comparison first settles whether the strokes draw at all, then goes through the fields that
 * count for any stroke type, and last those tied to a single type. The description starts from the
 * same drawsStroke() test.
 */
#include "StrokeStyleElement.h"

#include <TavloShapes/Shapes/LineEnd.h>

#include <QtCore/QCoreApplication>

using Self = StrokeStyleElement;
using Ptr = std::shared_ptr<const StrokeStyleElement>;

StrokeStyleElement::StrokeStyleElement() : StyleElementBuilders(true, VTColor::blackColor()) {}

const Ptr &StrokeStyleElement::defaultElement()
{
    // Built on the first call and shared by every later caller, which works because elements are
    // immutable.
    static const Ptr element = std::make_shared<const StrokeStyleElement>();
    return element;
}

Ptr StrokeStyleElement::styleWithLineWidth(double width) const { return with(&Self::m_lineWidth, width); }
Ptr StrokeStyleElement::styleWithStrokeType(VTStrokeType type) const { return with(&Self::m_strokeType, type); }
Ptr StrokeStyleElement::styleWithGapColor(const VTColor &color) const { return with(&Self::m_gapColor, color); }
Ptr StrokeStyleElement::styleWithPlasticHighlightColor(const VTColor &color) const
{
    return with(&Self::m_plasticHighlightColor, color);
}
Ptr StrokeStyleElement::styleWithPlasticCurve(double curve) const { return with(&Self::m_plasticCurve, curve); }
Ptr StrokeStyleElement::styleWithPlasticHighlightAngle(double degrees) const
{
    return with(&Self::m_plasticHighlightAngle, degrees);
}
Ptr StrokeStyleElement::styleWithLinePattern(VTStrokeDashType pattern) const
{
    return with(&Self::m_linePattern, pattern);
}
Ptr StrokeStyleElement::styleWithLineJoin(VTLineJoinStyle join) const { return with(&Self::m_lineJoin, join); }
Ptr StrokeStyleElement::styleWithLineCap(VTLineCapStyle cap) const { return with(&Self::m_lineCap, cap); }
Ptr StrokeStyleElement::styleWithCornerRadius(double radius) const { return with(&Self::m_cornerRadius, radius); }
Ptr StrokeStyleElement::styleWithNeverDrawThinnerThanOnePoint(bool never) const
{
    return with(&Self::m_neverThinnerThanOnePoint, never);
}
Ptr StrokeStyleElement::styleWithHeadArrow(const std::shared_ptr<const LineEnd> &end) const
{
    // A null end is wrapped like any other, which is how an arrow is removed.
    return with(&Self::m_headArrow, StyleLineEnd(end));
}
Ptr StrokeStyleElement::styleWithTailArrow(const std::shared_ptr<const LineEnd> &end) const
{
    return with(&Self::m_tailArrow, StyleLineEnd(end));
}
Ptr StrokeStyleElement::styleWithHeadScale(double scale) const { return with(&Self::m_headScale, scale); }
Ptr StrokeStyleElement::styleWithTailScale(double scale) const { return with(&Self::m_tailScale, scale); }

Ptr StrokeStyleElement::styleWithLineEnds(const std::shared_ptr<const LineEnd> &head,
                                          const std::shared_ptr<const LineEnd> &tail, double headScale,
                                          double tailScale) const
{
    // One copy takes all four values, where chaining the single setters would make four elements
    // and drop three of them.
    return changed([&](Self &copy) {
        copy.m_headArrow = StyleLineEnd(head);
        copy.m_tailArrow = StyleLineEnd(tail);
        copy.m_headScale = headScale;
        copy.m_tailScale = tailScale;
    });
}

// The scales go back to 1 because == and the comparison below count them even when there is no
// arrow.
Ptr StrokeStyleElement::styleWithoutLineEnds() const { return styleWithLineEnds(nullptr, nullptr, 1.0, 1.0); }

bool StrokeStyleElement::isSimilarToStyleElement(const StrokeStyleElement &other, bool filterStyles) const
{
    using StyleDescription::nearlyEqual;
    if (drawsStroke() != other.drawsStroke())
        return false;
    // Neither stroke draws here. Without filterStyles their hidden settings are still compared.
    if (!drawsStroke() && filterStyles)
        return true;
    // Enumerations, flags and line ends have to match exactly; tolerance is for the colours and
    // numbers below.
    if (m_strokeType != other.m_strokeType || m_linePattern != other.m_linePattern || m_lineJoin != other.m_lineJoin
        || m_lineCap != other.m_lineCap || m_neverThinnerThanOnePoint != other.m_neverThinnerThanOnePoint
        || !(m_headArrow == other.m_headArrow) || !(m_tailArrow == other.m_tailArrow))
        return false;
    if (!m_color.isSimilarToColor(other.m_color) || !nearlyEqual(m_lineWidth, other.m_lineWidth)
        || !nearlyEqual(m_cornerRadius, other.m_cornerRadius) || !nearlyEqual(m_headScale, other.m_headScale)
        || !nearlyEqual(m_tailScale, other.m_tailScale))
        return false;
    // Two single strokes that differ only in a white and a black gap are similar under
    // filterStyles; as double strokes they are not. The stroke types are known to be equal by now,
    // so testing this side is enough.
    const bool showsGap = !filterStyles || m_strokeType == VTStrokeType::Double;
    if (showsGap && !m_gapColor.isSimilarToColor(other.m_gapColor))
        return false;
    // The same rule as for the gap: highlight colour, curve and angle count only for plastic
    // strokes unless filterStyles is false.
    const bool showsPlastic = !filterStyles || m_strokeType == VTStrokeType::Plastic;
    if (showsPlastic
        && (!m_plasticHighlightColor.isSimilarToColor(other.m_plasticHighlightColor)
            || !nearlyEqual(m_plasticCurve, other.m_plasticCurve)
            || !nearlyEqual(m_plasticHighlightAngle, other.m_plasticHighlightAngle)))
        return false;
    return true;
}

QString StrokeStyleElement::shortHumanReadableDescription() const
{
    if (!drawsStroke())
        return strokeName(VTStrokeType::None);
    return QCoreApplication::translate("StyleNames", "%1 pt %2 %3")
        .arg(StyleDescription::number(m_lineWidth), strokeName(m_strokeType), m_color.hexString());
}

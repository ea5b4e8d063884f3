/*
 * Builds, compares and describes the immutable style of a line's route and ends. Each styleWith
 * method leaves this element alone and hands back another with the change made, so one element can
 * be shared by many holders. isSimilarToStyleElement() is the looser comparison beside ==, with a
 * tolerance for scales and radius.
 */
#include "LineStyleElement.h"

#include "StrokeStyleElement.h"

#include <TavloShapes/Shapes/LineEnd.h>

#include <QtCore/QCoreApplication>

using Self = LineStyleElement;
using Ptr = std::shared_ptr<const LineStyleElement>;

LineStyleElement::LineStyleElement() : StyleElementBuilders(true, VTColor::blackColor()) {}

const Ptr &LineStyleElement::defaultElement()
{
    static const Ptr element = std::make_shared<const LineStyleElement>();
    return element;
}

Ptr LineStyleElement::styleWithLineType(VTLineType type) const { return with(&Self::m_lineType, type); }
Ptr LineStyleElement::styleWithHeadArrow(const std::shared_ptr<const LineEnd> &end) const
{
    return with(&Self::m_headArrow, StyleLineEnd(end));
}
Ptr LineStyleElement::styleWithTailArrow(const std::shared_ptr<const LineEnd> &end) const
{
    return with(&Self::m_tailArrow, StyleLineEnd(end));
}
Ptr LineStyleElement::styleWithHeadScale(double scale) const { return with(&Self::m_headScale, scale); }
Ptr LineStyleElement::styleWithTailScale(double scale) const { return with(&Self::m_tailScale, scale); }
Ptr LineStyleElement::styleWithLinkEndScales(bool linked) const { return with(&Self::m_linkEndScales, linked); }
Ptr LineStyleElement::styleWithCornerRadius(double radius) const { return with(&Self::m_cornerRadius, radius); }
Ptr LineStyleElement::styleWithHopType(VTHopType type) const { return with(&Self::m_hopType, type); }
Ptr LineStyleElement::styleWithLegacyStyle(bool legacy) const { return with(&Self::m_legacyStyle, legacy); }

Ptr LineStyleElement::styleWithLineEndsOf(const StrokeStyleElement &stroke) const
{
    // Without ends the stroke's scales are ignored too, and the result is an equal copy, not the
    // same pointer.
    if (!stroke.hasLineEnds())
        return std::make_shared<const LineStyleElement>(*this);
    // All four values are taken over together: a stroke with only a head arrow also clears this
    // element's tail and sets both scales.
    return changed([&stroke](Self &copy) {
        copy.m_headArrow = StyleLineEnd(stroke.headArrow());
        copy.m_tailArrow = StyleLineEnd(stroke.tailArrow());
        copy.m_headScale = stroke.headScale();
        copy.m_tailScale = stroke.tailScale();
    });
}

bool LineStyleElement::isSimilarToStyleElement(const LineStyleElement &other, bool filterStyles) const
{
    using StyleDescription::nearlyEqual;
    // Straight lines with radius 0 and radius 5 are similar under filterStyles; orthogonal ones
    // are not.
    const bool cornersShow = !filterStyles || m_lineType == VTLineType::Orthogonal;
    // m_linkEndScales is left out, so it does not separate two styles here although == sees it.
    return m_lineType == other.m_lineType && m_headArrow == other.m_headArrow && m_tailArrow == other.m_tailArrow
        && nearlyEqual(m_headScale, other.m_headScale) && nearlyEqual(m_tailScale, other.m_tailScale)
        && m_hopType == other.m_hopType && m_legacyStyle == other.m_legacyStyle
        && (!cornersShow || nearlyEqual(m_cornerRadius, other.m_cornerRadius));
}

QString LineStyleElement::shortHumanReadableDescription() const
{
    auto endName = [](const std::shared_ptr<const LineEnd> &end) {
        return end ? end->localizedLineEndName() : LineEnd::defaultLocalizedLineEndName();
    };
    // Tail comes before head, following the line from its first point to its last.
    return QCoreApplication::translate("StyleNames", "%1, %2 to %3")
        .arg(name(m_lineType), endName(tailArrow()), endName(headArrow()));
}

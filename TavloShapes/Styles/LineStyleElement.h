#pragma once
// How a line runs and ends: routing, line ends, corner rounding and hops. Immutable; see
// StyleElement (draws and colour are not used by lines; the stroke style paints them).

#include "StyleElement.h"

class StrokeStyleElement;

class TAVLOSHAPES_EXPORT LineStyleElement : public StyleElementBuilders<LineStyleElement>
{
public:
    /// Straight, no line ends, scales 1 (linked), square corners, no hops.
    LineStyleElement();
    static const std::shared_ptr<const LineStyleElement> &defaultElement();

    VTLineType lineType() const { return m_lineType; }
    /// The ends at the line's head (last point) and tail (first point), or null.
    const std::shared_ptr<const LineEnd> &headArrow() const { return m_headArrow.get(); }
    const std::shared_ptr<const LineEnd> &tailArrow() const { return m_tailArrow.get(); }
    double headScale() const { return m_headScale; }
    double tailScale() const { return m_tailScale; }
    /// Whether the palette changes both scales together.
    bool linkEndScales() const { return m_linkEndScales; }
    /// Points.
    double cornerRadius() const { return m_cornerRadius; }
    VTHopType hopType() const { return m_hopType; }
    /// Route orthogonal lines the way older documents did.
    bool legacyStyle() const { return m_legacyStyle; }

    std::shared_ptr<const LineStyleElement> styleWithLineType(VTLineType type) const;
    /// The element keeps a copy of the end; null removes it.
    std::shared_ptr<const LineStyleElement> styleWithHeadArrow(const std::shared_ptr<const LineEnd> &end) const;
    std::shared_ptr<const LineStyleElement> styleWithTailArrow(const std::shared_ptr<const LineEnd> &end) const;
    std::shared_ptr<const LineStyleElement> styleWithHeadScale(double scale) const;
    std::shared_ptr<const LineStyleElement> styleWithTailScale(double scale) const;
    std::shared_ptr<const LineStyleElement> styleWithLinkEndScales(bool linked) const;
    std::shared_ptr<const LineStyleElement> styleWithCornerRadius(double radius) const;
    std::shared_ptr<const LineStyleElement> styleWithHopType(VTHopType type) const;
    std::shared_ptr<const LineStyleElement> styleWithLegacyStyle(bool legacy) const;
    /// This element with the line ends and scales that `stroke` carries (unchanged when it
    /// carries none).
    std::shared_ptr<const LineStyleElement> styleWithLineEndsOf(const StrokeStyleElement &stroke) const;

    bool operator==(const LineStyleElement &other) const = default;
    bool isSimilarToStyleElement(const LineStyleElement &other, bool filterStyles = true) const;
    /// "Straight, FilledArrow to none".
    QString shortHumanReadableDescription() const;

private:
    VTLineType m_lineType = VTLineType::Straight;
    StyleLineEnd m_headArrow;
    StyleLineEnd m_tailArrow;
    double m_headScale = 1.0;
    double m_tailScale = 1.0;
    bool m_linkEndScales = true;
    double m_cornerRadius = 0.0;
    VTHopType m_hopType = VTHopType::None;
    bool m_legacyStyle = false;
};

#pragma once
// How a graphic's outline or a line is stroked. Immutable; see StyleElement. Freehand and
// plastic strokes are drawn by the drawing code from the same attributes (the plain pen of
// StylePainting is their base line).
//
// Line ends are kept by the line style of a line. A stroke may carry them too, for code that
// builds a line's whole look on its stroke: setting such a stroke on a line moves the ends
// into the line's line style (see LineStyleElement::styleWithLineEndsOf).

#include "StyleElement.h"

class TAVLOSHAPES_EXPORT StrokeStyleElement : public StyleElementBuilders<StrokeStyleElement>
{
public:
    /// A black single line one point wide, solid, mitred, butt capped.
    StrokeStyleElement();
    static const std::shared_ptr<const StrokeStyleElement> &defaultElement();

    /// Points.
    double lineWidth() const { return m_lineWidth; }
    VTStrokeType strokeType() const { return m_strokeType; }
    /// The colour between the two lines of a double stroke.
    const VTColor &gapColor() const { return m_gapColor; }
    const VTColor &plasticHighlightColor() const { return m_plasticHighlightColor; }
    double plasticCurve() const { return m_plasticCurve; }
    /// Degrees, clockwise from left to right.
    double plasticHighlightAngle() const { return m_plasticHighlightAngle; }
    VTStrokeDashType linePattern() const { return m_linePattern; }
    VTLineJoinStyle lineJoin() const { return m_lineJoin; }
    VTLineCapStyle lineCap() const { return m_lineCap; }
    /// Points; rounds the corners of outlines and orthogonal lines.
    double cornerRadius() const { return m_cornerRadius; }
    /// Draw at least one point wide whatever the width says.
    bool neverDrawThinnerThanOnePoint() const { return m_neverThinnerThanOnePoint; }
    /// Whether the stroke draws anything: draws() and a stroke type other than None.
    bool drawsStroke() const { return m_draws && m_strokeType != VTStrokeType::None; }

    const std::shared_ptr<const LineEnd> &headArrow() const { return m_headArrow.get(); }
    const std::shared_ptr<const LineEnd> &tailArrow() const { return m_tailArrow.get(); }
    double headScale() const { return m_headScale; }
    double tailScale() const { return m_tailScale; }
    bool hasLineEnds() const { return m_headArrow.get() || m_tailArrow.get(); }

    std::shared_ptr<const StrokeStyleElement> styleWithLineWidth(double width) const;
    std::shared_ptr<const StrokeStyleElement> styleWithStrokeType(VTStrokeType type) const;
    std::shared_ptr<const StrokeStyleElement> styleWithGapColor(const VTColor &color) const;
    std::shared_ptr<const StrokeStyleElement> styleWithPlasticHighlightColor(const VTColor &color) const;
    std::shared_ptr<const StrokeStyleElement> styleWithPlasticCurve(double curve) const;
    std::shared_ptr<const StrokeStyleElement> styleWithPlasticHighlightAngle(double degrees) const;
    std::shared_ptr<const StrokeStyleElement> styleWithLinePattern(VTStrokeDashType pattern) const;
    std::shared_ptr<const StrokeStyleElement> styleWithLineJoin(VTLineJoinStyle join) const;
    std::shared_ptr<const StrokeStyleElement> styleWithLineCap(VTLineCapStyle cap) const;
    std::shared_ptr<const StrokeStyleElement> styleWithCornerRadius(double radius) const;
    std::shared_ptr<const StrokeStyleElement> styleWithNeverDrawThinnerThanOnePoint(bool never) const;
    /// The element keeps a copy of the end; null removes it.
    std::shared_ptr<const StrokeStyleElement> styleWithHeadArrow(const std::shared_ptr<const LineEnd> &end) const;
    std::shared_ptr<const StrokeStyleElement> styleWithTailArrow(const std::shared_ptr<const LineEnd> &end) const;
    std::shared_ptr<const StrokeStyleElement> styleWithHeadScale(double scale) const;
    std::shared_ptr<const StrokeStyleElement> styleWithTailScale(double scale) const;
    /// All four line-end attributes at once.
    std::shared_ptr<const StrokeStyleElement> styleWithLineEnds(const std::shared_ptr<const LineEnd> &head,
                                                                const std::shared_ptr<const LineEnd> &tail,
                                                                double headScale, double tailScale) const;
    /// The same stroke without line ends (scales back to 1).
    std::shared_ptr<const StrokeStyleElement> styleWithoutLineEnds() const;

    bool operator==(const StrokeStyleElement &other) const = default;
    /// Similar colours, numbers within a small tolerance; with `filterStyles`, strokes that
    /// do not draw are all similar and the plastic and gap settings count only for the
    /// stroke types that show them.
    bool isSimilarToStyleElement(const StrokeStyleElement &other, bool filterStyles = true) const;
    /// "1 pt Single #000000", "No Stroke".
    QString shortHumanReadableDescription() const;

private:
    double m_lineWidth = 1.0;
    VTStrokeType m_strokeType = VTStrokeType::Single;
    VTColor m_gapColor = VTColor::whiteColor();
    VTColor m_plasticHighlightColor = VTColor::whiteColor();
    double m_plasticCurve = 0.5;
    double m_plasticHighlightAngle = 45.0;
    VTStrokeDashType m_linePattern = VTStrokeDashType::Solid;
    VTLineJoinStyle m_lineJoin = VTLineJoinStyle::Miter;
    VTLineCapStyle m_lineCap = VTLineCapStyle::Butt;
    double m_cornerRadius = 0.0;
    bool m_neverThinnerThanOnePoint = false;
    StyleLineEnd m_headArrow;
    StyleLineEnd m_tailArrow;
    double m_headScale = 1.0;
    double m_tailScale = 1.0;
};

#pragma once
// How a graphic's interior is painted. Immutable; see StyleElement.
//
// Colours by fill type: solid fills paint color(); the older two-colour gradients (2, 3) go
// from color() to lastSwatchColor(); stipple, squiggle and marker fills (4, 5, 7) paint
// firstSwatchColor() over nothing; plastic fills shade color() towards
// plasticHighlightColor(); gradients with stops (8) use gradientColorStops().

#include "StyleElement.h"

#include <TavloShapes/Color/ColorStop.h>

#include <QtCore/QPointF>

#include <vector>

using ColorStopList = std::vector<std::shared_ptr<const ColorStop>>;

class TAVLOSHAPES_EXPORT FillStyleElement : public StyleElementBuilders<FillStyleElement>
{
public:
    /// A solid white fill that draws.
    FillStyleElement();
    static const std::shared_ptr<const FillStyleElement> &defaultElement();

    VTFillType fillType() const { return m_fillType; }
    /// The main colour of the fill type (see above): the first stop's colour for gradients
    /// with stops, the pattern colour for stipple, squiggle and marker fills, else color().
    VTColor firstSwatchColor() const;
    /// The second colour: the last stop's colour for gradients with stops, else the stored one.
    VTColor lastSwatchColor() const;
    /// The two stored swatch colours whatever the fill type (for the file format).
    const VTColor &storedFirstSwatchColor() const { return m_firstSwatch; }
    const VTColor &storedLastSwatchColor() const { return m_lastSwatch; }
    /// The stops in the order they were given. The element keeps its own copies; change a
    /// gradient by building a new element from editableGradientColorStops().
    const ColorStopList &gradientColorStops() const { return m_stops; }
    /// New stop objects with the values of gradientColorStops(), free to change in place.
    std::vector<std::shared_ptr<ColorStop>> editableGradientColorStops() const;
    /// Degrees, clockwise from left to right; also the angle of squiggle, plastic and marker fills.
    double gradientAngle() const { return m_gradientAngle; }
    /// Gradients with stops: linear (true) or radial (false).
    bool linearGradientType() const { return m_linearGradient; }
    /// Centre of radial gradients in half widths and half heights from the centre of the
    /// graphic's unrotated bounds: (0, 0) the centre, (+-1, +-1) the corners.
    QPointF gradientCenter() const { return m_gradientCenter; }
    double stippleDensity() const { return m_stippleDensity; }
    double stippleWidth() const { return m_stippleWidth; }
    double squiggleSpacing() const { return m_squiggleSpacing; }
    double squiggleWidth() const { return m_squiggleWidth; }
    const VTColor &plasticHighlightColor() const { return m_plasticHighlightColor; }
    /// 0...1: how far the highlight reaches into the fill.
    double plasticCurve() const { return m_plasticCurve; }
    double markerOverlap() const { return m_markerOverlap; }
    /// Spacing of crossing marker strokes in points; 0 draws strokes in one direction only.
    double crossHatchSize() const { return m_crossHatchSize; }
    double markerWidth() const { return m_markerWidth; }
    VTBlendMode blendMode() const { return m_blendMode; }
    VTFillFilterType filterMode() const { return m_filterMode; }
    int blurRadius() const { return m_blurRadius; }
    int pixelateWidth() const { return m_pixelateWidth; }
    double magnificationLevel() const { return m_magnificationLevel; }

    std::shared_ptr<const FillStyleElement> styleWithFillType(VTFillType type) const;
    std::shared_ptr<const FillStyleElement> styleWithFirstSwatchColor(const VTColor &color) const;
    std::shared_ptr<const FillStyleElement> styleWithFirstSwatchColorStorage(const VTColorStorage &storage) const;
    std::shared_ptr<const FillStyleElement> styleWithLastSwatchColor(const VTColor &color) const;
    std::shared_ptr<const FillStyleElement> styleWithStoredSwatchColors(const VTColor &first, const VTColor &last) const;
    /// Copies the stops' values; later changes of the given objects do not reach the element.
    std::shared_ptr<const FillStyleElement> styleWithGradientColorStops(const std::vector<std::shared_ptr<ColorStop>> &stops) const;
    std::shared_ptr<const FillStyleElement> styleWithGradientColorStops(const ColorStopList &stops) const;
    std::shared_ptr<const FillStyleElement> styleWithGradientAngle(double degrees) const;
    std::shared_ptr<const FillStyleElement> styleWithLinearGradientType(bool linear) const;
    std::shared_ptr<const FillStyleElement> styleWithGradientCenter(const QPointF &center) const;
    std::shared_ptr<const FillStyleElement> styleWithStippleDensity(double density) const;
    std::shared_ptr<const FillStyleElement> styleWithStippleWidth(double width) const;
    std::shared_ptr<const FillStyleElement> styleWithSquiggleSpacing(double spacing) const;
    std::shared_ptr<const FillStyleElement> styleWithSquiggleWidth(double width) const;
    std::shared_ptr<const FillStyleElement> styleWithPlasticHighlightColor(const VTColor &color) const;
    std::shared_ptr<const FillStyleElement> styleWithPlasticCurve(double curve) const;
    std::shared_ptr<const FillStyleElement> styleWithMarkerOverlap(double overlap) const;
    std::shared_ptr<const FillStyleElement> styleWithCrossHatchSize(double size) const;
    std::shared_ptr<const FillStyleElement> styleWithMarkerWidth(double width) const;
    std::shared_ptr<const FillStyleElement> styleWithBlendMode(VTBlendMode mode) const;
    std::shared_ptr<const FillStyleElement> styleWithFilterMode(VTFillFilterType mode) const;
    std::shared_ptr<const FillStyleElement> styleWithBlurRadius(int radius) const;
    std::shared_ptr<const FillStyleElement> styleWithPixelateWidth(int width) const;
    std::shared_ptr<const FillStyleElement> styleWithMagnificationLevel(double level) const;

    bool operator==(const FillStyleElement &other) const;
    /// Whether the fills look the same: similar colours, numbers within a small tolerance.
    /// With `filterStyles`, only what the fill type shows is compared (a solid fill ignores
    /// its gradient settings); fills that do not draw are all similar.
    bool isSimilarToStyleElement(const FillStyleElement &other, bool filterStyles = true) const;
    /// "Solid #FF0000", "Gradient (3 colours)", "No Fill".
    QString shortHumanReadableDescription() const;

private:
    VTFillType m_fillType = VTFillType::Solid;
    VTColor m_firstSwatch = VTColor::blackColor();
    VTColor m_lastSwatch = VTColor::whiteColor();
    ColorStopList m_stops;
    double m_gradientAngle = 0.0;
    bool m_linearGradient = true;
    QPointF m_gradientCenter;
    double m_stippleDensity = 0.5;
    double m_stippleWidth = 1.0;
    double m_squiggleSpacing = 6.0;
    double m_squiggleWidth = 1.0;
    VTColor m_plasticHighlightColor = VTColor::whiteColor();
    double m_plasticCurve = 0.5;
    double m_markerOverlap = 0.3;
    double m_crossHatchSize = 0.0;
    double m_markerWidth = 6.0;
    VTBlendMode m_blendMode = VTBlendMode::Normal;
    VTFillFilterType m_filterMode = VTFillFilterType::None;
    int m_blurRadius = 4;
    int m_pixelateWidth = 8;
    double m_magnificationLevel = 2.0;
};

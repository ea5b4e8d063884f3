#pragma once
// The view model of the text position palettes: where the text of the inspected shapes sits.
// Five values are gathered over the shapes (rotation kind, horizontal alignment, vertical
// placement, text flow, linked margins); the others hold the one value every shape shares, or
// nothing when they differ (wrap and rotation angle follow the first shape). A write goes to
// the editable solid graphics as one undo step; a value that is not a finite number, or is
// absurdly large, changes nothing.
//
// TextRotationType and TextRotation name how text turns relative to its shape.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/InspectorViewModel.h>
#include <TavloUI/ViewModel/ObservableValue.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Styles/StyleEnums.h>

#include <QtCore/QPointF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <functional>
#include <optional>
#include <vector>

enum class TextRotationType { none, horizontal, verticalLeft, verticalRight, canvasRelative, shapeRelative };

TAVLOUI_EXPORT const std::vector<TextRotationType> &allTextRotationTypes();
TAVLOUI_EXPORT QString title(TextRotationType type);
TAVLOUI_EXPORT QString helpText(TextRotationType type);
/// The kinds that take an angle of their own (from the canvas, from the shape).
TAVLOUI_EXPORT bool usesCustomAngle(TextRotationType type);
/// Whether text of the kind turns with its shape.
TAVLOUI_EXPORT bool isRelative(TextRotationType type);
/// The kind of a graphic's text rotation, from its relative flag and angle (degrees, exact).
TAVLOUI_EXPORT TextRotationType textRotationType(bool relative, double angle);

/// A kind of rotation with its angle, read from the graphic of `graphicID` (-1: none). Two
/// rotations are equal when their kinds are.
struct TAVLOUI_EXPORT TextRotation
{
    TextRotationType type = TextRotationType::none;
    double angle = 0;
    int graphicID = -1;

    friend bool operator==(const TextRotation &a, const TextRotation &b) { return a.type == b.type; }
    /// The six kinds with their preset angles (0, 0, 270, 90, 0, 0).
    static const std::vector<TextRotation> &presets();
    /// How `graphic`'s text turns.
    static TextRotation of(const SolidGraphic &graphic);
};

template<>
struct std::hash<TextRotation>
{
    std::size_t operator()(const TextRotation &rotation) const noexcept
    {
        // Equal rotations share their kind: the hash takes the kind alone.
        return std::hash<int>()(int(rotation.type));
    }
};

class TAVLOUI_EXPORT TextPositionViewModel : public SolidGraphicInspectorViewModel
{
public:
    /// The largest margin, in points, a write accepts.
    static constexpr double maximumPadding = 10000;

    explicit TextPositionViewModel(TavloViewModel *viewModel);

    void updatePalette() override;
    /// Where the text sits in its shape, not where the shape is.
    bool showsTranslations() const override { return false; }
    /// The shaped graphics of the base's inspected graphics (selection, prototype or theme).
    GraphicList inspectedGraphics() const override;
    /// True when every inspected graphic is an instance of a reference graphic (none: false).
    bool inspectingOnlyReferenceInstances() const;

    const std::vector<std::shared_ptr<ShapedGraphic>> &shapedGraphics() const { return current(m_shapedGraphics); }

    ViewModelInspectedValue<ShapedGraphic, TextRotation> &compoundTextRotation() { return m_compoundRotation; }
    /// While a shape's text is edited, the alignment at (and of) the editor's selection.
    ViewModelInspectedValue<Graphic, VTTextHorizontalAlignment> &paragraphAlignment() { return m_alignment; }
    ViewModelInspectedValue<Graphic, VTTextVerticalPlacement> &verticalTextAlignment() { return m_placement; }
    /// Resizing to fit is not given to instances of a reference graphic.
    ViewModelInspectedValue<Graphic, VTTextFlow> &textFlow() { return m_textFlow; }
    ViewModelInspectedValue<Graphic, bool> &linkedPadding() { return m_linkedPadding; }

    TextRotation currentRotation() const { return current(m_cachedRotation).get(); }
    /// Switches the kind of rotation (see the angle rules in the source).
    void setCurrentRotation(const TextRotation &rotation);
    double rotationAngle() const { return m_cachedRotation.get().angle; }
    /// Normalised to 0...360; infinities and NaN are refused.
    void setRotationAngle(double angle);
    bool autoWrap() const { return current(m_cachedAutoWrap).get(); }
    void setAutoWrap(bool wrap);
    std::optional<double> verticalPadding() const { return current(m_cachedVerticalPadding).get(); }
    void setVerticalPadding(std::optional<double> padding);
    std::optional<double> horizontalPadding() const { return current(m_cachedHorizontalPadding).get(); }
    void setHorizontalPadding(std::optional<double> padding);
    /// The text's offset from the centre, in halves of the shape's size (-1...1).
    std::optional<double> xOffset() const { return current(m_cachedXOffset).get(); }
    void setXOffset(std::optional<double> offset);
    std::optional<double> yOffset() const { return current(m_cachedYOffset).get(); }
    void setYOffset(std::optional<double> offset);
    /// The text area as a fraction of the shape's size (0.2...2).
    std::optional<double> widthScale() const { return current(m_cachedWidthScale).get(); }
    void setWidthScale(std::optional<double> scale);
    std::optional<double> heightScale() const { return current(m_cachedHeightScale).get(); }
    void setHeightScale(std::optional<double> scale);
    std::optional<bool> cachedUseDefaultOffset() const { return current(m_cachedUseDefaultOffset).get(); }
    std::optional<bool> cachedUseDefaultScale() const { return current(m_cachedUseDefaultScale).get(); }

    static bool hasDefaultOffset(const SolidGraphic &graphic);
    static bool hasDefaultScale(const SolidGraphic &graphic);
    void resetOffset();
    void resetScale();

    /// Hears of any change of the values not gathered into a cell.
    [[nodiscard]] NotificationToken observeCachedValues(std::function<void()> observer);

private:
    /// Runs `change` on every editable solid graphic, as one undo step.
    void forEachEditable(const std::function<void(SolidGraphic &)> &change);
    void cachedValuesChanged();
    void storeRotation(const TextRotation &rotation);

    std::vector<std::shared_ptr<ShapedGraphic>> m_shapedGraphics;
    ViewModelInspectedValue<ShapedGraphic, TextRotation> m_compoundRotation;
    ViewModelInspectedValue<Graphic, VTTextHorizontalAlignment> m_alignment;
    ViewModelInspectedValue<Graphic, VTTextVerticalPlacement> m_placement;
    ViewModelInspectedValue<Graphic, VTTextFlow> m_textFlow;
    ViewModelInspectedValue<Graphic, bool> m_linkedPadding;

    ObservableValue<TextRotation> m_cachedRotation;
    ObservableValue<bool> m_cachedAutoWrap {true};
    ObservableValue<std::optional<bool>> m_cachedUseDefaultScale {true};
    ObservableValue<std::optional<bool>> m_cachedUseDefaultOffset {true};
    ObservableValue<std::optional<double>> m_cachedVerticalPadding {0.0};
    ObservableValue<std::optional<double>> m_cachedHorizontalPadding {0.0};
    ObservableValue<std::optional<double>> m_cachedXOffset {0.0};
    ObservableValue<std::optional<double>> m_cachedYOffset {0.0};
    ObservableValue<std::optional<double>> m_cachedWidthScale {0.0};
    ObservableValue<std::optional<double>> m_cachedHeightScale {0.0};
    ObservableValue<int> m_cachedChanges {0};
};

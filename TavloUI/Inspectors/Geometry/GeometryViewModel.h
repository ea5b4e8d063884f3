#pragma once
// The view models of the geometry palette.
//
// GeometryViewModel inspects one of four kinds of selection, in this order of precedence:
// selected manual guides, selected point knobs of a graphic, graphics of which one lies on an
// artboard layer, and plain graphics (the tool's prototype when nothing is selected). It shows
// x and y at an anchor of the graphics the user chooses, measured from the canvas's ruler
// origin; width and height as unit values (a percentage scales each graphic's own size);
// rotation and horizontal skew. A write goes to the editable objects only, as one undo step,
// and a value that is not a finite number of sensible size is refused.
//
// GeometryScaleOptionsViewModel shows, through groups, whether the graphics keep their aspect
// ratio and scale their stroke and font with their size.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/InspectorViewModel.h>
#include <TavloUI/ViewModel/UnitValue.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Interaction/VTKnob.h>
#include <TavloShapes/Model/VTManualGuide.h>

#include <memory>

enum class GeometryInspectedType { graphics, labels, points, guides, artboards };
enum class RelativeXPosition { left, center, right };
enum class RelativeYPosition { top, center, bottom };

/// The next anchor of the palette's anchor buttons: left, centre, right, left again.
TAVLOUI_EXPORT RelativeXPosition nextPosition(RelativeXPosition position);
TAVLOUI_EXPORT RelativeYPosition nextPosition(RelativeYPosition position);
/// The graphic's anchor a pair of relative positions stands for, and back.
TAVLOUI_EXPORT Graphic::AnchorPoint anchorPointFor(RelativeXPosition x, RelativeYPosition y);
TAVLOUI_EXPORT std::pair<RelativeXPosition, RelativeYPosition> relativePositionsFor(Graphic::AnchorPoint anchor);

class TAVLOUI_EXPORT GeometryScaleOptionsViewModel : public GraphicInspectorViewModel
{
public:
    explicit GeometryScaleOptionsViewModel(TavloViewModel *viewModel);

    GeometryInspectedType inspectedType() const { return current(m_inspectedType); }
    /// Set by the geometry view model before each refresh.
    void setInspectedType(GeometryInspectedType type) { m_inspectedType = type; }
    /// The graphics whose options are shown: the inspected graphics for graphics and
    /// artboards, none otherwise.
    const GraphicList &graphics() const { return current(m_graphics); }
    /// True when no graphic of graphics() keeps its aspect ratio (also when there is none).
    bool noGraphicMaintainsAspectRatio() const;

    ViewModelInspectedValue<Graphic, bool> &maintainAspectRatio() { return m_maintainAspectRatio; }
    ViewModelInspectedValue<Graphic, bool> &scaleStroke() { return m_scaleStroke; }
    ViewModelInspectedValue<Graphic, bool> &scaleFont() { return m_scaleFont; }

    void updatePalette() override;
    /// The members of selected groups, not the groups.
    bool shouldSelectionRecurseIntoGroupContents() const override { return true; }
    GraphicList inspectedGraphics() const override;
    /// The editable graphics for graphics, none for artboards, points and guides.
    std::vector<InspectedObject> editableObjects() const override;

private:
    GeometryInspectedType m_inspectedType = GeometryInspectedType::graphics;
    GraphicList m_graphics;
    ViewModelInspectedValue<Graphic, bool> m_maintainAspectRatio;
    ViewModelInspectedValue<Graphic, bool> m_scaleStroke;
    ViewModelInspectedValue<Graphic, bool> m_scaleFont;
};

class TAVLOUI_EXPORT GeometryViewModel : public GraphicInspectorViewModel
{
public:
    /// The largest length or distance from the origin, in points, a write accepts.
    static constexpr double maximumLength = 1.0e7;

    explicit GeometryViewModel(TavloViewModel *viewModel);

    const std::shared_ptr<GeometryScaleOptionsViewModel> &scaleOptionsViewModel() const { return m_scaleOptions; }
    void invalidate() override;

    GeometryInspectedType inspectedType() const;
    bool hasVerticalGuides() const { return !inspectedVerticalGuides().empty(); }
    bool hasHorizontalGuides() const { return !inspectedHorizontalGuides().empty(); }

    RelativeXPosition relativeXPosition() const { return m_relativeX; }
    RelativeYPosition relativeYPosition() const { return m_relativeY; }
    /// Stores the anchor and refreshes, also when it is unchanged; no graphic moves.
    void setRelativeXPosition(RelativeXPosition position);
    void setRelativeYPosition(RelativeYPosition position);
    Graphic::AnchorPoint anchorPoint() const { return anchorPointFor(m_relativeX, m_relativeY); }
    void setAnchorPoint(Graphic::AnchorPoint anchor);

    ViewModelInspectedValue<Graphic, double> &graphicXPosition() { return m_graphicX; }
    ViewModelInspectedValue<Graphic, double> &graphicYPosition() { return m_graphicY; }
    ViewModelInspectedValue<VTManualGuide, double> &guideXPosition() { return m_guideX; }
    ViewModelInspectedValue<VTManualGuide, double> &guideYPosition() { return m_guideY; }
    ViewModelInspectedValue<VTKnob, double> &pointXPosition() { return m_pointX; }
    ViewModelInspectedValue<VTKnob, double> &pointYPosition() { return m_pointY; }
    ViewModelInspectedValue<Graphic, UnitValue> &width() { return m_width; }
    ViewModelInspectedValue<Graphic, UnitValue> &height() { return m_height; }
    ViewModelInspectedValue<Graphic, double> &rotation() { return m_rotation; }
    ViewModelInspectedValue<Graphic, double> &skewX() { return m_skewX; }

    /// Flips every editable graphic, as one undo step.
    void flipHorizontally();
    void flipVertically();

    void updatePalette() override;
    /// A selected group is inspected as one graphic.
    bool shouldSelectionRecurseIntoGroupContents() const override { return false; }
    /// The selected knobs or guides (none in a read-only document), else the editable graphics.
    std::vector<InspectedObject> editableObjects() const override;

private:
    void configureGraphics(const QPointF &origin);
    void configureGuides(const QPointF &origin);
    void configurePoints(const QPointF &origin, const GraphicPtr &graphic);
    /// The selected knobs as objects the point cells read and write.
    std::vector<std::shared_ptr<VTKnob>> knobObjects() const;

    std::shared_ptr<GeometryScaleOptionsViewModel> m_scaleOptions;
    RelativeXPosition m_relativeX = RelativeXPosition::left;
    RelativeYPosition m_relativeY = RelativeYPosition::top;
    ViewModelInspectedValue<Graphic, double> m_graphicX;
    ViewModelInspectedValue<VTManualGuide, double> m_guideX;
    ViewModelInspectedValue<VTKnob, double> m_pointX;
    ViewModelInspectedValue<Graphic, double> m_graphicY;
    ViewModelInspectedValue<VTManualGuide, double> m_guideY;
    ViewModelInspectedValue<VTKnob, double> m_pointY;
    ViewModelInspectedValue<Graphic, UnitValue> m_width;
    ViewModelInspectedValue<Graphic, UnitValue> m_height;
    ViewModelInspectedValue<Graphic, double> m_rotation;
    ViewModelInspectedValue<Graphic, double> m_skewX;
};

#pragma once
// The stroke palette's view model: width, type, position, colours, plastic curve and angle,
// dash pattern, join and cap of the inspected graphics (groups looked through, never inspected
// themselves), or the colour of the selected manual guides instead.
//
// Every edit rebuilds a graphic's stroke element with one builder and stores it with
// setStrokeStyle(), which registers the undo; the model's change notice brings the refresh.
// Guides are written through their canvas, with undo too. Only editable objects are written:
// unlocked graphics on unlocked layers and the tool's prototype, or the selected guides, and
// nothing at all in a read-only document. Widths and curves that are not numbers of their
// range are refused.

#include <TavloUI/ViewModel/InspectorViewModel.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>

#include <TavloUI/ViewModel/VTColorHash.h>

#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Styles/StyleEnums.h>

class TAVLOUI_EXPORT StrokeStyleViewModel : public GraphicInspectorViewModel
{
public:
    explicit StrokeStyleViewModel(TavloViewModel *viewModel);

    /// Guides mode while guides are selected, else graphics mode (see the file comment).
    void updatePalette() override;
    /// Moves, resizes and turns change nothing it shows.
    bool showsChangesOf(GraphicChangeKind kinds) const override { return changesMoreThanGeometry(kinds); }
    /// The inspected guides while guides are selected (none in a read-only document), else
    /// the editable graphics.
    std::vector<InspectedObject> editableObjects() const override;
    /// The base's graphics without groups.
    GraphicList inspectedGraphics() const override;

    /// In points; artboards have none.
    ViewModelInspectedValue<Graphic, double> &strokeWidth() { return m_strokeWidth; }
    /// Inside and outside strokes read as Single. None turns drawing off and keeps the type.
    ViewModelInspectedValue<Graphic, VTStrokeType> &strokeType() { return m_strokeType; }
    /// What the type picker shows and writes: the stroke type as above, except that a stroke
    /// that does not draw reads None, the choice that turned it off.
    ViewModelInspectedValue<Graphic, VTStrokeType> &chosenStrokeType() { return m_chosenStrokeType; }
    /// Whether a gathered stroke type is None.
    bool hasUnstrokedGraphics() const;
    /// Inside, Single or Outside for shapes with one of them; None (no position) for the rest.
    /// Written to shapes only, and only as one of the three.
    ViewModelInspectedValue<Graphic, VTStrokeType> &strokePositionalType() { return m_strokePositionalType; }
    /// The clear colour for a stroke that does not draw. Writing turns such a stroke on as a
    /// single stroke, a fully clear colour then made opaque.
    ViewModelInspectedValue<Graphic, VTColor> &strokeColor() { return m_strokeColor; }
    ViewModelInspectedValue<Graphic, VTColor> &gapColor() { return m_gapColor; }
    ViewModelInspectedValue<Graphic, VTColor> &plasticHighlightColor() { return m_plasticHighlightColor; }
    ViewModelInspectedValue<Graphic, VTStrokeDashType> &linePattern() { return m_linePattern; }
    /// None while a gathered stroke type is None.
    ViewModelInspectedValue<Graphic, VTLineJoinStyle> &lineJoin() { return m_lineJoin; }
    ViewModelInspectedValue<Graphic, VTLineCapStyle> &lineCap() { return m_lineCap; }
    /// How steep the plastic shading is, 0 to 1: the inverse of the stored curve.
    ViewModelInspectedValue<Graphic, double> &plasticCurve() { return m_plasticCurve; }
    /// The single plastic curve, else 0; writing sets it on every editable graphic.
    double plasticCurveValue() const;
    void setPlasticCurveValue(double curve);
    /// In degrees.
    ViewModelInspectedValue<Graphic, double> &plasticHighlightAngle() { return m_plasticHighlightAngle; }
    /// The selected guides' colour; the clear colour in graphics mode.
    ViewModelInspectedValue<VTManualGuide, VTColor> &guideColor() { return m_guideColor; }
    /// The guide colour while guides are inspected, else the stroke colour.
    const MultipleValues<VTColor> &strokeOrGuideColor() const;
    void setStrokeOrGuideColor(const MultipleValues<VTColor> &color);

    /// Turns the stroke of every editable graphic off; nothing while guides are inspected.
    void clearStroke();


private:
    GraphicList inspectedGraphicsWithoutGroups() const;

    ViewModelInspectedValue<Graphic, double> m_strokeWidth;
    ViewModelInspectedValue<Graphic, VTStrokeType> m_strokeType;
    ViewModelInspectedValue<Graphic, VTStrokeType> m_chosenStrokeType;
    ViewModelInspectedValue<Graphic, VTStrokeType> m_strokePositionalType;
    ViewModelInspectedValue<Graphic, VTColor> m_strokeColor;
    ViewModelInspectedValue<Graphic, VTColor> m_gapColor;
    ViewModelInspectedValue<Graphic, VTColor> m_plasticHighlightColor;
    ViewModelInspectedValue<Graphic, VTStrokeDashType> m_linePattern;
    ViewModelInspectedValue<Graphic, VTLineJoinStyle> m_lineJoin;
    ViewModelInspectedValue<Graphic, VTLineCapStyle> m_lineCap;
    ViewModelInspectedValue<Graphic, double> m_plasticCurve;
    ViewModelInspectedValue<Graphic, double> m_plasticHighlightAngle;
    ViewModelInspectedValue<VTManualGuide, VTColor> m_guideColor;
};
